// Code page 437, the character set of the PC text screen and of the DOS data files, and its
// Unicode glyphs: the renderer shows screen bytes through this table and the key decoder
// maps typed characters back; exported record texts go through it both ways.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The glyph of every byte: 0 shows as a blank, 1-31 and 127 as their pictures, 254 is U+25A0.
extern const char16_t Cp437Unicode[256];

// Appends the byte's glyph: UTF-8 when the terminal speaks it, else a plain ASCII stand-in.
void AppendCp437Glyph(std::string& out, uint8_t character, bool utf8);
// The byte that shows this code point, for typed input: 32-126 as themselves, else one of
// 128-255, or -1. Never a control byte, so no typed glyph can act as Enter or Esc.
int Cp437FromUnicode(char32_t codePoint);

// Stored text as UTF-8 for export files: every byte through the glyph table, except that
// byte 0 is U+0000 (not a blank like 32), so that each of the 256 bytes has its own character.
std::string Cp437TextToUtf8(std::string_view bytes);
// The reverse of Cp437TextToUtf8. False at the first character that code page 437 lacks,
// with that character in *missing (U+FFFD for malformed UTF-8); *bytes then holds the text
// before it.
bool Utf8ToCp437Text(std::string_view utf8, std::string* bytes, char32_t* missing);

// A code point as UTF-8, in one to four bytes: the glyphs, and the JSON reader's escapes.
void AppendUtf8(std::string& out, char32_t code);
