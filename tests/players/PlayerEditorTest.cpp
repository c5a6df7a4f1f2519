// The player editor on the headless console: its screen, stepping, marks, amounts, texts,
// the delete and the search by handle, with the file's bytes checked after each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/Console.h"
#include "console/Cursor.h"
#include "console/MarkerMenu.h"
#include "players/PlayerEditor.h"
#include "shell/MainMenu.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"
#include "support/Records.h"

namespace {

// Each test begins with the main menu drawn and kept in menu, so that a test can check the editor
// puts that screen back when it leaves; console and drive are inherited from ProgramTest.
class PlayerEditorTest : public ProgramTest {
 protected:
  // The constructor takes the snapshot before any test writes files or scripts keys, so even a
  // test that never calls ShowMainMenu again has a menu to compare against.
  PlayerEditorTest() { ShowMainMenu(); }

  // The main menu as P finds it, cursor hidden.
  void ShowMainMenu() {
    // The cursor is hidden before drawing, and the snapshot is taken after the marker, so menu
    // holds the full screen together with its cursor position.
    HideCursor();
    DrawMainMenu();
    DrawSelectionMarker();
    menu = CurrentScreen();
  }

  void WritePlayers(const std::vector<PlayerRecord>& players) {
    // The whole file is replaced by the encoded records in the given order, so whatever an earlier
    // run left on the drive is gone.
    drive.WriteFile("FPLYRS.DAT", PlayerFileBytes(players));
  }
  // Runs the editor until it returns (true) or the scripted keys run out (false); in the
  // second case the screen shows what waits for the next key.
  bool Run(std::string_view addonPath = "") {
    // The key script throws OutOfKeys when the editor asks for a key that was never scripted;
    // catching it stops the editor mid-dialogue so the screen can be checked at that point.
    try {
      PlayerEditor(addonPath);
      return true;
    } catch (const OutOfKeys&) {
      return false;
    }
  }
  // Only the cells and the cursor position are compared, not whether the cursor is visible.
  void ExpectMainMenuBack() const {
    EXPECT_EQ(CurrentScreen().cells, menu.cells);
    EXPECT_EQ(CurrentScreen().cursorColumn, menu.cursorColumn);
    EXPECT_EQ(CurrentScreen().cursorRow, menu.cursorRow);
  }
  // Row 5 holds the "Player n of m" line.
  std::string ShownPlayer() const { return console.RowTrimmed(5); }
  // Each run starts the editor afresh: a script that must go on from an earlier point is
  // typed again from the start, on the file as it was.
  bool RunScript(const std::vector<PlayerRecord>& players, std::string_view keys) {
    // Redrawing the menu and rewriting the file undoes anything an earlier run did, such as a
    // delete, before the keys are typed again.
    ShowMainMenu();
    WritePlayers(players);
    Keys(console, keys);
    return Run();
  }

  // The main menu as captured by ShowMainMenu; ExpectMainMenuBack compares against it.
  Screen menu;
};

// A left entry padded to column 41, then the right entry from column 42.
std::string Pair(std::string left, const std::string& right) {
  // resize pads with spaces, or cuts a left text longer than 41 characters; for example "  [N]ame
  // : Alice" has 27 characters and gains 14 spaces.
  left.resize(41, ' ');
  return left + right;
}

// ---- The screen ----

TEST_F(PlayerEditorTest, ShowsAllSixteenEntriesInTwoColumns) {
  PlayerRecord p = SamplePlayer("Alice", "Bob");
  // The values include both ends of a 16-bit field (32767 and -32768), an Alive of 0 that must
  // read as dead, and a Laid of 2, which shows as Yup just like 1.
  p.Account = 200;
  p.Alive = 0;
  p.TimesRelieved = -3;
  p.FightsLeft = 250;
  p.BeerChallenges = 32767;
  p.ContestsWon = -32768;
  p.VisitedTroll = 1;
  p.Laid = 2;
  WritePlayers({p, SamplePlayer("Zed", "Z")});
  // No keys are scripted, so Run returns false while the editor waits on player 1's screen.
  EXPECT_FALSE(Run());
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 19),
            "\n\n"
            "  Player Editor for the Flushko\n"
            "\n"
            "  Player 1 of 2\n"
            "\n" +
                Pair("  [N]ame            : Alice", "  [H]andle          : Bob") + "\n" +
                Pair("  [A]ccount in LORD : 200", "  [V]isited Troll?  : Yup") + "\n" +
                Pair("  [D]ead?           : Yup", "  [R]elieved?       : Nope") + "\n" +
                Pair("  [T]imes Relieved  : -3", "  [S]earched Yet?   : Nope") + "\n" +
                Pair("  [O]rdered drink?  : Nope", "  [L]aid            : Yup") + "\n" +
                Pair("  [F]ights Left     : 250", "  [1]Challenged Yet : Nope") + "\n" +
                Pair("  [B]eer Challenges : 32767", "  [C]ontests Won    : -32768") + "\n" +
                "\n"
                "  [-] Previous Player  [+] Next Player\n"
                "  [X] Delete Player    [Z] Search by Name\n"
                "\n"
                "  [Esc] to Quit\n");
  EXPECT_EQ(ColorRows(CurrentScreen(), 1, 18),
            "\n"
            "\n"
            "  000000 000000 000 000 0000000\n"
            "\n"
            "  222222 0 22 0\n"
            "\n"
            "  252222            2 00000                25222222          2 000\n"
            "  252222222 22 2222 2 000                  252222222 222222  2 000\n"
            "  2522222           2 000                  25222222222       2 0000\n"
            "  2522222 22222222  2 00                   2522222222 2222   2 0000\n"
            "  252222222 222222  2 0000                 252222            2 000\n"
            "  25222222 2222     2 000                  2522222222222 222 2 0000\n"
            "  252222 2222222222 2 00000                2522222222 222    2 000000\n"
            "\n"
            "  252 22222222 222222  252 2222 222222\n"
            "  252 222222 222222    252 222222 22 2222\n"
            "\n"
            "  25552 22 2222");
  // While the editor waits for a key, the cursor is parked at column 1 of row 19 and hidden.
  EXPECT_EQ(CurrentScreen().cursorColumn, 1);
  EXPECT_EQ(CurrentScreen().cursorRow, 19);
  EXPECT_FALSE(CurrentScreen().cursorVisible);
}

// The handle entry at column 42 covers the end of a long name; a handle too long for the
// rest of row 7 runs on into row 8, and every row below moves down one.
TEST_F(PlayerEditorTest, LongNamesAndHandlesKeepTheirPlaces) {
  const std::string name = "Bartholomew Quincy Fenwick-Harrowgate of Lower Dun";  // 50
  // The name entry is 22 + 50 = 72 characters long, so it reaches past column 42, where the handle
  // entry begins.
  const std::string nameEntry = "  [N]ame            : " + name;
  const std::string handleEntry = "  [H]andle          : ";
  const struct {
    std::string handle;
    std::vector<std::string> rows;
  } cases[] = {
      {"Bob",
       {nameEntry.substr(0, 41) + handleEntry + "Bob" + nameEntry.substr(66),
        Pair("  [A]ccount in LORD : 3", "  [V]isited Troll?  : Nope")}},
      {"TwentyCharacterHand!",
       {nameEntry.substr(0, 41) + handleEntry + "TwentyCharacterHa", "nd!",
        Pair("  [A]ccount in LORD : 3", "  [V]isited Troll?  : Nope")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    WritePlayers({SamplePlayer(name, c.handle)});
    EXPECT_FALSE(Run());
    std::string expected;
    // The rows are joined with newlines and get no trailing one, matching the format TextRows
    // returns.
    for (const std::string& row : c.rows) expected += (expected.empty() ? "" : "\n") + row;
    EXPECT_EQ(TextRows(CurrentScreen(), 7, 6 + static_cast<int>(c.rows.size())), expected);
    // The quit line is on row 18 when the rows do not wrap (16 + 2) and moves to row 19 when the
    // handle wraps (16 + 3).
    EXPECT_EQ(console.RowTrimmed(16 + static_cast<int>(c.rows.size())), "  [Esc] to Quit");
  }
}

TEST_F(PlayerEditorTest, ColourCodesInNameAndHandleTakeEffect) {
  WritePlayers({SamplePlayer("`4Red`9Blue", "`@Hot`3Ice")});
  EXPECT_FALSE(Run());
  // The backtick codes take no cells: the 7 visible letters "RedBlue" start at column 23, right
  // after the label.
  EXPECT_EQ(console.Row(7).substr(22, 7), "RedBlue");
  EXPECT_EQ(console.Row(7).substr(63, 6), "HotIce");
  // Each code changes the colour of the letters after it: the 4 and 9 runs match `4 and `9, and
  // the @ and 3 runs match `@ and `3.
  EXPECT_EQ(ColorRows(CurrentScreen(), 7, 7), "  252222            2 4449999              25222222          2 @@@333");
}

TEST_F(PlayerEditorTest, EscAndQLeaveWithTheMainMenuBack) {
  for (const char* key : {"{Esc}", "q", "Q"}) {
    SCOPED_TRACE(key);
    WritePlayers(NumberedPlayers(2));
    // The "+" before each quit key shows that leaving works from any player, not just the first;
    // the file check that follows shows that stepping and leaving write nothing.
    Keys(console, std::string("+") + key);
    EXPECT_TRUE(Run());
    ExpectMainMenuBack();
    EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes(NumberedPlayers(2)));
  }
}

TEST_F(PlayerEditorTest, MissingOrEmptyFileIsReported) {
  const struct {
    const char* path;
    const char* hostFile;
    const char* contents;
    const char* shown;
  } cases[] = {
      {"", nullptr, nullptr, "  FPLYRS.DAT file not found.  Either it was deleted, or no one"},
      {"C:\\BBS\\ADDON\\", nullptr, nullptr,
       "  C:\\BBS\\ADDON\\FPLYRS.DAT file not found.  Either it was deleted, or no one"},
      {"", "FPLYRS.DAT", "", "  FPLYRS.DAT file not found.  Either it was deleted, or no one"},
      {"", "FPLYRS.DAT", "short", "  FPLYRS.DAT file not found.  Either it was deleted, or no one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    if (c.hostFile) drive.WriteFile(c.hostFile, c.contents);
    EXPECT_FALSE(Run(c.path));
    EXPECT_EQ(TextRows(CurrentScreen(), 22, 25), std::string(c.shown) + "\n  has played yet.\n\n<MORE>");
    // The file's name in light green, the rest in green.
    const std::string shown = c.shown;
    // The file's name ends at the first space after the two-space indent; in "  FPLYRS.DAT
    // file..." that is index 12.
    const size_t nameEnd = shown.find(' ', 2);
    EXPECT_EQ(ColorRows(CurrentScreen(), 22, 23), OneColor(shown.substr(0, nameEnd), '0') +
                                                      OneColor(shown.substr(nameEnd), '2') + "\n" +
                                                      OneColor("  has played yet.", '2'));
    // Any key at the <MORE> prompt ends the editor; the "x" here is not the delete key, because
    // the editor never gets past the message.
    ShowMainMenu();
    Keys(console, "x");
    EXPECT_TRUE(Run(c.path));
    ExpectMainMenuBack();
    // An existing file that is too short or empty is left exactly as it was.
    if (c.hostFile) {
      EXPECT_EQ(drive.ReadFile(c.hostFile), c.contents);
    }
  }
}

// ---- Stepping ----

struct Step {
  // count is how many numbered players the file holds, keys is what gets typed, and shown is the
  // expected row 5.
  int count;
  const char* keys;
  const char* shown;
};

TEST_F(PlayerEditorTest, SteppingWrapsAtBothEnds) {
  const Step steps[] = {
      {1, "+", "  Player 1 of 1"},      {1, "-", "  Player 1 of 1"},
      {2, "+", "  Player 2 of 2"},      {2, "++", "  Player 1 of 2"},
      {2, "-", "  Player 2 of 2"},      {5, "-", "  Player 5 of 5"},
      {5, "-+", "  Player 1 of 5"},     {5, "mM", "  Player 3 of 5"},
      {5, "k", "  Player 5 of 5"},      {5, "{Right}{Right}", "  Player 3 of 5"},
      {5, "{Left}", "  Player 5 of 5"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.count) + " players, " + s.shown);
    WritePlayers(NumberedPlayers(s.count));
    Keys(console, s.keys);
    EXPECT_FALSE(Run());
    EXPECT_EQ(ShownPlayer(), s.shown);
    // Character 9 is the single digit after "  Player ", so this only works for fewer than ten
    // players.
    const std::string number = std::string(s.shown).substr(9, 1);
    // NumberedPlayers names player n "Player n", so the name shown on row 7 confirms that the
    // record itself changed, not just the counter.
    EXPECT_EQ(console.Row(7).substr(22, 8), "Player " + number);
  }
}

// Scan codes that equal accepted letters (Del 83 is S, End 79 O, up 72 H, Ins 82 R,
// F10 68 D, shift-F5 88 X, shift-F7 90 Z, Alt-N 49 1) and keys outside the set change nothing.
TEST_F(PlayerEditorTest, OtherKeysChangeNothing) {
  WritePlayers(NumberedPlayers(3));
  Keys(console, "+");
  // The first run steps to player 2, and that screen is saved as the reference.
  EXPECT_FALSE(Run());
  const Screen before = CurrentScreen();
  Keys(console, "{Del}{End}{Up}{Down}{Home}{Ins}{PgUp}{F1}{F10}{F12}{ShiftF5}{ShiftF7}{AltN}");
  // The next run starts again on player 1, so the closing "+" brings it back to player 2; if any
  // earlier key had acted, the screen or the file would differ from the reference.
  Keys(console, "aA2 y{Enter}{Bs}+");
  EXPECT_FALSE(Run());
  EXPECT_EQ(ShownPlayer(), "  Player 2 of 3");
  EXPECT_EQ(CurrentScreen().cells, before.cells);
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes(NumberedPlayers(3)));
}

// ---- Marks ----

TEST_F(PlayerEditorTest, MarkOfTwoReadsYesThenTogglesToZeroThenOne) {
  // Each mark key is listed with the byte it writes in the record and the 1-based row and column
  // where its value is shown.
  const struct {
    char key;
    int offset;
    int row;
    int column;
  } marks[] = {
      {'1', 73, 12, 64}, {'d', 82, 9, 23},  {'L', 80, 11, 64}, {'o', 78, 11, 23},
      {'R', 85, 9, 64},  {'s', 86, 10, 64}, {'V', 81, 8, 64},
  };
  // The four cells of a mark's value, from its column.
  auto value = [&](int row, int column) {
    std::string cells = console.Row(row).substr(static_cast<size_t>(column - 1), 4);
    // Trailing spaces are trimmed, so "Yup" compares without the fourth cell; an all-blank value
    // becomes empty, because npos + 1 wraps to 0.
    return cells.substr(0, cells.find_last_not_of(' ') + 1);
  };
  for (const auto& m : marks) {
    SCOPED_TRACE(m.key);
    std::string record = EncodedPlayer(SamplePlayer("Ann", "A"));
    // A 2 is written straight into the raw record to show that any nonzero byte reads as a yes,
    // not only 1.
    record[static_cast<size_t>(m.offset)] = 2;
    drive.WriteFile("FPLYRS.DAT", record);
    // Dead? shows the opposite of the Alive byte.
    const std::string yes = m.key == 'd' ? "Nope" : "Yup";
    const std::string no = m.key == 'd' ? "Yup" : "Nope";
    EXPECT_FALSE(Run());
    EXPECT_EQ(value(m.row, m.column), yes);
    // Each run starts a fresh editor on the file the last run left behind, so the first key press
    // turns 2 into 0 and the second turns 0 into 1. The file is checked while the editor is still
    // waiting, which shows that a toggle is saved as soon as it is made.
    for (char expected : {char{0}, char{1}}) {
      Keys(console, std::string(1, m.key));
      EXPECT_FALSE(Run());
      EXPECT_EQ(value(m.row, m.column), expected ? yes : no);
      std::string now = record;
      now[static_cast<size_t>(m.offset)] = expected;
      EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), now);
    }
  }
}

// ---- Amounts and texts ----

int16_t Int16At(const std::string& bytes, int offset) {
  // The bytes are read little-endian, low byte first, and the result is signed: 0x34, 0x12 gives
  // 0x1234, and 0xFE, 0xFF gives -2.
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[static_cast<size_t>(offset)]) |
                              static_cast<uint8_t>(bytes[static_cast<size_t>(offset) + 1]) << 8);
}

TEST_F(PlayerEditorTest, AmountsAreConvertedAndHeldToTheirField) {
  // The sample player starts with TimesRelieved 5, BeerChallenges 6, ContestsWon 7, FightsLeft 10.
  const struct {
    char key;
    const char* typed;
    int offset;
    int stored;
  } amounts[] = {
      {'T', "abc", 83, 0},         {'T', " 12", 83, 12}, {'T', "12 ", 83, 0},
      {'T', "$1F", 83, 31},        {'t', "", 83, 5},     {'T', "40000", 83, 32767},
      {'B', "-40000", 74, -32768}, {'C', "-7", 76, -7},  {'C', "99999999999", 76, 32767},
      {'B', "+$7fff", 74, 32767},  {'F', "150", 89, 99}, {'F', "300", 89, 99},
      {'f', "42", 89, 42},         {'F', "-5", 89, 0},   {'F', "", 89, 10},
      {'F', "$63", 89, 99},
  };
  for (const auto& a : amounts) {
    SCOPED_TRACE(std::string(1, a.key) + " with '" + a.typed + "'");
    PlayerRecord p = SamplePlayer("Ann", "A");
    // The comma operator sets the three fields in one statement; Fights Left keeps the sample's
    // 10.
    p.TimesRelieved = 5, p.BeerChallenges = 6, p.ContestsWon = 7;
    WritePlayers({p});
    Keys(console, std::string(1, a.key) + a.typed + "{Enter}{Esc}");
    EXPECT_TRUE(Run());
    const std::string record = drive.ReadFile("FPLYRS.DAT");
    // Fights Left at offset 89 is an unsigned byte, while every other amount is a 16-bit value.
    const int stored = a.offset == 89 ? static_cast<uint8_t>(record[89]) : Int16At(record, a.offset);
    EXPECT_EQ(stored, a.stored);
    // Cutting the edited field out of both records and comparing the rest shows that no other byte
    // was touched.
    std::string others = record, expectedOthers = EncodedPlayer(p);
    const size_t width = a.offset == 89 ? 1 : 2;
    others.erase(static_cast<size_t>(a.offset), width);
    expectedOthers.erase(static_cast<size_t>(a.offset), width);
    EXPECT_EQ(others, expectedOthers);
  }
}

TEST_F(PlayerEditorTest, PromptStandsOnRowTwentyAndEchoesInLightGreen) {
  WritePlayers(NumberedPlayers(1));
  Keys(console, "T4");
  EXPECT_FALSE(Run());
  EXPECT_EQ(console.RowTrimmed(20), "  Enter new amount:4");
  // The prompt is green and the typed "4" is light green.
  EXPECT_EQ(ColorRows(CurrentScreen(), 20, 20), "  22222 222 22222220");
  // The second run opens a fresh editor, so this Enter arrives on the player screen, where it does
  // nothing, before N opens the name prompt.
  Keys(console, "{Enter}N");
  EXPECT_FALSE(Run());
  EXPECT_EQ(console.RowTrimmed(20), "  Enter new name:");
  Keys(console, "{Enter}H");
  EXPECT_FALSE(Run());
  EXPECT_EQ(console.RowTrimmed(20), "  Enter new handle:");
}

TEST_F(PlayerEditorTest, NamesAndHandlesAreCutAndKeepTheBytesBehind) {
  const struct {
    char key;
    std::string typed;
    int offset;
    std::string field;
  } texts[] = {
      {'N', std::string(60, 'n'), 0, "\x32" + std::string(50, 'n')},
      {'H', std::string(25, 'h'), 51, "\x14" + std::string(20, 'h')},
      // A shorter text leaves the old bytes behind it as they were.
      {'n', "Al", 0,
       "\x02"
       "Alayer 1"},
      {'h', "`4X", 51, "\x03`4X"},
      {'N', "", 0, "\x08Player 1"},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.typed);
    WritePlayers(NumberedPlayers(1));
    Keys(console, std::string(1, t.key) + t.typed + "{Enter}{Esc}");
    EXPECT_TRUE(Run());
    std::string expected = PlayerFileBytes(NumberedPlayers(1));
    // The expected field replaces exactly as many bytes as it has, so the bytes behind a shorter
    // text stay as they were.
    expected.replace(static_cast<size_t>(t.offset), t.field.size(), t.field);
    EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), expected);
  }
}

// ---- Delete ----

TEST_F(PlayerEditorTest, DeleteAsksAndOnlyYDeletes) {
  WritePlayers(NumberedPlayers(3));
  // Three refusals: n, Enter (which takes the default N), and shift-F6 followed by n, because
  // shift-F6 is ignored and the question keeps waiting.
  Keys(console, "XnX{Enter}X{ShiftF6}n");  // shift-F6's scan code equals Y's character: no confirmation
  EXPECT_FALSE(Run());
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes(NumberedPlayers(3)));
  EXPECT_EQ(ShownPlayer(), "  Player 1 of 3");

  EXPECT_FALSE(RunScript(NumberedPlayers(3), "+Xy"));
  // After "y", the answer and a <MORE> prompt appear before anything is deleted from the screen's
  // point of view.
  EXPECT_EQ(TextRows(CurrentScreen(), 20, 22), "  Are they really THAT bad? [N]: You know it!\n\n<MORE>");
  // THAT in light green, the answer in white.
  EXPECT_EQ(ColorRows(CurrentScreen(), 20, 20), "  222 2222 222222 0000 2222 2522 %%% %%%% %%%");

  // Each run replays the whole script from the start on the original file; a single space gets
  // past the first <MORE> and shows "Done!".
  EXPECT_FALSE(RunScript(NumberedPlayers(3), "+Xy "));
  EXPECT_EQ(TextRows(CurrentScreen(), 20, 25), "  Are they really THAT bad? [N]: You know it!\n\n  Done!\n\n<MORE>\n");

  // The second space goes back to the player screen, now showing 2 players.
  EXPECT_FALSE(RunScript(NumberedPlayers(3), "+Xy  "));
  EXPECT_EQ(ShownPlayer(), "  Player 2 of 2");  // the player that followed the deleted one
  EXPECT_EQ(console.Row(7).substr(22, 8), "Player 3");
  const auto players = NumberedPlayers(3);
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes({players[0], players[2]}));
}

TEST_F(PlayerEditorTest, DeletingTheLastPlayerShowsTheFirst) {
  WritePlayers(NumberedPlayers(3));
  // "-" wraps from player 1 to the last player, 3. Once it is deleted there is nothing after it,
  // so the first player is shown.
  Keys(console, "-Xy  ");
  EXPECT_FALSE(Run());
  EXPECT_EQ(ShownPlayer(), "  Player 1 of 2");
  const auto players = NumberedPlayers(3);
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes({players[0], players[1]}));
}

TEST_F(PlayerEditorTest, DeletingTheOnlyPlayerErasesTheFileAndLeaves) {
  drive.MakeDirectory("ADDON");
  drive.WriteFile("ADDON/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(1)));
  Keys(console, "XY  ");
  EXPECT_TRUE(Run("C:\\ADDON\\"));
  ExpectMainMenuBack();
  EXPECT_FALSE(drive.Exists("ADDON/FPLYRS.DAT"));
  // The directory is left with no entries at all.
  EXPECT_TRUE(drive.Entries("ADDON").empty());
  // Running the editor again finds no file and reports it with the add-on path.
  EXPECT_FALSE(Run("C:\\ADDON\\"));
  EXPECT_EQ(console.RowTrimmed(22), "  C:\\ADDON\\FPLYRS.DAT file not found.  Either it was deleted, or no one");
}

// ---- Search by handle ----

std::vector<PlayerRecord> SearchPlayers() {
  // The handles are chosen so that "ob" matches, case-blind, records 0 (Bobby), 2 (ROBIN) and 4
  // (oBelix), but not Ann or Zed.
  return {SamplePlayer("Ann", "Bobby"), SamplePlayer("Ben", "Ann"), SamplePlayer("Cy", "ROBIN"),
          SamplePlayer("Di", "Zed"), SamplePlayer("Ed", "oBelix")};
}

TEST_F(PlayerEditorTest, SearchFieldIsBlueWithTheCursorShown) {
  WritePlayers(SearchPlayers());
  Keys(console, "Zob");
  EXPECT_FALSE(Run());
  EXPECT_EQ(console.RowTrimmed(20), "  Enter full or PARTIAL name");
  EXPECT_EQ(console.RowTrimmed(21), "  ob");
  // The field is 20 cells of blue background at columns 3 to 22, and the typed text is white.
  EXPECT_EQ(BackgroundRows(CurrentScreen(), 21, 21), "  " + std::string(20, '1'));  // columns 3-22
  EXPECT_EQ(console.Foreground(3, 21), White);
  // After two typed characters, the cursor is at column 3 + 2 = 5.
  EXPECT_EQ(CurrentScreen().cursorColumn, 5);
  EXPECT_TRUE(CurrentScreen().cursorVisible);
}

TEST_F(PlayerEditorTest, SearchDeclinedForEveryCandidateKeepsThePlayerShown) {
  WritePlayers(SearchPlayers());
  // Starting on player 2 means that keeping the shown player can be told apart from jumping to a
  // match; the upper-case N declines the last question just as n does.
  Keys(console, "+Zob{Enter}nnN");
  EXPECT_FALSE(Run());
  EXPECT_EQ(TextRows(CurrentScreen(), 16, 25),
            "  Enter full or PARTIAL name\n"
            "  ob\n"
            "\n"
            "  You mean Bobby? [N]: No!\n"
            "  You mean ROBIN? [N]: No!\n"
            "  You mean oBelix? [N]: No!\n"
            "\n"
            "  No matching names found\n"
            "\n"
            "<MORE>");
  EXPECT_EQ(ColorRows(CurrentScreen(), 16, 25),
            "  22222 2222 22 0000000 2222\n"
            "  %%\n"
            "\n"
            "  222 2222 000002 2522 000\n"
            "  222 2222 000002 2522 000\n"
            "  222 2222 0000002 2522 000\n"
            "\n"
            "  %% %%%%%%%% %%%%% %%%%%\n"
            "\n"
            "222222");
  // Once the search ends, the cursor is hidden again.
  EXPECT_FALSE(CurrentScreen().cursorVisible);
  // One more space gets past <MORE>, and the editor is back on player 2 with the file untouched.
  EXPECT_FALSE(RunScript(SearchPlayers(), "+Zob{Enter}nnN "));
  EXPECT_EQ(ShownPlayer(), "  Player 2 of 5");
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes(SearchPlayers()));
}

TEST_F(PlayerEditorTest, SearchTakesTheConfirmedMatch) {
  WritePlayers(SearchPlayers());
  // Matching ignores case, so "OB" finds the same candidates; Bobby is declined, and y takes
  // ROBIN, the third record, whose name is Cy.
  Keys(console, "ZOB{Enter}ny");
  EXPECT_FALSE(Run());
  EXPECT_EQ(ShownPlayer(), "  Player 3 of 5");
  EXPECT_EQ(console.Row(7).substr(22, 2), "Cy");
}

TEST_F(PlayerEditorTest, EmptySearchEndsSilently) {
  WritePlayers(SearchPlayers());
  Keys(console, "++Z{Enter}");
  EXPECT_FALSE(Run());
  // An empty search returns to the player shown before, with no question and no message, and row
  // 20 is cleared.
  EXPECT_EQ(ShownPlayer(), "  Player 3 of 5");
  EXPECT_EQ(console.RowTrimmed(20), "");
}

TEST_F(PlayerEditorTest, SearchQuestionShowsTheHandlesColours) {
  WritePlayers({SamplePlayer("Ann", "`4Rob`3in")});
  Keys(console, "Zob{Enter}");
  EXPECT_FALSE(Run());
  EXPECT_EQ(console.RowTrimmed(23), "  You mean Robin? [N]:");
  // The question shows the handle with its codes applied: "Rob" in the `4 colour and "in" in the
  // `3 colour.
  EXPECT_EQ(ColorRows(CurrentScreen(), 23, 23), "  222 2222 444332 2522");
}

}  // namespace
