// End-to-end test driver: runs the real program in a detached tmux session of its own
// server, types keys into it and reads the screen back as a person would see it.
//
//   TmuxSession session(OnDrive(drive.Root(), "FLUSHKO"));
//   ASSERT_TRUE(session.WaitForText("to Quit"));
//   session.SendKeys({"Down", "Enter"});      // tmux key names
//   session.Type("C:\\LORD\\");               // literal text
//   EXPECT_EQ(session.Row(9), "■ [S]etup ...");
//   session.SendKeys({"Escape"});
//   EXPECT_EQ(session.WaitForExit(), 0);
//   EXPECT_TRUE(session.TerminalRestored());
//
// Key names are tmux's: Up Down Left Right Home End IC (Ins) DC (Del) PPage NPage Enter
// Escape BSpace Tab F1-F12 C-c C-z, or any single character.
#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct TmuxOptions {
  std::filesystem::path workingDirectory;  // empty: the test's current directory
  std::vector<std::string> environment;    // "NAME=value" entries for the program (LANG=C.UTF-8 is preset)
  int columns = 80;
  int rows = 25;
  std::string program = FLUSHCFG_BINARY;
  std::string launcher;  // a program that runs it, as wine runs flushcfg.exe; empty: none
};

// The program run with drive C: at driveRoot (through FLUSHKO_DRIVES), in the directory
// below the root given with slashes ("" for the root itself), on an 80x25 terminal.
TmuxOptions OnDrive(const std::filesystem::path& driveRoot, std::string_view directory = "");

class TmuxSession {
 public:
  // Starts the program; the terminal modes are noted before it starts and after it ends.
  explicit TmuxSession(TmuxOptions options = {});
  // Kills the tmux server and with it the program, if still running.
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  void SendKeys(std::initializer_list<std::string_view> keys);
  void Type(std::string_view text);

  // The screen as rows of text (UTF-8, trailing blanks cut); with colours: tmux's SGR sequences kept.
  std::vector<std::string> Rows(bool withColours = false);
  std::string Row(int row, bool withColours = false);  // 1-based; "" below the last row
  std::string Capture(bool withColours = false);       // all rows, joined with '\n'
  // With colours and every cell to the right edge: blanks that only a background shows.
  std::vector<std::string> RowsToTheEdge();

  // Polls the screen until the text shows (true) or the time runs out: then the test fails
  // with the screen in its message, and the result is false.
  bool WaitForText(std::string_view text, int timeoutMs = 10000);
  bool WaitForNoText(std::string_view text, int timeoutMs = 10000);
  // The same for one whole row (1-based, trailing blanks cut).
  bool WaitForRow(int row, std::string_view text, int timeoutMs = 10000);
  // The program's exit status once it ended, or -1 (and a test failure) on timeout.
  int WaitForExit(int timeoutMs = 10000);
  bool Exited() const;
  // Ctrl-Z: waits until the program stopped (false and a test failure on timeout); Resume
  // brings it back to the foreground, as the shell's fg does.
  bool WaitForStop(int timeoutMs = 10000);
  void Resume();

  void Resize(int columns, int rows);
  int ProgramPid();         // 0 when it is not running
  void Signal(int signal);  // to the program itself
  // A tmux format evaluated on the pane: "#{alternate_on}", "#{cursor_flag}", "#{wrap_flag}".
  std::string Format(std::string_view format);
  // After the exit: the terminal modes (stty) are as before the start, the normal screen is
  // back, the cursor visible and autowrap on.
  bool TerminalRestored();

 private:
  std::string Tmux(std::vector<std::string> arguments, int* status = nullptr);
  bool WaitUntil(std::string_view what, int timeoutMs, const std::function<bool()>& test);

  std::string socket_;
  std::filesystem::path scratch_;  // the config file, status and stty files
};
