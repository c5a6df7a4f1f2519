// A picture of the 80x25 screen as SVG text, for the README: every cell at a fixed position,
// in the standard PC palette, with the code page 437 glyphs the terminal shows.
#pragma once
#include <string>

#include "console/Screen.h"

// Cells of 9x16 units, as the PC's text mode draws them; the picture is 720x400.
constexpr int PictureCellWidth = 9;
constexpr int PictureCellHeight = 16;

// The same screen always gives the same text, byte for byte.
std::string ScreenToSvg(const Screen& screen);
