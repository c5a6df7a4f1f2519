#include "monsters/MonsterEditor.h"

#include <string>

#include "console/BottomMessage.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/FieldEditor.h"
#include "console/MarkerMenu.h"
#include "dos/DosNames.h"
#include "dos/NumberText.h"
#include "dos/RecordFile.h"
#include "dos/UpperCase.h"
#include "monsters/MonsterFile.h"

namespace {

constexpr int ValueColumn = 15;  // the labels take 14 columns
constexpr int MessageColumn = 4;
constexpr int EchoStepMs = 20;
constexpr int TextTypingLimit = 30;
constexpr int MessageRightLimit = 67;

// The editor's state for one call.
struct MonsterEditorState {
  RecordFile file;        // BENEMY.DAT, open for the whole run
  int level = 1;          // the level shown, 1 to 12
  int monsterNumber = 1;  // the monster's number within its level, as shown
  int recordIndex = 0;    // the record shown; kept in line with the two above on a complete file
  MonsterRecord monster;  // the record shown, as read
};

// ---- The six fields edited in place --------------------------------------------------

struct MonsterField {
  char key;
  int row;
  const char* label;
  std::string MonsterRecord::*text;  // a text field, or
  int32_t MonsterRecord::*number;    // a number field
  int openBlanks;                    // blank cells written when the field opens
  int redrawBlanks;                  // blank cells written on every redraw
  int rightLimit;                    // cursor right stops at this position
  int typingLimit;                   // characters past this position are dropped; 0: none
};

// Gold opens 10 cells wide but redraws only 7: the three cells behind stay blue.
const MonsterField MonsterFields[] = {
    {'N', 7, "  `2[`5N`2]ame    : `0", &MonsterRecord::Name, nullptr, 30, 30, 30, TextTypingLimit},
    {'S', 8, "  `2[`5S`2]trength: `0", nullptr, &MonsterRecord::Strength, 7, 7, 7, 0},
    {'G', 9, "  `2[`5G`2]old    : `0", nullptr, &MonsterRecord::Gold, 10, 7, 7, 0},
    {'W', 10, "  `2[`5W`2]eapon  : `0", &MonsterRecord::Weapon, nullptr, 30, 30, 30, TextTypingLimit},
    {'E', 11, "  `2[`5E`2]xp Pts : `0", nullptr, &MonsterRecord::ExperiencePoints, 10, 10, 10, 0},
    {'H', 12, "  `2[`5H`2]it Pts : `0", nullptr, &MonsterRecord::HitPoints, 7, 7, 7, 0},
};
constexpr const char* DeathLabel = "  `2[`5D`2]eath   : `0";

const MonsterField* FieldOfKey(char key) {
  for (const MonsterField& field : MonsterFields)
    if (field.key == key) return &field;
  return nullptr;
}

std::string FieldValueText(const MonsterRecord& monster, const MonsterField& field) {
  return field.text ? monster.*field.text : std::to_string(monster.*field.number);
}

CharacterSet TextFieldKeys() { return CharactersOf(" ") | CharacterRange('A', 'Z') | CharacterRange('a', 'z'); }

// The blank, ! to *, comma, full stop, digits, ? @ A to Z and a to z.
CharacterSet MessageKeys() {
  return CharacterRange(32, 42) | CharactersOf(",.") | CharacterRange('0', '9') | CharacterRange('?', 'Z') |
         CharacterRange('a', 'z');
}

// ---- The file ------------------------------------------------------------------------

void ReadShownMonster(MonsterEditorState& state) {
  MonsterBytes bytes;
  state.file.Seek(state.recordIndex);
  state.file.Read(bytes.data());
  state.monster = DecodeMonsterRecord(bytes.data());
}

// ---- One pass: the counters brought into line, the record read, the screen drawn --------

// The order matters, as each step works on what the one before left: the number wraps into
// the next or previous level, the level around the set (the record with it), level 12's
// two corners are settled on the wrapped level, and only then is the record held to the file.
void AlignCounters(MonsterEditorState& state, long recordCount) {
  const int startLevel = state.level;  // the level at the start of the pass
  int& level = state.level;
  int& number = state.monsterNumber;
  int& record = state.recordIndex;
  if (level == MonsterLevels && number == MonstersPerLevel) number = MonstersPerLevel + 1;
  if (number > MonstersPerLevel) {
    number = 1;
    ++level;
  }
  if (number < 1) {
    number = MonstersPerLevel;
    --level;
  }
  if (level > MonsterLevels) {
    level = 1;
    record = 0;
    number = 1;
  }
  if (level < 1) {
    level = MonsterLevels;
    record = CompleteMonsterCount - 1;
  }
  if (startLevel == 1 && level == MonsterLevels && number == MonstersPerLevel) number = MonstersPerLevel - 1;
  // A short file: positions past its end show record 0, positions before it its last record.
  if (record >= recordCount) record = 0;
  if (record < 0) record = static_cast<int>(recordCount) - 1;
  if (record == 0 && number == MonstersPerLevel) number = 1;
}

// From row 3 on; the pass has cleared the screen and left rows 1 and 2 empty.
void DrawMonsterScreen(const MonsterEditorState& state) {
  WriteColor("  `2Editing Level `0");
  WriteNumber(state.level);
  WriteColorLine(" `2Monsters");
  WriteLineEnd();
  WriteColor("  `2Monster `0");
  WriteNumber(state.monsterNumber);
  WriteColorLine(state.level == MonsterLevels ? "`2 of `010" : "`2 of `011");
  WriteLineEnd();
  // Record texts go out raw: colour codes inside them are not interpreted here.
  for (const MonsterField& field : MonsterFields) {
    WriteColor(field.label);
    WriteText(FieldValueText(state.monster, field));
    WriteLineEnd();
  }
  WriteColor(DeathLabel);
  WriteText(state.monster.DeathMessage);
  WriteLineEnd();
  WriteLineEnd();
  WriteColorLine("  `2[`5[`2] Previous Level    `2[`5]`2] Next Level");
  WriteColorLine("  `2[`5-`2] Previous Monster  `2[`5+`2] Next Monster");
  WriteLineEnd();
  WriteColorLine("  `2[`5Esc`2] to Quit");
}

// The screen is cleared before the record is read, so a failed read stops on a blank page.
void RunPass(MonsterEditorState& state) {
  ClearScreen();
  WriteLineEnd();
  WriteLineEnd();
  state.file.ReopenIfReplaced(MonsterFileName);  // another program may have put a new file there
  AlignCounters(state, state.file.Count());
  ReadShownMonster(state);
  DrawMonsterScreen(state);
}

// ---- Commands ------------------------------------------------------------------------

// The cursor keys stand for the four stepping commands.
struct ScanCommand {
  uint8_t scanCode;
  char command;
};
constexpr ScanCommand ScanCommands[] = {{ScanUp, ']'}, {ScanDown, '['}, {ScanLeft, '-'}, {ScanRight, '+'}};
constexpr std::string_view CommandKeys = "+-DEGHNQSW[]";
constexpr char NoCommand = 0;  // a key without a character that is no command: redraw only

char ReadMonsterCommand() {
  for (;;) {
    const char key = UpperCaseChar(static_cast<char>(GetKey()));
    if (key == static_cast<char>(KeyEsc)) return 'Q';
    if (key == 0) {
      const uint8_t scanCode = GetKey();
      for (const ScanCommand& entry : ScanCommands)
        if (entry.scanCode == scanCode) return entry.command;
      return NoCommand;
    }
    if (CommandKeys.find(key) != std::string_view::npos) return key;
  }
}

void StepMonster(MonsterEditorState& state, int step) {
  state.recordIndex += step;
  state.monsterNumber += step;
}

void StepLevel(MonsterEditorState& state, int step) {
  state.level += step;
  if (state.level > MonsterLevels) state.level = 1;
  if (state.level < 1) state.level = MonsterLevels;
  state.recordIndex = MonsterRecordIndex(state.level, 1);
  state.monsterNumber = 1;
}

// Every field opens in blue over its opening width, its value in white, the cursor shown.
FieldLayout LayoutOf(const MonsterField& field) {
  return FieldLayout{.row = field.row,
                     .firstColumn = ValueColumn,
                     .openBlanks = field.openBlanks,
                     .redrawBlanks = field.redrawBlanks,
                     .background = Blue,
                     .showsCursor = true,
                     .rightLimit = field.rightLimit,
                     .typingLimit = field.typingLimit,
                     .capacity = MonsterNameCapacity,
                     .accepted = field.text ? TextFieldKeys() : CharacterRange('0', '9')};
}

void EditMonsterField(MonsterEditorState& state, const MonsterField& field) {
  const FieldResult result = EditField(LayoutOf(field), FieldValueText(state.monster, field));
  // An empty result (Esc, or everything deleted) stores nothing and writes nothing.
  if (!result.text.empty()) {
    const int32_t value = field.text ? 0 : ConvertNumberText(result.text).value;  // 0 outside 32 bits
    UpdateMonsterRecord(state.file, MonsterFileName, state.recordIndex, [&](MonsterRecord& m) {
      if (field.text) m.*field.text = result.text;
      else m.*field.number = value;
    });
  }
  ClearScreen();
}

void EditDeathMessage(MonsterEditorState& state) {
  WriteLineEnd();
  WriteColorLine("  `2Enter phrase `0(ENTER=No change)");
  WriteColor("  `2:`%");
  // A message of 78 characters or more wraps when echoed; the edit stays on the prompt's row.
  const int promptRow = CursorRow();
  Pause(EchoStepMs);
  for (char character : state.monster.DeathMessage) {
    WriteChar(character);
    Pause(EchoStepMs);
  }
  // The echo has shown the message; the redraw clears to the end of the line on the current background.
  const FieldLayout layout{.row = promptRow,
                           .firstColumn = MessageColumn,
                           .showsCursor = true,
                           .rightLimit = MessageRightLimit,
                           .capacity = MonsterMessageCapacity,
                           .accepted = MessageKeys()};
  const FieldResult result = EditField(layout, state.monster.DeathMessage);
  if (!result.text.empty()) {
    UpdateMonsterRecord(state.file, MonsterFileName, state.recordIndex,
                        [&](MonsterRecord& m) { m.DeathMessage = result.text; });
  }
  ClearScreen();
}

void RunMonsterCommand(MonsterEditorState& state, char command) {
  switch (command) {
    case '+': StepMonster(state, +1); break;
    case '-': StepMonster(state, -1); break;
    case ']': StepLevel(state, +1); break;
    case '[': StepLevel(state, -1); break;
    case 'D': EditDeathMessage(state); break;
    default:
      if (const MonsterField* field = FieldOfKey(command)) EditMonsterField(state, *field);
      break;
  }
}

// ---- Start and end -------------------------------------------------------------------

void ShowNoMonsterFile() {
  ShowBottomMessage(
      RaisedBottomMessageRow,
      {"  `0No monsters found!  `2Please use the `0Reset Monster Data Files `2option", "  `2to restore the file."});
}

}  // namespace

MenuOnScreen MonsterEditor() {
  if (!FileExists(MonsterFileName)) {
    ShowNoMonsterFile();
    return MenuOnScreen::Kept;
  }
  MonsterEditorState state;
  state.file = RecordFile::OpenExisting(MonsterFileName, MonsterRecordSize);
  // An empty file holds no record 0 to show: it is as good as a missing one.
  if (state.file.Count() == 0) {
    state.file.Close();
    ShowNoMonsterFile();
    return MenuOnScreen::Kept;
  }
  ClearScreen();
  for (;;) {
    RunPass(state);
    const char command = ReadMonsterCommand();
    if (command == 'Q') break;
    RunMonsterCommand(state, command);
  }
  state.file.Close();
  return MenuOnScreen::Covered;
}
