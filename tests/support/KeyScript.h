// The tests' one notation for keys: plain characters stand for themselves, and {Name}
// for a named key: {Enter} {Esc} {Bs} {Tab} {CtrlC}, or one without a character:
// {Up} {Down} {Left} {Right} {Home} {End} {Ins} {Del} {PgUp} {PgDn} {F1} .. {F12},
// {ShiftF1} .. {ShiftF10} (scan codes 84 to 93: {ShiftF6} has the code of "Y"), {AltA} .. {AltZ},
// and {ScanN} for any scan code by its number N, as {Scan78}.
// "{{" stands for the character "{" itself.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "console/HeadlessConsole.h"

// The keys of script, in order; an unknown name fails the test.
std::vector<KeyEvent> ScriptKeys(std::string_view script);
// Queues the keys of script on the console.
void Keys(HeadlessConsole& console, std::string_view script);
// script written times over.
std::string Repeat(std::string_view script, int times);
// The script of keys, written as the text of a C++ string literal (backslash, quote and the
// characters that are neither printable nor named as octal escapes), so that a stream of
// keys can be pasted into Keys(console, "...") as a test.
std::string KeyScriptLiteral(const std::vector<KeyEvent>& keys);
