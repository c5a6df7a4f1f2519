// The bottom-of-screen message: colour-coded lines near the foot of the screen, held by <MORE>.
#pragma once
#include <initializer_list>
#include <string_view>

constexpr int BottomMessageRow = 22;        // where most messages start
constexpr int RaisedBottomMessageRow = 19;  // a few start three rows higher

// The whole dialogue: the screen saved, the lines from column 1 of the row, an empty line,
// <MORE>, and the screen restored as it was.
void ShowBottomMessage(int row, std::initializer_list<std::string_view> lines);
// The same without saving or restoring, over a screen that the caller draws again afterwards.
void WriteBottomMessage(int row, std::initializer_list<std::string_view> lines);
