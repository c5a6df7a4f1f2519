// The JSON reader: tokens and decoded strings of valid texts, and a fault with its place for
// every kind of invalid one.
#include "cli/JsonTokens.h"

#include <gtest/gtest.h>

namespace {

// The tokens of text in a short notation: { } [ ] k:key s:text n:number t f 0, and ! for a fault.
std::string Tokens(std::string_view text) {
  JsonTokens tokens(text);
  std::string shown;
  // The loop exits only through the End and Fault cases, so each rendering ends in "end" or in "!"
  // followed by the fault text.
  for (;;) {
    const JsonToken token = tokens.Next();
    if (!shown.empty()) shown += ' ';
    switch (token) {
      case JsonToken::ObjectStart: shown += '{'; break;
      case JsonToken::ObjectEnd: shown += '}'; break;
      case JsonToken::ListStart: shown += '['; break;
      case JsonToken::ListEnd: shown += ']'; break;
      // For keys and strings Text gives the decoded characters; for numbers it gives the spelling
      // as written, so "-2.5e+3" stays unnormalised.
      case JsonToken::Key: shown += "k:" + std::string(tokens.Text()); break;
      case JsonToken::String: shown += "s:" + std::string(tokens.Text()); break;
      case JsonToken::Number: shown += "n:" + std::string(tokens.Text()); break;
      case JsonToken::True: shown += 't'; break;
      case JsonToken::False: shown += 'f'; break;
      case JsonToken::Null: shown += '0'; break;
      case JsonToken::End: return shown + "end";
      case JsonToken::Fault: return shown + "! " + tokens.FaultText();
    }
  }
}

TEST(JsonTokensTest, ValidTexts) {
  const struct {
    std::string_view text, tokens;
  } cases[] = {
      {R"({"a": [1, -2.5e+3, true, false, null], "b": {}})", "{ k:a [ n:1 n:-2.5e+3 t f 0 ] k:b { } } end"},
      {" \r\n\t[ ] ", "[ ] end"},
      {R"("\"\\\/\b\f\n\r\t")", "s:\"\\/\b\f\n\r\t end"},
      {R"(["\u0041\u00e9\u2400\ud83d\ude00", "é☺"])", "[ s:Aé␀😀 s:é☺ ] end"},
      {"0", "n:0 end"},
      {R"({"k": "v"})", "{ k:k s:v } end"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// Tokens read before the fault appear ahead of "!". A malformed number yields no token, yet "[01]"
// yields n:0, because the number ends after its leading zero. Columns count from 1 and start again
// after each newline, as the three-line case shows.
TEST(JsonTokensTest, EachFaultIsNamedWithItsPlace) {
  const struct {
    std::string_view text, tokens;
  } cases[] = {
      {"", "! line 1, column 1: the text ends too soon"},
      {"[1,]", "[ n:1 ! line 1, column 4: a value was expected"},
      {"[1 2]", "[ n:1 ! line 1, column 4: ',' or ']' was expected"},
      {"{\"a\" 1}", "{ k:a ! line 1, column 6: ':' was expected"},
      {"{1: 2}", "{ ! line 1, column 2: a key was expected"},
      {"[}", "[ ! line 1, column 2: a value was expected"},
      {"[1}", "[ n:1 ! line 1, column 3: '}' closes a list"},
      {"{} x", "{ } ! line 1, column 4: text after the document"},
      {"[01]", "[ n:0 ! line 1, column 3: ',' or ']' was expected"},
      {"[1.]", "[ ! line 1, column 4: a number without digits after '.'"},
      {"[-]", "[ ! line 1, column 3: a number without digits"},
      {"[1e]", "[ ! line 1, column 4: a number without digits in its exponent"},
      {"[tru]", "[ ! line 1, column 2: a value was expected"},
      {"[\"a\nb\"]", "[ ! line 1, column 4: a control character in a string"},
      {"[\"\\x\"]", "[ ! line 1, column 4: an unknown escape in a string"},
      {"[\"\\u12\"]", "[ ! line 1, column 5: \\u needs four hex digits"},
      {"[\"\\udc00\"]", "[ ! line 1, column 9: a lone low surrogate in a string"},
      {"[\"\\ud800x\"]", "[ ! line 1, column 9: a high surrogate without its low one"},
      {"[\"\xFF\"]", "[ ! line 1, column 3: malformed UTF-8 in a string"},
      {"[\"\xC0\xAF\"]", "[ ! line 1, column 3: malformed UTF-8 in a string"},
      {"[\"\xED\xA0\x80\"]", "[ ! line 1, column 3: malformed UTF-8 in a string"},
      {"[\"abc", "[ ! line 1, column 6: the text ends inside a string"},
      {"[\n  1,\n  x]", "[ n:1 ! line 3, column 3: a value was expected"},
  };
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

// Exactly MaxJsonDepth list starts are accepted. The next bracket, at column 65, is a fault, and
// the million brackets after it do not change the fault or its place.
TEST(JsonTokensTest, NestingStopsAtTheLimitWhateverComesAfter) {
  const std::string deep(MaxJsonDepth, '[');
  const std::string tooDeep = deep + "[" + std::string(1000000, '[');
  JsonTokens tokens(tooDeep);
  size_t opened = 0;
  while (tokens.Next() == JsonToken::ListStart) ++opened;
  EXPECT_EQ(opened, MaxJsonDepth);
  EXPECT_TRUE(tokens.TooDeep());
  EXPECT_EQ(tokens.FaultText(), "line 1, column 65: nested deeper than 64 levels");
  // At the limit the text is read through to the end, and only the last five characters of the
  // rendering are checked.
  const std::string deepest = Tokens(deep + std::string(MaxJsonDepth, ']'));  // at the limit: read whole
  EXPECT_EQ(deepest.substr(deepest.size() - 5), "] end");
}

}  // namespace
