// The real program in tmux: the main menu as a person sees it, its keys, and every way out
// leaving the terminal as it was.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

#include "support/Fixtures.h"
#include "support/Tmux.h"

namespace {

const char* const MenuRows[] = {
    "  The Flushko IGM for LORD Configuration v3.2",
    "  Support & Upgrades by Quillmoor Software",
    "  Compiled: 01.21.2002",
    "  [S]etup the Flushko (do this FIRST!)",
    "  [I]nstall the Flushko for use with LORD",
    "  [U]ninstall the Flushko for no use whatsoever",
    "  [P]layer Editor (for the Flushko)",
    "  [M]onster Editor (for the Flushko)",
    "  [R]eset Monster Data Files",
    "  [Esc] to Quit",
};
const int MenuRowNumbers[] = {3, 6, 7, 9, 10, 11, 12, 13, 14, 17};
const std::string Marker = "\xe2\x96\xa0";  // character 254 as the terminal shows it

// The program started on its own drive C: in C:\FLUSHKO, as a sysop would run it.
class MainMenuE2E : public ::testing::Test {
 protected:
  TmuxOptions Options(int columns = 80, int rows = 25) {
    drive.MakeDirectory("FLUSHKO");
    drive.MakeDirectory("LORD");
    TmuxOptions options = OnDrive(drive.Root(), "FLUSHKO");
    options.columns = columns;
    options.rows = rows;
    return options;
  }
  // The row of the marker, 0 when none shows in column 1 of rows 1-25.
  static int MarkerRowOn(TmuxSession& session) {
    std::vector<std::string> rows = session.Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].rfind(Marker, 0) == 0) return static_cast<int>(i) + 1;
    return 0;
  }
  static bool WaitForMarker(TmuxSession& session, int row) {
    for (int tries = 0; tries < 250 && MarkerRowOn(session) != row; ++tries) usleep(20000);
    EXPECT_EQ(MarkerRowOn(session), row) << session.Capture();
    return MarkerRowOn(session) == row;
  }

  TempDrive drive;
};

TEST_F(MainMenuE2E, MenuShowsItsRowsInTheirColours) {
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  std::vector<std::string> rows = session.Rows();
  for (size_t i = 0; i < std::size(MenuRows); ++i) {
    std::string row = rows[static_cast<size_t>(MenuRowNumbers[i] - 1)];
    if (row.rfind(Marker, 0) == 0) row = " " + row.substr(Marker.size());
    EXPECT_EQ(row, MenuRows[i]) << "row " << MenuRowNumbers[i];
  }
  EXPECT_NE(rows[4].find("Zebulon Quaffe"), std::string::npos) << rows[4];
  EXPECT_EQ(MarkerRowOn(session), 9);
  EXPECT_EQ(session.Format("#{cursor_flag}"), "0") << "the cursor is hidden";

  // Colours as tmux saw them: the title light green, the marker green, S magenta, the
  // remark red (DOS 4), all on black.
  EXPECT_NE(session.Row(3, true).find("\x1b[92mThe Flushko"), std::string::npos) << session.Row(3, true);
  std::string row9 = session.Row(9, true);
  EXPECT_NE(row9.find("\x1b[32m" + Marker), std::string::npos) << row9;
  EXPECT_NE(row9.find("\x1b[35mS"), std::string::npos) << row9;
  EXPECT_NE(row9.find("\x1b[31m(do this FIRST!)"), std::string::npos) << row9;
}

TEST_F(MainMenuE2E, MarkerMovesWithCursorKeysAndWraps) {
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  session.SendKeys({"Up"});
  ASSERT_TRUE(WaitForMarker(session, 14));
  session.SendKeys({"Down"});
  ASSERT_TRUE(WaitForMarker(session, 9));
  session.SendKeys({"Down", "Down"});
  ASSERT_TRUE(WaitForMarker(session, 11));
  // Keys the menu does not take leave it alone; an arrow split from its ESC is no Esc.
  session.SendKeys({"Left", "Home", "F5", "DC", "7", "x"});
  session.Type("\x1bOA");
  ASSERT_TRUE(WaitForMarker(session, 10));
  EXPECT_FALSE(session.Exited());
}

TEST_F(MainMenuE2E, QuitKeysEndWithStatusZeroAndTheTerminalRestored) {
  for (const char* key : {"Escape", "q", "Q"}) {
    TmuxSession session(Options());
    ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
    session.SendKeys({key});
    EXPECT_EQ(session.WaitForExit(), 0) << key;
    EXPECT_TRUE(session.TerminalRestored()) << key;
    EXPECT_EQ(session.Capture().find("Quit"), std::string::npos) << "the menu is gone: " << session.Capture();
  }
}

TEST_F(MainMenuE2E, CtrlCShowsCaretCAndEndsWith255) {
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  session.SendKeys({"C-c"});
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_EQ(session.Row(1), "^C");
}

// Termination ends the program through the key loop; a crash restores the terminal from the
// handler and still dies of its signal. Either way the terminal is usable afterwards.
TEST_F(MainMenuE2E, SignalsEndTheProgramWithTheTerminalRestored) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    TmuxSession session(Options());
    ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
    session.Signal(signal);
    EXPECT_EQ(session.WaitForExit(), 128 + signal) << strsignal(signal);
    EXPECT_TRUE(session.TerminalRestored()) << strsignal(signal);
  }
}

TEST_F(MainMenuE2E, CtrlZSuspendsAndTheScreenComesBackWhole) {
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  session.SendKeys({"Down"});
  ASSERT_TRUE(WaitForMarker(session, 10));
  session.SendKeys({"C-z"});
  ASSERT_TRUE(session.WaitForStop());
  EXPECT_EQ(session.Format("#{alternate_on}#{cursor_flag}#{wrap_flag}"), "011") << "the terminal is given back";
  EXPECT_EQ(session.Capture().find("Quit"), std::string::npos);
  session.Resume();
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  EXPECT_TRUE(WaitForMarker(session, 10));
  EXPECT_EQ(session.Row(11), "  [U]ninstall the Flushko for no use whatsoever");
  session.SendKeys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_TRUE(session.TerminalRestored());
}

TEST_F(MainMenuE2E, TwentyFourRowsShowScreenRowsTwoToTwentyFive) {
  TmuxSession session(Options(80, 24));
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  EXPECT_EQ(session.Row(2), MenuRows[0]);
  EXPECT_EQ(session.Row(16), "  [Esc] to Quit");
  EXPECT_EQ(MarkerRowOn(session), 8);
  session.SendKeys({"Up"});
  EXPECT_TRUE(WaitForMarker(session, 13));
}

TEST_F(MainMenuE2E, SmallTerminalShowsANoticeUntilResized) {
  TmuxSession session(Options());
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText("needs 80x25, now 60x20"));
  session.SendKeys({"Down"});  // dropped: nothing acts unseen
  usleep(600000);              // time for tmux to deliver it before the resize
  session.Resize(100, 30);
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  EXPECT_TRUE(WaitForMarker(session, 9));
  session.SendKeys({"Down"});
  EXPECT_TRUE(WaitForMarker(session, 10));
  EXPECT_EQ(session.Capture().find("needs"), std::string::npos);
  session.Resize(80, 24);
  EXPECT_TRUE(session.WaitForRow(2, MenuRows[0]));
}

// Keys behind the notice do nothing, even those that would quit or open a screen, until the
// screen can be seen; Ctrl-C still ends the program there.
TEST_F(MainMenuE2E, KeysBehindTheSizeNoticeAreDropped) {
  TmuxSession session(Options(10, 5));
  ASSERT_TRUE(session.WaitForText("80x25, now"));
  EXPECT_EQ(session.Capture(), "needs\n80x25, now\n10x5\n\n\n");
  session.SendKeys({"p", "x", "y", "Space", "Space", "r", "y", "Enter", "q"});
  usleep(300000);
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("[Esc] to Quit"));
  EXPECT_TRUE(WaitForMarker(session, 9));
  EXPECT_FALSE(session.Exited());
  EXPECT_FALSE(drive.Exists("FLUSHKO/BENEMY.DAT")) << "no reset ran unseen";

  session.Resize(10, 5);
  ASSERT_TRUE(session.WaitForText("80x25, now"));
  session.SendKeys({"C-c"});
  EXPECT_EQ(session.WaitForExit(), 255);
  EXPECT_TRUE(session.TerminalRestored());
}

TEST_F(MainMenuE2E, HangUpOfTheTerminalEndsPromptly) {
  Options();
  std::string command = "cd " + drive.Path("FLUSHKO").string() +
                        " && python3 " FLUSHCFG_SOURCE_DIR "/tests/faults/hangup.py --limit 2 " FLUSHCFG_BINARY " 2>&1";
  const ShellRun run = RunShell(command);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("ended after hang-up"), std::string::npos) << run.output;
}

TEST_F(MainMenuE2E, WithoutATerminalItSaysSoAndEnds) {
  Options();
  // On the error output alone, with where the command line is explained.
  std::string command =
      "cd " + drive.Path("FLUSHKO").string() + " && timeout 10 " FLUSHCFG_BINARY " </dev/null 2>&1 >/dev/null";
  const ShellRun run = RunShell(command);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "flushcfg needs a terminal; `flushcfg --help` shows the command line\n");
}

// A drive table the program cannot work under is refused before the terminal is taken over:
// one line on the error output and the status, nothing read or written.
TEST_F(MainMenuE2E, ABadDriveTableIsRefusedBeforeTheScreenIsTakenOver) {
  Options();
  struct Case {
    std::string drives;
    int status;
    std::string line;
  };
  const std::string cwd = drive.Path("FLUSHKO").string();
  const Case cases[] = {
      {"C=~/bbs", 1,
       "flushcfg: the FLUSHKO_DRIVES entry \"C=~/bbs\" is not a drive letter, \"=\" and an absolute "
       "directory (as C=/srv/bbs)\n"},
      {"C=" + drive.Root().string() + ";CC=/x", 1,
       "flushcfg: the FLUSHKO_DRIVES entry \"CC=/x\" is not a drive "
       "letter, \"=\" and an absolute directory (as C=/srv/bbs)\n"},
      {"C=" + drive.Path("LORD").string(), 3,
       "flushcfg: the working directory " + cwd + " lies on none of the drives C=" + drive.Path("LORD").string() +
           " (FLUSHKO_DRIVES)\n"},
  };
  for (const Case& c : cases) {
    std::string command =
        "cd " + cwd + " && FLUSHKO_DRIVES='" + c.drives + "' timeout 10 " FLUSHCFG_BINARY " </dev/null 2>&1 >/dev/null";
    const ShellRun run = RunShell(command);
    EXPECT_EQ(run.status, c.status) << c.drives;
    EXPECT_EQ(run.output, c.line);
  }

  // In a terminal the line stays on the normal screen and the terminal is as it was.
  TmuxOptions options = Options();
  options.environment = {"FLUSHKO_DRIVES=C=relative/dir"};
  TmuxSession session(options);
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_TRUE(session.TerminalRestored());
  EXPECT_NE(session.Capture().find("entry \"C=relative/dir\""), std::string::npos) << session.Capture();
  EXPECT_FALSE(drive.Exists("FLUSHKO/FLUSHKO.CFG"));
}

}  // namespace
