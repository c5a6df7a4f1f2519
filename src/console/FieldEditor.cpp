/*
 * Edits a one-row text field in place. EditField builds an Edit over the layout, Open paints it,
 * and ReadFieldKeys loops over GetKey, sending keys to Insert, Backspace and MovementKey. Each of
 * those redraws the field or places the cursor, and Close restores the background and cursor.
 * Positions are 1-based and may run past the text's end. The typed flag makes the first inserted
 * character clear the text unless a movement key or Backspace came first.
 */
#include "console/FieldEditor.h"

#include "console/Console.h"
#include "console/Cursor.h"
#include "dos/UpperCase.h"

CharacterSet CharactersOf(std::string_view characters) {
  CharacterSet set;
  for (char c : characters) set.set(static_cast<uint8_t>(c));
  return set;
}

CharacterSet CharacterRange(unsigned first, unsigned last) {
  CharacterSet set;
  // Stops at 255 whatever last is: CharacterRange(32, 300) sets 32-255, and first greater than
  // last gives an empty set.
  for (unsigned c = first; c <= last && c < 256; ++c) set.set(c);
  return set;
}

namespace {

// The editor's state: the text, the 1-based position in it, and whether any key has been
// used yet (until then the first typed character replaces the whole text).
struct Edit {
  // Held by reference, so the layout must outlive the Edit; EditField's parameter does.
  const FieldLayout& layout;
  std::string text;
  int position = 1;
  bool typed = false;

  int Length() const { return static_cast<int>(text.size()); }
  // Position p sits at column firstColumn + p - 1: with firstColumn 10, position 1 is column 10.
  void PlaceCursor() const { MoveCursor(position + layout.firstColumn - 1, layout.row); }

  // The cursor goes back to firstColumn so that the text written next starts there.
  void WriteBlanks(int count) const {
    MoveCursor(layout.firstColumn, layout.row);
    WriteText(std::string(static_cast<size_t>(count), ' '));
    MoveCursor(layout.firstColumn, layout.row);
  }

  // A field opens as every redraw shows it: the text raw, its colour codes not interpreted.
  void Open() const {
    if (layout.background >= 0) SetBackground(layout.background);
    if (layout.showsCursor) ShowCursor();
    if (layout.openBlanks > 0) {
      WriteBlanks(layout.openBlanks);
      SetTextColor(White);
      WriteText(text);
    }
    PlaceCursor();
  }

  void Close() const {
    if (layout.background >= 0) SetBackground(Black);
    if (layout.showsCursor) HideCursor();
  }

  void Redraw() const {
    if (layout.redrawBlanks > 0) {
      WriteBlanks(layout.redrawBlanks);
    } else {
      MoveCursor(layout.firstColumn, layout.row);
      ClearToEndOfLine();
    }
    WriteText(text);
    PlaceCursor();
  }

  // at is 1-based; past the end of the text (where Right may take the position) nothing goes.
  void DeleteAt(int at) {
    if (at <= Length()) text.erase(static_cast<size_t>(at - 1), 1);
    Redraw();
  }

  void MovementKey(uint8_t scanCode) {
    switch (scanCode) {
      case ScanHome: position = 1; break;
      case ScanEnd: position = Length() + 1; break;
      case ScanLeft:
        if (position > 1) --position;
        break;
      case ScanRight:
        ++position;
        // With rightLimit 20, Right at 20 stays at 20; with no limit the position can pass the
        // text's end, where Insert appends.
        if (layout.rightLimit > 0 && position > layout.rightLimit) position = layout.rightLimit;
        break;
      case ScanDelete:
        // Del keeps the position, so the next character moves under the cursor.
        if (position <= Length()) DeleteAt(position);
        return;
      default: return;
    }
    PlaceCursor();
  }

  void Backspace() {
    if (position <= 1) return;
    --position;
    DeleteAt(position);
  }

  void Insert(char character) {
    if (!typed) {
      text.clear();
      typed = true;
    }
    // With typingLimit 5, a character typed at position 6 is dropped.
    if (layout.typingLimit > 0 && position > layout.typingLimit) return;
    if (position > Length()) text.push_back(character);
    else text.insert(static_cast<size_t>(position - 1), 1, character);
    // The cut drops the text's tail, not the new character: capacity 3, text "abc", X inserted at
    // position 1 gives "Xab".
    if (text.size() > layout.capacity) text.resize(layout.capacity);
    ++position;
    Redraw();
  }
};

FieldResult ReadFieldKeys(Edit& edit) {
  const FieldLayout& layout = edit.layout;
  for (;;) {
    uint8_t key = GetKey();
    // Upper-casing comes before the accepted test, so with upperCaseKeys the set must hold the
    // capital letters.
    if (layout.upperCaseKeys) key = static_cast<uint8_t>(UpperCaseChar(static_cast<char>(key)));
    if (key == 0) {
      edit.typed = true;
      // The scan code comes from a second GetKey and is not upper-cased.
      edit.MovementKey(GetKey());
    } else if (key == KeyEnter) {
      return FieldResult{edit.text, false};
    } else if (key == KeyEsc && layout.escCancels) {
      // A cancel returns an empty text and drops the edit. Keys not in accepted, and Esc when
      // escCancels is false, fall through and are ignored.
      return FieldResult{std::string(), true};
    } else if (key == KeyBackspace) {
      edit.typed = true;
      edit.Backspace();
    } else if (layout.accepted.test(key)) {
      edit.Insert(static_cast<char>(key));
    }
  }
}

}  // namespace

FieldResult EditField(const FieldLayout& layout, std::string text) {
  Edit edit{layout, std::move(text)};
  edit.Open();
  FieldResult result = ReadFieldKeys(edit);
  // Runs only on a normal return; if GetKey throws, the background and cursor stay as Open left
  // them.
  edit.Close();
  return result;
}
