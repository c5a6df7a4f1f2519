// Random key streams through the whole program, on real data files: only a runtime-error
// stop for a missing directory or file, or a program end, may leave it, and every file
// stays well formed.
//   FLUSHCFG_KEYSTREAM_RUNS=n  sessions to run (default below), FLUSHCFG_KEYSTREAM_SEED=s  the first seed.
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "console/Console.h"
#include "shell/Startup.h"
#include "support/DataDrive.h"
#include "support/Fixtures.h"
#include "support/KeyScript.h"

namespace {

constexpr unsigned long DefaultSessions = 150;
constexpr unsigned long DefaultFirstSeed = 1;

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// ---- The keys ------------------------------------------------------------------------

KeyEvent Character(uint8_t c) { return KeyEvent{c, 0}; }
KeyEvent Extended(uint8_t scanCode) { return KeyEvent{0, scanCode}; }

KeyEvent OneOf(std::mt19937& random, std::string_view characters) {
  return Character(static_cast<uint8_t>(characters[random() % characters.size()]));
}

KeyEvent RandomCase(std::mt19937& random, KeyEvent key) {
  if (random() % 2 && key.character >= 'A' && key.character <= 'Z') key.character += 'a' - 'A';
  return key;
}

// Key kinds and their weights, biased so that a stream reaches every screen and the fields'
// editing keys meet texts of every length.
struct KeyKind {
  int weight;
  KeyEvent (*make)(std::mt19937&);
};
const KeyKind KeyKinds[] = {
    {10, [](std::mt19937& r) { return RandomCase(r, OneOf(r, "SIUPMR")); }},  // the main menu
    {8, [](std::mt19937& r) { return RandomCase(r, OneOf(r, "YN")); }},
    {10, [](std::mt19937& r) { return RandomCase(r, OneOf(r, "NHAVDRTSOLF1BCXZKMQEGW[]-+")); }},
    {8, [](std::mt19937& r) { return OneOf(r, "0123456789"); }},
    {6, [](std::mt19937& r) { return RandomCase(r, OneOf(r, "ABCDEFGHIJKLMNOPQRSTUVWXYZ:\\")); }},
    {3, [](std::mt19937& r) { return OneOf(r, " ,.!?`$-*@"); }},
    {10, [](std::mt19937&) { return Character(KeyEnter); }},
    {3, [](std::mt19937&) { return Character(KeyEsc); }},
    {8, [](std::mt19937&) { return Character(KeyBackspace); }},
    {14,
     [](std::mt19937& r) {
       constexpr std::array<uint8_t, 7> moves = {ScanLeft, ScanRight, ScanHome, ScanEnd, ScanUp, ScanDown, ScanDelete};
       return Extended(moves[r() % moves.size()]);
     }},
    {3,
     [](std::mt19937& r) {
       constexpr std::array<uint8_t, 5> others = {ScanPageUp, ScanPageDown, ScanInsert, ScanF11, ScanF12};
       const size_t pick = r() % (others.size() + 10);
       return Extended(pick < 10 ? static_cast<uint8_t>(ScanF1 + pick) : others[pick - 10]);
     }},
    // Control characters; Ctrl-C, which ends the program, only rarely.
    {2,
     [](std::mt19937& r) {
       uint8_t c = static_cast<uint8_t>(1 + r() % 31);
       if (c == KeyCtrlC && r() % 20) c = 1;
       return Character(c);
     }},
    {1, [](std::mt19937& r) { return Character(static_cast<uint8_t>(128 + r() % 128)); }},
};

// ---- The screens a stream should reach, told by a text they show ------------------------

struct ScreenMark {
  const char* screen;
  const char* text;
};
constexpr ScreenMark ScreenMarks[] = {
    {"main menu", "Configuration v3.2"},
    {"setup", "Setting up the Flushko"},
    {"first-time setup", "Creating configuration file"},
    {"install", "already installed"},
    {"uninstall", "Uninstalled!"},
    {"player editor", "Player Editor for the Flushko"},
    {"player search", "PARTIAL"},
    {"player delete", "THAT bad?"},
    {"monster editor", "Editing Level"},
    {"death message", "Enter phrase"},
    {"reset", "Reset Monster Datafile?"},
    {"reset progress", "Working"},
};
using ScreensSeen = std::array<bool, std::size(ScreenMarks)>;

std::string ScreenText(const HeadlessConsole& console) {
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) text += console.Row(row);
  return text;
}

// The headless console with keys drawn from the stream, screens not kept.
class KeyStreamConsole : public HeadlessConsole {
 public:
  KeyStreamConsole(std::mt19937& random, long& keysLeft, std::vector<KeyEvent>& typed, ScreensSeen& seen)
      : random_(random), keysLeft_(keysLeft), typed_(typed), seen_(seen) {}

  void Present(const Screen&) override { ++presents; }

  KeyEvent ReadKey() override {
    NoteScreen();
    if (keysLeft_ <= 0) throw OutOfKeys();
    --keysLeft_;
    if (repeats_ == 0) {
      last_ = NextKey();
      // Runs of one key: Right past the end, Backspace back through a text, steps through records.
      if (random_() % 4 == 0) repeats_ = 1 + static_cast<int>(random_() % 5);
    } else {
      --repeats_;
    }
    typed_.push_back(last_);
    return last_;
  }

 private:
  KeyEvent NextKey() {
    int total = 0;
    for (const KeyKind& kind : KeyKinds) total += kind.weight;
    int pick = static_cast<int>(random_() % static_cast<unsigned>(total));
    for (const KeyKind& kind : KeyKinds) {
      if (pick < kind.weight) return kind.make(random_);
      pick -= kind.weight;
    }
    return Character(KeyEnter);
  }

  void NoteScreen() {
    bool all = true;
    for (bool s : seen_) all = all && s;
    if (all) return;
    const std::string text = ScreenText(*this);
    for (size_t i = 0; i < seen_.size(); ++i)
      if (!seen_[i] && text.find(ScreenMarks[i].text) != std::string::npos) seen_[i] = true;
  }

  std::mt19937& random_;
  long& keysLeft_;
  std::vector<KeyEvent>& typed_;  // this program run's keys
  ScreensSeen& seen_;
  KeyEvent last_;
  int repeats_ = 0;
};

// ---- One session: program runs on one drive until the seed's keys are used up ------------

struct SessionResult {
  std::string failure;  // "" when sound
  long programRuns = 0;
};

SessionResult RunSession(unsigned long seed, ScreensSeen& seen) {
  SessionResult result;
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  TempDrive drive;
  const DataDriveLayout layout = DataDriveLayoutOf(static_cast<unsigned>(random()));
  LayOutDataDrive(drive.Root(), layout);
  drive.ChangeTo("FLUSHKO");
  long keysLeft = 100 + static_cast<long>(random() % 700);
  std::vector<KeyEvent> typed;
  while (keysLeft > 0 && result.failure.empty()) {
    ResetProgramState();
    typed.clear();
    KeyStreamConsole console(random, keysLeft, typed, seen);
    ++result.programRuns;
    std::string escaped;
    try {
      RunProgram();
    } catch (const RuntimeError& stop) {
      // Keys can point the paths at directories that do not exist; no other failure can
      // happen without injected faults.
      if (stop.Code() != ErrorPathNotFound && stop.Code() != ErrorFileNotFound)
        escaped = "runtime error " + std::to_string(stop.Code());
    } catch (const ProgramEnd&) {
    } catch (const OutOfKeys&) {
    } catch (const std::exception& fault) {
      escaped = fault.what();
    } catch (...) {
      escaped = "an exception of no standard class";
    }
    if (!escaped.empty()) result.failure = "the program was left by " + escaped;
    else result.failure = DataDriveFaults(drive.Root(), layout);
    if (!result.failure.empty())
      result.failure += "\n  in program run " + std::to_string(result.programRuns) +
                        ", on the files that the runs before it left; its keys from the start:\n  Keys(console, \"" +
                        KeyScriptLiteral(typed) + "\");";
  }
  return result;
}

}  // namespace

// A failing stream is printed as a script to paste into a test: every kind of key the
// streams make comes back from it as it was.
TEST(KeyStream, FailingStreamIsWrittenAsAPasteableKeyScript) {
  const struct {
    std::vector<KeyEvent> keys;
    const char* literal;  // as it would stand between the quotes
  } cases[] = {
      {{Character('s'), Character('Q'), Character('7'), Character(' ')}, "sQ7 "},
      {{Character(KeyEnter), Character(KeyEsc), Character(KeyBackspace), Character(9), Character(KeyCtrlC)},
       "{Enter}{Esc}{Bs}{Tab}{CtrlC}"},
      {{Extended(ScanUp), Extended(ScanDelete), Extended(ScanF12), Extended(89), Extended(200)},
       "{Up}{Del}{F12}{ShiftF6}{Scan200}"},
      {{Character('{'), Character('}'), Character('\\'), Character('"'), Character('`')}, "{{}\\\\\\\"`"},
      {{Character(1), Character('7'), Character(127), Character(200)}, "\\0017\\177\\310"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyScriptLiteral(c.keys), c.literal);
  }
  // Without escapes the literal is the script itself: the keys come back from it.
  const std::vector<KeyEvent> plain = {Character('Z'), Extended(ScanLeft), Character('{'), Extended(93),
                                       Character(KeyEnter)};
  const std::vector<KeyEvent> back = ScriptKeys(KeyScriptLiteral(plain));
  ASSERT_EQ(back.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(back[i].character, plain[i].character) << i;
    EXPECT_EQ(back[i].scanCode, plain[i].scanCode) << i;
  }
}

TEST(KeyStream, RandomKeysThroughEveryScreenLeaveOnlyByAStopAndKeepTheFilesWellFormed) {
  const unsigned long firstSeed = EnvironmentNumber("FLUSHCFG_KEYSTREAM_SEED", DefaultFirstSeed);
  const unsigned long sessions = EnvironmentNumber("FLUSHCFG_KEYSTREAM_RUNS", DefaultSessions);
  ScreensSeen seen{};
  long programRuns = 0;
  for (unsigned long seed = firstSeed; seed < firstSeed + sessions; ++seed) {
    const SessionResult session = RunSession(seed, seen);
    programRuns += session.programRuns;
    ASSERT_EQ(session.failure, "") << "replay: FLUSHCFG_KEYSTREAM_SEED=" << seed << " FLUSHCFG_KEYSTREAM_RUNS=1";
  }
  // A stream that no longer reaches a screen tests nothing there.
  if (sessions >= DefaultSessions) {
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "never reached: " << ScreenMarks[i].screen;
  }
  RecordProperty("program_runs", static_cast<int>(programRuns));
}
