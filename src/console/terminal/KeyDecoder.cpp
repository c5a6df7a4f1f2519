#include "console/terminal/KeyDecoder.h"

#include <algorithm>
#include <array>

#include "dos/CodePage437.h"

namespace {

constexpr uint8_t Esc = 27;

struct FinalKey {
  char final;
  uint8_t scanCode;
};

// CSI and SS3 sequences named by their final byte (arrows, Home/End, xterm's F1-F4).
// clang-format off
constexpr std::array<FinalKey, 10> FinalKeys{{
    {'A', 72}, {'B', 80}, {'C', 77}, {'D', 75}, {'H', 71}, {'F', 79},
    {'P', 59}, {'Q', 60}, {'R', 61}, {'S', 62},
}};
// clang-format on

struct TildeKey {
  int number;
  uint8_t scanCode;
};

// CSI number ~ : the editing keys in both their vt220 and rxvt numbers, and F1-F12.
// clang-format off
constexpr std::array<TildeKey, 20> TildeKeys{{
    {1, 71}, {7, 71}, {4, 79}, {8, 79}, {2, 82}, {3, 83}, {5, 73}, {6, 81},
    {11, 59}, {12, 60}, {13, 61}, {14, 62}, {15, 63},
    {17, 64}, {18, 65}, {19, 66}, {20, 67}, {21, 68}, {23, 133}, {24, 134},
}};
// clang-format on

// The Linux console's F1-F5: ESC [ [ A to E.
constexpr std::array<uint8_t, 5> LinuxFunctionKeys{59, 60, 61, 62, 63};

uint8_t FinalScanCode(char final) {
  for (const FinalKey& key : FinalKeys)
    if (key.final == final) return key.scanCode;
  return 0;
}

uint8_t TildeScanCode(int number) {
  for (const TildeKey& key : TildeKeys)
    if (key.number == number) return key.scanCode;
  return 0;
}

bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterOrIntermediate(uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  for (char byte : bytes) FeedByte(static_cast<uint8_t>(byte));
}

bool KeyDecoder::Next(KeyEvent& key) {
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

bool KeyDecoder::Holds(uint8_t character) const {
  return std::any_of(keys_.begin(), keys_.end(), [=](const KeyEvent& key) { return key.character == character; });
}

void KeyDecoder::DropKeysExcept(uint8_t character) {
  std::erase_if(keys_, [=](const KeyEvent& key) { return key.character != character; });
}

void KeyDecoder::Timeout() {
  if (partial_.size() == 1) PushCharacter(Esc);
  // ESC O or ESC [ with nothing after: Esc pressed, then the letter typed quickly.
  if (partial_.size() == 2) {
    PushCharacter(Esc);
    PushCharacter(static_cast<uint8_t>(partial_[1]));
  }
  partial_.clear();
  utf8Missing_ = 0;
  droppingSequence_ = false;
}

void KeyDecoder::FeedByte(uint8_t byte) {
  if (droppingSequence_) {
    if (IsParameterOrIntermediate(byte)) return;
    droppingSequence_ = false;
    if (IsFinalByte(byte)) return;  // the end of the dropped sequence
  }
  if (partial_.empty()) {
    FeedPlain(byte);
    return;
  }
  if (partial_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      partial_ += static_cast<char>(byte);
      return;
    }
    // ESC and a key that starts no sequence: Esc, then that key (Alt-x, or fast typing).
    partial_.clear();
    PushCharacter(Esc);
    FeedPlain(byte);
    return;
  }
  bool ss3 = partial_[1] == 'O';
  bool linuxFunction = partial_.size() == 3 && partial_[2] == '[';
  if (byte == '[' && partial_ == "\x1b[") {
    partial_ += '[';
    return;
  }
  if (IsFinalByte(byte) && !(ss3 && byte == '[')) {
    partial_ += static_cast<char>(byte);
    FinishSequence();
    return;
  }
  if (!linuxFunction && IsParameterOrIntermediate(byte)) {
    partial_ += static_cast<char>(byte);
    // No room left for the final byte: no key is that long.
    if (partial_.size() >= MaxSequenceBytes) {
      partial_.clear();
      droppingSequence_ = true;
    }
    return;
  }
  // A byte that cannot be part of a sequence: the sequence is broken, the byte is a key.
  partial_.clear();
  FeedPlain(byte);
}

void KeyDecoder::FinishSequence() {
  std::string sequence;
  sequence.swap(partial_);
  char final = sequence.back();
  if (sequence.size() == 4 && sequence[2] == '[') {
    if (final >= 'A' && final <= 'E') PushScan(LinuxFunctionKeys[static_cast<size_t>(final - 'A')]);
    return;
  }
  std::string parameters = sequence.substr(2, sequence.size() - 3);
  // Private or intermediate forms (mouse reports, replies to queries) are no keys.
  for (char c : parameters)
    if (!(c >= '0' && c <= '9') && c != ';') return;
  uint8_t scanCode = 0;
  if (final == '~') {
    // The first number names the key; a second one is the modifier, which is dropped.
    int number = 0;
    for (size_t i = 0; i < parameters.size() && parameters[i] != ';' && number < 1000; ++i)
      number = number * 10 + (parameters[i] - '0');
    scanCode = TildeScanCode(number);
  } else {
    scanCode = FinalScanCode(final);
  }
  if (scanCode != 0) PushScan(scanCode);
}

void KeyDecoder::FeedPlain(uint8_t byte) {
  if (utf8Missing_ > 0 || byte >= 0x80) {
    FeedUtf8(byte);
    return;
  }
  switch (byte) {
    case Esc: partial_.assign(1, static_cast<char>(Esc)); return;
    case 0: return;  // Ctrl-Space: no PC key sends a lone 0
    case 127: PushCharacter(8); return;
    case 10: PushCharacter(13); return;
    default: PushCharacter(byte); return;
  }
}

void KeyDecoder::FeedUtf8(uint8_t byte) {
  if (!utf8_) {
    // A Latin-1 byte is its own code point.
    int character = Cp437FromUnicode(byte);
    if (character >= 0) PushCharacter(static_cast<uint8_t>(character));
    return;
  }
  if (utf8Missing_ > 0) {
    if ((byte & 0xC0) != 0x80) {
      // A broken character: drop it, and take the byte afresh.
      utf8Missing_ = 0;
      FeedByte(byte);
      return;
    }
    codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
    if (--utf8Missing_ == 0) {
      int character = Cp437FromUnicode(codePoint_);
      if (character >= 128) PushCharacter(static_cast<uint8_t>(character));
    }
    return;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    codePoint_ = byte & 0x1F;
    utf8Missing_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    codePoint_ = byte & 0x0F;
    utf8Missing_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    codePoint_ = byte & 0x07;
    utf8Missing_ = 3;
  }
  // Any other byte of 128 or more cannot start a character: dropped.
}
