// A pull reader of JSON text: one token at a time, the grammar checked as it goes, strings
// decoded and their UTF-8 checked. It keeps no tree and calls itself nowhere, so neither the
// size nor the depth of a document can exhaust the stack; nesting deeper than MaxJsonDepth
// is refused like a syntax fault.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum class JsonToken { ObjectStart, ObjectEnd, ListStart, ListEnd, Key, String, Number, True, False, Null, End, Fault };

constexpr size_t MaxJsonDepth = 64;  // an export needs 3

class JsonTokens {
 public:
  explicit JsonTokens(std::string_view text) : text_(text) {}

  JsonToken Next();
  // Key and String: the decoded text; Number: its spelling. Valid until the next call.
  std::string_view Text() const { return value_; }
  // Where the last token began in the text.
  size_t Start() const { return start_; }
  size_t End() const { return at_; }  // and where it ended
  // After Fault: what is wrong and where ("line 3, column 7: ...").
  const std::string& FaultText() const { return fault_; }
  bool TooDeep() const { return tooDeep_; }  // the fault is nesting, not syntax
  size_t Depth() const { return open_.size(); }

 private:
  JsonToken Fail(std::string_view what);
  JsonToken ValueToken();
  JsonToken Open(char kind, JsonToken token);
  JsonToken Close(char kind, JsonToken token);
  JsonToken ReadString(JsonToken token);
  bool ReadEscape();
  JsonToken ReadNumber();
  JsonToken ReadWord(std::string_view word, JsonToken token);
  void SkipBlanks();

  std::string_view text_;
  size_t at_ = 0;
  size_t start_ = 0;
  std::string_view value_;
  std::string decoded_;
  std::string fault_;
  bool tooDeep_ = false;
  std::vector<char> open_;  // '{' or '[' of each open container
  // What may come next.
  enum class Expect { Value, FirstKeyOrEnd, Key, Colon, FirstValueOrEnd, CommaOrEnd, Nothing } expect_ = Expect::Value;
};
