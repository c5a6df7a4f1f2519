// The first-time dialogue that creates FLUSHKO.CFG, and its path editor.
#include <string>

#include "KeyScript.h"
#include "config/FirstTimeSetup.h"
#include "config/Settings.h"
#include "console/Console.h"
#include "support/Fixtures.h"

namespace {

constexpr uint8_t Enter = KeyEnter;

class FirstTimeSetup : public ProgramTest {
 protected:
  // Runs the dialogue with these keys for the two paths, and Enter at the three numbers.
  void RunWithPathKeys(const std::string& lordKeys, const std::string& addonKeys) {
    TypeKeys(console, lordKeys);
    TypeKeys(console, addonKeys);
    TypeKeys(console, "\r\r\r");
    CreateSettings();
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
};

}  // namespace

TEST_F(FirstTimeSetup, EnterEverywhereInDoorsGivesItsPathAndTheDefaults) {
  drive.ChangeTo("DOORS");
  RunWithPathKeys("\r", "\r");
  EXPECT_EQ(drive.ReadFile("DOORS/FLUSHKO.CFG"), "C:\\DOORS\\\r\nC:\\DOORS\\\r\n5\r\n6\r\n3\r\n");
  EXPECT_EQ(Settings.LordPath, "C:\\DOORS\\");
  EXPECT_EQ(Settings.ChallengesPerDay, 3);
  const std::string expected[] = {
      "",
      "",
      "  Creating configuration file for the first time...",
      "",
      "  Enter path to LORD",
      "  : C:\\DOORS\\",
      "",
      "  Enter path to the Flushko",
      "  : C:\\DOORS\\",
      "",
      "  Enter amount of fights per day (ENTER for 5).",
      "  :",
      "",
      "  Enter amount of random bathroom messages (ENTER for 6).",
      "  :",
      "",
      "  Enter amount of challenges per day (ENTER for 3).",
      "  :",
  };
  for (int row = 1; row <= 18; ++row) EXPECT_EQ(console.RowTrimmed(row), expected[row - 1]) << "row " << row;
  EXPECT_EQ(console.Foreground(3, 6), Green) << "the colon of the prompt";
  EXPECT_EQ(console.Foreground(5, 6), White) << "the default";
  EXPECT_EQ(console.Foreground(3, 5), Green);
  EXPECT_EQ(console.Foreground(34, 11), LightGreen) << "(ENTER for 5)";
  EXPECT_FALSE(CurrentScreen().cursorVisible) << "HideCursor at the end";
}

TEST_F(FirstTimeSetup, AtTheRootBothPathsAreTheRoot) {
  RunWithPathKeys("\r", "\r");
  EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\\r\nC:\\\r\n5\r\n6\r\n3\r\n");
  EXPECT_EQ(console.RowTrimmed(6), "  : C:\\");
}

struct PathKeysCase {
  const char* name;
  std::string keys;   // ends with Enter
  std::string path;   // LordPath afterwards
};

TEST_F(FirstTimeSetup, PathEditorKeys) {
  const PathKeysCase cases[] = {
      {"the first character replaces the default", "d:\\x\\\r", "D:\\X\\"},
      {"End first edits in place", Extended(ScanEnd) + "lord\\\r", "C:\\DOORS\\LORD\\"},
      {"Backspace first edits in place", Extended(ScanEnd) + "\b\bX\\\r", "C:\\DOORX\\"},
      {"Home and Del", Extended(ScanHome) + Extended(ScanDelete) + "D\r", "D:\\DOORS\\"},
      {"left stops at 1", Extended(ScanLeft) + Extended(ScanLeft) + Repeat(Extended(ScanDelete), 2) + "\r", "\\DOORS\\"},
      {"right has no bound", Repeat(Extended(ScanRight), 10) + "X\\\r", "C:\\DOORS\\X\\"},
      {"Esc, blanks and punctuation are ignored", "\x1b" "c:\\a b.c_d-e\\\r", "C:\\ABCDE\\"},
  };
  for (const PathKeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    drive.ChangeTo("DOORS");
    Settings = {};
    RunWithPathKeys(c.keys, "\r");
    EXPECT_EQ(Settings.LordPath, c.path);
    EXPECT_EQ(console.RowTrimmed(6), "  : " + c.path);
  }
}

TEST_F(FirstTimeSetup, MissingTrailingBackslashIsAddedWithAMessage) {
  TypeKeys(console, "c:\\lord\r");
  // Stop at the <MORE> of the message to see it.
  EXPECT_THROW(CreateSettings(), OutOfKeys);
  EXPECT_EQ(console.RowTrimmed(6), "  : C:\\LORD");
  EXPECT_EQ(console.RowTrimmed(7), "  Dammit, now I have to do all the work, you lazy bastard.");
  EXPECT_EQ(console.Foreground(3, 7), Green);
  EXPECT_EQ(console.RowTrimmed(8), "  (you didn't put the trailing slash!)");
  EXPECT_EQ(console.Foreground(3, 8), LightGreen);
  EXPECT_EQ(console.RowTrimmed(9), "");
  EXPECT_EQ(console.RowTrimmed(10), "<MORE>");
}

TEST_F(FirstTimeSetup, TrailingBackslashMessageThenTheAddOnPrompt) {
  TypeKeys(console, "c:\\lord\r");
  TypeKeys(console, " ");  // <MORE>
  RunWithPathKeys("", "\r");
  EXPECT_EQ(Settings.LordPath, "C:\\LORD\\");
  EXPECT_EQ(console.RowTrimmed(10), "") << "<MORE> erased";
  EXPECT_EQ(console.RowTrimmed(12), "  Enter path to the Flushko");
}

TEST_F(FirstTimeSetup, NineCharacterPieceEmptiesThePath) {
  for (const char* typed : {"c:\\abcdefghi\\\r", "c:\\abcdefghi\r"}) {
    SCOPED_TRACE(typed);
    TypeKeys(console, typed);
    EXPECT_THROW(CreateSettings(), OutOfKeys);
    EXPECT_EQ(console.RowTrimmed(7), "  Invalid length of directory. (you went over 8 characters somewhere)");
    EXPECT_EQ(console.Foreground(3, 7), White);
    EXPECT_EQ(console.RowTrimmed(8), "");
    EXPECT_EQ(console.RowTrimmed(9), "<MORE>");
  }
  TypeKeys(console, "c:\\abcdefghi\r ");
  RunWithPathKeys("", "\r");
  EXPECT_EQ(Settings.LordPath, "") << "no trailing-slash message for the empty path";
  EXPECT_EQ(console.RowTrimmed(11), "  Enter path to the Flushko");
  EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "\r\nC:\\\r\n5\r\n6\r\n3\r\n");
}

// The rules of the setup screen and of install hold here too: a path that either refuses
// is never stored, and no stored path outgrows its 255 characters by its backslash.
TEST_F(FirstTimeSetup, APathThatSetupWouldRefuseEmptiesThePath) {
  std::string longPath;
  while (longPath.size() < 255) longPath += longPath.size() % 9 == 8 ? '\\' : 'A';
  const struct {
    std::string typed;
    std::string message;
  } cases[] = {
      {"c:\\lo:rd\\", "  Invalid directory. (a colon only after the drive, no blanks or symbols)"},
      {"lord:\\x\\", "  Invalid directory. (a colon only after the drive, no blanks or symbols)"},
      {longPath, "  Invalid length of directory. (you went over 8 characters somewhere)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeKeys(console, c.typed + "\r");
    EXPECT_THROW(CreateSettings(), OutOfKeys);
    // The typed path may wrap over several rows: the message stands two rows above <MORE>.
    int more = 25;
    while (more > 1 && console.RowTrimmed(more) != "<MORE>") --more;
    EXPECT_EQ(console.RowTrimmed(more - 2), c.message);
    TypeKeys(console, c.typed + "\r ");
    RunWithPathKeys("", "\r");
    EXPECT_EQ(Settings.LordPath, "");
    EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "\r\nC:\\\r\n5\r\n6\r\n3\r\n");
  }
}

TEST_F(FirstTimeSetup, DeletingTheWholeDefaultGivesAnEmptyPathWithoutMessage) {
  drive.ChangeTo("DOORS");
  TypeKeys(console, Extended(ScanHome) + Repeat(Extended(ScanDelete), 9));
  RunWithPathKeys("\r", "\r");
  EXPECT_EQ(Settings.LordPath, "");
  EXPECT_EQ(console.RowTrimmed(8), "  Enter path to the Flushko");
  EXPECT_EQ(drive.ReadFile("DOORS/FLUSHKO.CFG"), "\r\nC:\\DOORS\\\r\n5\r\n6\r\n3\r\n");
}

struct NumbersCase {
  std::string typed[3];
  int16_t stored[3];
};

TEST_F(FirstTimeSetup, NumberPrompts) {
  const NumbersCase cases[] = {
      {{"", "", ""}, {5, 6, 3}},
      {{"150", "99", "15"}, {99, 99, 10}},
      {{"-4", "abc", "0"}, {-4, 0, 0}},
      {{"99999", "-99999", "$A"}, {99, -32768, 10}},
      {{" 12", "12 ", "$1F"}, {12, 0, 10}},
  };
  for (const NumbersCase& c : cases) {
    SCOPED_TRACE(c.typed[0] + "|" + c.typed[1] + "|" + c.typed[2]);
    TypeKeys(console, "\r\r");
    for (const std::string& typed : c.typed) TypeKeys(console, typed + "\r");
    CreateSettings();
    EXPECT_EQ(Settings.FightsPerDay, c.stored[0]);
    EXPECT_EQ(Settings.RandomMessages, c.stored[1]);
    EXPECT_EQ(Settings.ChallengesPerDay, c.stored[2]);
    EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\\r\nC:\\\r\n" + std::to_string(c.stored[0]) + "\r\n" +
                                                 std::to_string(c.stored[1]) + "\r\n" + std::to_string(c.stored[2]) + "\r\n");
  }
}
