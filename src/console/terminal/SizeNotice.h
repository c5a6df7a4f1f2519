// What a console too small for the 80x25 screen shows instead of it, on either platform.
#pragma once
#include <string>
#include <vector>

// "needs 80x25, now WxH" in as many rows as it takes to fit the console's width (at most rows).
std::vector<std::string> SizeNoticeLines(int columns, int rows);
// The bytes that clear a terminal and show those rows, the cursor hidden.
std::string SizeNotice(int columns, int rows);
