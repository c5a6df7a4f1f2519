// End to end: install and uninstall in the real program, with the host game's files checked.
#include "support/Fixtures.h"
#include "support/Tmux.h"

TEST(InstallE2E, InstallThenUninstallLeavesTheListAsBefore) {
  TempDrive drive;
  // The list already holds one entry of two CRLF-ended lines. Install must keep it in front of its
  // own entry, and uninstall must leave it byte for byte.
  const std::string list = "C:\\LORD\\OTHER.BAT *\r\n`2Visit the other place\r\n";
  drive.WriteFile("LORD/3RDPARTY.DAT", list);
  drive.WriteFile("FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3");
  TmuxSession session(OnDrive(drive.Root(), "FLUSHKO"));
  ASSERT_TRUE(session.WaitForText("to Quit"));
  // This snapshot of the menu is compared once the <MORE> prompt is gone, so dismissing it must
  // redraw the menu exactly as it was.
  const std::vector<std::string> menu = session.Rows();

  session.Type("i");
  ASSERT_TRUE(session.WaitForText("<MORE>"));
  EXPECT_EQ(session.Row(19), "  Done!");
  // Install appends its own two lines after the existing entry.
  EXPECT_EQ(drive.ReadFile("LORD/3RDPARTY.DAT"),
            list + "C:\\LORD\\FLUSHKO.BAT *\r\n`2Relieve yourself at the `0Flushko...\r\n");
  // The batch file goes to C:\FLUSHKO, runs the program with %1 and returns to C:\LORD. There is
  // no CRLF after its last line.
  EXPECT_EQ(drive.ReadFile("LORD/FLUSHKO.BAT"), "@ECHO OFF\r\nC:\r\nCD\\FLUSHKO\r\nFLUSHKO.EXE %1\r\nC:\r\nCD\\LORD");
  session.Type("x");
  ASSERT_TRUE(session.WaitForNoText("<MORE>"));
  EXPECT_EQ(session.Rows(), menu) << "the main menu as it was";

  session.Type("i");
  // A second install is refused with a notice instead of adding a duplicate entry.
  ASSERT_TRUE(session.WaitForText("The Flushko is already installed!"));
  session.Type("x");
  ASSERT_TRUE(session.WaitForNoText("<MORE>"));

  // The marker down to row 11, and Enter runs uninstall.
  session.SendKeys({"Down", "Down", "Enter"});
  ASSERT_TRUE(session.WaitForText("Uninstalled! (don't know why tho...)"));
  EXPECT_EQ(session.Row(22), "  Uninstalled! (don't know why tho...)");
  session.Type("x");
  ASSERT_TRUE(session.WaitForNoText("<MORE>"));
  // Back at the menu, the marker stays on the Uninstall row it was moved to.
  EXPECT_EQ(session.Row(11), "■ [U]ninstall the Flushko for no use whatsoever");
  EXPECT_EQ(drive.ReadFile("LORD/3RDPARTY.DAT"), list);
  // Uninstall restores the list exactly and deletes the batch file.
  EXPECT_FALSE(drive.Exists("LORD/FLUSHKO.BAT"));

  session.SendKeys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}
