// The monster functions end to end in a real terminal: a reset typed as a person would,
// one monster edited, and BENEMY.DAT checked afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"
#include "support/Fixtures.h"
#include "support/Tmux.h"

namespace {

class MonsterE2E : public ProgramTest {};

TEST_F(MonsterE2E, ResetThenEditOneMonster) {
  TmuxSession session(OnDrive(drive.Root()));
  ASSERT_TRUE(session.WaitForText("to Quit"));

  // Without a monster file the editor points to the reset.
  session.SendKeys({"m"});
  ASSERT_TRUE(session.WaitForText("No monsters found!"));
  EXPECT_EQ(session.Row(20), "  to restore the file.");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForNoText("No monsters found!"));
  EXPECT_FALSE(drive.Exists("BENEMY.DAT"));

  // The reset, answered with a small y.
  session.SendKeys({"r"});
  ASSERT_TRUE(session.WaitForText("Reset Monster Datafile? [N]:"));
  session.SendKeys({"y"});
  ASSERT_TRUE(session.WaitForText("<MORE>"));
  EXPECT_EQ(session.Row(23), "  Done!");
  EXPECT_EQ(session.Row(18), "  Reset Monster Datafile? [N]:Y");
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
  EXPECT_EQ(std::filesystem::file_size(drive.Path("BENEMY.DAT")), 31309u);
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForNoText("<MORE>"));
  EXPECT_EQ(session.Row(14), "  [R]eset Monster Data Files");

  // Level 1, monster 2: strength typed over, then back to the main menu.
  session.SendKeys({"m"});
  ASSERT_TRUE(session.WaitForText("Editing Level 1 Monsters"));
  EXPECT_EQ(session.Row(7), "  [N]ame    : Small Toilet");
  session.SendKeys({"Right"});
  ASSERT_TRUE(session.WaitForText("Angel Soft"));
  EXPECT_EQ(session.Row(5), "  Monster 2 of 11");
  session.SendKeys({"s"});
  session.Type("1000");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("[S]trength: 1000"));
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("[R]eset Monster Data Files"));
  session.SendKeys({"q"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalRestored());

  std::string expected = DefaultMonsterFileContents();
  const size_t strength = MonsterRecordSize * 1 + MonsterOffset::Strength;
  expected.replace(strength, 4, std::string("\xE8\x03\0\0", 4));
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), expected);
}

// The progress line takes over two seconds; a Ctrl-C typed during it ends the program at
// once, not at the prompt after it. BENEMY.DAT is already written whole by then.
TEST_F(MonsterE2E, CtrlCDuringTheResetProgressEndsAtOnce) {
  TmuxSession session(OnDrive(drive.Root()));
  ASSERT_TRUE(session.WaitForText("to Quit"));
  session.SendKeys({"r"});
  ASSERT_TRUE(session.WaitForText("Reset Monster Datafile? [N]:"));
  session.SendKeys({"y"});
  ASSERT_TRUE(session.WaitForText("Working"));
  session.SendKeys({"C-c"});
  EXPECT_EQ(session.WaitForExit(1000), 255);
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_EQ(session.Row(1), "^C");
  EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), DefaultMonsterFileContents());
}

}  // namespace
