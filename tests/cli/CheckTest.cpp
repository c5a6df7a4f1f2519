// check: one line per finding, a summary, status 1 for problems, and nothing ever written.
#include <nlohmann/json.hpp>

#include "cli/CliTest.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"
#include "players/PlayerFile.h"
#include "support/Records.h"

namespace {

constexpr std::string_view Settings = "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3";
// The batch file as install writes it, byte for byte; the "batch edited" case appends a line and
// expects the note that it differs.
constexpr std::string_view Batch = "@ECHO OFF\r\nC:\r\nCD\\FLUSHKO\r\nFLUSHKO.EXE %1\r\nC:\r\nCD\\LORD";
constexpr std::string_view AddonList =
    "C:\\LORD\\DOORS\\PIGSTY.BAT *\r\n`2Wallow in the `0Pig Sty\r\n"
    "C:\\LORD\\FLUSHKO.BAT *\r\n`2Relieve yourself at the `0Flushko...\r\n";

// Fixture whose SetUp builds a board on which check reports nothing; each case below then spoils
// one thing on it.
class CheckTest : public CliTest {
 public:
  // A board with the add-on installed and every file sound.
  void SetUp() override {
    drive.WriteFile("FLUSHKO/FLUSHKO.CFG", Settings);
    drive.WriteFile("LORD/3RDPARTY.DAT", AddonList);
    drive.WriteFile("LORD/FLUSHKO.BAT", Batch);
    // Three players give records 1 to 3, at byte offsets 0, 90 and 180, for the byte patches
    // below.
    drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(3)));
    // The built-in set, 131 records of 239 bytes, as the monster findings count them.
    drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  }
  // Rewrites a single byte of a drive file. The offset must lie inside the file, because
  // std::string's operator[] does no bounds check.
  void PatchByte(std::string_view file, size_t offset, uint8_t value) {
    std::string bytes = drive.ReadFile(file);
    bytes[offset] = static_cast<char>(value);
    drive.WriteFile(file, bytes);
  }
};

// The baseline that every planted case departs from: status 0, the summary as the only line, and
// nothing on standard error.
TEST_F(CheckTest, ASoundBoardHasNoFindings) {
  const CommandResult result = Run({"check"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "check: no problems\n");
  EXPECT_EQ(result.err, "");
}

// One spoiled board: how it is spoiled, the whole line check must print for it, the exit status,
// and how many lines the output has in all.
struct Planted {
  std::string_view name;
  std::function<void(CheckTest&)> plant;
  std::string_view finding;  // a whole line of the output
  int status;                // 1 for a problem, 0 for a note
  // The default 2 is the finding plus the summary. A larger count means the spoil brings further
  // findings with it: "blank in path" expects 4, its own line, two more and the summary.
  size_t lines = 2;          // of the whole output: findings that follow from it, the summary
};

// Paths are relative to the drive's root, for example FLUSHKO/FLUSHKO.CFG.
void Write(CheckTest& t, std::string_view file, std::string_view bytes) { t.drive.WriteFile(file, bytes); }
void Remove(CheckTest& t, std::string_view file) { std::filesystem::remove(t.drive.Path(file)); }

// Worked sizes in these cases: "players partial" is two 90-byte records plus 2 bytes, 182;
// "monsters partial" is 131 × 239 + 1 = 31310; "monsters short" keeps 130 × 239 bytes. The patches
// put record n at (n − 1) × 90 or (n − 1) × 239, so 90 + Handle is record 2 and 130 × 239 is
// record 131.
const Planted PlantedFindings[] = {
    {"no FLUSHKO.CFG", [](CheckTest& t) { Remove(t, "FLUSHKO/FLUSHKO.CFG"); },
     "FLUSHKO.CFG: not found; the setup writes it", 1, 3},
    {"two lines", [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n"); },
     "FLUSHKO.CFG: 2 lines, not 5", 1},
    {"a sixth line", [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", std::string(Settings) + "\r\n9"); },
     "FLUSHKO.CFG: note: 6 lines; those after the fifth are not read", 0},
    {"fights over 99",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n150\r\n6\r\n3"); },
     "FLUSHKO.CFG: line 3 (fights per day): 150 is outside 0 to 99", 1},
    {"negative messages",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n-4\r\n3"); },
     "FLUSHKO.CFG: line 4 (random messages): -4 is outside 0 to 99", 1},
    {"a line over 255",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", std::string(Settings) + std::string(255, ' ')); },
     "FLUSHKO.CFG: line 5: longer than 255 characters; the rest is not read", 1, 3},
    {"challenges no number",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\nabc"); },
     "FLUSHKO.CFG: line 5 (challenges per day): \"abc\" is not a number", 1},
    {"challenges over 10",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n$B"); },
     "FLUSHKO.CFG: line 5 (challenges per day): $B is outside 0 to 10", 1},
    {"long piece",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORDLORDX\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3"); },
     "FLUSHKO.CFG: line 1 (path to LORD): C:\\LORDLORDX\\: a directory name longer than 8 characters", 1, 3},
    {"blank in path",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSH KO\\\r\n5\r\n6\r\n3"); },
     "FLUSHKO.CFG: line 2 (path to the add-on): C:\\FLUSH KO\\: a character that FLUSHKO.BAT cannot hold", 1, 4},
    {"no directory",
     [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\GAMES\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3"); },
     "FLUSHKO.CFG: line 1 (path to LORD): C:\\GAMES\\: no such directory", 1, 3},
    {"empty path", [](CheckTest& t) { Write(t, "FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\n\r\n5\r\n6\r\n3"); },
     "FLUSHKO.CFG: line 2 (path to the add-on): empty", 1, 3},
    {"listed twice",
     [](CheckTest& t) { Write(t, "LORD/3RDPARTY.DAT", std::string(AddonList) + "C:\\LORD\\FLUSHKO.BAT *\r\nx\r\n"); },
     "C:\\LORD\\3RDPARTY.DAT: lists the add-on 2 times (lines 3, 5); uninstall takes out only the last", 1},
    {"no list", [](CheckTest& t) { Remove(t, "LORD/3RDPARTY.DAT"); },
     "C:\\LORD\\3RDPARTY.DAT: note: not found; the add-on is not installed", 0, 3},
    {"batch missing", [](CheckTest& t) { Remove(t, "LORD/FLUSHKO.BAT"); },
     "C:\\LORD\\FLUSHKO.BAT: not found, but 3RDPARTY.DAT lists the add-on", 1},
    {"batch edited", [](CheckTest& t) { Write(t, "LORD/FLUSHKO.BAT", std::string(Batch) + "\r\nREM mine"); },
     "C:\\LORD\\FLUSHKO.BAT: note: differs from what install writes", 0},
    {"batch left over", [](CheckTest& t) { Write(t, "LORD/3RDPARTY.DAT", "C:\\LORD\\DOORS\\PIGSTY.BAT *\r\nPig\r\n"); },
     "C:\\LORD\\FLUSHKO.BAT: note: present, but the add-on is not installed", 0},
    {"players partial",
     [](CheckTest& t) { Write(t, "FLUSHKO/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(2)) + "xx"); },
     "C:\\FLUSHKO\\FPLYRS.DAT: 182 bytes, not a whole number of 90-byte records", 1},
    {"players empty", [](CheckTest& t) { Write(t, "FLUSHKO/FPLYRS.DAT", ""); },
     "C:\\FLUSHKO\\FPLYRS.DAT: empty; the player editor cannot read it", 1},
    {"no players", [](CheckTest& t) { Remove(t, "FLUSHKO/FPLYRS.DAT"); },
     "C:\\FLUSHKO\\FPLYRS.DAT: note: not found; the add-on writes it when someone plays", 0},
    {"handle length", [](CheckTest& t) { t.PatchByte("FLUSHKO/FPLYRS.DAT", 90 + PlayerOffset::Handle, 21); },
     "C:\\FLUSHKO\\FPLYRS.DAT: record 2: handle: length byte 21 over the capacity of 20", 1},
    {"flag 2", [](CheckTest& t) { t.PatchByte("FLUSHKO/FPLYRS.DAT", 180 + PlayerOffset::Alive, 2); },
     "C:\\FLUSHKO\\FPLYRS.DAT: record 3: alive: flag byte 2, not 0 or 1", 1},
    {"fights 100", [](CheckTest& t) { t.PatchByte("FLUSHKO/FPLYRS.DAT", PlayerOffset::FightsLeft, 100); },
     "C:\\FLUSHKO\\FPLYRS.DAT: record 1: fights_left: 100 is outside 0 to 99", 1},
    {"monsters short",
     [](CheckTest& t) { Write(t, "FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents().substr(0, 130 * 239)); },
     "BENEMY.DAT: 130 records, not 131", 1},
    {"monsters partial", [](CheckTest& t) { Write(t, "FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents() + "x"); },
     "BENEMY.DAT: 31310 bytes, not a whole number of 239-byte records", 1},
    {"no monsters", [](CheckTest& t) { Remove(t, "FLUSHKO/BENEMY.DAT"); },
     "BENEMY.DAT: not found; reset-monsters writes the built-in set", 1},
    {"message length",
     [](CheckTest& t) { t.PatchByte("FLUSHKO/BENEMY.DAT", 130 * 239 + MonsterOffset::DeathMessage, 101); },
     "BENEMY.DAT: record 131: death_message: length byte 101 over the capacity of 100", 1},
};

// SetUp is called again on each pass so that every case starts from the sound board, which undoes
// the previous case's spoil. The snapshot is taken after planting, so only a write by check itself
// could make it differ.
TEST_F(CheckTest, EachPlantedProblemIsOneLineAndNothingIsWritten) {
  for (const Planted& planted : PlantedFindings) {
    SetUp();
    planted.plant(*this);
    const auto before = DriveContents();
    const CommandResult result = Run({"check"});
    // Labels any failure below with the case's name, since all cases share one test.
    SCOPED_TRACE(planted.name);
    EXPECT_EQ(result.status, planted.status);
    // The newline appended to the expected text means the finding has to end a line, so a message
    // that is cut off would not match.
    EXPECT_NE(result.out.find(std::string(planted.finding) + "\n"), std::string::npos) << result.out;
    // Each output line ends in '\n', so counting them counts lines, the summary included.
    const size_t lines = static_cast<size_t>(std::count(result.out.begin(), result.out.end(), '\n'));
    EXPECT_EQ(lines, planted.lines) << result.out;
    EXPECT_EQ(DriveContents(), before);
  }
}

// Laid set to 5 in records 1 and 2 gives two problems, and the edited batch file gives one note.
// rfind takes the last "check: ", which is the summary line.
TEST_F(CheckTest, TheSummaryCountsProblemsAndNotes) {
  drive.WriteFile("LORD/FLUSHKO.BAT", "edited");
  PatchByte("FLUSHKO/FPLYRS.DAT", PlayerOffset::Laid, 5);
  PatchByte("FLUSHKO/FPLYRS.DAT", 90 + PlayerOffset::Laid, 5);
  const CommandResult result = Run({"check"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out.substr(result.out.rfind("check: ")), "check: 2 problems, 1 note\n");
}

// A failure to read one file must not stop the check: the fights_left finding in FPLYRS.DAT has to
// appear as well, and the status is 1.
TEST_F(CheckTest, AnUnreadableFileIsAProblemAndTheOthersAreStillChecked) {
  Remove(*this, "LORD/FLUSHKO.BAT");
  drive.MakeDirectory("LORD/FLUSHKO.BAT");  // a directory cannot be read as the batch file
  PatchByte("FLUSHKO/FPLYRS.DAT", PlayerOffset::FightsLeft, 100);
  const CommandResult result = Run({"check"});
  EXPECT_EQ(result.status, 1);
  // Only the prefix is matched, because the reason after it comes from the platform.
  EXPECT_NE(result.out.find("C:\\LORD\\FLUSHKO.BAT: not readable: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("record 1: fights_left"), std::string::npos) << result.out;
}

// The program reads a path without its backslash as if it had one: worth a note, no problem.
TEST_F(CheckTest, AStoredPathWithoutItsTrailingBackslashIsANote) {
  // C:\LORD without its backslash still names a directory that exists, so check gives only a note
  // and status 0. rfind(..., 0) requires the note to be the first line of the output.
  drive.WriteFile("FLUSHKO/FLUSHKO.CFG", "C:\\LORD\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3");
  const CommandResult result = Run({"check"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.rfind("FLUSHKO.CFG: note: line 1 (path to LORD): C:\\LORD: no trailing backslash; read as "
                             "C:\\LORD\\\n",
                             0),
            0u)
      << result.out;
  // With a path that does not exist, the problem names the path as it is stored, without the
  // backslash that is added when it is read.
  drive.WriteFile("FLUSHKO/FLUSHKO.CFG", "C:\\GAMES\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n3");
  EXPECT_EQ(Run({"check"}).out.rfind("FLUSHKO.CFG: line 1 (path to LORD): C:\\GAMES: no such directory\n", 0), 0u);
}

// For monitoring: one document with the counts and every finding, with its file as a DOS
// name, its record and field where it has them, its severity and its message.
TEST_F(CheckTest, JsonIsOneDocumentOfCountsAndFindings) {
  // Three findings in three files: a note for the edited batch, a problem for record 2's
  // fights_left of 120, and a problem for the byte 0x81 as challenges per day.
  drive.WriteFile("LORD/FLUSHKO.BAT", "edited");
  PatchByte("FLUSHKO/FPLYRS.DAT", 90 + PlayerOffset::FightsLeft, 120);
  // In the JSON message this stored byte comes out through code page 437, as "ü", as the expected
  // document shows.
  drive.WriteFile("FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\FLUSHKO\\\r\n5\r\n6\r\n\x81");
  const auto before = DriveContents();
  const CommandResult result = Run({"check", "--format", "json"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(DriveContents(), before);
  // parse throws unless the whole output is one JSON document, which fails the test.
  const nlohmann::json document = nlohmann::json::parse(result.out);
  EXPECT_EQ(document["problems"], 2);
  EXPECT_EQ(document["notes"], 1);
  // Record and field appear only on the finding that has them. The file names are as the text
  // output prints them, and FLUSHKO.CFG has no drive path. The order is the order of the checks:
  // settings, then batch, then players.
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"file": "FLUSHKO.CFG", "severity": "problem",
     "message": "line 5 (challenges per day): \"ü\" is not a number"},
    {"file": "C:\\LORD\\FLUSHKO.BAT", "severity": "note", "message": "differs from what install writes"},
    {"file": "C:\\FLUSHKO\\FPLYRS.DAT", "record": 2, "field": "fights_left", "severity": "problem",
     "message": "120 is outside 0 to 99"}
  ])");
  EXPECT_EQ(document["findings"], expected) << result.out;
  // -f is the short form of --format.
  const CommandResult sound = Run({"check", "-f", "json"});
  EXPECT_EQ(sound.out.substr(0, 1), "{");
  // Text is the default format, so naming it changes nothing.
  EXPECT_EQ(Run({"check", "--format", "text"}).out, Run({"check"}).out);
}

}  // namespace
