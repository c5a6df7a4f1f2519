#include "players/PlayerEditor.h"

#include <string>

#include "console/BottomMessage.h"
#include "console/ColorWriter.h"
#include "console/Console.h"
#include "console/Cursor.h"
#include "console/InUseRefusal.h"
#include "console/Prompts.h"
#include "console/ScreenSave.h"
#include "dos/DosNames.h"
#include "dos/NumberText.h"
#include "dos/UpperCase.h"
#include "players/PlayerFile.h"

namespace {

struct PlayerEditorState {
  std::string fileName;  // the add-on path + FPLYRS.DAT
  RecordFile file;       // open for the whole run, except inside a delete
  long recordIndex = 0;  // the player shown, from 0
  PlayerRecord shown;    // read again from the file on every pass
};

// After a command: Pass goes round the editor's loop again (the record read afresh and the
// screen drawn); Leave returns to the main menu at once, as after the last player's delete.
enum class Next { Pass, Leave };

// ---- Drawing ----

std::string Number(long value) { return std::to_string(value); }
std::string Mark(uint8_t flag) { return flag != 0 ? "Yup" : "Nope"; }

// Left entry first; the right one goes to column 42 of the row the left one was written on.
void DrawEntryPair(const std::string& left, const std::string& right) {
  WriteColorLine(left);
  MoveCursor(42, CursorRow() - 1);
  WriteColorLine(right);
}

void DrawPlayerScreen(long index, long count, const PlayerRecord& p) {
  ClearScreen();
  WriteLineEnd();
  WriteLineEnd();
  WriteColorLine("`0  Player Editor for the Flushko");
  WriteLineEnd();
  WriteColorLine("`2  Player`0 " + Number(index + 1) + "`2 of `0" + Number(count));
  WriteLineEnd();
  DrawEntryPair("  `2[`5N`2]ame            : `0" + p.Name, "  `2[`5H`2]andle          : `0" + p.Handle);
  DrawEntryPair("  `2[`5A`2]ccount in LORD : `0" + Number(p.Account),
                "  `2[`5V`2]isited Troll?  : `0" + Mark(p.VisitedTroll));
  // Alive is stored the other way round: a zero byte is a dead player.
  DrawEntryPair("  `2[`5D`2]ead?           : `0" + Mark(p.Alive == 0),
                "  `2[`5R`2]elieved?       : `0" + Mark(p.Relieved));
  DrawEntryPair("  `2[`5T`2]imes Relieved  : `0" + Number(p.TimesRelieved),
                "  `2[`5S`2]earched Yet?   : `0" + Mark(p.SearchedYet));
  DrawEntryPair("  `2[`5O`2]rdered drink?  : `0" + Mark(p.OrderedDrink),
                "  `2[`5L`2]aid            : `0" + Mark(p.Laid));
  DrawEntryPair("  `2[`5F`2]ights Left     : `0" + Number(p.FightsLeft),
                "  `2[`51`2]Challenged Yet : `0" + Mark(p.ChallengedYet));
  DrawEntryPair("  `2[`5B`2]eer Challenges : `0" + Number(p.BeerChallenges),
                "  `2[`5C`2]ontests Won    : `0" + Number(p.ContestsWon));
  WriteLineEnd();
  WriteColorLine("  `2[`5-`2] Previous Player  [`5+`2] Next Player");
  WriteColorLine("  `2[`5X`2] Delete Player    `2[`5Z`2] Search by Name");
  WriteLineEnd();
  WriteColorLine("`2  [`5Esc`2] to Quit");
}

// ---- Keys ----

constexpr std::string_view AcceptedKeys = "\x1b+-1BCDFHKLMNOQRSTVXZ";

// A command key, with Q as Esc and K and M as - and +. Of the keys without a character only
// cursor left and right act; the scan code of any other one is dropped, never taken as a
// letter (83, Del, would otherwise be S; 79, End, O; 72, up, H).
uint8_t ReadCommandKey() {
  for (;;) {
    uint8_t key = GetKey();
    if (key == 0) {
      const uint8_t scanCode = GetKey();
      if (scanCode == ScanLeft) return '-';
      if (scanCode == ScanRight) return '+';
      continue;
    }
    key = static_cast<uint8_t>(UpperCaseChar(static_cast<char>(key)));
    if (AcceptedKeys.find(static_cast<char>(key)) == std::string_view::npos) continue;
    if (key == 'Q') return KeyEsc;
    if (key == 'K') return '-';
    if (key == 'M') return '+';
    return key;
  }
}

// ---- Commands ----

struct FlagCommand {
  char key;
  uint8_t PlayerRecord::*flag;
};
// clang-format off
const FlagCommand FlagCommands[] = {
    {'1', &PlayerRecord::ChallengedYet}, {'D', &PlayerRecord::Alive},
    {'L', &PlayerRecord::Laid},          {'O', &PlayerRecord::OrderedDrink},
    {'R', &PlayerRecord::Relieved},      {'S', &PlayerRecord::SearchedYet},
    {'V', &PlayerRecord::VisitedTroll},
};
// clang-format on

// An amount is held to its field's range; nothing wraps through its low bits.
struct AmountCommand {
  char key;
  int32_t low;
  int32_t high;
  void (*store)(PlayerRecord&, int32_t);
};
const AmountCommand AmountCommands[] = {
    {'T', PlayerCounterLow, PlayerCounterHigh,
     [](PlayerRecord& p, int32_t v) { p.TimesRelieved = static_cast<int16_t>(v); }},
    {'B', PlayerCounterLow, PlayerCounterHigh,
     [](PlayerRecord& p, int32_t v) { p.BeerChallenges = static_cast<int16_t>(v); }},
    {'C', PlayerCounterLow, PlayerCounterHigh,
     [](PlayerRecord& p, int32_t v) { p.ContestsWon = static_cast<int16_t>(v); }},
    {'F', FightsLeftLow, FightsLeftHigh, [](PlayerRecord& p, int32_t v) { p.FightsLeft = static_cast<uint8_t>(v); }},
};

struct TextCommand {
  char key;
  std::string_view prompt;
  size_t capacity;
  std::string PlayerRecord::*text;
};
const TextCommand TextCommands[] = {
    {'N', "`2  Enter new name:`0", PlayerNameCapacity, &PlayerRecord::Name},
    {'H', "`2  Enter new handle:`0", PlayerHandleCapacity, &PlayerRecord::Handle},
};

// Another program deleted, reordered or replaced players since the screen was drawn: the
// next pass shows the file as it is now.
void ReportChangedMeanwhile(const PlayerEditorState& editor) {
  WriteBottomMessage(BottomMessageRow, {"`0  " + editor.fileName + "`2 changed meanwhile: nothing was written."});
}

// Only the field the operator changed goes into the record as the file holds it now, and
// only while that record is still the player shown; the next pass shows the result.
void SaveChange(PlayerEditorState& editor, const std::function<void(PlayerRecord&)>& change) {
  if (!UpdatePlayerRecord(editor.file, editor.fileName, editor.recordIndex, change, &editor.shown))
    ReportChangedMeanwhile(editor);
}

// The mark becomes the opposite of what the screen showed, whatever the add-on wrote since.
void SwitchMark(PlayerEditorState& editor, const FlagCommand& command) {
  const uint8_t wanted = editor.shown.*command.flag == 0 ? 1 : 0;
  SaveChange(editor, [&](PlayerRecord& p) { p.*command.flag = wanted; });
}

// The prompt goes on row 20, below the screen; the cursor stays hidden while typing.
std::string AskLine(std::string_view prompt) {
  WriteLineEnd();
  WriteColor(prompt);
  return ConsoleReadLine();
}

void EnterAmount(PlayerEditorState& editor, const AmountCommand& command) {
  const std::string line = AskLine("  `2Enter new amount:`0");
  if (line.empty()) return;
  const int32_t amount = ClampNumber(ConvertNumberText(line), command.low, command.high);
  SaveChange(editor, [&](PlayerRecord& p) { command.store(p, amount); });
}

void EnterText(PlayerEditorState& editor, const TextCommand& command) {
  const std::string line = AskLine(command.prompt);
  if (line.empty()) return;
  const std::string text = line.substr(0, command.capacity);
  SaveChange(editor, [&](PlayerRecord& p) { p.*command.text = text; });
}

Next DeleteShownPlayer(PlayerEditorState& editor) {
  // A game holding the file open would go on writing into the replaced one.
  if (RefuseWhileInUse(editor.fileName, "Players can be deleted", WriteBottomMessage)) return Next::Pass;
  WriteLineEnd();
  WriteColor("  `2Are they really `0THAT `2bad? [`5N`2]: ");
  if (AskYesNo('N') != 'Y') return Next::Pass;
  WriteColorLine("`%You know it!");
  WriteLineEnd();
  MorePrompt();
  const DeleteOutcome outcome = DeletePlayerRecord(editor.file, editor.fileName, editor.recordIndex, &editor.shown);
  if (outcome == DeleteOutcome::ChangedMeanwhile) {
    ReportChangedMeanwhile(editor);
    return Next::Pass;
  }
  if (outcome == DeleteOutcome::HeldByOthers) {
    const std::vector<FileHolder> lateHolders = FindFileHolders(editor.fileName);
    if (lateHolders.empty()) ReportChangedMeanwhile(editor);
    else ShowInUse(editor.fileName, lateHolders, "Players can be deleted", WriteBottomMessage);
    return Next::Pass;
  }
  if (outcome == DeleteOutcome::FileKeptChanging) {
    WriteBottomMessage(BottomMessageRow,
                       {"`0  " + editor.fileName + "`2 kept changing while it was copied: nobody was deleted.",
                        "`2  Players can be deleted when nobody is in the game."});
    return Next::Pass;
  }
  WriteColorLine("  `%Done!");
  WriteLineEnd();
  MorePrompt();
  if (outcome == DeleteOutcome::Removed) return Next::Pass;
  RestoreScreen();
  return Next::Leave;
}

std::string ReadSearchText() {
  WriteLineEnd();
  WriteColorLine("  `2Enter full or `0PARTIAL `2name");
  WriteText("  ");
  SetBackground(Blue);
  SetTextColor(White);
  for (int i = 0; i < PlayerHandleCapacity; ++i) WriteChar(' ');
  for (int i = 0; i < PlayerHandleCapacity; ++i) WriteChar('\b');
  DefaultCursor();
  std::string text = ReadLineInput(PlayerHandleCapacity);
  BlankCursor();
  SetBackground(Black);
  WriteLineEnd();
  WriteLineEnd();
  return text;
}

// From the first record on, each player whose handle holds the text is offered in turn.
void SearchByHandle(PlayerEditorState& editor) {
  const std::string text = ReadSearchText();
  editor.file.ReopenIfReplaced(editor.fileName);
  editor.file.Seek(0);
  if (text.empty()) return;
  std::string handle;
  for (long found; (found = FindNextHandle(editor.file, text, &handle)) >= 0;) {
    WriteColor("  `2You mean `0" + handle + "`2? [`5N`2]: ");
    ClearToEndOfLine();
    if (AskYesNo('N') == 'Y') {
      editor.recordIndex = found;
      WriteColorLine("`0Yes!");
      return;
    }
    WriteColorLine("`0No!");
  }
  WriteLineEnd();
  WriteColorLine("  `%No matching names found");
  WriteLineEnd();
  MorePrompt();
}

template <typename Command, size_t N>
const Command* Lookup(const Command (&table)[N], uint8_t key) {
  for (const Command& command : table)
    if (command.key == key) return &command;
  return nullptr;
}

Next RunCommand(PlayerEditorState& editor, uint8_t key) {
  if (key == '+') ++editor.recordIndex;
  else if (key == '-') --editor.recordIndex;
  else if (key == 'X') return DeleteShownPlayer(editor);
  else if (key == 'Z') SearchByHandle(editor);
  else if (const auto* flag = Lookup(FlagCommands, key)) SwitchMark(editor, *flag);
  else if (const auto* amount = Lookup(AmountCommands, key)) EnterAmount(editor, *amount);
  else if (const auto* text = Lookup(TextCommands, key)) EnterText(editor, *text);
  return Next::Pass;
}

// ---- The editor ----

// A missing file, and an empty one that holds no player to show, are reported alike.
bool OpenPlayerFile(PlayerEditorState& editor) {
  if (!FileExists(editor.fileName)) return false;
  editor.file = RecordFile::OpenExisting(editor.fileName, PlayerRecordSize);
  if (editor.file.Count() > 0) return true;
  editor.file.Close();
  return false;
}

void ReportMissingFile(const std::string& fileName) {
  ShowBottomMessage(BottomMessageRow, {"`0  " + fileName + "`2 file not found.  Either it was deleted, or no one",
                                       "`2  has played yet."});
}

}  // namespace

void PlayerEditor(std::string_view addonPath) {
  PlayerEditorState editor;
  editor.fileName = PlayerFileName(addonPath);
  if (!OpenPlayerFile(editor)) {
    ReportMissingFile(editor.fileName);
    return;
  }
  SaveScreen();
  for (;;) {
    // Stepping past either end wraps; the count is taken afresh after every command, from
    // the file now at the name should another program have replaced it.
    editor.file.ReopenIfReplaced(editor.fileName);
    const long count = editor.file.Count();
    if (editor.recordIndex > count - 1) editor.recordIndex = 0;
    if (editor.recordIndex < 0) editor.recordIndex = count - 1;
    editor.shown = ReadPlayerRecord(editor.file, editor.recordIndex);
    DrawPlayerScreen(editor.recordIndex, count, editor.shown);
    const uint8_t key = ReadCommandKey();
    if (key == KeyEsc) break;
    if (RunCommand(editor, key) == Next::Leave) return;
  }
  editor.file.Close();
  RestoreScreen();
}
