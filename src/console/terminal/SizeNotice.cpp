#include "console/terminal/SizeNotice.h"

#include <algorithm>
#include <vector>

// "needs 80x25, now WxH", broken at its blanks into rows that fit the terminal: with autowrap
// off, a longer row would pile up in the last column and read "needs 80x5".
std::vector<std::string> SizeNoticeLines(int columns, int rows) {
  std::string text = "needs 80x25, now " + std::to_string(columns) + "x" + std::to_string(rows);
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find(' ', start), text.size());
    std::string word = text.substr(start, std::min<size_t>(end - start, static_cast<size_t>(columns)));
    start = end + 1;
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= static_cast<size_t>(columns))
      lines.back() += " " + word;
    else lines.push_back(word);
  }
  if (lines.size() > static_cast<size_t>(rows)) lines.resize(static_cast<size_t>(rows));
  return lines;
}

std::string SizeNotice(int columns, int rows) {
  const std::vector<std::string> lines = SizeNoticeLines(columns, rows);
  std::string bytes = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  for (size_t row = 0; row < lines.size(); ++row) bytes += "\x1b[" + std::to_string(row + 1) + ";1H" + lines[row];
  return bytes;
}
