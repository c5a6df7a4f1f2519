// flushcfg.exe under Wine beside the Linux program, each on a board of its own laid out
// alike: the same keys show the same screens (rows and colours) and leave the same file
// bytes; the command line gives the same export, and keeps its promises beside a Windows
// program that holds the data file open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dos/HostEnvironment.h"
#include "support/DataDrive.h"
#include "support/Tmux.h"

namespace fs = std::filesystem;

namespace {

const std::string Wine = "wine";

// ---- A board: a scratch directory standing for drive C: ----

class Board {
 public:
  // Both boards of a test are laid out from the same layout, so they start with equal files.
  explicit Board(const DataDriveLayout& layout) : root_(MakeScratchDirectory("flushcfg-wine-")) {
    LayOutDataDrive(root_, layout);
  }
  ~Board() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Board(const Board&) = delete;
  Board& operator=(const Board&) = delete;

  const fs::path& Root() const { return root_; }
  fs::path Path(const std::string& relative) const { return root_ / relative; }
  // Every file below the root with its bytes, by relative path.
  std::vector<std::pair<std::string, std::string>> Files() const {
    std::vector<std::pair<std::string, std::string>> files;
    // The walk reaches every subdirectory; directories and other non-regular entries are skipped.
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files.emplace_back(fs::relative(entry.path(), root_).string(), bytes.str());
    }
    // Pairs sort by relative path, so two boards compare entry by entry however the directory walk
    // orders them.
    std::sort(files.begin(), files.end());
    return files;
  }

 private:
  fs::path root_;
};

// The Windows program sees the Unix root as drive Z:.
std::string WindowsPath(const fs::path& path) { return "Z:" + path.string(); }

TmuxOptions LinuxOptions(const Board& board) {
  TmuxOptions options;
  // Both programs start in FLUSHKO below the root, with drive C: at the root.
  options.workingDirectory = board.Root() / "FLUSHKO";
  options.environment = {"FLUSHKO_DRIVES=C=" + board.Root().string()};
  return options;
}

TmuxOptions WindowsOptions(const Board& board) {
  TmuxOptions options = LinuxOptions(board);
  // The whole environment is replaced, so only the Z: form of the root reaches the Windows
  // program.
  options.environment = {"FLUSHKO_DRIVES=C=" + WindowsPath(board.Root())};
  options.program = FLUSHCFG_WINDOWS_PROGRAM;
  options.launcher = Wine;
  return options;
}

// ---- Screens as cells: text and colours as the terminal shows them ----

struct Cell {
  std::string glyph = " ";
  // 37 and 40 are the values a reset pen takes, and 39 and 49 are mapped to them below.
  int foreground = 37;  // SGR numbers; a blank's foreground does not show and is not kept
  int background = 40;
  bool operator==(const Cell&) const = default;
};

// tmux's capture with colours, read back into cells. The terminal's defaults (39, 49) are the
// DOS screen's light grey on black, so both programs' ways of saying them compare equal.
std::vector<std::vector<Cell>> Cells(TmuxSession& session) {
  std::vector<std::vector<Cell>> screen;
  // The pen is declared outside the row loop, so a colour set on one row still applies at the
  // start of the next.
  Cell pen;  // tmux carries the colours from one row to the next
  for (const std::string& text : session.RowsToTheEdge()) {
    std::vector<Cell> row;
    for (size_t i = 0; i < text.size();) {
      if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
        // A sequence runs to the next 'm'; the codes between '[' and it are split on ';', and an
        // empty code counts as 0, so ESC[m resets as ESC[0m does.
        const size_t end = text.find('m', i);
        std::istringstream codes(text.substr(i + 2, end - i - 2));
        for (std::string code; std::getline(codes, code, ';');) {
          const int n = code.empty() ? 0 : std::stoi(code);
          // Bright foregrounds 90 to 97 keep their own numbers, and codes not listed here, such as
          // bold, leave the pen as it is.
          if (n == 0) pen = Cell{};
          else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) pen.foreground = n;
          else if (n == 39) pen.foreground = 37;
          else if (n >= 40 && n <= 47) pen.background = n;
          else if (n == 49) pen.background = 40;
        }
        i = end + 1;
        continue;
      }
      size_t length = 1;
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      // The UTF-8 lead byte gives the cell's byte count: a byte 0xE2 starts a 3-byte glyph, while
      // ASCII bytes and continuation bytes count as 1.
      if (lead >= 0xF0) length = 4;
      else if (lead >= 0xE0) length = 3;
      else if (lead >= 0xC0) length = 2;
      Cell cell = pen;
      cell.glyph = text.substr(i, length);
      // The foreground of a blank is forced to 37, so blanks compare by background alone.
      if (cell.glyph == " ") cell.foreground = 37;
      row.push_back(cell);
      i += length;
    }
    while (!row.empty() && row.back() == Cell{}) row.pop_back();
    screen.push_back(row);
  }
  while (!screen.empty() && screen.back().empty()) screen.pop_back();
  return screen;
}

// Where two screens differ first, or "" when they look the same.
std::string FirstDifference(const std::vector<std::vector<Cell>>& onLinux,
                            const std::vector<std::vector<Cell>>& onWindows) {
  // The shorter screen is compared as if padded with empty rows, and a missing cell counts as a
  // default blank.
  const size_t rows = std::max(onLinux.size(), onWindows.size());
  for (size_t row = 0; row < rows; ++row) {
    const std::vector<Cell> none;
    const std::vector<Cell>& a = row < onLinux.size() ? onLinux[row] : none;
    const std::vector<Cell>& b = row < onWindows.size() ? onWindows[row] : none;
    for (size_t column = 0; column < std::max(a.size(), b.size()); ++column) {
      const Cell blank;
      const Cell& x = column < a.size() ? a[column] : blank;
      const Cell& y = column < b.size() ? b[column] : blank;
      if (x == y) continue;
      std::ostringstream where;
      where << "row " << row + 1 << ", column " << column + 1 << ": Linux \"" << x.glyph << "\" " << x.foreground << "/"
            << x.background << ", Windows \"" << y.glyph << "\" " << y.foreground << "/" << y.background;
      return where.str();
    }
  }
  return {};
}

// ---- The two programs side by side ----

// One step: keys (tmux names) or text typed as it stands, then a text both screens show.
struct Step {
  std::vector<std::string> keys;
  std::string text;
  std::string waitFor;
};

class SideBySide : public ::testing::Test {
 protected:
  void Start(const DataDriveLayout& layout) {
    linuxBoard = std::make_unique<Board>(layout);
    windowsBoard = std::make_unique<Board>(layout);
    onLinux = std::make_unique<TmuxSession>(LinuxOptions(*linuxBoard));
    onWindows = std::make_unique<TmuxSession>(WindowsOptions(*windowsBoard));
    ASSERT_TRUE(onLinux->WaitForText("to Quit"));
    // Both sessions must show the main menu before the first comparison.
    ASSERT_TRUE(onWindows->WaitForText("to Quit", 60000));  // Wine's first start takes seconds
    ExpectSameScreens("the main menu");
  }

  // The screens settle within a few seconds; a difference that stays fails the test.
  void ExpectSameScreens(const std::string& where) {
    std::string difference;
    // Up to 50 tries 100 ms apart, about five seconds, before the last difference found is
    // reported.
    for (int attempt = 0; attempt < 50; ++attempt) {
      difference = FirstDifference(Cells(*onLinux), Cells(*onWindows));
      if (difference.empty()) return;
      usleep(100 * 1000);
    }
    ADD_FAILURE() << where << ": " << difference << "\nLinux:\n"
                  << onLinux->Capture() << "Windows:\n"
                  << onWindows->Capture();
  }

  void Play(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      // The same keys go to both programs, each key in its own send-keys call, then the text
      // literally.
      for (TmuxSession* session : {onLinux.get(), onWindows.get()}) {
        for (const std::string& key : step.keys) session->SendKeys({key});
        if (!step.text.empty()) session->Type(step.text);
      }
      // Both screens must show the step's text before they are compared, so the comparison is not
      // made mid-redraw.
      ASSERT_TRUE(onLinux->WaitForText(step.waitFor)) << step.waitFor;
      ASSERT_TRUE(onWindows->WaitForText(step.waitFor)) << step.waitFor;
      ExpectSameScreens("after the keys before \"" + step.waitFor + "\"");
    }
  }

  void QuitBoth() {
    // One Escape goes to each program, and both must then end with status 0.
    for (TmuxSession* session : {onLinux.get(), onWindows.get()}) session->SendKeys({"Escape"});
    EXPECT_EQ(onLinux->WaitForExit(), 0);
    EXPECT_EQ(onWindows->WaitForExit(), 0);
  }

  void ExpectSameFiles() {
    const auto linuxFiles = linuxBoard->Files();
    const auto windowsFiles = windowsBoard->Files();
    // The sizes are asserted first so the index loop stays in range on both lists, which Files
    // returns sorted by path.
    ASSERT_EQ(linuxFiles.size(), windowsFiles.size());
    for (size_t i = 0; i < linuxFiles.size(); ++i) {
      EXPECT_EQ(linuxFiles[i].first, windowsFiles[i].first);
      // Comparing with == inside EXPECT_TRUE names only the file, rather than printing its bytes.
      EXPECT_TRUE(linuxFiles[i].second == windowsFiles[i].second) << linuxFiles[i].first << " differs";
    }
  }

  std::unique_ptr<Board> linuxBoard;
  std::unique_ptr<Board> windowsBoard;
  std::unique_ptr<TmuxSession> onLinux;
  std::unique_ptr<TmuxSession> onWindows;
};

TEST_F(SideBySide, FirstTimeSetupAndTheSetupScreen) {
  Start(DataDriveLayout{.settings = false});
  // Each step is {keys, typed text, text to wait for}; this one types the path literally and then
  // waits for its prompt.
  Play({{{"s"}, "", "Creating configuration file for the first time..."},
        {{}, "c:\\lord", "Enter path to LORD"},
        {{"Enter"}, "", "<MORE>"},
        {{}, "x", "Enter path to the Flushko"},
        {{"Enter"}, "", "fights per day"},
        {{}, "150", "fights per day"},
        {{"Enter", "Enter"}, "15", "challenges per day"},
        {{"Enter"}, "", "Setting up the Flushko"},
        {{"Down", "Down", "Enter"}, "42", "Fights Per Day"},
        {{"Enter"}, "", "Fights Per Day       : 42"},
        {{"Escape"}, "", "[R]eset Monster Data Files"}});
  QuitBoth();
  ExpectSameFiles();
}

TEST_F(SideBySide, InstallAndUninstall) {
  Start(DataDriveLayout{});
  Play({{{}, "i", "<MORE>"},
        {{}, "x", "to Quit"},
        {{}, "i", "The Flushko is already installed!"},
        {{}, "x", "to Quit"}});
  QuitBoth();
  ExpectSameFiles();
}

TEST_F(SideBySide, PlayerEditorEditAndDelete) {
  Start(DataDriveLayout{});
  Play({{{"p"}, "", "Player Editor for the Flushko"},
        {{"Right"}, "", "Player 2 of 6"},
        {{"v"}, "", "Player 2 of 6"},
        {{"x"}, "", "Player 2 of 6"},
        {{"y"}, "", "<MORE>"},
        {{"Space"}, "", "Done!"},
        {{"Space"}, "", "of 5"},
        {{"z"}, "ob", "PARTIAL"},
        {{"Enter"}, "", "You mean Bobbin?"},
        {{"y"}, "", "Player 1 of 5"},
        {{"Escape"}, "", "[R]eset Monster Data Files"}});
  QuitBoth();
  ExpectSameFiles();
}

TEST_F(SideBySide, MonsterResetAndEdit) {
  Start(DataDriveLayout{});
  Play({{{"r"}, "", "Reset Monster Datafile? [N]:"},
        {{"y"}, "", "<MORE>"},
        {{"Space"}, "", "to Quit"},
        {{"m"}, "", "Editing Level 1 Monsters"},
        {{"Right"}, "", "Angel Soft"},
        {{"s"}, "1000", "[S]trength: 1000"},
        {{"Enter"}, "", "[S]trength: 1000"},
        {{"Up"}, "", "Editing Level 2 Monsters"},
        {{"Escape"}, "", "[R]eset Monster Data Files"}});
  QuitBoth();
  ExpectSameFiles();
}

// ---- The command line under Wine ----

struct ShellRun {
  // -1 stays when popen fails and no command ran.
  int status = -1;
  std::string out;
};

// A shell command's status and standard output; standard error is left to the test's log.
ShellRun Shell(const std::string& command) {
  ShellRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = pclose(pipe);
  // A command ended by a signal gives 128 here, without the signal number.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return run;
}

// Single quotes make the shell pass spaces and backslashes through as they stand.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string LinuxCommand(const Board& board, const std::string& arguments) {
  // For a root /tmp/b this gives: cd '/tmp/b/FLUSHKO' && FLUSHKO_DRIVES='C=/tmp/b' 'program'
  // export players.
  return "cd " + Quoted((board.Root() / "FLUSHKO").string()) +
         " && FLUSHKO_DRIVES=" + Quoted("C=" + board.Root().string()) + " " + Quoted(FLUSHCFG_BINARY) + " " + arguments;
}

std::string WindowsCommand(const Board& board, const std::string& arguments) {
  // The same command with the root as a Z: path and the program started through wine.
  return "cd " + Quoted((board.Root() / "FLUSHKO").string()) +
         " && FLUSHKO_DRIVES=" + Quoted("C=" + WindowsPath(board.Root())) + " " + Wine + " " +
         Quoted(FLUSHCFG_WINDOWS_PROGRAM) + " " + arguments;
}

TEST(WindowsCommandLine, ExportGivesTheLinuxBytes) {
  // Each program gets a board of its own, so neither reads files the other has written.
  Board linuxBoard{DataDriveLayout{}};
  Board windowsBoard{DataDriveLayout{}};
  for (const std::string arguments : {"export players", "export monsters", "export players --format csv"}) {
    const ShellRun onLinux = Shell(LinuxCommand(linuxBoard, arguments));
    const ShellRun onWindows = Shell(WindowsCommand(windowsBoard, arguments));
    EXPECT_EQ(onLinux.status, 0) << arguments;
    EXPECT_EQ(onWindows.status, 0) << arguments;
    EXPECT_FALSE(onLinux.out.empty()) << arguments;
    EXPECT_TRUE(onLinux.out == onWindows.out) << arguments << ": the outputs differ";
  }
}

TEST(WindowsCommandLine, ImportTakesTheExportBackByteForByte) {
  Board board{DataDriveLayout{}};
  const std::string before = board.Files().at(0).second;
  const std::string exported = (board.Root() / "players.json").string();
  // The output path is given in the Z: form, so the Windows program writes the file where the test
  // then reads it.
  ASSERT_EQ(Shell(WindowsCommand(board, "export players --output " + Quoted(WindowsPath(exported)))).status, 0);
  // "-" takes the import from standard input, fed here from the exported file.
  ASSERT_EQ(Shell(WindowsCommand(board, "import players - < " + Quoted(exported))).status, 0);
  std::ifstream in(board.Path("FLUSHKO/FPLYRS.DAT"), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // A fresh board from the same layout gives the bytes the data file had before the export and
  // import.
  Board fresh{DataDriveLayout{}};
  std::ifstream original(fresh.Path("FLUSHKO/FPLYRS.DAT"), std::ios::binary);
  std::ostringstream originalBytes;
  originalBytes << original.rdbuf();
  EXPECT_TRUE(bytes.str() == originalBytes.str());
}

// A Windows program that holds a file open until the returned pipe is closed.
class HeldByWindowsProgram {
 public:
  explicit HeldByWindowsProgram(const fs::path& file) {
    // The trailing " &" is cut off below, so the holder's standard input is the FIFO.
    const std::string command = Wine + " " + Quoted(FLUSHCFG_HOLD_FILE_PROGRAM) + " " + Quoted(WindowsPath(file)) +
                                " < " + Quoted(fifo_.string()) + " &";
    // The FIFO exists before the holder starts, so its input redirection opens the FIFO rather
    // than creating a plain file.
    mkfifo(fifo_.c_str(), 0600);
    const std::string held = fifo_.string() + ".held";
    // The holder runs in a background subshell whose standard output goes to the .held file, where
    // it is expected to write "held".
    std::system(("(" + command.substr(0, command.size() - 2) + " > " + Quoted(held) + ") &").c_str());
    // Opening a FIFO for writing blocks until the holder opens it for reading, so release_ is set
    // only once the holder has started.
    release_ = std::fopen(fifo_.c_str(), "w");  // waits for the holder to open its end
    // Up to 600 tries 100 ms apart, about a minute, allowing for Wine's slow first start.
    for (int wait = 0; wait < 600; ++wait) {
      std::ifstream said(held);
      std::string word;
      if (said >> word && word == "held") return;
      usleep(100 * 1000);
    }
    ADD_FAILURE() << "hold_file did not start";
  }
  ~HeldByWindowsProgram() {
    // Closing the write end gives the holder end of file on its input, the release signal.
    if (release_) std::fclose(release_);
    // Half a second lets the holder close the file before the next step runs.
    usleep(500 * 1000);
    std::error_code ignored;
    fs::remove(fifo_, ignored);
    fs::remove(fifo_.string() + ".held", ignored);
  }

 private:
  // The name depends only on the process id, so only one holder exists at a time, as the scoped
  // blocks in the tests arrange.
  fs::path fifo_ = fs::temp_directory_path() / ("flushcfg-hold-" + std::to_string(getpid()));
  FILE* release_ = nullptr;
};

TEST(WindowsCommandLine, RefusedWhileAWindowsProgramHoldsTheFile) {
  Board board{DataDriveLayout{}};
  // The files are noted before the export, and the exported file is removed again before the final
  // comparison.
  const auto before = board.Files();
  const std::string exported = (board.Root() / "export.json").string();
  ASSERT_EQ(Shell(WindowsCommand(board, "export players --output " + Quoted(WindowsPath(exported)))).status, 0);
  {
    HeldByWindowsProgram game(board.Path("FLUSHKO/FPLYRS.DAT"));
    // While the file is held, the import must end with status 75 and leave the data file as it
    // was.
    EXPECT_EQ(Shell(WindowsCommand(board, "import players " + Quoted(WindowsPath(exported)))).status, 75);
  }
  {
    HeldByWindowsProgram game(board.Path("FLUSHKO/BENEMY.DAT"));
    // Holding the monster file must refuse the reset with the same status 75.
    EXPECT_EQ(Shell(WindowsCommand(board, "reset-monsters --yes")).status, 75);
  }
  fs::remove(exported);
  EXPECT_EQ(board.Files(), before);
}

TEST(WindowsPlayerEditor, TheDeleteIsRefusedWhileAWindowsProgramHoldsTheFile) {
  Board board{DataDriveLayout{}};
  const auto before = board.Files();
  // The holder starts before the session, so the file is already held when the editor opens.
  HeldByWindowsProgram game(board.Path("FLUSHKO/FPLYRS.DAT"));
  TmuxSession session(WindowsOptions(board));
  ASSERT_TRUE(session.WaitForText("to Quit", 60000));
  session.SendKeys({"p"});
  ASSERT_TRUE(session.WaitForText("Player 1 of 6"));
  session.SendKeys({"x"});
  ASSERT_TRUE(session.WaitForText("is in use by another program."));
  EXPECT_TRUE(session.WaitForText("Players can be deleted when nobody is in the game."));
  session.SendKeys({"Escape"});  // the message goes
  ASSERT_TRUE(session.WaitForNoText("is in use by"));
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("[R]eset Monster Data Files"));
  session.SendKeys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  // The refused delete must leave every file on the board unchanged.
  EXPECT_EQ(board.Files(), before);
}

TEST(WindowsCommandLine, AReadOnlyDataFileStopsWithError5) {
  Board board{DataDriveLayout{}};
  // Wine gives a file without write bits the read-only attribute.
  fs::permissions(board.Path("FLUSHKO/BENEMY.DAT"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  // The reset must then end with status 5.
  EXPECT_EQ(Shell(WindowsCommand(board, "reset-monsters --yes")).status, 5);
}

}  // namespace
