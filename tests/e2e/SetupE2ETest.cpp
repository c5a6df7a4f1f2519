// End to end: a first setup typed as a person would, in the real program in a terminal.
#include "config/Settings.h"
#include "support/Fixtures.h"
#include "support/Tmux.h"

TEST(SetupE2E, FirstSetupTypedByHand) {
  TempDrive drive;
  // No FLUSHKO.CFG exists, so pressing s starts the first-time setup.
  drive.MakeDirectory("DOORS/LORD");
  TmuxSession session(OnDrive(drive.Root(), "DOORS"));
  ASSERT_TRUE(session.WaitForText("to Quit"));

  session.Type("s");
  ASSERT_TRUE(session.WaitForText("Creating configuration file for the first time..."));
  // The prompt starts filled with the working directory, because the program runs in DOORS on
  // drive C.
  EXPECT_EQ(session.Row(6), "  : C:\\DOORS\\");
  // The path is typed in lower case and without a trailing backslash. Row 571 shows it
  // upper-cased, and the complaint on rows 7-8 adds the backslash.
  session.Type("c:\\doors\\lord");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("<MORE>"));
  EXPECT_EQ(session.Row(7), "  Dammit, now I have to do all the work, you lazy bastard.");
  EXPECT_EQ(session.Row(8), "  (you didn't put the trailing slash!)");
  session.Type("x");
  ASSERT_TRUE(session.WaitForText("Enter path to the Flushko"));
  session.SendKeys({"End"});
  session.Type("fl\\");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("fights per day"));
  // 150 fights per day are shown as 99. The second Enter keeps 6 random messages, and 15
  // challenges are shown as 10.
  session.Type("150");
  session.SendKeys({"Enter", "Enter"});
  session.Type("15");
  session.SendKeys({"Enter"});

  ASSERT_TRUE(session.WaitForText("Setting up the Flushko"));
  EXPECT_EQ(session.Row(5), "■ [1] Path to LORD         : C:\\DOORS\\LORD\\");
  EXPECT_EQ(session.Row(6), "  [2] Path to the Flushko  : C:\\DOORS\\FL\\");
  EXPECT_EQ(session.Row(7), "  [3] Fights Per Day       : 99");
  EXPECT_EQ(session.Row(8), "  [4] Random Messages      : 6");
  EXPECT_EQ(session.Row(9), "  [5] Challenges Per Day   : 10");
  EXPECT_EQ(drive.ReadFile("DOORS/FLUSHKO.CFG"), "C:\\DOORS\\LORD\\\r\nC:\\DOORS\\FL\\\r\n99\r\n6\r\n10\r\n");

  // Down to item 3, Enter opens it, the first digit replaces the value.
  session.SendKeys({"Down", "Down", "Enter"});
  session.Type("42");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Fights Per Day       : 42"));
  EXPECT_EQ(session.Row(7), "■ [3] Fights Per Day       : 42");

  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("to Quit"));
  // Escape saves and returns to the main menu, with the marker on the Setup row.
  EXPECT_EQ(session.Row(9), "■ [S]etup the Flushko (do this FIRST!)");
  EXPECT_EQ(drive.ReadFile("DOORS/FLUSHKO.CFG"), "C:\\DOORS\\LORD\\\r\nC:\\DOORS\\FL\\\r\n42\r\n6\r\n10");

  session.SendKeys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}
