// The first-time dialogue that creates FLUSHKO.CFG, and its path editor.
#include <string>

#include "config/FirstTimeSetup.h"
#include "config/Settings.h"
#include "console/Console.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"
#include "support/Picture.h"

namespace {

// Fixture for the dialogue: keys are queued on the console first and CreateSettings then reads
// them, so a test that queues too few sees OutOfKeys thrown and can look at the screen where the
// dialogue stopped.
class FirstTimeSetup : public ProgramTest {
 protected:
  // Runs the dialogue with these keys for the two paths, and Enter at the three numbers.
  void RunWithPathKeys(const std::string& lordKeys, const std::string& addonKeys) {
    // The queue is read in prompt order: LORD path, add-on path, then fights, messages and
    // challenges. An empty lordKeys lets keys the test queued earlier answer the LORD prompt.
    Keys(console, lordKeys);
    Keys(console, addonKeys);
    Keys(console, "{Enter}{Enter}{Enter}");
    CreateSettings();
    // A key left over means the dialogue ended before reading all it was given, for example a
    // prompt that needed fewer keys than queued.
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
};

}  // namespace

TEST_F(FirstTimeSetup, EnterEverywhereInDoorsGivesItsPathAndTheDefaults) {
  // The current directory becomes the default for both paths, so Enter alone stores "C:\DOORS\".
  drive.ChangeTo("DOORS");
  RunWithPathKeys("{Enter}", "{Enter}");
  // Written by the dialogue with CR LF after the fifth line too, unlike SaveSettings in the
  // settings file tests.
  EXPECT_EQ(drive.ReadFile("DOORS/FLUSHKO.CFG"), "C:\\DOORS\\\r\nC:\\DOORS\\\r\n5\r\n6\r\n3\r\n");
  EXPECT_EQ(Settings.LordPath, "C:\\DOORS\\");
  EXPECT_EQ(Settings.ChallengesPerDay, 3);
  EXPECT_EQ(TextRows(CurrentScreen(), 1, 18),
            "\n"
            "\n"
            "  Creating configuration file for the first time...\n"
            "\n"
            "  Enter path to LORD\n"
            "  : C:\\DOORS\\\n"
            "\n"
            "  Enter path to the Flushko\n"
            "  : C:\\DOORS\\\n"
            "\n"
            "  Enter amount of fights per day (ENTER for 5).\n"
            "  :\n"
            "\n"
            "  Enter amount of random bathroom messages (ENTER for 6).\n"
            "  :\n"
            "\n"
            "  Enter amount of challenges per day (ENTER for 3).\n"
            "  :");
  // Prompts in green, the colon green and the default white, "(ENTER for 5)" light green.
  EXPECT_EQ(ColorRows(CurrentScreen(), 1, 18),
            "\n"
            "\n"
            "  %%%%%%%% %%%%%%%%%%%%% %%%% %%% %%% %%%%% %%%%%%%\n"
            "\n"
            "  22222 2222 22 2222\n"
            "  2 %%%%%%%%%\n"
            "\n"
            "  22222 2222 22 222 2222222\n"
            "  2 %%%%%%%%%\n"
            "\n"
            "  22222 222222 22 222222 222 222 000000 000 000\n"
            "  2\n"
            "\n"
            "  22222 222222 22 222222 22222222 22222222 000000 000 000\n"
            "  2\n"
            "\n"
            "  22222 222222 22 2222222222 222 222 000000 000 000\n"
            "  2");
  EXPECT_FALSE(CurrentScreen().cursorVisible) << "HideCursor at the end";
}

TEST_F(FirstTimeSetup, AtTheRootBothPathsAreTheRoot) {
  RunWithPathKeys("{Enter}", "{Enter}");
  EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\\r\nC:\\\r\n5\r\n6\r\n3\r\n");
  // Row 6 shows the LORD answer, here the root default as accepted.
  EXPECT_EQ(console.RowTrimmed(6), "  : C:\\");
}

struct PathKeysCase {
  const char* name;
  std::string keys;  // ends with Enter
  std::string path;  // LordPath afterwards
};

// Worked cases on the default "C:\DOORS\": Bs twice after End removes "S\" before "X\" is added,
// and Del twice at position 1 removes "C:". The blank, dot, underscore and hyphen are dropped from
// "c:\a b.c_d-e\", leaving "C:\ABCDE\".
TEST_F(FirstTimeSetup, PathEditorKeys) {
  const PathKeysCase cases[] = {
      {"the first character replaces the default", "d:\\x\\{Enter}", "D:\\X\\"},
      {"End first edits in place", "{End}lord\\{Enter}", "C:\\DOORS\\LORD\\"},
      {"Backspace first edits in place", "{End}{Bs}{Bs}X\\{Enter}", "C:\\DOORX\\"},
      {"Home and Del", "{Home}{Del}D{Enter}", "D:\\DOORS\\"},
      {"left stops at 1", "{Left}{Left}{Del}{Del}{Enter}", "\\DOORS\\"},
      {"right has no bound", Repeat("{Right}", 10) + "X\\{Enter}", "C:\\DOORS\\X\\"},
      {"Esc, blanks and punctuation are ignored", "{Esc}c:\\a b.c_d-e\\{Enter}", "C:\\ABCDE\\"},
  };
  for (const PathKeysCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same directory and empty Settings, so no LordPath from the case
    // before can pass.
    drive.ChangeTo("DOORS");
    Settings = {};
    RunWithPathKeys(c.keys, "{Enter}");
    EXPECT_EQ(Settings.LordPath, c.path);
    EXPECT_EQ(console.RowTrimmed(6), "  : " + c.path);
  }
}

TEST_F(FirstTimeSetup, MissingTrailingBackslashIsAddedWithAMessage) {
  Keys(console, "c:\\lord{Enter}");
  // Stop at the <MORE> of the message to see it.
  EXPECT_THROW(CreateSettings(), OutOfKeys);
  // The path shows as typed, upper-cased, still without the backslash that is added once the
  // message is dismissed.
  EXPECT_EQ(console.RowTrimmed(6), "  : C:\\LORD");
  EXPECT_EQ(console.RowTrimmed(7), "  Dammit, now I have to do all the work, you lazy bastard.");
  EXPECT_EQ(console.RowTrimmed(8), "  (you didn't put the trailing slash!)");
  EXPECT_EQ(ColorRows(CurrentScreen(), 7, 8),
            "  2222222 222 2 2222 22 22 222 222 22222 222 2222 22222222\n"
            "  0000 000000 000 000 00000000 0000000");
  EXPECT_EQ(console.RowTrimmed(9), "");
  EXPECT_EQ(console.RowTrimmed(10), "<MORE>");
}

TEST_F(FirstTimeSetup, TrailingBackslashMessageThenTheAddOnPrompt) {
  Keys(console, "c:\\lord{Enter}");
  Keys(console, " ");  // <MORE>
  // The LORD answer and the space for <MORE> were queued above, so only the add-on answer is
  // passed.
  RunWithPathKeys("", "{Enter}");
  EXPECT_EQ(Settings.LordPath, "C:\\LORD\\");
  EXPECT_EQ(console.RowTrimmed(10), "") << "<MORE> erased";
  // The four rows of message, blank and <MORE> push the add-on prompt from row 8 to row 12.
  EXPECT_EQ(console.RowTrimmed(12), "  Enter path to the Flushko");
}

TEST_F(FirstTimeSetup, NineCharacterPieceEmptiesThePath) {
  // With or without the trailing backslash the length message comes, and no backslash message
  // follows it.
  for (const char* typed : {"c:\\abcdefghi\\{Enter}", "c:\\abcdefghi{Enter}"}) {
    SCOPED_TRACE(typed);
    Keys(console, typed);
    EXPECT_THROW(CreateSettings(), OutOfKeys);
    EXPECT_EQ(console.RowTrimmed(7), "  Invalid length of directory. (you went over 8 characters somewhere)");
    EXPECT_EQ(ColorRows(CurrentScreen(), 7, 7),
              "  %%%%%%% %%%%%% %% %%%%%%%%%% %%%% %%%% %%%% % %%%%%%%%%% %%%%%%%%%%");
    EXPECT_EQ(console.RowTrimmed(8), "");
    // One message row here, so <MORE> stands at row 9 rather than row 10.
    EXPECT_EQ(console.RowTrimmed(9), "<MORE>");
  }
  // The path, Enter, then a space that dismisses <MORE>.
  Keys(console, "c:\\abcdefghi{Enter} ");
  RunWithPathKeys("", "{Enter}");
  EXPECT_EQ(Settings.LordPath, "") << "no trailing-slash message for the empty path";
  // One row higher than after the two-row backslash message, at row 11.
  EXPECT_EQ(console.RowTrimmed(11), "  Enter path to the Flushko");
  // An empty first line; the add-on path keeps the root default.
  EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "\r\nC:\\\r\n5\r\n6\r\n3\r\n");
}

// The rules of the setup screen and of install hold here too: a path that either refuses
// is never stored, and no stored path outgrows its 255 characters by its backslash.
TEST_F(FirstTimeSetup, APathThatSetupWouldRefuseEmptiesThePath) {
  // 255 characters in pieces of eight A's split by backslashes; index 254 gives 254 % 9 = 2, an
  // 'A', so storing its backslash would make 256.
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
    Keys(console, c.typed + "{Enter}");
    EXPECT_THROW(CreateSettings(), OutOfKeys);
    // The typed path may wrap over several rows: the message stands two rows above <MORE>.
    int more = 25;
    while (more > 1 && console.RowTrimmed(more) != "<MORE>") --more;
    // The over-long path fails on capacity, not on a piece, yet shows the same length message.
    EXPECT_EQ(console.RowTrimmed(more - 2), c.message);
    Keys(console, c.typed + "{Enter} ");
    RunWithPathKeys("", "{Enter}");
    EXPECT_EQ(Settings.LordPath, "");
    EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "\r\nC:\\\r\n5\r\n6\r\n3\r\n");
  }
}

TEST_F(FirstTimeSetup, DeletingTheWholeDefaultGivesAnEmptyPathWithoutMessage) {
  drive.ChangeTo("DOORS");
  // Home then nine Dels remove all nine characters of "C:\DOORS\" before the Enter queued by
  // RunWithPathKeys.
  Keys(console, "{Home}" + Repeat("{Del}", 9));
  RunWithPathKeys("{Enter}", "{Enter}");
  EXPECT_EQ(Settings.LordPath, "");
  // No message is shown, so the add-on prompt keeps its usual row 8.
  EXPECT_EQ(console.RowTrimmed(8), "  Enter path to the Flushko");
  EXPECT_EQ(drive.ReadFile("DOORS/FLUSHKO.CFG"), "\r\nC:\\DOORS\\\r\n5\r\n6\r\n3\r\n");
}

struct NumbersCase {
  std::string typed[3];
  int16_t stored[3];
};

// The limits shown are 99, 99 and 10: "150" becomes 99, "$A" is ten, "-99999" is held at -32768,
// and "12 " with its trailing blank becomes 0 while " 12" gives 12.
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
    // The two Enters accept both path defaults at the root.
    Keys(console, "{Enter}{Enter}");
    for (const std::string& typed : c.typed) Keys(console, typed + "{Enter}");
    CreateSettings();
    EXPECT_EQ(Settings.FightsPerDay, c.stored[0]);
    EXPECT_EQ(Settings.RandomMessages, c.stored[1]);
    EXPECT_EQ(Settings.ChallengesPerDay, c.stored[2]);
    EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\\r\nC:\\\r\n" + std::to_string(c.stored[0]) + "\r\n" +
                                                 std::to_string(c.stored[1]) + "\r\n" + std::to_string(c.stored[2]) +
                                                 "\r\n");
  }
}
