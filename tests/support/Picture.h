// Screens as pictures: rows of text, and rows of the program's own colour-code characters,
// so that a screen test reads like the screen it checks.
#pragma once
#include <string>
#include <string_view>

#include "console/Screen.h"

// Rows first to last, each without trailing blanks, joined by line ends.
std::string TextRows(const Screen& screen, int firstRow, int lastRow);
// The same rows as colours: each character cell as the code character of its foreground
// ("1" blue .. "0" light green .. "%" white, "." black), a blank cell as a blank.
std::string ColorRows(const Screen& screen, int firstRow, int lastRow);
// The same rows as backgrounds: each cell as the code character of its background colour
// ("1" blue .. "7" light grey), a black background as a blank.
std::string BackgroundRows(const Screen& screen, int firstRow, int lastRow);
// The colour rows of text written all in the colour of one code character.
std::string OneColor(std::string_view text, char code);
