// The number text conversion every caller shares.
#include "dos/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// One conversion: the text, the value ConvertNumberText should give, and whether the digits lie
// outside the int32_t range.
struct NumberCase {
  std::string text;
  int32_t value;
  bool outOfRange;
};

TEST(NumberText, ConvertsLikeTheStoredFilesExpect) {
  // Leading spaces are skipped, but anything after the digits makes the result 0, as does a bare
  // sign or $; $ reads hexadecimal in either case, so "$1F" and "$1f" are 31. Text out of range
  // also has value 0, told apart only by outOfRange.
  const NumberCase cases[] = {
      {"12", 12, false},
      {"  12", 12, false},
      {"12 ", 0, false},
      {"$1F", 31, false},
      {"$1f", 31, false},
      {"-4", -4, false},
      {"+7", 7, false},
      {"abc", 0, false},
      {"", 0, false},
      {"   ", 0, false},
      {"-", 0, false},
      {"$", 0, false},
      {"1 2", 0, false},
      {"- 5", 0, false},
      {"150", 150, false},
      {"99999", 99999, false},
      {"-99999", -99999, false},
      {"2147483647", INT32_MAX, false},
      {"-2147483648", INT32_MIN, false},
      {"2147483648", 0, true},
      {"12345678901", 0, true},
      {"-99999999999", 0, true},
      {"$G", 0, false},
      {"0012", 12, false},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    NumberText number = ConvertNumberText(c.text);
    EXPECT_EQ(number.value, c.value);
    EXPECT_EQ(number.outOfRange, c.outOfRange);
  }
}

// Values outside low..high go to the nearer bound ("150" with high 99 gives 99); text out of range
// goes to the bound of its sign, so "-99999999999" with low 0 gives 0.
TEST(NumberText, ClampHoldsValuesAndSendsOutOfRangeToTheEndOfItsSign) {
  auto clamp = [](const char* text, int32_t low, int32_t high) {
    return ClampNumber(ConvertNumberText(text), low, high);
  };
  EXPECT_EQ(clamp("150", -32768, 99), 99);
  EXPECT_EQ(clamp("-99999", -32768, 99), -32768);
  EXPECT_EQ(clamp("-4", -32768, 99), -4);
  EXPECT_EQ(clamp("40000", -32768, 32767), 32767);
  EXPECT_EQ(clamp("99999999999", -32768, 99), 99);
  EXPECT_EQ(clamp("-99999999999", 0, 99), 0);
  EXPECT_EQ(clamp("abc", 0, 99), 0);
}

// A real zero and a failed conversion both have value 0, so isNumber tells them apart; digits out
// of range still count as a number.
TEST(NumberText, TellsAZeroFromTextThatIsNoNumber) {
  for (const char* text : {"0", " -0", "$0", "12", "2147483648", "-99999999999"})
    EXPECT_TRUE(ConvertNumberText(text).isNumber) << text;
  for (const char* text : {"", "   ", "abc", "12 ", "-", "$", "$G", "1 2"})
    EXPECT_FALSE(ConvertNumberText(text).isNumber) << text;
}
