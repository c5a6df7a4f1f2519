/*
 * Converts typed or stored number text to a 32-bit value, keeping its sign and range apart, and
 * holds it to a caller's range. ConvertNumberText fills a NumberText; ClampNumber then reads only
 * its value, sign and range flag.
 */
#include "dos/NumberText.h"

#include <cstdint>
#include <limits>

namespace {
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  // A letter beyond the base, such as A in decimal, counts as no digit.
  return value < base ? value : -1;
}
}  // namespace

NumberText ConvertNumberText(std::string_view text) {
  NumberText result;
  size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return result;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return result;
  // Magnitudes up to 2^31 (the most negative value); anything larger is out of range.
  constexpr uint64_t limit = uint64_t{1} << 31;
  uint64_t magnitude = 0;
  bool tooLarge = false;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i], base);
    if (digit < 0) return result;  // anything after the digits makes the whole text no number
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (magnitude > limit) {
      tooLarge = true;
      // Held just above the limit so that further digits can never overflow 64 bits; the text
      // stays out of range.
      magnitude = limit + 1;
    }
  }
  result.negative = negative;
  result.isNumber = true;
  // Only a negative text may reach 2^31: "-2147483648" gives the most negative value, while
  // "2147483648" is out of range.
  if (tooLarge || (!negative && magnitude == limit)) {
    result.outOfRange = true;
    return result;
  }
  result.value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
  return result;
}

int32_t ClampNumber(const NumberText& number, int32_t low, int32_t high) {
  if (number.outOfRange) return number.negative ? low : high;
  if (number.value < low) return low;
  if (number.value > high) return high;
  return number.value;
}
