// The one in-place field editor behind the setup fields, the first-time path prompts and
// the monster editor. The differences between those fields are data (FieldLayout).
//
// The first accepted character typed replaces the whole text; a movement key, Backspace
// or Del pressed first switches to editing the text in place. Enter accepts; Esc cancels
// where the layout allows it. The field opens and closes on the screen as its layout says.
#pragma once
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

using CharacterSet = std::bitset<256>;
CharacterSet CharactersOf(std::string_view characters);
CharacterSet CharacterRange(unsigned first, unsigned last);

struct FieldLayout {
  int row = 1;                 // the field's screen row
  int firstColumn = 1;         // the column of position 1
  int openBlanks = 0;          // blanks painted when the field opens, the text then in white; 0: already shown
  int redrawBlanks = 0;        // blanks written on redraw; 0 clears to the end of the line
  int background = -1;         // the field's background while open, black again after; -1 keeps the current one
  bool showsCursor = false;    // the cursor is shown while editing and hidden after
  int rightLimit = 0;          // cursor right stops at this position; 0: no limit
  int typingLimit = 0;         // characters are dropped past this position; 0: none
  size_t capacity = 255;       // an insertion past it cuts the text at its end
  CharacterSet accepted{};     // the characters that can be typed
  bool upperCaseKeys = false;  // letters arrive upper-cased
  bool escCancels = true;      // false: Esc is ignored like any other key
};

struct FieldResult {
  std::string text;
  bool cancelled = false;  // ended by Esc
};

// Opens the field, edits text on the screen from its first column until Enter (or Esc),
// and closes the field.
FieldResult EditField(const FieldLayout& layout, std::string text);
