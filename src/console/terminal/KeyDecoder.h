// Turns the bytes a terminal sends into PC keys: characters, or 0 plus a scan code.
// Fed bytes and told when the 50 ms escape timeout ran out, so it is testable without a terminal.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/Backend.h"

// How long a lone ESC waits for the rest of a sequence before it counts as the Esc key.
constexpr int EscapeTimeoutMs = 50;
// The longest sequence kept, ESC to final byte; a longer one is dropped as unknown as its
// bytes come, so a flood of parameter bytes holds no memory.
constexpr size_t MaxSequenceBytes = 32;

class KeyDecoder {
 public:
  // utf8: input bytes 128-255 are UTF-8; otherwise each is one Latin-1 character.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  void Feed(std::string_view bytes);
  // The next complete key; false when none is ready.
  bool Next(KeyEvent& key);
  // True while bytes wait that may still grow into a sequence: the caller waits at most
  // EscapeTimeoutMs for more, then calls Timeout.
  bool WaitingForMore() const { return !partial_.empty() || utf8Missing_ > 0 || droppingSequence_; }
  // No byte came in time: a lone ESC is the Esc key; an unfinished sequence is dropped.
  void Timeout();
  // True when a complete key with this character waits to be read.
  bool Holds(uint8_t character) const;
  // Drops the complete keys that wait, all but those with this character.
  void DropKeysExcept(uint8_t character);
  size_t QueuedKeys() const { return keys_.size(); }
  size_t PendingSequenceBytes() const { return partial_.size(); }

 private:
  void FeedByte(uint8_t byte);
  void FeedPlain(uint8_t byte);
  void FeedUtf8(uint8_t byte);
  void FinishSequence();
  void PushCharacter(uint8_t character) { keys_.push_back({character, 0}); }
  void PushScan(uint8_t scanCode) { keys_.push_back({0, scanCode}); }

  bool utf8_;
  std::string partial_;            // an escape sequence under way, from its ESC
  bool droppingSequence_ = false;  // the rest of a sequence too long to keep is skipped
  char32_t codePoint_ = 0;
  int utf8Missing_ = 0;  // continuation bytes still expected
  std::deque<KeyEvent> keys_;
};
