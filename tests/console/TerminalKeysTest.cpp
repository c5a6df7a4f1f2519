// The key decoder: terminal byte sequences to PC keys, without a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/terminal/KeyDecoder.h"

namespace {

// Keys written compactly: a character as itself, an extended key as "0:<scan>".
std::string Show(const std::vector<KeyEvent>& keys) {
  std::string out;
  for (const KeyEvent& key : keys) {
    if (!out.empty()) out += ' ';
    out += key.character ? std::to_string(key.character) : "0:" + std::to_string(key.scanCode);
  }
  return out;
}

std::vector<KeyEvent> Drain(KeyDecoder& decoder) {
  std::vector<KeyEvent> keys;
  KeyEvent key;
  while (decoder.Next(key)) keys.push_back(key);
  return keys;
}

// Feeds the bytes, lets the escape timeout run out if the decoder waits, and gives the keys.
std::string Decode(const std::string& bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  decoder.Feed(bytes);
  if (decoder.WaitingForMore()) decoder.Timeout();
  return Show(Drain(decoder));
}

struct SequenceCase {
  const char* bytes;
  const char* keys;
};

TEST(TerminalKeys, EverySequenceVariantGivesItsPcKey) {
  // clang-format off
  const SequenceCase cases[] = {
      {"\x1b[A", "0:72"}, {"\x1b[B", "0:80"}, {"\x1b[C", "0:77"}, {"\x1b[D", "0:75"},
      {"\x1bOA", "0:72"}, {"\x1bOB", "0:80"}, {"\x1bOC", "0:77"}, {"\x1bOD", "0:75"},
      {"\x1b[H", "0:71"}, {"\x1bOH", "0:71"}, {"\x1b[1~", "0:71"}, {"\x1b[7~", "0:71"},
      {"\x1b[F", "0:79"}, {"\x1bOF", "0:79"}, {"\x1b[4~", "0:79"}, {"\x1b[8~", "0:79"},
      {"\x1b[2~", "0:82"}, {"\x1b[3~", "0:83"}, {"\x1b[5~", "0:73"}, {"\x1b[6~", "0:81"},
      {"\x1bOP", "0:59"}, {"\x1bOQ", "0:60"}, {"\x1bOR", "0:61"}, {"\x1bOS", "0:62"},
      {"\x1b[11~", "0:59"}, {"\x1b[12~", "0:60"}, {"\x1b[13~", "0:61"}, {"\x1b[14~", "0:62"},
      {"\x1b[[A", "0:59"}, {"\x1b[[B", "0:60"}, {"\x1b[[C", "0:61"}, {"\x1b[[D", "0:62"},
      {"\x1b[15~", "0:63"}, {"\x1b[[E", "0:63"},
      {"\x1b[17~", "0:64"}, {"\x1b[18~", "0:65"}, {"\x1b[19~", "0:66"}, {"\x1b[20~", "0:67"},
      {"\x1b[21~", "0:68"}, {"\x1b[23~", "0:133"}, {"\x1b[24~", "0:134"},
  };
  // clang-format on
  for (const SequenceCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes " << c.bytes + 1;
}

TEST(TerminalKeys, ModifiersAreStripped) {
  const SequenceCase cases[] = {
      {"\x1b[1;5A", "0:72"},   // Ctrl-Up
      {"\x1b[1;2B", "0:80"},   // Shift-Down
      {"\x1b[3;5~", "0:83"},   // Ctrl-Del
      {"\x1b[1;3H", "0:71"},   // Alt-Home
      {"\x1b[1;2P", "0:59"},   // Shift-F1, xterm
      {"\x1b[15;2~", "0:63"},  // Shift-F5
      {"\x1bO5C", "0:77"},     // old xterm Ctrl-Right
  };
  for (const SequenceCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes " << c.bytes + 1;
}

TEST(TerminalKeys, UnknownSequencesAreDroppedNotTyped) {
  const SequenceCase cases[] = {
      {"\x1b[99~x", "120"},               // no such key, then x
      {"\x1b[200~ab\x1b[201~", "97 98"},  // bracketed paste marks
      {"\x1b[<0;10;5M", ""},              // a mouse report
      {"\x1b[?1;2c", ""},                 // a reply to a query
      {"\x1b[I\x1b[O", ""},               // focus in and out
      {"\x1b[E", ""},                     // keypad 5
      {"\x1bOZ", ""},
      {"\x1b[[Z", ""},
      {"\x1b[12345678901234567890~", ""},  // an absurd number does not overflow into a key
  };
  for (const SequenceCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes " << c.bytes + 1;
}

TEST(TerminalKeys, PlainBytes) {
  const SequenceCase cases[] = {
      {"aZ9 ", "97 90 57 32"},
      {"\r", "13"},
      {"\n", "13"},
      {"\x7f", "8"},
      {"\x08", "8"},
      {"\x03", "3"},   // Ctrl-C reaches the console as a key
      {"\x1a", "26"},  // Ctrl-Z too; the backend suspends on it
      {"\t", "9"},
  };
  for (const SequenceCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes " << c.bytes;
  EXPECT_EQ(Decode(std::string("\0q", 2)), "113") << "a NUL byte is no key";
}

TEST(TerminalKeys, EscapeAloneWaitsForTheTimeout) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_TRUE(decoder.WaitingForMore());
  EXPECT_EQ(Show(Drain(decoder)), "");
  decoder.Timeout();
  EXPECT_FALSE(decoder.WaitingForMore());
  EXPECT_EQ(Show(Drain(decoder)), "27");
}

TEST(TerminalKeys, EscapeFollowedByOtherKeys) {
  const SequenceCase cases[] = {
      {"\x1bq", "27 113"},                                                   // Esc then q (or Alt-q)
      {"\x1b\x1b", "27 27"}, {"\x1b\x1b[A", "27 0:72"}, {"\x1b[", "27 91"},  // Esc then [, timed out
      {"\x1bO", "27 79"},    {"\x1b[1;5", ""},  // a sequence cut off by the timeout is dropped
      {"\x1b[1\r", "13"},                       // a byte that cannot belong ends a broken sequence
  };
  for (const SequenceCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes " << c.bytes + 1;
}

TEST(TerminalKeys, SequenceSplitAcrossReads) {
  KeyDecoder decoder;
  decoder.Feed("x\x1b");
  decoder.Feed("[");
  EXPECT_TRUE(decoder.WaitingForMore());
  decoder.Feed("2");
  decoder.Feed("4~y");
  EXPECT_FALSE(decoder.WaitingForMore());
  EXPECT_EQ(Show(Drain(decoder)), "120 0:134 121");
}

TEST(TerminalKeys, Utf8MapsToCodePage437) {
  const SequenceCase cases[] = {
      {"\xc3\xa9", "130"},              // é
      {"\xc3\x87\xc3\xbc", "128 129"},  // Çü
      {"\xe2\x96\xa0", "254"},          // ■
      {"\xe2\x95\x94", "201"},          // ╔
      {"\xc2\xa0", "255"},              // no-break space
      {"\xe2\x82\xac", ""},             // € has no place in the code page
      {"\xf0\x9f\x98\x80z", "122"},     // an emoji is dropped, the next key kept
      {"\xe2\x99\xa5", ""},             // ♥ would be byte 3, Ctrl-C: never produced
      {"\xc3x", "120"},                 // a broken character is dropped
      {"\xff\xfe", ""},
  };
  for (const SequenceCase& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << "bytes " << c.bytes;
}

TEST(TerminalKeys, Utf8SplitAcrossReadsAndCutByTimeout) {
  KeyDecoder decoder;
  decoder.Feed("\xe2\x96");
  EXPECT_TRUE(decoder.WaitingForMore());
  decoder.Feed("\xa0");
  EXPECT_EQ(Show(Drain(decoder)), "254");
  decoder.Feed("\xe2");
  decoder.Timeout();
  decoder.Feed("a");
  EXPECT_EQ(Show(Drain(decoder)), "97");
}

TEST(TerminalKeys, Latin1TerminalWithoutUtf8) {
  EXPECT_EQ(Decode("\xe9\xc7", false), "130 128");
  EXPECT_EQ(Decode("\x80", false), "");
}

// Ctrl-C typed ahead ends the program before the keys ahead of it are read, even when it
// breaks into an unfinished sequence; behind the size notice only Ctrl-C is kept.
TEST(TerminalKeys, CtrlCIsFoundAmongKeysTypedAhead) {
  struct Case {
    const char* bytes;
    bool holdsCtrlC;
    const char* keptKeys;  // after dropping all but Ctrl-C
  };
  const Case cases[] = {
      {"ab\x03"
       "c",
       true, "3"},
      {"\x1b[1\x03", true, "3"},      // inside a CSI sequence
      {"\x1b\x03", true, "3"},        // right after ESC
      {"\xc3\x03\x03", true, "3 3"},  // inside a UTF-8 character
      {"ab\x1b[A\r", false, ""},
  };
  for (const Case& c : cases) {
    KeyDecoder decoder;
    decoder.Feed(c.bytes);
    EXPECT_EQ(decoder.Holds(3), c.holdsCtrlC) << Show(Drain(decoder));
    KeyDecoder dropping;
    dropping.Feed(c.bytes);
    dropping.DropKeysExcept(3);
    EXPECT_EQ(Show(Drain(dropping)), c.keptKeys);
  }
}

}  // namespace

// A sequence is kept up to MaxSequenceBytes; a longer one is dropped as unknown while its
// bytes come, holding no memory, and nothing of it is typed.
TEST(TerminalKeys, OverlongSequencesAreDroppedAsTheyCome) {
  const std::string longestDel = "\x1b[" + std::string(MaxSequenceBytes - 4, '0') + "3~";
  ASSERT_EQ(longestDel.size(), MaxSequenceBytes);
  const struct {
    std::string bytes;
    const char* keys;
  } cases[] = {
      {longestDel, "0:83"},
      {"\x1b[0" + longestDel.substr(2) + "x", "120"},  // one byte too long: dropped, then x
      {"\x1b[" + std::string(100, ';') + "A\x1b[B", "0:80"},
      {"\x1b[" + std::string(100, '1') + "\x1b[C", "0:77"},
      {"\x1b[" + std::string(100, '1') + "\r", "13"},
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.bytes.size();
  // Ten megabytes of one sequence's digits: the decoder holds no more than the bound.
  KeyDecoder decoder;
  decoder.Feed("\x1b[");
  const std::string digits(64 * 1024, '7');
  for (int piece = 0; piece < 160; ++piece) {
    decoder.Feed(digits);
    ASSERT_LE(decoder.PendingSequenceBytes(), MaxSequenceBytes);
  }
  EXPECT_EQ(decoder.QueuedKeys(), 0u);
  EXPECT_TRUE(decoder.WaitingForMore());
  decoder.Feed("~q");
  EXPECT_EQ(Show(Drain(decoder)), "113");
}
