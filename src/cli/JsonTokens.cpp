/*
 * Turns JSON text into one token per call to Next, keeping a stack of open brackets and an
 * expectation of what may come next, so a caller reads values as they come without building a
 * document. A string without escapes is a view into the text; once an escape appears the string is
 * rebuilt in decoded_ and the view points there, so it stays valid only until another escaped
 * string is decoded. The first fault is stored with its line and column, and every later call
 * returns Fault. After the top-level value closes only blanks may follow, then End.
 */
#include "cli/JsonTokens.h"

#include <algorithm>
#include <cstdint>

#include "dos/CodePage437.h"

namespace {

// Bytes that stand for themselves in a string: no quote, backslash, control byte or UTF-8.
bool IsPlain(char c) {
  // Bytes from 0x80 up go to the UTF-8 check instead, and control bytes fall out to be rejected by
  // ReadString.
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the well-formed UTF-8 sequence at the start of bytes, or 0 (overlong forms,
// surrogates and code points past U+10FFFF are malformed).
size_t Utf8SequenceLength(std::string_view bytes) {
  // Past the end at gives 0, which no range below accepts, so a sequence cut off by the end of the
  // text is malformed.
  const auto at = [&](size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  const unsigned lead = at(0);
  unsigned low = 0x80, high = 0xBF;
  size_t length = 0;
  // C0 and C1 are no leads: they could only spell overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  else return 0;
  // Narrower second-byte ranges: E0 from A0 and F0 from 90 exclude overlong forms, ED up to 9F
  // excludes surrogates, F4 up to 8F stops at U+10FFFF; ED A0 80 (U+D800) fails since A0 > 9F.
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (at(1) < low || at(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  return length;
}

}  // namespace

JsonToken JsonTokens::Fail(std::string_view what) {
  if (!fault_.empty()) return JsonToken::Fault;
  const size_t place = std::min(at_, text_.size());
  const std::string_view before = text_.substr(0, place);
  const size_t line = static_cast<size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
  const size_t lineStart = before.rfind('\n');
  const size_t column = place - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  fault_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + std::string(what);
  expect_ = Expect::Nothing;
  return JsonToken::Fault;
}

void JsonTokens::SkipBlanks() {
  while (at_ < text_.size()) {
    const char c = text_[at_];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++at_;
  }
}

JsonToken JsonTokens::Next() {
  if (!fault_.empty()) return JsonToken::Fault;
  // A colon or comma is consumed and the loop goes on to the token after it, so neither is ever
  // returned.
  for (;;) {
    SkipBlanks();
    start_ = at_;
    // Nothing is expected only once the top-level value has closed.
    if (expect_ == Expect::Nothing) return at_ == text_.size() ? JsonToken::End : Fail("text after the document");
    if (at_ == text_.size()) return Fail("the text ends too soon");
    const char c = text_[at_];
    switch (expect_) {
      case Expect::Value: return ValueToken();
      case Expect::FirstValueOrEnd: return c == ']' ? Close('[', JsonToken::ListEnd) : ValueToken();
      case Expect::FirstKeyOrEnd:
        if (c == '}') return Close('{', JsonToken::ObjectEnd);
        [[fallthrough]];
      case Expect::Key: return c == '"' ? ReadString(JsonToken::Key) : Fail("a key was expected");
      case Expect::Colon:
        if (c != ':') return Fail("':' was expected");
        ++at_;
        expect_ = Expect::Value;
        break;
      case Expect::CommaOrEnd:
        if (c == '}') return Close('{', JsonToken::ObjectEnd);
        if (c == ']') return Close('[', JsonToken::ListEnd);
        // CommaOrEnd is set only while a bracket is open, so back() exists here.
        if (c != ',') return Fail(open_.back() == '{' ? "',' or '}' was expected" : "',' or ']' was expected");
        ++at_;
        expect_ = open_.back() == '{' ? Expect::Key : Expect::Value;
        break;
      case Expect::Nothing: break;
    }
  }
}

JsonToken JsonTokens::ValueToken() {
  const char c = text_[at_];
  switch (c) {
    case '{': return Open('{', JsonToken::ObjectStart);
    case '[': return Open('[', JsonToken::ListStart);
    case '"': return ReadString(JsonToken::String);
    case 't': return ReadWord("true", JsonToken::True);
    case 'f': return ReadWord("false", JsonToken::False);
    case 'n': return ReadWord("null", JsonToken::Null);
    default: return c == '-' || IsDigit(c) ? ReadNumber() : Fail("a value was expected");
  }
}

JsonToken JsonTokens::Open(char kind, JsonToken token) {
  // The check comes before the push, so MaxJsonDepth levels are allowed and the next open fails;
  // tooDeep_ lets the caller tell this fault from bad syntax.
  tooDeep_ = open_.size() >= MaxJsonDepth;
  if (tooDeep_) return Fail("nested deeper than " + std::to_string(MaxJsonDepth) + " levels");
  open_.push_back(kind);
  ++at_;
  expect_ = kind == '{' ? Expect::FirstKeyOrEnd : Expect::FirstValueOrEnd;
  return token;
}

JsonToken JsonTokens::Close(char kind, JsonToken token) {
  // Close is reached only from states that need an open bracket, so back() exists; a closer of the
  // other kind is a fault.
  if (open_.back() != kind) return Fail(kind == '{' ? "'}' closes a list" : "']' closes an object");
  open_.pop_back();
  ++at_;
  expect_ = open_.empty() ? Expect::Nothing : Expect::CommaOrEnd;
  return token;
}

JsonToken JsonTokens::ReadString(JsonToken token) {
  ++at_;  // the opening quote
  const size_t begin = at_;
  bool copied = false;  // an escape was met: the text is built in decoded_
  for (;;) {
    // Plain bytes are scanned as one run; while copied, each run is appended to decoded_.
    size_t run = at_;
    while (run < text_.size() && IsPlain(text_[run])) ++run;
    if (copied) decoded_.append(text_.substr(at_, run - at_));
    at_ = run;
    if (at_ == text_.size()) return Fail("the text ends inside a string");
    const char c = text_[at_];
    if (c == '"') {
      value_ = copied ? std::string_view(decoded_) : text_.substr(begin, at_ - begin);
      ++at_;
      // A key must be followed by a colon; a top-level string ends the document.
      expect_ = token == JsonToken::Key ? Expect::Colon : (open_.empty() ? Expect::Nothing : Expect::CommaOrEnd);
      return token;
    }
    if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
    if (c == '\\') {
      // On the first escape the plain text read so far is copied into decoded_, and all the rest
      // of the string follows it there.
      if (!copied) decoded_.assign(text_.substr(begin, at_ - begin));
      copied = true;
      if (!ReadEscape()) return JsonToken::Fault;
    } else {
      const size_t length = Utf8SequenceLength(text_.substr(at_));
      if (length == 0) return Fail("malformed UTF-8 in a string");
      if (copied) decoded_.append(text_.substr(at_, length));
      at_ += length;
    }
  }
}

bool JsonTokens::ReadEscape() {
  ++at_;  // the backslash
  if (at_ == text_.size()) {
    Fail("the text ends inside a string");
    return false;
  }
  const char c = text_[at_++];
  // Pairs of an escape letter and the byte it stands for, walked two at a time up to the
  // terminating NUL.
  const char* simple = "\"\"\\\\//b\bf\fn\nr\rt\t";
  for (const char* pair = simple; *pair != '\0'; pair += 2)
    if (*pair == c) {
      decoded_ += pair[1];
      return true;
    }
  if (c != 'u') {
    // Steps back so the fault's column points at the escape letter.
    --at_;
    Fail("an unknown escape in a string");
    return false;
  }
  const auto hex4 = [&](uint32_t* code) {
    // Four bytes must remain; at_ moves on only when all four are hex digits.
    if (text_.size() - at_ < 4) return false;
    *code = 0;
    for (int i = 0; i < 4; ++i) {
      const int digit = HexValue(text_[at_ + static_cast<size_t>(i)]);
      if (digit < 0) return false;
      *code = *code * 16 + static_cast<uint32_t>(digit);
    }
    at_ += 4;
    return true;
  };
  uint32_t code = 0;
  if (!hex4(&code)) {
    Fail("\\u needs four hex digits");
    return false;
  }
  if (code >= 0xDC00 && code <= 0xDFFF) {
    Fail("a lone low surrogate in a string");
    return false;
  }
  if (code >= 0xD800 && code <= 0xDBFF) {
    uint32_t low = 0;
    if (text_.substr(at_, 2) != "\\u" || (at_ += 2, !hex4(&low)) || low < 0xDC00 || low > 0xDFFF) {
      Fail("a high surrogate without its low one");
      return false;
    }
    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
  }
  AppendUtf8(decoded_, code);
  return true;
}

JsonToken JsonTokens::ReadNumber() {
  const size_t begin = at_;
  const auto digits = [&] {
    const size_t first = at_;
    while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
    return at_ > first;
  };
  if (text_[at_] == '-') ++at_;
  // A leading 0 takes no further digits, so in "012" the number is "0" and the '1' then faults
  // where a separator was expected.
  if (at_ < text_.size() && text_[at_] == '0') ++at_;
  else if (!digits()) return Fail("a number without digits");
  // A '.' needs a digit after it: "1." faults.
  if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return Fail("a number without digits after '.'");
  if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
    ++at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    if (!digits()) return Fail("a number without digits in its exponent");
  }
  // The spelling is kept unparsed; the caller converts it.
  value_ = text_.substr(begin, at_ - begin);
  expect_ = open_.empty() ? Expect::Nothing : Expect::CommaOrEnd;
  return JsonToken::Number;
}

JsonToken JsonTokens::ReadWord(std::string_view word, JsonToken token) {
  // substr stops at the end of the text, so a cut-off "tru" compares unequal and faults.
  if (text_.substr(at_, word.size()) != word) return Fail("a value was expected");
  at_ += word.size();
  value_ = word;
  expect_ = open_.empty() ? Expect::Nothing : Expect::CommaOrEnd;
  return token;
}
