// The player editor end to end in a real terminal: browse, switch a mark, delete a player
// and find one by handle as a person would, with FPLYRS.DAT checked afterwards.
#include <gtest/gtest.h>

#include <vector>

#include "players/PlayerFile.h"
#include "support/Fixtures.h"
#include "support/Records.h"
#include "support/Tmux.h"

namespace {

// A sample player with bytes of the add-on's own, which the editor must carry over.
PlayerRecord Player(const char* name, const char* handle) {
  PlayerRecord p = SamplePlayer(name, handle);
  for (int offset : PlayerOffset::AddonOwn) p.Bytes[static_cast<size_t>(offset)] = static_cast<uint8_t>(0xA0 + offset);
  return p;
}

class PlayerE2E : public ProgramTest {
 protected:
  PlayerE2E() {
    // The add-on's directory comes from FLUSHKO.CFG; the program runs in the drive's root.
    drive.WriteFile("FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n1\r\n3");
    drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes(players));
  }
  const std::vector<PlayerRecord> players = {Player("Ann", "Bobby"), Player("Ben", "Ann"), Player("Cy", "ROBIN"),
                                             Player("Di", "Zed"), Player("Ed", "oBelix")};
};

TEST_F(PlayerE2E, BrowseMarkDeleteAndSearch) {
  TmuxSession session(OnDrive(drive.Root()));
  ASSERT_TRUE(session.WaitForText("to Quit"));

  session.SendKeys({"p"});
  ASSERT_TRUE(session.WaitForText("Player Editor for the Flushko"));
  EXPECT_EQ(session.Row(5), "  Player 1 of 5");
  EXPECT_EQ(session.Row(7).substr(0, 26), "  [N]ame            : Ann ");
  EXPECT_EQ(session.Row(7).substr(41), "  [H]andle          : Bobby");

  // Next player, and his Visited Troll? mark switched on.
  session.SendKeys({"Right"});
  ASSERT_TRUE(session.WaitForText("Player 2 of 5"));
  EXPECT_EQ(session.Row(8).substr(41), "  [V]isited Troll?  : Nope");
  session.SendKeys({"v"});
  ASSERT_TRUE(session.WaitForText("[V]isited Troll?  : Yup"));

  // Keys without a character other than left and right do nothing.
  session.SendKeys({"DC", "End", "Up", "F10"});
  session.SendKeys({"Right", "+"});
  ASSERT_TRUE(session.WaitForText("Player 4 of 5"));
  EXPECT_EQ(session.Row(7).substr(0, 25), "  [N]ame            : Di ");

  // Di is deleted; Ed, who followed, is shown in her place.
  session.SendKeys({"x"});
  ASSERT_TRUE(session.WaitForText("Are they really THAT bad? [N]:"));
  session.SendKeys({"y"});
  ASSERT_TRUE(session.WaitForText("You know it!"));
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForText("Done!"));
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForText("Player 4 of 4"));
  EXPECT_EQ(session.Row(7).substr(0, 25), "  [N]ame            : Ed ");

  // Search by handle: Bobby declined, ROBIN taken.
  session.SendKeys({"z"});
  ASSERT_TRUE(session.WaitForText("Enter full or PARTIAL name"));
  session.Type("ob");
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("You mean Bobby? [N]:"));
  session.SendKeys({"n"});
  ASSERT_TRUE(session.WaitForText("You mean ROBIN? [N]:"));
  session.SendKeys({"y"});
  ASSERT_TRUE(session.WaitForText("Player 3 of 4"));
  EXPECT_EQ(session.Row(7).substr(0, 25), "  [N]ame            : Cy ");

  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("[P]layer Editor (for the Flushko)"));
  session.SendKeys({"q"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalRestored());

  PlayerRecord troll = players[1];
  troll.VisitedTroll = 1;
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT"), PlayerFileBytes({players[0], troll, players[2], players[4]}));
  for (const std::string& name : drive.Entries("FLUSHKO")) EXPECT_NE(name.rfind(".FPLYRS.DAT.", 0), 0u) << name;
}

TEST_F(PlayerE2E, DeletingTheOnlyPlayerLeavesNoFile) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({players[0]}));
  TmuxSession session(OnDrive(drive.Root()));
  ASSERT_TRUE(session.WaitForText("to Quit"));
  session.SendKeys({"p"});
  ASSERT_TRUE(session.WaitForText("Player 1 of 1"));
  session.SendKeys({"x", "Y"});
  ASSERT_TRUE(session.WaitForText("You know it!"));
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForText("Done!"));
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForNoText("Done!"));
  EXPECT_EQ(session.Row(12), "  [P]layer Editor (for the Flushko)");
  EXPECT_FALSE(drive.Exists("FLUSHKO/FPLYRS.DAT"));

  session.SendKeys({"p"});
  ASSERT_TRUE(session.WaitForText("C:\\FLUSHKO\\FPLYRS.DAT file not found.  Either it was deleted, or no one"));
  EXPECT_EQ(session.Row(23), "  has played yet.");
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForNoText("has played yet."));
  session.SendKeys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

}  // namespace
