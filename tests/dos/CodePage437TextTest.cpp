// Stored texts to Unicode and back, for export files: every byte has its own character.
#include <gtest/gtest.h>

#include <set>

#include "dos/CodePage437.h"

namespace {

// All 256 byte values are converted in one string and back, then each byte is converted alone to
// show that no two bytes give the same text.
TEST(CodePage437Text, EveryByteGoesThereAndBack) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = Cp437TextToUtf8(all);
  std::string back;
  char32_t missing = 0;
  // On failure, missing holds the code point that found no byte, printed in hex.
  ASSERT_TRUE(Utf8ToCp437Text(utf8, &back, &missing)) << std::hex << static_cast<uint32_t>(missing);
  EXPECT_EQ(back, all);
  std::set<std::string> distinct;
  // 256 distinct results mean each byte, byte 0 included, has a character of its own, which is
  // what lets the way back be exact.
  for (int byte = 0; byte < 256; ++byte) distinct.insert(Cp437TextToUtf8(std::string(1, static_cast<char>(byte))));
  EXPECT_EQ(distinct.size(), 256u);
}

TEST(CodePage437Text, ByteZeroIsTheNullCharacterAndTheRestTheScreensGlyphs) {
  struct Case {
    std::string stored;
    std::string utf8;
  };
  // Control bytes such as 0x01, 0x0A and 0x7F convert to glyphs, not to control characters, and
  // plain ASCII passes unchanged; each case must also convert back to the same bytes.
  const Case cases[] = {
      {std::string(1, '\0'), std::string(1, '\0')},
      {" ", " "},
      {"\x01\x0A\x7F", "☺◙⌂"},
      {"`4Red", "`4Red"},
      {"\xB2\xE9\xFE\xFF", "▓Θ■\u00A0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437TextToUtf8(c.stored), c.utf8);
    std::string back;
    char32_t missing = 0;
    EXPECT_TRUE(Utf8ToCp437Text(c.utf8, &back, &missing));
    EXPECT_EQ(back, c.stored);
  }
}

TEST(CodePage437Text, CharactersWithoutAByteAndMalformedUtf8AreNamed) {
  struct Case {
    std::string utf8;
    std::string before;  // the bytes converted up to the fault
    char32_t missing;
  };
  // Conversion stops at the first fault: bytes holds what came before it, and missing names the
  // code point, or U+FFFD when the UTF-8 itself is malformed; tab and LF fail because only their
  // glyphs map back to those bytes.
  const Case cases[] = {
      {"ab€", "ab", 0x20AC},
      {"\t", "", 0x0009},  // a control character is not its glyph
      {"x\n", "x", 0x000A},
      {"\xC3", "", 0xFFFD},          // cut short
      {"\xC0\xA0", "", 0xFFFD},      // overlong
      {"\xED\xA0\x80", "", 0xFFFD},  // a surrogate
      {"\xF0\x9F\x98\x80", "", 0x1F600},
  };
  for (const Case& c : cases) {
    std::string bytes;
    char32_t missing = 0;
    EXPECT_FALSE(Utf8ToCp437Text(c.utf8, &bytes, &missing)) << c.utf8;
    EXPECT_EQ(bytes, c.before);
    EXPECT_EQ(static_cast<uint32_t>(missing), static_cast<uint32_t>(c.missing));
  }
}

}  // namespace
