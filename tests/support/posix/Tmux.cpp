/*
 * Implements TmuxSession by running tmux as a child process against a private server socket and a
 * scratch directory per session. The constructor writes the config file and starts a detached
 * session whose sh runs the program and leaves files in the scratch directory: stty modes before
 * and after, "stopped" while the job is stopped, and the exit status. Each tmux call goes through
 * Tmux(), which prepends the socket and config, so every command reaches the same server. Waits
 * poll either those files or the captured pane, and the destructor kills the server and deletes
 * the scratch directory.
 */
#include "support/Tmux.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/Fixtures.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Runs a command without a shell and gives its standard output. A command that starts the
// tmux server gets /dev/null instead: the server would keep a pipe open for its whole life.
std::string RunCapture(const std::vector<std::string>& arguments, int* status, bool startsServer) {
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (startsServer) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  }
  // The child gets no copy of either pipe end, so the only write end left is the parent's, closed
  // below.
  posix_spawn_file_actions_addclose(&actions, output[1]);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  // Standard input comes from /dev/null, so a child never waits on the test's own input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Without closing the parent's write end the read loop would never see end of file.
  close(output[1]);
  std::string text;
  char buffer[4096];
  ssize_t count;
  while ((count = read(output[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
  close(output[0]);
  int waitStatus = 0;
  // When posix_spawnp failed there is no child to wait for.
  if (failed == 0) waitpid(child, &waitStatus, 0);
  // 127 marks a spawn failure; a child that did not exit normally gives 128, without the signal
  // number.
  if (status) *status = failed ? 127 : WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128;
  return text;
}

void SleepMs(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

}  // namespace

TmuxOptions OnDrive(const fs::path& driveRoot, std::string_view directory) {
  TmuxOptions options;
  options.workingDirectory = directory.empty() ? driveRoot : driveRoot / directory;
  options.environment = {"FLUSHKO_DRIVES=C=" + driveRoot.string()};
  return options;
}

TmuxSession::TmuxSession(TmuxOptions options) {
  static std::atomic<int> sessions{0};
  // The process id and a per-process counter give each session its own tmux server, even across
  // test processes running in parallel.
  socket_ = "flushcfg-e2e-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
  std::string pattern = (fs::temp_directory_path() / "flushcfg-tmux-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the created directory's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  scratch_ = pattern;
  // No status line (it would take a row), a plain sh as the pane's shell, and no wait after
  // an Esc: the program tells a lone Esc from a sequence itself.
  std::ofstream(scratch_ / "tmux.conf") << "set -g status off\nset -g default-shell /bin/sh\nset -g escape-time 0\n";
  std::string environment = "LANG=C.UTF-8";
  // env applies its assignments in order, so an entry naming LANG overrides the preset.
  for (const std::string& entry : options.environment) environment += " " + ShellQuoted(entry);
  // The pane's sh runs the program with job control (so Ctrl-Z can stop it), notes the
  // terminal modes before and after, resumes a stopped program when the test says so,
  // writes the exit status, and then stays, so the last screen stays as the program left it.
  std::string dir = ShellQuoted(scratch_.string());
  // A job stopped by Ctrl-Z ends the wait with 148 (128 plus SIGTSTP's 20 on Linux), so the loop
  // writes "stopped", polls for "continue", and resumes with fg until the program really ends. The
  // status goes to status.new and is then renamed, so Exited never sees a half-written file; exec
  // sleep keeps the pane and its last screen.
  std::string command = "set -m; stty -g > " + dir + "/stty.before; env " + environment + " " +
                        (options.launcher.empty() ? "" : ShellQuoted(options.launcher) + " ") +
                        ShellQuoted(options.program) + "; status=$?; while [ $status -eq 148 ]; do : > " + dir +
                        "/stopped; while [ ! -e " + dir + "/continue ]; do sleep 0.05; done; rm -f " + dir +
                        "/continue " + dir +
                        "/stopped; fg > /dev/null; status=$?; "
                        "done; stty -g > " +
                        dir + "/stty.after; echo $status > " + dir + "/status.new; mv " + dir + "/status.new " + dir +
                        "/status; exec sleep 86400";
  fs::path directory = options.workingDirectory.empty() ? fs::current_path() : options.workingDirectory;
  int status = 0;
  Tmux({"new-session", "-d", "-s", "e2e", "-x", std::to_string(options.columns), "-y", std::to_string(options.rows),
        "-c", directory.string(), command},
       &status);
  // The status is tmux's own; a failure in the program itself shows later in the status file.
  if (status != 0) throw std::runtime_error("tmux new-session failed");
}

TmuxSession::~TmuxSession() {
  // The program runs inside the server's only pane, so killing the server also ends the program.
  Tmux({"kill-server"});
  std::error_code ignored;
  fs::remove_all(scratch_, ignored);
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments, int* status) {
  // The prefix has six entries, so arguments[6] is the tmux command:
  // {"tmux","-u","-L",socket,"-f",conf,"new-session",...}.
  arguments.insert(arguments.begin(), {"tmux", "-u", "-L", socket_, "-f", (scratch_ / "tmux.conf").string()});
  return RunCapture(arguments, status, arguments[6] == "new-session");
}

void TmuxSession::SendKeys(std::initializer_list<std::string_view> keys) {
  std::vector<std::string> arguments{"send-keys", "-t", "e2e"};
  // Each key is its own argument, so tmux reads it as a key name, not as text.
  for (std::string_view key : keys) arguments.emplace_back(key);
  Tmux(arguments);
}

// -l sends the text literally, so typing "Enter" gives five letters rather than the key.
void TmuxSession::Type(std::string_view text) { Tmux({"send-keys", "-t", "e2e", "-l", std::string(text)}); }

std::vector<std::string> TmuxSession::Rows(bool withColours) {
  std::vector<std::string> arguments{"capture-pane", "-p", "-t", "e2e"};
  if (withColours) arguments.push_back("-e");
  std::istringstream text(Tmux(arguments));
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

std::vector<std::string> TmuxSession::RowsToTheEdge() {
  // -N keeps the trailing blanks up to the right edge, which -p alone would cut.
  std::istringstream text(Tmux({"capture-pane", "-p", "-e", "-N", "-t", "e2e"}));
  std::vector<std::string> rows;
  for (std::string row; std::getline(text, row);) rows.push_back(row);
  return rows;
}

std::string TmuxSession::Row(int row, bool withColours) {
  std::vector<std::string> rows = Rows(withColours);
  // Any row outside 1..rows.size(), including 0 and negatives, gives "".
  return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row - 1)] : "";
}

std::string TmuxSession::Capture(bool withColours) {
  std::string out;
  // Each row is followed by '\n', so a three-row screen gives "a\nb\nc\n" and text split across
  // rows only matches with that '\n'.
  for (const std::string& row : Rows(withColours)) out += row + "\n";
  return out;
}

bool TmuxSession::WaitUntil(std::string_view what, int timeoutMs, const std::function<bool()>& test) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    if (test()) return true;
    SleepMs(40);
  }
  // A last test after the deadline catches a screen that changed during the final sleep.
  if (test()) return true;
  ADD_FAILURE() << "timed out after " << timeoutMs << " ms waiting for \"" << what << "\"; the screen:\n" << Capture();
  return false;
}

bool TmuxSession::WaitForText(std::string_view text, int timeoutMs) {
  return WaitUntil(text, timeoutMs, [&] { return Capture().find(text) != std::string::npos; });
}

bool TmuxSession::WaitForNoText(std::string_view text, int timeoutMs) {
  return WaitUntil("no " + std::string(text), timeoutMs, [&] { return Capture().find(text) == std::string::npos; });
}

bool TmuxSession::WaitForRow(int row, std::string_view text, int timeoutMs) {
  return WaitUntil("row " + std::to_string(row) + " to read " + std::string(text), timeoutMs,
                   [&] { return Row(row) == text; });
}

// The status file appears only through the rename, so its existence means its content is complete.
bool TmuxSession::Exited() const { return fs::exists(scratch_ / "status"); }

bool TmuxSession::WaitForStop(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!fs::exists(scratch_ / "stopped") && std::chrono::steady_clock::now() < deadline) SleepMs(20);
  if (fs::exists(scratch_ / "stopped")) return true;
  ADD_FAILURE() << "the program did not stop within " << timeoutMs << " ms; the screen:\n" << Capture();
  return false;
}

// The shell loop sees the file, removes it together with "stopped", and runs fg.
void TmuxSession::Resume() { std::ofstream(scratch_ / "continue") << ""; }

int TmuxSession::WaitForExit(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!Exited() && std::chrono::steady_clock::now() < deadline) SleepMs(20);
  if (!Exited()) {
    ADD_FAILURE() << "the program did not end within " << timeoutMs << " ms; the screen:\n" << Capture();
    return -1;
  }
  // The file holds the status and a newline, for example "0\n"; stoi ignores the newline.
  return std::stoi(FileBytes(scratch_ / "status"));
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", "e2e", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

int TmuxSession::ProgramPid() {
  // The pane runs sh, whose one child is the program.
  std::string shell = Format("#{pane_pid}");
  if (shell.empty()) return 0;
  // On Linux this /proc file lists the shell's children separated by spaces; the first pid is
  // taken, and an empty file leaves pid at 0.
  std::istringstream children(FileBytes("/proc/" + shell + "/task/" + shell + "/children"));
  int pid = 0;
  children >> pid;
  return pid;
}

void TmuxSession::Signal(int signal) {
  int pid = ProgramPid();
  // ASSERT_NE returns from Signal on failure, so no signal goes to pid 0, which would mean the
  // whole process group.
  ASSERT_NE(pid, 0) << "the program is not running";
  kill(pid, signal);
}

std::string TmuxSession::Format(std::string_view format) {
  std::string value = Tmux({"display-message", "-p", "-t", "e2e", std::string(format)});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxSession::TerminalRestored() {
  std::string before = FileBytes(scratch_ / "stty.before");
  std::string after = FileBytes(scratch_ / "stty.after");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(before, after) << "terminal modes";
  EXPECT_EQ(Format("#{alternate_on}"), "0") << "still on the alternate screen";
  EXPECT_EQ(Format("#{cursor_flag}"), "1") << "cursor hidden";
  EXPECT_EQ(Format("#{wrap_flag}"), "1") << "autowrap off";
  // The three flags come back concatenated, so "011" means normal screen, cursor shown and
  // autowrap on.
  return !before.empty() && before == after && Format("#{alternate_on}#{cursor_flag}#{wrap_flag}") == "011";
}
