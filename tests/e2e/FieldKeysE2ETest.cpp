// Right past the end of a field's text, then Backspace, in the real program: the field keeps
// its text, the program goes on and what was set is saved.
#include <gtest/gtest.h>

#include "monsters/DefaultMonsters.h"
#include "support/Fixtures.h"
#include "support/Tmux.h"

TEST(FieldKeysE2E, BackspacePastTheEndOfSetupAndMonsterFieldsKeepsTheProgramRunning) {
  TempDrive drive;
  drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FL\\\r\n5\r\n6\r\n3");
  drive.WriteFile("BENEMY.DAT", DefaultMonsterFileContents());
  TmuxSession session(OnDrive(drive.Root()));
  ASSERT_TRUE(session.WaitForText("to Quit"));

  session.Type("s");
  ASSERT_TRUE(session.WaitForText("Setting up the Flushko"));
  // Items 1 and 4 each get Right pressed twice past the end of their text, then Backspace. Rows 5
  // and 8 then show their old values whole.
  for (const char* item : {"1", "4"}) {
    session.Type(item);
    session.SendKeys({"End", "Right", "Right", "BSpace", "Enter"});
  }
  // Typing 7 in item 3 replaces the 5, so the third line of the saved file changes from 5 to 7.
  session.Type("3");
  session.Type("7");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Fights Per Day       : 7"));
  EXPECT_EQ(session.Row(5), "■ [1] Path to LORD         : C:\\LORD\\");
  EXPECT_EQ(session.Row(8), "  [4] Random Messages      : 6");
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("to Quit"));
  EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), "C:\\LORD\\\r\nC:\\FL\\\r\n7\r\n6\r\n3");

  session.Type("m");
  ASSERT_TRUE(session.WaitForText("Editing Level 1 Monsters"));
  // The same keys go to the n, s and d fields of monster 1. The editor must still be showing after
  // each one.
  for (const char* field : {"n", "s", "d"}) {
    session.Type(field);
    session.SendKeys({"End", "Right", "Right", "BSpace", "Enter"});
    ASSERT_TRUE(session.WaitForText("Editing Level 1 Monsters"));
  }
  ASSERT_TRUE(session.WaitForText("[N]ame    : " + std::string(DefaultMonsterSet[0].Name)));
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("to Quit"));
  session.SendKeys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalRestored());
  // BENEMY.DAT still holds exactly the default contents, so the three edits left every record as
  // it was.
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
}
