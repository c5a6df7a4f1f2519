/*
 * Reads and writes record fields bytewise: short strings through a length byte held to the
 * capacity, and integers least significant byte first.
 */
#include "dos/RecordFields.h"

#include <algorithm>
#include <cstring>

std::string ReadShortString(const uint8_t* field, int capacity) {
  return std::string(ShortStringView(field, capacity));
}

std::string_view ShortStringView(const uint8_t* field, int capacity) {
  const int length = std::min<int>(field[0], capacity);
  // The view points into the record itself and lasts only as long as its bytes do.
  return std::string_view(reinterpret_cast<const char*>(field + 1), static_cast<size_t>(length));
}

void WriteShortString(uint8_t* field, int capacity, std::string_view text) {
  if (text == ReadShortString(field, capacity)) return;
  // A 15-character text in a field of capacity 10 stores length 10 and its first 10 characters.
  const size_t length = std::min(text.size(), static_cast<size_t>(capacity));
  field[0] = static_cast<uint8_t>(length);
  std::memcpy(field + 1, text.data(), length);
}

namespace {
uint32_t ReadLittleEndian(const uint8_t* field, int bytes) {
  uint32_t bits = 0;
  // Starts from the highest byte, so the bytes 34 12 read as 0x1234.
  for (int i = bytes - 1; i >= 0; --i) bits = bits << 8 | field[i];
  return bits;
}

void WriteLittleEndian(uint8_t* field, uint32_t bits, int bytes) {
  for (int i = 0; i < bytes; ++i) field[i] = static_cast<uint8_t>(bits >> (8 * i));
}
}  // namespace

// The cast reinterprets the bits: the bytes FF FF read as -1.
int16_t ReadInt16(const uint8_t* field) { return static_cast<int16_t>(ReadLittleEndian(field, 2)); }

void WriteInt16(uint8_t* field, int16_t value) { WriteLittleEndian(field, static_cast<uint16_t>(value), 2); }

int32_t ReadInt32(const uint8_t* field) { return static_cast<int32_t>(ReadLittleEndian(field, 4)); }

void WriteInt32(uint8_t* field, int32_t value) { WriteLittleEndian(field, static_cast<uint32_t>(value), 4); }
