// Code page 437, the PC text screen's character set, and its Unicode glyphs: the renderer
// shows screen bytes through this table and the key decoder maps typed characters back.
#pragma once
#include <cstdint>
#include <string>

// The glyph of every byte: 0 shows as a blank, 1-31 and 127 as their pictures, 254 is U+25A0.
extern const char16_t Cp437Unicode[256];

// Appends the byte's glyph: UTF-8 when the terminal speaks it, else a plain ASCII stand-in.
void AppendCp437Glyph(std::string& out, uint8_t character, bool utf8);
// The byte that shows this code point, for typed input: 32-126 as themselves, else one of
// 128-255, or -1. Never a control byte, so no typed glyph can act as Enter or Esc.
int Cp437FromUnicode(char32_t codePoint);
