// Fields of the binary record files: short strings (a length byte and a fixed capacity)
// and little-endian integers. Records arrive at any alignment, so fields are read bytewise.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// A length byte beyond the capacity (a damaged record) reads as the capacity: nothing past
// the field is ever taken as text.
std::string ReadShortString(const uint8_t* field, int capacity);
std::string_view ShortStringView(const uint8_t* field, int capacity);  // the same, in place
// Only the length byte and the text's own bytes change; the bytes behind stay as read. A
// text equal to the one stored is not written at all, so a length byte beyond the capacity
// goes back as the add-on wrote it. A longer text is cut at the capacity.
void WriteShortString(uint8_t* field, int capacity, std::string_view text);

int16_t ReadInt16(const uint8_t* field);
void WriteInt16(uint8_t* field, int16_t value);
int32_t ReadInt32(const uint8_t* field);
void WriteInt32(uint8_t* field, int32_t value);
