// FPLYRS.DAT: the record layout, the search by handle and the delete.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "dos/ProgramStop.h"
#include "players/PlayerDeleteFixture.h"
#include "players/PlayerFile.h"
#include "support/Fixtures.h"
#include "support/Records.h"

namespace {

// A record written by hand, byte by byte, with every field distinct and the add-on's bytes
// and the bytes behind the texts holding markers.
std::string HandMadeRecord() {
  // The name has a length byte at 0 and 50 bytes at 1..50, and the handle has its length at 51 and
  // 20 bytes at 52..71; the fields follow up to offset 89.
  std::string r(PlayerRecordSize, '\0');
  r[0] = 5;
  r.replace(1, 5, "Alice");
  // The 'n' and 'h' markers fill the bytes behind the texts, so a test can see whether they are
  // kept.
  for (size_t i = 6; i <= 50; ++i) r[i] = 'n';
  r[51] = 3;
  r.replace(52, 3, "Bob");
  for (size_t i = 55; i <= 71; ++i) r[i] = 'h';
  r[72] = '\xC8';                  // Account 200
  r[73] = 2;                       // ChallengedYet, as the add-on may write it
  r[74] = 0x34, r[75] = 0x12;      // BeerChallenges 0x1234
  r[76] = '\xFE', r[77] = '\xFF';  // ContestsWon -2
  r[78] = 1;                       // OrderedDrink
  r[79] = '\xA5';                  // the add-on's
  r[80] = 0;                       // Laid
  r[81] = 7;                       // VisitedTroll
  r[82] = 0;                       // Alive: dead
  r[83] = 0x00, r[84] = '\x80';    // TimesRelieved -32768
  r[85] = 1;                       // Relieved
  r[86] = 0;                       // SearchedYet
  r[87] = 0x5A, r[88] = '\xC3';    // the add-on's
  r[89] = '\xFF';                  // FightsLeft 255
  return r;
}

PlayerRecord Decoded(const std::string& bytes) {
  // The string's characters are read as unsigned bytes; bytes must hold at least one whole record.
  return DecodePlayerRecord(reinterpret_cast<const uint8_t*>(bytes.data()));
}

TEST(PlayerRecordLayout, ReadsEveryFieldAtItsOffset) {
  PlayerRecord p = Decoded(HandMadeRecord());
  EXPECT_EQ(p.Name, "Alice");
  EXPECT_EQ(p.Handle, "Bob");
  EXPECT_EQ(p.Account, 200);
  EXPECT_EQ(p.ChallengedYet, 2);
  EXPECT_EQ(p.BeerChallenges, 0x1234);
  // Both 16-bit values are signed little-endian: FE FF is -2, and the 00 80 at offset 83 is
  // -32768.
  EXPECT_EQ(p.ContestsWon, -2);
  EXPECT_EQ(p.OrderedDrink, 1);
  EXPECT_EQ(p.Laid, 0);
  // A mark byte of 7 is kept as 7, not turned into 1, and Fights Left reads 0xFF as 255, since it
  // is unsigned.
  EXPECT_EQ(p.VisitedTroll, 7);
  EXPECT_EQ(p.Alive, 0);
  EXPECT_EQ(p.TimesRelieved, -32768);
  EXPECT_EQ(p.Relieved, 1);
  EXPECT_EQ(p.SearchedYet, 0);
  EXPECT_EQ(p.FightsLeft, 255);
}

TEST(PlayerRecordLayout, UnchangedRecordGoesBackByteForByte) {
  // Decoding and encoding again gives back every byte, including the add-on's bytes and the
  // markers behind the texts.
  EXPECT_EQ(EncodedPlayer(Decoded(HandMadeRecord())), HandMadeRecord());
}

struct FieldChange {
  const char* what;
  std::function<void(PlayerRecord&)> change;
  int offset;
  // For each change, the bytes give the expected record from offset on; every other byte must
  // match HandMadeRecord.
  std::string bytes;  // what stands from offset on afterwards
};

TEST(PlayerRecordLayout, EachFieldWritesOnlyItsOwnBytes) {
  const FieldChange changes[] = {
      {"shorter name", [](PlayerRecord& p) { p.Name = "Al"; }, 0,
       std::string("\x02"
                   "Al",
                   3)},
      {"longer handle", [](PlayerRecord& p) { p.Handle = "Bobby"; }, 51,
       "\x05"
       "Bobby"},
      {"account", [](PlayerRecord& p) { p.Account = 9; }, 72, "\x09"},
      {"challenged", [](PlayerRecord& p) { p.ChallengedYet = 0; }, 73, std::string(1, '\0')},
      {"beer", [](PlayerRecord& p) { p.BeerChallenges = -1; }, 74, "\xFF\xFF"},
      {"contests", [](PlayerRecord& p) { p.ContestsWon = 0x0102; }, 76, "\x02\x01"},
      {"drink", [](PlayerRecord& p) { p.OrderedDrink = 0; }, 78, std::string(1, '\0')},
      {"laid", [](PlayerRecord& p) { p.Laid = 1; }, 80, "\x01"},
      {"troll", [](PlayerRecord& p) { p.VisitedTroll = 0; }, 81, std::string(1, '\0')},
      {"alive", [](PlayerRecord& p) { p.Alive = 1; }, 82, "\x01"},
      {"relieved times", [](PlayerRecord& p) { p.TimesRelieved = 32767; }, 83, "\xFF\x7F"},
      {"relieved", [](PlayerRecord& p) { p.Relieved = 0; }, 85, std::string(1, '\0')},
      {"searched", [](PlayerRecord& p) { p.SearchedYet = 1; }, 86, "\x01"},
      {"fights", [](PlayerRecord& p) { p.FightsLeft = 99; }, 89, "\x63"},
  };
  for (const FieldChange& c : changes) {
    SCOPED_TRACE(c.what);
    PlayerRecord p = Decoded(HandMadeRecord());
    c.change(p);
    std::string expected = HandMadeRecord();
    expected.replace(static_cast<size_t>(c.offset), c.bytes.size(), c.bytes);
    EXPECT_EQ(EncodedPlayer(p), expected);
  }
}

TEST(PlayerRecordLayout, LengthBeyondCapacityReadsAsCapacity) {
  std::string bytes = HandMadeRecord();
  // Length bytes of 77 and 255 are larger than the 50 and 20 bytes the fields hold, so each text
  // reads as its full capacity: "Alice" plus 45 'n', and "Bob" plus 17 'h'.
  bytes[0] = 77;
  bytes[51] = '\xFF';
  PlayerRecord p = Decoded(bytes);
  EXPECT_EQ(p.Name, "Alice" + std::string(45, 'n'));
  EXPECT_EQ(p.Handle, "Bob" + std::string(17, 'h'));
  // Left as read, the texts go back with their length bytes as the add-on wrote them.
  p.Laid = 1;
  std::string expected = bytes;
  expected[PlayerOffset::Laid] = 1;
  EXPECT_EQ(EncodedPlayer(p), expected);
  // Once the handle changes, its length byte is rewritten as 2, while the name, untouched, keeps
  // its 77.
  p.Handle = "Al";
  expected.replace(PlayerOffset::Handle, 3,
                   "\x02"
                   "Al");
  EXPECT_EQ(EncodedPlayer(p), expected);
}

TEST(PlayerRecordLayout, TextsAreCutAtTheirCapacity) {
  PlayerRecord p = Decoded(HandMadeRecord());
  p.Name = std::string(60, 'x');
  p.Handle = std::string(25, 'y');
  const std::string bytes = EncodedPlayer(p);
  // 0x32 is 50 and 0x14 is 20; bytes from 72 on show that the cut texts do not spill into the next
  // field.
  EXPECT_EQ(bytes.substr(0, 51), "\x32" + std::string(50, 'x'));
  EXPECT_EQ(bytes.substr(51, 21), "\x14" + std::string(20, 'y'));
  EXPECT_EQ(bytes.substr(72), HandMadeRecord().substr(72));
}

TEST(PlayerFileNames, AddonPathOrCurrentDirectory) {
  // An empty path leaves the bare file name, which opens in the current directory; a path is put
  // in front as given, with its trailing backslash.
  EXPECT_EQ(PlayerFileName(""), "FPLYRS.DAT");
  EXPECT_EQ(PlayerFileName("C:\\BBS\\ADDON\\"), "C:\\BBS\\ADDON\\FPLYRS.DAT");
}

// ---- Search ----

class PlayerSearch : public ProgramTest {};

TEST_F(PlayerSearch, FindsPartialHandlesInAnyCaseInFileOrder) {
  drive.WriteFile("FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "Bobby"), SamplePlayer("b", "Ann"),
                                                 SamplePlayer("c", "ROBIN"), SamplePlayer("d", "`4o`2b")}));
  RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
  std::string handle;
  // Each call goes on from where the last one stopped, returns the matching record's index and
  // fills in its handle; it returns -1 when no record is left to match.
  EXPECT_EQ(FindNextHandle(file, "oB", &handle), 0);
  EXPECT_EQ(handle, "Bobby");
  EXPECT_EQ(FindNextHandle(file, "oB", &handle), 2);
  EXPECT_EQ(handle, "ROBIN");
  EXPECT_EQ(FindNextHandle(file, "oB", &handle), -1);  // colour codes are characters too
  // Seeking back to record 0 starts the search over. Matching works on the raw handle, so "`2B"
  // matches the "`2b" inside "`4o`2b".
  file.Seek(0);
  EXPECT_EQ(FindNextHandle(file, "`2B", &handle), 3);
}

TEST_F(PlayerSearch, MatchRules) {
  const struct {
    const char* handle;
    const char* text;
    bool match;
  } cases[] = {
      {"aaab", "AAB", true},
      {"aaab", "aabb", false},
      {"Bob", "bob", true},
      {"Bob", "bobs", false},
      {"x1`2y", "1`2Y", true},
      {"x1`2y", "12", false},
      {"Zed", "d", true},
      {"Zed", "e D", false},
      {"\xE4"
       "bc",
       "\xE4"
       "B",
       true},
      {"\xC4"
       "bc",
       "\xE4", false},  // only a to z change case
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.handle) + " / " + c.text);
    drive.WriteFile("FPLYRS.DAT", PlayerFileBytes({SamplePlayer("n", c.handle)}));
    RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
    // A null handle pointer is accepted when only the index is wanted.
    EXPECT_EQ(FindNextHandle(file, c.text, nullptr), c.match ? 0 : -1);
  }
}

// ---- Delete ----

using PlayerDelete = PlayerDeleteFixture;

TEST_F(PlayerDelete, ClosesTheGapAndReopensTheFile) {
  const auto players = NumberedPlayers(3);
  const struct {
    long index;
    std::vector<int> kept;
  } cases[] = {{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    RecordFile file = DeleteOne(players, c.index);
    std::vector<PlayerRecord> expected;
    for (int k : c.kept) expected.push_back(players[static_cast<size_t>(k)]);
    EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes(expected));
    // Entries lists the drive's directory; anything beyond FPLYRS.DAT would be left over from the
    // delete.
    EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"FPLYRS.DAT"})) << "no temporary file is left";
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Count(), 2);
    // The returned file already reflects the rewrite: it holds 2 records, and record 1 is the one
    // that followed the deleted record.
    EXPECT_EQ(ReadPlayerRecord(file, 1).Name, expected[1].Name);
  }
}

TEST_F(PlayerDelete, KeepsTheAddOnsBytesOfEveryOtherRecord) {
  std::string raw = HandMadeRecord();
  drive.WriteFile("FPLYRS.DAT", raw + EncodedPlayer(SamplePlayer("x", "y")) + raw);
  RecordFile file = RecordFile::OpenExisting("FPLYRS.DAT", PlayerRecordSize);
  // Removing the middle record leaves the two hand-made records byte for byte, including the
  // add-on's bytes and the markers.
  DeletePlayerRecord(file, "FPLYRS.DAT", 1);
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), raw + raw);
}

TEST_F(PlayerDelete, TheOnlyRecordErasesTheFile) {
  RecordFile file = DeleteOne(NumberedPlayers(1), 0);
  // With no record left, the file is removed rather than left empty, and the returned handle is
  // closed.
  EXPECT_TRUE(drive.Entries().empty());
  EXPECT_FALSE(file.IsOpen());
}

// Another writer's temporary file, or one a killed run left, is not this delete's to remove.
TEST_F(PlayerDelete, LeavesOtherTemporaryFilesAlone) {
  drive.WriteFile("FPLYRS2.DAT", std::string(20 * PlayerRecordSize, 'z'));
  drive.WriteFile(".FPLYRS.DAT.1.00000000", "another writer's");
  DeleteOne(NumberedPlayers(3), 1);
  EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), PlayerFileBytes({NumberedPlayers(3)[0], NumberedPlayers(3)[2]}));
  // Entries are listed in sorted order; both foreign files come through with their names
  // unchanged.
  EXPECT_EQ(drive.Entries(), (std::vector<std::string>{".FPLYRS.DAT.1.00000000", "FPLYRS.DAT", "FPLYRS2.DAT"}));
}

TEST_F(PlayerDelete, WorksInTheAddOnsDirectoryAndLeavesNothingInTheCurrentOne) {
  drive.MakeDirectory("WORK");
  drive.ChangeTo("WORK");
  DeleteOne(NumberedPlayers(3), 2, "C:\\BBS\\ADDON\\", "BBS/ADDON/");
  EXPECT_EQ(drive.ReadFile("BBS/ADDON/FPLYRS.DAT"), PlayerFileBytes({NumberedPlayers(3)[0], NumberedPlayers(3)[1]}));
  EXPECT_EQ(drive.Entries("BBS/ADDON"), (std::vector<std::string>{"FPLYRS.DAT"}));
  EXPECT_TRUE(std::filesystem::is_empty(drive.Path("WORK")));
}

}  // namespace

namespace {

// The demo's player file, made by the project's own generator.
TEST(PlayerDemoFile, ADozenPlayersWithAColourHandleAndAFullName) {
  // FLUSHCFG_BUILD_DIR is supplied by the build; when the generator has not been built, the test
  // is skipped instead of failing.
  const std::string tool = std::string(FLUSHCFG_BUILD_DIR) + "/make_players";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "make_players is not built";
  TempDrive drive;
  const std::string out = drive.Path("FPLYRS.DAT").string();
  // The file is written into a temporary drive, so nothing outside it is touched.
  ASSERT_EQ(std::system((tool + " --demo " + out).c_str()), 0);
  const std::string bytes = drive.ReadFile("FPLYRS.DAT");
  // The file must hold exactly 12 whole records, with no partial one.
  ASSERT_EQ(bytes.size(), 12u * PlayerRecordSize);
  bool colourHandle = false, fullName = false, dead = false;
  for (size_t k = 0; k < 12; ++k) {
    const PlayerRecord p = Decoded(bytes.substr(k * PlayerRecordSize, PlayerRecordSize));
    colourHandle = colourHandle || p.Handle.find('`') != std::string::npos;
    // A name of 50 characters fills the name field to its capacity.
    fullName = fullName || p.Name.size() == 50;
    dead = dead || p.Alive == 0;
  }
  EXPECT_TRUE(colourHandle);
  EXPECT_TRUE(fullName);
  EXPECT_TRUE(dead);
  // The generator must fail when given the output path and 0; its error output is sent to
  // /dev/null, which needs a POSIX shell.
  EXPECT_NE(std::system((tool + " " + out + " 0 2>/dev/null").c_str()), 0);
}

}  // namespace
