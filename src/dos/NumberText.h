// Number texts as typed or stored: leading blanks, an optional sign, then decimal digits or
// a $ and hexadecimal digits, and nothing after. Any other text, the empty one included,
// gives 0. The value is computed in 32 bits; each caller decides what an out-of-range
// value stores (see ClampNumber).
#pragma once
#include <cstdint>
#include <string_view>

struct NumberText {
  int32_t value = 0;        // 0 when the text is no number or out of range
  bool outOfRange = false;  // a number, but outside the signed 32-bit range
  bool negative = false;    // the text's sign, also when out of range
  bool isNumber = false;    // the text is a number, in range or not (0 tells no number apart)
};

NumberText ConvertNumberText(std::string_view text);

// The value held to low..high; an out-of-range text goes to the end of its sign.
int32_t ClampNumber(const NumberText& number, int32_t low, int32_t high);
