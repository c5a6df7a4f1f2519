#include "console/terminal/windows/WindowsConsole.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>

#include "console/Console.h"
#include "console/terminal/SizeNotice.h"
#include "console/terminal/windows/ConsoleKeys.h"
#include "dos/CodePage437.h"
#include "dos/ProgramStop.h"

namespace {

// ---- Control events: the handler runs on a thread of its own and only notes the event. ----

enum ControlEnd : LONG { NoEnd = 0, CtrlBreak = 1, WindowClosed = 2, SessionEnds = 3 };
volatile LONG pendingEnd = NoEnd;
HANDLE controlEvent = nullptr;  // set by the handler, waited for beside the input

// As on Unix: Ctrl-C and Ctrl-Break are "^C" and 255; a closed window is a hang-up (128 + 1),
// a log-off or shut-down a termination (128 + 15).
ProgramEnd EndFor(LONG end) {
  switch (end) {
    case WindowClosed: return ProgramEnd{128 + 1, ""};
    case SessionEnds: return ProgramEnd{128 + 15, ""};
    default: return CtrlBreakEnd();
  }
}

BOOL WINAPI OnControlEvent(DWORD event) {
  const LONG end = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? CtrlBreak
                   : event == CTRL_CLOSE_EVENT                        ? WindowClosed
                                                                      : SessionEnds;
  InterlockedCompareExchange(&pendingEnd, end, NoEnd);
  SetEvent(controlEvent);
  // Windows ends the process as soon as a close, log-off or shut-down handler returns: the
  // main thread gets the time to give the console back and exit.
  if (end == WindowClosed || end == SessionEnds) ::Sleep(4000);
  return TRUE;
}

// ---- Crashes: what to give back is prepared before any crash. ----

struct CrashRestore {
  volatile LONG armed = 0;
  HANDLE input = nullptr;
  HANDLE original = nullptr;
  DWORD inputMode = 0;
} crashRestore;

void GiveConsoleBack() {
  if (!InterlockedExchange(&crashRestore.armed, 0)) return;
  SetConsoleActiveScreenBuffer(crashRestore.original);
  SetConsoleMode(crashRestore.input, crashRestore.inputMode);
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  GiveConsoleBack();
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnAbort(int) { GiveConsoleBack(); }

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const ProgramEnd ConsoleGone{128 + 1, ""};

constexpr DWORD SizePollMs = 250;    // a window resize is not always an input event
constexpr DWORD CursorPercent = 15;  // an underline, as the PC cursor is

// A cell as the console shows it: a blank is only its background, blink is not shown.
CHAR_INFO CellOf(const Screen& screen, int column, int row) {
  const uint8_t character = screen.CharAt(column, row);
  const WORD attribute = screen.AttributeAt(column, row) & 0x7F;  // DOS attribute bits are the console's
  CHAR_INFO cell{};
  const bool blank = character == ' ' || character == 0 || character == 255;
  cell.Char.UnicodeChar = blank ? L' ' : static_cast<WCHAR>(Cp437Unicode[character]);
  cell.Attributes = blank ? static_cast<WORD>(attribute & 0x70) : attribute;
  return cell;
}

bool SameCell(const CHAR_INFO& a, const CHAR_INFO& b) {
  return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

WindowsConsole::WindowsConsole() : input_(GetStdHandle(STD_INPUT_HANDLE)), original_(GetStdHandle(STD_OUTPUT_HANDLE)) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  isConsole_ = GetConsoleMode(input_, &savedInputMode_) && GetConsoleScreenBufferInfo(original_, &info);
  if (isConsole_) {
    if (!controlEvent) controlEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    crashRestore = CrashRestore{0, input_, original_, savedInputMode_};
    SetConsoleCtrlHandler(OnControlEvent, TRUE);
    SetUnhandledExceptionFilter(OnCrash);
    std::signal(SIGABRT, OnAbort);
    Enter();
  }
  // The farewell ("^C" and CR LF) is written as it stands.
  _setmode(_fileno(stdout), _O_BINARY);
  StartConsole(this);
}

WindowsConsole::~WindowsConsole() {
  Restore();
  if (CurrentBackend() == this) StartConsole(nullptr);
}

void WindowsConsole::Enter() {
  screen_ = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen_ == INVALID_HANDLE_VALUE || !SetConsoleActiveScreenBuffer(screen_)) throw ConsoleGone;
  // Ctrl-C arrives as a key (processed input off); no echo, no line editing, no mouse
  // selection; resizes as events.
  SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
  active_ = true;
  InterlockedExchange(&crashRestore.armed, 1);
  CheckSize();
  known_ = false;
  cursorShown_ = -1;
}

void WindowsConsole::Restore() {
  if (!isConsole_) return;
  if (active_) {
    InterlockedExchange(&crashRestore.armed, 0);
    SetConsoleActiveScreenBuffer(original_);
    CloseHandle(screen_);
    screen_ = INVALID_HANDLE_VALUE;
    SetConsoleMode(input_, savedInputMode_);
    active_ = false;
  }
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  SetUnhandledExceptionFilter(nullptr);
  std::signal(SIGABRT, SIG_DFL);
  isConsole_ = false;
}

// ---- Output ----

void WindowsConsole::Present(const Screen& screen) {
  lastScreen_ = screen;
  haveScreen_ = true;
  TakeWaitingInput();
  CheckSize();
  Repaint();
}

void WindowsConsole::Repaint() {
  if (!active_ || !haveScreen_) return;
  if (tooSmall_) {
    if (!noticeShown_) ShowSizeNotice();
    noticeShown_ = true;
    return;
  }
  if (!known_) ClearBuffer();
  DrawRows();
  PlaceCursor();
}

// The whole buffer black, as an empty DOS screen is; the picture is then known.
void WindowsConsole::ClearBuffer() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(screen_, &info)) throw ConsoleGone;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(screen_, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(screen_, 0, cells, COORD{0, 0}, &done);
  CHAR_INFO blank{};
  blank.Char.UnicodeChar = L' ';
  shown_.fill(blank);
  known_ = true;
}

// A console of exactly 24 rows shows screen rows 2-25: row 1 is empty on every screen.
void WindowsConsole::DrawRows() {
  const int firstRow = rows_ == ScreenRows - 1 ? 2 : 1;
  for (int row = firstRow; row <= ScreenRows; ++row) {
    const int consoleRow = row - firstRow;
    CHAR_INFO* shown = shown_.data() + consoleRow * ScreenColumns;
    std::array<CHAR_INFO, ScreenColumns> cells;
    int first = -1;
    int last = -1;
    for (int column = 1; column <= ScreenColumns; ++column) {
      cells[static_cast<size_t>(column - 1)] = CellOf(lastScreen_, column, row);
      if (SameCell(cells[static_cast<size_t>(column - 1)], shown[column - 1])) continue;
      if (first < 0) first = column - 1;
      last = column - 1;
    }
    if (first < 0) continue;
    SMALL_RECT area{static_cast<SHORT>(first), static_cast<SHORT>(consoleRow), static_cast<SHORT>(last),
                    static_cast<SHORT>(consoleRow)};
    if (!WriteConsoleOutputW(screen_, cells.data(), COORD{ScreenColumns, 1}, COORD{static_cast<SHORT>(first), 0},
                             &area))
      throw ConsoleGone;
    std::copy(cells.begin() + first, cells.begin() + last + 1, shown + first);
  }
}

void WindowsConsole::PlaceCursor() {
  const int firstRow = rows_ == ScreenRows - 1 ? 2 : 1;
  const int consoleRow = lastScreen_.cursorRow - firstRow;
  const bool visible = lastScreen_.cursorVisible && consoleRow >= 0;
  if (visible)
    SetConsoleCursorPosition(screen_,
                             COORD{static_cast<SHORT>(lastScreen_.cursorColumn - 1), static_cast<SHORT>(consoleRow)});
  if (cursorShown_ == static_cast<int>(visible)) return;
  const CONSOLE_CURSOR_INFO cursor{CursorPercent, visible ? TRUE : FALSE};
  SetConsoleCursorInfo(screen_, &cursor);
  cursorShown_ = visible;
}

void WindowsConsole::ShowSizeNotice() {
  ClearBuffer();
  known_ = false;  // the screen goes over the notice once the window is large enough
  const CONSOLE_CURSOR_INFO hidden{CursorPercent, FALSE};
  SetConsoleCursorInfo(screen_, &hidden);
  cursorShown_ = 0;
  const std::vector<std::string> lines = SizeNoticeLines(columns_, rows_);
  for (size_t row = 0; row < lines.size(); ++row) {
    DWORD done = 0;
    FillConsoleOutputAttribute(screen_, 0x07, static_cast<DWORD>(lines[row].size()), COORD{0, static_cast<SHORT>(row)},
                               &done);
    WriteConsoleOutputCharacterA(screen_, lines[row].data(), static_cast<DWORD>(lines[row].size()),
                                 COORD{0, static_cast<SHORT>(row)}, &done);
  }
}

bool WindowsConsole::CheckSize() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  int columns = ScreenColumns;
  int rows = ScreenRows;
  if (GetConsoleScreenBufferInfo(screen_, &info)) {
    columns = info.srWindow.Right - info.srWindow.Left + 1;
    rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  }
  if (columns == columns_ && rows == rows_) return false;
  columns_ = columns;
  rows_ = rows;
  tooSmall_ = columns_ < ScreenColumns || rows_ < ScreenRows - 1;
  noticeShown_ = false;
  known_ = false;
  return true;
}

void WindowsConsole::Bell() {
  if (active_) MessageBeep(MB_OK);
}

// ---- Input and control events ----

bool WindowsConsole::WaitForInput(DWORD timeoutMs) {
  HANDLE waits[] = {input_, controlEvent};
  const DWORD result = WaitForMultipleObjects(2, waits, FALSE, timeoutMs);
  if (result == WAIT_FAILED) throw ConsoleGone;
  if (result == WAIT_OBJECT_0 + 1) {
    const LONG end = InterlockedExchange(&pendingEnd, NoEnd);
    ResetEvent(controlEvent);
    if (end != NoEnd) throw EndFor(end);
  }
  return result == WAIT_OBJECT_0;
}

KeyEvent WindowsConsole::ReadKey() {
  if (!isConsole_) throw ProgramEnd{1, "flushcfg needs a console\r\n"};
  for (;;) {
    if (!keys_.empty()) {
      const KeyEvent key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (WaitForInput(SizePollMs)) ReadInput();
    if (CheckSize()) Repaint();
  }
}

void WindowsConsole::ReadInput() {
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!ReadConsoleInputW(input_, records, static_cast<DWORD>(std::size(records)), &count)) throw ConsoleGone;
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
    if (!event.bKeyDown) continue;
    const DWORD state = event.dwControlKeyState;
    const bool ctrl = state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED);
    const bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
    const ConsoleKeyPress press{event.wVirtualKeyCode, static_cast<char16_t>(event.uChar.UnicodeChar),
                                (state & SHIFT_PRESSED) != 0, ctrl && !alt, alt && !ctrl};
    if (std::optional<KeyEvent> key = PcKeyOf(press))
      for (WORD repeat = 0; repeat < std::max<WORD>(event.wRepeatCount, 1); ++repeat) keys_.push_back(*key);
  }
  if (CheckSize()) Repaint();
  // Keys typed behind the size notice are dropped, so nothing acts unseen.
  if (tooSmall_)
    keys_.erase(
        std::remove_if(keys_.begin(), keys_.end(), [](const KeyEvent& key) { return key.character != KeyCtrlC; }),
        keys_.end());
}

void WindowsConsole::TakeWaitingInput() {
  if (!active_) return;
  while (WaitForInput(0)) ReadInput();
  if (std::any_of(keys_.begin(), keys_.end(), [](const KeyEvent& key) { return key.character == KeyCtrlC; }))
    throw CtrlBreakEnd();
}

void WindowsConsole::Sleep(int milliseconds) {
  const long long end = NowMs() + milliseconds;
  for (long long left = milliseconds; left > 0; left = end - NowMs()) {
    if (!active_) {
      ::Sleep(static_cast<DWORD>(left));
      continue;
    }
    if (WaitForInput(static_cast<DWORD>(left))) TakeWaitingInput();
  }
}
