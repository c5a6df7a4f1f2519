// The terminal backend on a pseudo-terminal: signals from outside, Ctrl-C between key reads,
// and keys behind the size notice.
#include "console/terminal/posix/TerminalBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "console/Console.h"
#include "dos/ProgramStop.h"
#include "support/Fixtures.h"

namespace {

class TerminalBackendPty : public ::testing::Test {
 protected:
  TerminalBackendPty() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_ < 0) throw std::runtime_error("no pty slave");
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    tcgetattr(slave_, &before_);
    SetSize(80, 25);
  }
  ~TerminalBackendPty() override {
    backend_.reset();
    close(slave_);
    close(master_);
  }

  TerminalBackend& Start() {
    backend_ = std::make_unique<TerminalBackend>(slave_, slave_);
    return *backend_;
  }
  // The size the terminal reports; a real resize also sends SIGWINCH, which the test raises.
  void SetSize(int columns, int rows) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // Types the bytes and waits until the program's side can read them.
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    pollfd input{slave_, POLLIN, 0};
    ASSERT_EQ(poll(&input, 1, 2000), 1);
  }
  // All the program wrote to the terminal since the last call.
  std::string Output() {
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = read(master_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
    return text;
  }
  bool ModesRestored() {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_lflag == before_.c_lflag && now.c_iflag == before_.c_iflag && now.c_oflag == before_.c_oflag;
  }

  template <typename Operation>
  static int EndStatus(Operation&& operation, std::string* farewell = nullptr) {
    try {
      operation();
    } catch (const ProgramEnd& end) {
      if (farewell) *farewell = end.farewell;
      return end.exitStatus;
    }
    return -1;
  }

  static std::string Keys(TerminalBackend& backend, int count) {
    std::string keys;
    for (int i = 0; i < count; ++i) {
      KeyEvent key = backend.ReadKey();
      keys += key.character ? std::string(1, static_cast<char>(key.character)) : "0:" + std::to_string(key.scanCode);
    }
    return keys;
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  std::unique_ptr<TerminalBackend> backend_;
  Screen screen_;
};

long long ElapsedMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}

// Sent from outside (kill, or Ctrl-C typed while the terminal still made signals of it).
TEST_F(TerminalBackendPty, EndingSignalsEndWith128PlusTheSignal) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    TerminalBackend& backend = Start();
    raise(signal);
    EXPECT_EQ(EndStatus([&] { backend.ReadKey(); }), 128 + signal) << strsignal(signal);
    backend_.reset();
    EXPECT_TRUE(ModesRestored()) << strsignal(signal);
  }
}

TEST_F(TerminalBackendPty, ASignalDuringAPauseEndsItThere) {
  TerminalBackend& backend = Start();
  raise(SIGINT);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(EndStatus([&] { backend.Sleep(3000); }), 128 + SIGINT);
  EXPECT_LT(ElapsedMs(start), 1000);
}

TEST_F(TerminalBackendPty, CtrlCTypedDuringAPauseEndsItThere) {
  TerminalBackend& backend = Start();
  Type("ab\x03");
  auto start = std::chrono::steady_clock::now();
  std::string farewell;
  EXPECT_EQ(EndStatus([&] { backend.Sleep(3000); }, &farewell), 255);
  EXPECT_EQ(farewell, "^C\r\n");
  EXPECT_LT(ElapsedMs(start), 1000);
}

TEST_F(TerminalBackendPty, CtrlCTypedBeforeAScreenWriteEndsItThere) {
  TerminalBackend& backend = Start();
  Type("x\x1b[A\x03");
  Output();
  EXPECT_EQ(EndStatus([&] { backend.Present(screen_); }), 255);
  EXPECT_EQ(Output(), "") << "nothing more is drawn";
}

// A paste read in ahead of the program does not hold off a signal: it acts before the
// next of the queued keys, and the queue read in ahead stays bounded.
TEST_F(TerminalBackendPty, ASignalActsBeforeKeysTypedAhead) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    TerminalBackend& backend = Start();
    Type(std::string(3000, 'a'));
    Output();
    backend.Present(screen_);  // reads the waiting input in, as every screen write does
    raise(signal);
    int keysTaken = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(EndStatus([&] {
                for (;; ++keysTaken) backend.ReadKey();
              }),
              128 + signal);
    EXPECT_EQ(keysTaken, 0);
    EXPECT_LT(ElapsedMs(start), 1000);
    backend_.reset();
    tcflush(slave_, TCIFLUSH);
  }
}

TEST_F(TerminalBackendPty, KeysTypedDuringAPauseOrWriteWaitForTheNextRead) {
  TerminalBackend& backend = Start();
  Type("ab\x1b[A");
  backend.Sleep(30);
  Type("c");
  backend.Present(screen_);
  EXPECT_EQ(Keys(backend, 4), "ab0:72c");
}

TEST_F(TerminalBackendPty, BehindTheSizeNoticeOnlyCtrlCActs) {
  SetSize(10, 5);
  TerminalBackend& backend = Start();
  backend.Present(screen_);
  // Broken into rows that fit, so that it can be read there.
  EXPECT_NE(Output().find("\x1b[1;1Hneeds\x1b[2;1H80x25, now\x1b[3;1H10x5"), std::string::npos);
  Type("PXY  ");
  backend.Sleep(20);
  Type("\x1b[B\r");
  backend.Present(screen_);
  Type("Q\x03");
  EXPECT_EQ(Keys(backend, 1), "\x03") << "every other key is dropped";
}

TEST_F(TerminalBackendPty, KeysTypedBehindTheNoticeDoNotActAfterTheResize) {
  SetSize(10, 5);
  TerminalBackend& backend = Start();
  backend.Present(screen_);
  EXPECT_NE(Output().find("needs"), std::string::npos);
  // Typed while small, and the resize comes before the program reads them.
  Type("P");
  SetSize(80, 25);
  raise(SIGWINCH);
  backend.Sleep(20);
  EXPECT_EQ(Output().find("needs"), std::string::npos);
  Type("Q");
  EXPECT_EQ(Keys(backend, 1), "Q");
}

}  // namespace
