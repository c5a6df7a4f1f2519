#include "console/terminal/posix/TerminalBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <strings.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "console/Console.h"
#include "console/terminal/SizeNotice.h"
#include "dos/ProgramStop.h"

namespace {

// ---- Signals: the handlers only write the signal number to a pipe; the key loop acts. ----

int signalPipe[2] = {-1, -1};

// What the crash handlers need, prepared before any crash: async-signal-safe to use.
struct CrashRestore {
  volatile sig_atomic_t armed = 0;
  int inputFd = 0;
  int outputFd = 1;
  termios modes{};
  char bytes[64] = {};
  size_t length = 0;
} crashRestore;

constexpr int PipedSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT};
// Sent from outside, these end the program with status 128 + the signal, terminal restored.
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previousActions[NSIG];

constexpr unsigned Bit(int signal) { return 1u << signal; }

void OnPipedSignal(int signal) {
  int savedErrno = errno;
  unsigned char number = static_cast<unsigned char>(signal);
  [[maybe_unused]] ssize_t ignored = write(signalPipe[1], &number, 1);
  errno = savedErrno;
}

void OnCrash(int signal) {
  if (crashRestore.armed) {
    [[maybe_unused]] ssize_t ignored = write(crashRestore.outputFd, crashRestore.bytes, crashRestore.length);
    tcsetattr(crashRestore.inputFd, TCSANOW, &crashRestore.modes);
  }
  // SA_RESETHAND put the default action back; SA_NODEFER lets this raise take effect now.
  raise(signal);
}

// flags as the SA_ constants come: SA_RESETHAND has the sign bit of sa_flags.
void SetHandler(int signal, void (*handler)(int), unsigned flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(flags);
  sigaction(signal, &action, &previousActions[signal]);
}

unsigned DrainSignalPipe() {
  unsigned mask = 0;
  unsigned char numbers[64];
  ssize_t count;
  while ((count = read(signalPipe[0], numbers, sizeof numbers)) > 0)
    for (ssize_t i = 0; i < count; ++i) mask |= Bit(numbers[i]);
  return mask;
}

// ---- The terminal's kind, from the environment. ----

bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return strcasestr(value, "utf-8") || strcasestr(value, "utf8");
  }
  return false;
}

bool TermIsLinuxConsole() {
  const char* term = std::getenv("TERM");
  return term && std::strcmp(term, "linux") == 0;
}

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const ProgramEnd HangUp{128 + SIGHUP, ""};

// Keys typed ahead that are read in from the terminal before the program takes them.
constexpr size_t MaxQueuedKeys = 4096;

}  // namespace

TerminalBackend::TerminalBackend(int inputFd, int outputFd)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      renderer_(RendererOptions{LocaleIsUtf8(), TermIsLinuxConsole(), !TermIsLinuxConsole()}),
      decoder_(LocaleIsUtf8()) {
  isTerminal_ = isatty(inputFd) && isatty(outputFd) && tcgetattr(inputFd, &saved_) == 0;
  // The Linux console knows no DECSCUSR; elsewhere the cursor shape goes back to the default.
  restoreBytes_ = std::string("\x1b[0m\x1b[?25h") + (TermIsLinuxConsole() ? "" : "\x1b[0 q") + "\x1b[?7h\x1b[?1049l";
  if (isTerminal_) {
    InstallSignalHandlers();
    EnterTerminal();
  }
  StartConsole(this);
}

TerminalBackend::~TerminalBackend() {
  Restore();
  if (CurrentBackend() == this) StartConsole(nullptr);
}

void TerminalBackend::Restore() {
  if (!isTerminal_) return;
  LeaveTerminal();
  RemoveSignalHandlers();
  isTerminal_ = false;
}

void TerminalBackend::EnterTerminal() {
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(inputFd_, TCSADRAIN, &raw);
  active_ = true;
  crashRestore.armed = 1;
  WriteAll("\x1b[?1049h\x1b[?7l");
  CheckSize();
  renderer_.Invalidate();
  noticeShown_ = false;
}

void TerminalBackend::LeaveTerminal() {
  if (!active_) return;
  crashRestore.armed = 0;
  WriteAll(restoreBytes_);
  tcsetattr(inputFd_, TCSADRAIN, &saved_);
  active_ = false;
}

void TerminalBackend::InstallSignalHandlers() {
  if (signalPipe[0] < 0 && pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) signalPipe[0] = signalPipe[1] = -1;
  crashRestore.inputFd = inputFd_;
  crashRestore.outputFd = outputFd_;
  crashRestore.modes = saved_;
  crashRestore.length = std::min(restoreBytes_.size(), sizeof crashRestore.bytes);
  std::memcpy(crashRestore.bytes, restoreBytes_.data(), crashRestore.length);
  for (int signal : PipedSignals) SetHandler(signal, OnPipedSignal, SA_RESTART);
  for (int signal : CrashSignals) SetHandler(signal, OnCrash, SA_RESETHAND | SA_NODEFER);
}

void TerminalBackend::RemoveSignalHandlers() {
  crashRestore.armed = 0;
  for (int signal : PipedSignals) sigaction(signal, &previousActions[signal], nullptr);
  for (int signal : CrashSignals) sigaction(signal, &previousActions[signal], nullptr);
}

// ---- Output ----

void TerminalBackend::Present(const Screen& screen) {
  lastScreen_ = screen;
  haveScreen_ = true;
  TakeWaitingInput();
  Repaint();
}

void TerminalBackend::Repaint() {
  if (!active_ || !haveScreen_) return;
  if (tooSmall_) {
    if (noticeShown_) return;
    noticeShown_ = true;
    if (!WriteAll(SizeNotice(columns_, rows_))) throw HangUp;
    return;
  }
  // One write per frame, so the terminal never shows half a screen.
  if (!WriteAll(renderer_.Frame(lastScreen_))) throw HangUp;
}

void TerminalBackend::CheckSize() {
  winsize size{};
  if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    size.ws_col = ScreenColumns;
    size.ws_row = ScreenRows;
  }
  columns_ = size.ws_col;
  rows_ = size.ws_row;
  tooSmall_ = columns_ < ScreenColumns || rows_ < ScreenRows - 1;
  noticeShown_ = false;
  renderer_.SetTerminalSize(columns_, rows_);
}

bool TerminalBackend::WriteAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(outputFd_, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      pollfd out{outputFd_, POLLOUT, 0};
      poll(&out, 1, 100);
    } else if (!(written < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

void TerminalBackend::Bell() {
  if (active_ && !WriteAll("\a")) throw HangUp;
}

// ---- Input and signals ----

KeyEvent TerminalBackend::ReadKey() {
  if (!isTerminal_) throw ProgramEnd{1, "flushcfg needs a terminal\n"};
  for (;;) {
    KeyEvent key;
    while (decoder_.Next(key)) {
      // A signal acts before the next of the keys typed ahead, however many wait.
      HandleSignals(DrainSignalPipe());
      // Ctrl-Z suspends here and is never a key of the program.
      if (key.character == 26) {
        HandleSignals(Suspend());
        continue;
      }
      return key;
    }
    pollfd sources[2] = {{inputFd_, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    int ready = poll(sources, 2, decoder_.WaitingForMore() ? EscapeTimeoutMs : -1);
    if (ready < 0 && errno != EINTR) throw HangUp;
    if (ready == 0) {
      decoder_.Timeout();
      DropUnseenKeys();
    }
    if (ready <= 0) continue;
    // Input first: keys typed behind the size notice are dropped before a resize shows the screen.
    if (sources[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) ReadInput();
    if (sources[1].revents & POLLIN) HandleSignals(DrainSignalPipe());
  }
}

void TerminalBackend::ReadInput() {
  char bytes[256];
  ssize_t count = read(inputFd_, bytes, sizeof bytes);
  // End of file or EIO: the terminal is gone. Ending now is what a hang-up does, and
  // it keeps the loop from spinning on a dead descriptor.
  if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) throw HangUp;
  if (count > 0) decoder_.Feed(std::string_view(bytes, static_cast<size_t>(count)));
  DropUnseenKeys();
}

bool TerminalBackend::InputReady(int timeoutMs) {
  pollfd input{inputFd_, POLLIN, 0};
  return poll(&input, 1, timeoutMs) > 0 && (input.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL));
}

void TerminalBackend::DropUnseenKeys() {
  if (tooSmall_) decoder_.DropKeysExcept(KeyCtrlC);
}

// Ctrl-Break acts at the next screen write or pause, not only at the next key read; the keys
// typed ahead of it stay queued for later reads.
void TerminalBackend::TakeWaitingInput() {
  if (!active_) return;
  // A paste larger than that waits in the terminal's own buffer, not in our memory.
  while (decoder_.QueuedKeys() < MaxQueuedKeys && InputReady(0)) ReadInput();
  if (decoder_.Holds(KeyCtrlC)) throw CtrlBreakEnd();
}

void TerminalBackend::HandleSignals(unsigned signalMask) {
  if (signalMask & Bit(SIGTSTP)) signalMask |= Suspend();
  for (int signal : EndingSignals)
    if (signalMask & Bit(signal)) throw ProgramEnd{128 + signal, ""};
  if (signalMask & Bit(SIGCONT)) {
    // Stopped from outside (SIGSTOP): the shell may have reset the terminal meanwhile.
    EnterTerminal();
    Repaint();
  } else if (signalMask & Bit(SIGWINCH)) {
    CheckSize();
    Repaint();
  }
}

// Gives the terminal back, stops, and takes it over again when continued. Returns the
// signals that came meanwhile, less those the fresh start already answers.
unsigned TerminalBackend::Suspend() {
  LeaveTerminal();
  struct sigaction ours {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  EnterTerminal();
  Repaint();
  return DrainSignalPipe() & ~(Bit(SIGCONT) | Bit(SIGWINCH) | Bit(SIGTSTP));
}

void TerminalBackend::Sleep(int milliseconds) {
  long long end = NowMs() + milliseconds;
  for (long long left = milliseconds; left > 0; left = end - NowMs()) {
    if (!isTerminal_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(left));
      continue;
    }
    pollfd sources[2] = {{inputFd_, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
    if (poll(sources, 2, static_cast<int>(left)) <= 0) continue;
    if (sources[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) TakeWaitingInput();
    if (sources[1].revents & POLLIN) HandleSignals(DrainSignalPipe());
  }
}
