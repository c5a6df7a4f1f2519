// The first-time dialogue: creates FLUSHKO.CFG when setup finds none.
#pragma once
#include <string>

// The first-time dialogue; ends by writing FLUSHKO.CFG (all five lines with CR LF).
void CreateSettings();

// The path editor of the first-time dialogue, from column 5 of the current row, where the
// default already shows. Esc is ignored there; Enter returns the text, an empty one too.
std::string EditPathLine(const std::string& defaultText);
