#include "console/FieldEditor.h"

#include "console/Console.h"
#include "dos/UpperCase.h"

CharacterSet CharactersOf(std::string_view characters) {
  CharacterSet set;
  for (char c : characters) set.set(static_cast<uint8_t>(c));
  return set;
}

CharacterSet CharacterRange(unsigned first, unsigned last) {
  CharacterSet set;
  for (unsigned c = first; c <= last && c < 256; ++c) set.set(c);
  return set;
}

namespace {

// The editor's state: the text, the 1-based position in it, and whether any key has been
// used yet (until then the first typed character replaces the whole text).
struct Edit {
  const FieldLayout& layout;
  std::string text;
  int position = 1;
  bool typed = false;

  int Length() const { return static_cast<int>(text.size()); }
  void PlaceCursor() const { MoveCursor(position + layout.firstColumn - 1, layout.row); }

  void Redraw() const {
    MoveCursor(layout.firstColumn, layout.row);
    if (layout.redrawBlanks > 0) {
      const uint8_t attribute = CurrentScreen().attribute;
      if (layout.redrawBackground >= 0) SetBackground(layout.redrawBackground);
      WriteText(std::string(layout.redrawBlanks, ' '));
      if (layout.redrawBackground >= 0) SetBackground(attribute >> 4);
      MoveCursor(layout.firstColumn, layout.row);
    } else {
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
      case ScanLeft: if (position > 1) --position; break;
      case ScanRight:
        ++position;
        if (layout.rightLimit > 0 && position > layout.rightLimit) position = layout.rightLimit;
        break;
      case ScanDelete:
        if (position <= Length()) DeleteAt(position);
        return;
      default:
        return;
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
    if (layout.typingLimit > 0 && position > layout.typingLimit) return;
    if (position > Length()) text.push_back(character);
    else text.insert(static_cast<size_t>(position - 1), 1, character);
    if (text.size() > layout.capacity) text.resize(layout.capacity);
    ++position;
    Redraw();
  }
};

}  // namespace

FieldResult EditField(const FieldLayout& layout, std::string text) {
  Edit edit{layout, std::move(text)};
  edit.PlaceCursor();
  for (;;) {
    uint8_t key = GetKey();
    if (layout.upperCaseKeys) key = static_cast<uint8_t>(UpperCaseChar(static_cast<char>(key)));
    if (key == 0) {
      edit.typed = true;
      edit.MovementKey(GetKey());
    } else if (key == KeyEnter) {
      return FieldResult{edit.text, false};
    } else if (key == KeyEsc && layout.escCancels) {
      return FieldResult{std::string(), true};
    } else if (key == KeyBackspace) {
      edit.typed = true;
      edit.Backspace();
    } else if (layout.accepted.test(key)) {
      edit.Insert(static_cast<char>(key));
    }
  }
}
