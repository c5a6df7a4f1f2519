// The tests' one notation for keys: plain characters stand for themselves, and {Name}
// for a named key: {Enter} {Esc} {Bs} {Tab} {CtrlC}, or one without a character:
// {Up} {Down} {Left} {Right} {Home} {End} {Ins} {Del} {PgUp} {PgDn} {F1} .. {F12}.
#pragma once
#include <string>
#include <string_view>

#include "console/HeadlessConsole.h"

// Queues the keys of script on the console; an unknown name fails the test.
void Keys(HeadlessConsole& console, std::string_view script);
// script written times over.
std::string Repeat(std::string_view script, int times);
