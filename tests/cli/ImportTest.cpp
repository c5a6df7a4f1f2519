// import: every fault found and named before anything is written; valid files come back as
// the game reads them, and files written by this program byte for byte.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/CliTest.h"
#include "cli/Exchange.h"
#include "dos/RecordFields.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"
#include "players/PlayerFile.h"
#include "support/Records.h"

namespace {

using nlohmann::json;
// The commands that write run in the add-on's directory: FLUSHKO.CFG is there.
class ImportTest : public CliTest {
 public:
  // Every import test starts with FLUSHKO.CFG in place, so the data files resolve to C:\FLUSHKO\.
  ImportTest() { WriteSettings(); }
};

// ---- Refused inputs ----

struct BadInput {
  std::string_view what;  // players or monsters
  // Changes the exported document in place so that it carries exactly one fault.
  std::function<void(json&)> spoil;
  std::string_view message;  // after "flushcfg: input.json: "
};

// Both helpers touch record 1 only. operator[] adds the key when it is missing, which the
// unknown-key case "nmae" relies on.
void SetPlayer(json& document, const char* key, json value) { document["players"][0][key] = std::move(value); }
void SetMonster(json& document, const char* key, json value) { document["monsters"][0][key] = std::move(value); }

// The bounds worked through these cases: account and fights_left take 0 to 255, the 16-bit player
// fields −32768 to 32767, and the monster numbers 32 bits. Texts are counted in characters, so 21
// ☺ overflow a handle's 20. Where an expected message stops early, it is matched as a prefix of
// the real one.
const BadInput BadInputs[] = {
    {"players", [](json& d) { d["format"] = "flushcfg-monsters"; },
     "format: \"flushcfg-monsters\", not \"flushcfg-players\""},
    {"players", [](json& d) { d["version"] = 2; }, "version: 2, not 1"},
    {"players", [](json& d) { d.erase("version"); }, "version: missing"},
    {"players", [](json& d) { d["comment"] = "hi"; }, "\"comment\": unknown key"},
    {"players", [](json& d) { d["players"] = json::object(); }, "players: not a list"},
    {"players", [](json& d) { d["players"][0] = 5; }, "record 1: 5 is not an object"},
    {"players", [](json& d) { d["players"][0].erase("handle"); }, "record 1: handle: missing"},
    {"players", [](json& d) { SetPlayer(d, "nmae", "x"); }, "record 1: \"nmae\": unknown key"},
    {"players", [](json& d) { SetPlayer(d, "account", 256); },
     "record 1: account: 256 is not a whole number from 0 to 255"},
    {"players", [](json& d) { SetPlayer(d, "account", -1); },
     "record 1: account: -1 is not a whole number from 0 to 255"},
    {"players", [](json& d) { SetPlayer(d, "account", 1.5); }, "record 1: account: 1.5 is not a whole number"},
    {"players", [](json& d) { SetPlayer(d, "account", "3"); }, "record 1: account: \"3\" is not a whole number"},
    {"players", [](json& d) { SetPlayer(d, "fights_left", 256); },
     "record 1: fights_left: 256 is not a whole number from 0 to 255"},
    {"players", [](json& d) { SetPlayer(d, "beer_challenges", 32768); },
     "record 1: beer_challenges: 32768 is not a whole number from -32768 to 32767"},
    {"players", [](json& d) { SetPlayer(d, "times_relieved", -32769); },
     "record 1: times_relieved: -32769 is not a whole number"},
    {"players", [](json& d) { SetPlayer(d, "contests_won", 18446744073709551615u); },
     "record 1: contests_won: 18446744073709551615 is not"},
    {"players", [](json& d) { SetPlayer(d, "alive", 1); }, "record 1: alive: 1 is not true or false"},
    {"players", [](json& d) { SetPlayer(d, "name", std::string(51, 'n')); },
     "record 1: name: 51 characters, at most 50"},
    {"players", [](json& d) { SetPlayer(d, "handle", "☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺☺"); },
     "record 1: handle: 21 characters, at most 20"},
    {"players", [](json& d) { SetPlayer(d, "handle", "5 €"); }, "record 1: handle: U+20AC is not in code page 437"},
    {"players", [](json& d) { SetPlayer(d, "handle", "tab\there"); },
     "record 1: handle: U+0009 is not in code page 437"},
    {"players", [](json& d) { SetPlayer(d, "name", 7); }, "record 1: name: 7 is not a text"},
    {"players",
     [](json& d) {
       // Two numbers where addon_bytes needs three.
       SetPlayer(d, "addon_bytes", {1, 2});
     },
     "record 1: addon_bytes: [1,2] is not a list of 3 whole numbers from 0 to 255"},
    {"players",
     [](json& d) {
       // Three numbers, but the last is above a byte's range.
       SetPlayer(d, "addon_bytes", {1, 2, 256});
     },
     "record 1: addon_bytes: [1,2,256] is not a list of 3"},
    {"monsters", [](json& d) { d["monsters"].erase(130); }, "monsters: 130 monsters; a complete set holds 131"},
    {"monsters", [](json& d) { d["monsters"].push_back(d["monsters"][0]); },
     "monsters: 132 monsters; a complete set holds 131"},
    {"monsters", [](json& d) { SetMonster(d, "strength", 2147483648LL); },
     "record 1: strength: 2147483648 is not a whole number from -2147483648 to 2147483647"},
    {"monsters", [](json& d) { SetMonster(d, "gold", -2147483649LL); }, "record 1: gold: -2147483649 is not"},
    {"monsters", [](json& d) { SetMonster(d, "death_message", std::string(101, 'd')); },
     "record 1: death_message: 101 characters, at most 100"},
    {"monsters", [](json& d) { SetMonster(d, "weapon", std::string(61, 'w')); },
     "record 1: weapon: 61 characters, at most 60"},
    {"monsters", [](json& d) { d["monsters"][12]["level"] = 1; },
     "record 13: level: 1, but this record stands at level 2"},
    {"monsters", [](json& d) { d["monsters"][12]["number"] = 3; },
     "record 13: number: 3, but this record stands at number 2"},
};

// The documents to spoil are the program's own exports, so each case differs from a valid input
// only by its one spoil.
class ImportRefusalTest : public ImportTest {
 protected:
  // Both files present, and their exports as the documents to spoil.
  void SetUp() override {
    WriteSettings();
    // The twelve demo players, the count the dry-run line reports, so records up to 12 exist.
    WriteDemoPlayers();
    drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  }
  // json::parse throws if the export printed nothing usable, which fails the test.
  json Exported(std::string_view what) { return json::parse(Run({"export", std::string(what)}).out); }
};

TEST_F(ImportRefusalTest, EachFaultIsNamedAndNothingIsWritten) {
  drive.WriteFile("FLUSHKO/input.json", "");
  for (const BadInput& bad : BadInputs) {
    json document = Exported(bad.what);
    bad.spoil(document);
    // The spoiled document is written before the snapshot is taken, so only a write by import
    // itself could make the drive differ.
    drive.WriteFile("FLUSHKO/input.json", document.dump());
    const auto before = DriveContents();
    const CommandResult result = Run({"import", std::string(bad.what), "input.json"});
    SCOPED_TRACE(bad.message);
    EXPECT_EQ(result.status, 1);
    // The fault is looked for anywhere in standard error, because the summary line follows the
    // fault lines.
    EXPECT_NE(result.err.find("flushcfg: input.json: " + std::string(bad.message)), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("; nothing written\n"), std::string::npos);
    EXPECT_EQ(DriveContents(), before);
  }
}

// Parse errors and duplicate keys are refused: at the top level, inside a record, and nested in
// addon_bytes. A lone 0xFF byte is not valid UTF-8. Each case needs only the prefix of its
// message.
TEST_F(ImportRefusalTest, TextsThatAreNoJsonAndKeysGivenTwice) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {"", "not JSON: "},
      {"{\"format\": ", "not JSON: "},
      {"[1, 2]", "not a JSON object"},
      {"{\"format\": \"flushcfg-players\", \"version\": 1, \"version\": 1, \"players\": []}",
       "\"version\": given twice"},
      {"{\"players\": [{\"name\": \"a\", \"name\": \"b\"}]}", "record 1: \"name\": given twice"},
      {"{\"players\": [{}, {\"addon_bytes\": [{\"x\": 1, \"x\": 2}]}]}", "record 2: \"x\": given twice"},
      {"\xFF", "not JSON: "},
  };
  // The player file must come through every refused case unchanged.
  const std::string players = drive.ReadFile("FLUSHKO/FPLYRS.DAT");
  for (const Case& c : cases) {
    drive.WriteFile("FLUSHKO/input.json", c.text);
    const CommandResult result = Run({"import", "players", "input.json"});
    EXPECT_EQ(result.status, 1) << c.text;
    EXPECT_NE(result.err.find("flushcfg: input.json: " + std::string(c.message)), std::string::npos) << result.err;
  }
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT"), players);
}

// Every fault in every record is listed, in record order and not only the first one, followed by a
// line with the count and "nothing written".
TEST_F(ImportRefusalTest, EveryFaultOfEveryRecordIsReportedThenCounted) {
  json document = Exported("players");
  document["players"][1]["account"] = 999;
  document["players"][1]["laid"] = "no";
  // Record 12 is the last of the twelve demo players.
  document["players"][11]["fights_left"] = -5;
  drive.WriteFile("FLUSHKO/input.json", document.dump());
  const CommandResult result = Run({"import", "players", "input.json"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "flushcfg: input.json: record 2: account: 999 is not a whole number from 0 to 255\n"
            "flushcfg: input.json: record 2: laid: \"no\" is not true or false\n"
            "flushcfg: input.json: record 12: fights_left: -5 is not a whole number from 0 to 255\n"
            "flushcfg: input.json: 3 faults; nothing written\n");
}

// --dry-run checks the whole document and reports status 0 with a count, but even a real change
// such as a new name is not written.
TEST_F(ImportRefusalTest, ADryRunValidatesAndWritesNothing) {
  json document = Exported("players");
  document["players"][0]["name"] = "Renamed";
  drive.WriteFile("FLUSHKO/input.json", document.dump());
  const auto before = DriveContents();
  const CommandResult result = Run({"import", "players", "input.json", "--dry-run"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "input.json: 12 players, all valid; nothing written (dry run)\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(DriveContents(), before);
}

// A missing input file exits with the DOS not-found code 2, like a missing data file.
TEST_F(ImportRefusalTest, AMissingInputFileIsNotFound) {
  const CommandResult result = Run({"import", "monsters", "absent.json"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "flushcfg: absent.json: not found (error 2; No such file or directory)\n");
}

// ---- Round trips ----

std::string ExportThenImport(CliTest& test, std::string_view what) {
  // Exports to backup.json in the current directory and imports it back, requiring status 0 from
  // each step, then returns the data file's bytes.
  const std::string file = what == "players" ? "FLUSHKO/FPLYRS.DAT" : "FLUSHKO/BENEMY.DAT";
  const CommandResult exported = test.Run({"export", std::string(what), "--output", "backup.json"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const CommandResult imported = test.Run({"import", std::string(what), "backup.json"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  return test.drive.ReadFile(file);
}

// Files this program wrote come back byte for byte: the demo players and the default monsters.
TEST_F(ImportTest, TheDemoFilesComeBackByteForByte) {
  WriteSettings();
  const std::string players = WriteDemoPlayers();
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  EXPECT_EQ(ExportThenImport(*this, "players"), players);
  EXPECT_EQ(ExportThenImport(*this, "monsters"), DefaultMonsterFileContents());
}

// What the game reads of a player: texts within their length, numbers, flags as yes or no,
// and the add-on's bytes.
std::string AsTheGameReadsIt(const PlayerRecord& p) {
  // Texts are compared as decoded, so the bytes past each text's length are left out. '|' and ','
  // keep the fields from running together.
  std::string read = p.Name + '|' + p.Handle + '|';
  for (int number : {int{p.Account}, int{p.BeerChallenges}, int{p.ContestsWon}, int{p.TimesRelieved}, int{p.FightsLeft},
                     int{p.Bytes[79]}, int{p.Bytes[87]}, int{p.Bytes[88]}})
    read += std::to_string(number) + ',';
  // Each flag reduces to Y or N, because the game takes any non-zero byte as yes.
  for (uint8_t flag : {p.ChallengedYet, p.OrderedDrink, p.Laid, p.VisitedTroll, p.Alive, p.Relieved, p.SearchedYet})
    read += flag != 0 ? 'Y' : 'N';
  return read;
}

// 300 random records with seed 11. The first round trip may change only bytes the game does not
// read, such as bytes past a text or flag values other than 0 and 1. A second round trip must then
// change nothing at all.
TEST_F(ImportTest, FuzzedPlayersReadTheSameAndComeBackWholeTheSecondTime) {
  const std::string fuzzed = FuzzedPlayers(300, 11);
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", fuzzed);
  const std::string imported = ExportThenImport(*this, "players");
  // The number of records must be kept, so the two files have equal sizes.
  ASSERT_EQ(imported.size(), fuzzed.size());
  for (size_t k = 0; k < fuzzed.size() / PlayerRecordSize; ++k) {
    const auto* before = reinterpret_cast<const uint8_t*>(fuzzed.data()) + k * PlayerRecordSize;
    const auto* after = reinterpret_cast<const uint8_t*>(imported.data()) + k * PlayerRecordSize;
    EXPECT_EQ(AsTheGameReadsIt(DecodePlayerRecord(after)), AsTheGameReadsIt(DecodePlayerRecord(before))) << k;
  }
  EXPECT_EQ(ExportThenImport(*this, "players"), imported);
}

// The built-in count of monsters with seed 7, checked like the players: the same texts and numbers
// after the first round trip, and the same bytes after the second.
TEST_F(ImportTest, FuzzedMonstersReadTheSameAndComeBackWholeTheSecondTime) {
  const std::string fuzzed = FuzzedMonsters(7);
  drive.WriteFile("FLUSHKO/BENEMY.DAT", fuzzed);
  const std::string imported = ExportThenImport(*this, "monsters");
  ASSERT_EQ(imported.size(), fuzzed.size());
  for (int k = 0; k < CompleteMonsterCount; ++k) {
    const MonsterRecord before =
        DecodeMonsterRecord(reinterpret_cast<const uint8_t*>(fuzzed.data()) + k * MonsterRecordSize);
    const MonsterRecord after =
        DecodeMonsterRecord(reinterpret_cast<const uint8_t*>(imported.data()) + k * MonsterRecordSize);
    EXPECT_EQ(after.Name, before.Name) << k;
    EXPECT_EQ(after.Weapon, before.Weapon) << k;
    EXPECT_EQ(after.DeathMessage, before.DeathMessage) << k;
    // std::tie compares the four numbers as one tuple, so a single expectation covers them all.
    EXPECT_EQ(std::tie(after.Strength, after.Gold, after.ExperiencePoints, after.HitPoints),
              std::tie(before.Strength, before.Gold, before.ExperiencePoints, before.HitPoints))
        << k;
  }
  EXPECT_EQ(ExportThenImport(*this, "monsters"), imported);
}

// Names are runs of up to 50 consecutive byte values, starting at 0, 50, 100, 150, 200 and 250:
// six players, the last with 6 bytes. Handles take the first 20 bytes of each.
TEST_F(ImportTest, EveryByteValueInATextComesBack) {
  std::vector<PlayerRecord> players;
  for (int first = 0; first < 256; first += PlayerNameCapacity) {
    std::string name;
    for (int byte = first; byte < std::min(256, first + PlayerNameCapacity); ++byte) name += static_cast<char>(byte);
    players.push_back(SamplePlayer(name, name.substr(0, PlayerHandleCapacity)));
  }
  const std::string bytes = PlayerFileBytes(players);
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", bytes);
  EXPECT_EQ(ExportThenImport(*this, "players"), bytes);
}

TEST_F(ImportTest, TextsAreCountedInStoredBytesNotInUtf8Bytes) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("x", "y")}));
  json document = json::parse(Run({"export", "players"}).out);
  std::string name;
  for (int i = 0; i < 50; ++i) name += "▓";  // three UTF-8 bytes, one stored byte (178)
  document["players"][0]["name"] = name;
  drive.WriteFile("FLUSHKO/input.json", document.dump());
  // 50 stored bytes fit the name's capacity of 50, although the text is 150 UTF-8 bytes.
  ASSERT_EQ(Run({"import", "players", "input.json"}).status, 0);
  const PlayerRecord player =
      DecodePlayerRecord(reinterpret_cast<const uint8_t*>(drive.ReadFile("FLUSHKO/FPLYRS.DAT").data()));
  EXPECT_EQ(player.Name, std::string(50, '\xB2'));
}

// Laid 7 exports as true, so it imports as 1 rather than 7.
TEST_F(ImportTest, AFlagOfAnotherNonZeroValueComesBackAsOne) {
  PlayerRecord player = SamplePlayer("x", "y");
  player.Laid = 7;
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({player}));
  const std::string imported = ExportThenImport(*this, "players");
  EXPECT_EQ(imported[PlayerOffset::Laid], 1);
}

// Import needs no existing data file. It writes a new one equal to the bytes that were exported.
TEST_F(ImportTest, ImportCreatesAMissingDataFile) {
  WriteSettings();
  WriteDemoPlayers();
  const std::string players = drive.ReadFile("FLUSHKO/FPLYRS.DAT");
  ASSERT_EQ(Run({"export", "players", "--output", "players.json"}).status, 0);
  std::filesystem::remove(drive.Path("FLUSHKO/FPLYRS.DAT"));
  const CommandResult result = Run({"import", "players", "players.json"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "C:\\FLUSHKO\\FPLYRS.DAT: 12 players imported\n");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT"), players);
}

}  // namespace

namespace {

// ---- What export writes, import takes back ----

class ImportBackTest : public ImportTest {
 protected:
  void SetUp() override { WriteSettings(); }
  void WriteInput(const json& document) { drive.WriteFile("FLUSHKO/input.json", document.dump()); }
  // Parses the export of the current player file.
  json ExportedPlayers() { return json::parse(Run({"export", "players"}).out); }
};

// Every value each field's bytes can hold, in a file this program wrote: it comes back byte
// for byte.
TEST_F(ImportBackTest, EveryValueAFieldsBytesCanHoldComesBackByteForByte) {
  std::vector<PlayerRecord> players;
  // Values at byte boundaries: 0 and 1, 99 and 100 around the game's 0 to 99, 127 and 128 around
  // the sign bit, 254 and 255 at the top.
  for (int value : {0, 1, 99, 100, 127, 128, 254, 255}) {
    PlayerRecord player = SamplePlayer(std::string(PlayerNameCapacity, static_cast<char>(value)), "h");
    player.Account = static_cast<uint8_t>(value);
    player.FightsLeft = static_cast<uint8_t>(value);
    // Even values take the 16-bit minimum and odd ones the maximum, so both bounds are covered.
    player.BeerChallenges = static_cast<int16_t>(value % 2 == 0 ? -32768 : 32767);
    player.ContestsWon = static_cast<int16_t>(value % 2 == 0 ? 32767 : -1);
    // −value goes down to −255, well within 16 bits.
    player.TimesRelieved = static_cast<int16_t>(-value);
    for (int offset : PlayerOffset::AddonOwn) player.Bytes[static_cast<size_t>(offset)] = static_cast<uint8_t>(value);
    // Flags stay 0 or 1, because any other non-zero value would come back as 1.
    player.Laid = player.Alive = player.Relieved = static_cast<uint8_t>(value % 2);
    players.push_back(player);
  }
  const std::string bytes = PlayerFileBytes(players);
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", bytes);
  EXPECT_EQ(ExportThenImport(*this, "players"), bytes);

  std::string monsters = DefaultMonsterFileContents();
  for (int k = 0; k < CompleteMonsterCount; ++k) {
    auto* record = reinterpret_cast<uint8_t*>(monsters.data()) + k * MonsterRecordSize;
    // Alternating records put the 32-bit minimum or maximum into all four numeric fields.
    const int32_t extreme = k % 2 == 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    for (int offset :
         {MonsterOffset::Strength, MonsterOffset::Gold, MonsterOffset::ExperiencePoints, MonsterOffset::HitPoints})
      WriteInt32(record + offset, extreme);
  }
  drive.WriteFile("FLUSHKO/BENEMY.DAT", monsters);
  EXPECT_EQ(ExportThenImport(*this, "monsters"), monsters);
}

// 120 fits a byte but lies outside the game's 0 to 99. The import warns and still writes the value
// as given, with status 0.
TEST_F(ImportBackTest, AValueTheGameDoesNotUseIsWrittenAsGivenWithAWarning) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b"), SamplePlayer("c", "d")}));
  json document = ExportedPlayers();
  document["players"][1]["fights_left"] = 120;
  WriteInput(document);
  const CommandResult result = Run({"import", "players", "input.json"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "flushcfg: input.json: warning: record 2: fights_left: 120 is outside 0 to 99\n");
  EXPECT_EQ(result.out, "C:\\FLUSHKO\\FPLYRS.DAT: 2 players imported\n");
  // Record 2 starts at PlayerRecordSize.
  EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT")[PlayerRecordSize + PlayerOffset::FightsLeft], 120);
}

// As the deletion of the last player: no file, and a link to it stays a link.
TEST_F(ImportBackTest, AnEmptyPlayerListLeavesNoPlayerFile) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  json document = ExportedPlayers();
  document["players"] = json::array();
  WriteInput(document);
  CommandResult result = Run({"import", "players", "input.json"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "C:\\FLUSHKO\\FPLYRS.DAT: 0 players imported; the file erased\n");
  EXPECT_FALSE(drive.Exists("FLUSHKO/FPLYRS.DAT"));
  EXPECT_EQ(Run({"import", "players", "input.json"}).status, 0);  // nothing left to erase

  // FPLYRS.DAT becomes a symbolic link to LORD/REAL.DAT. After the import of an empty list the
  // link must remain and the file it points to must be gone.
  drive.WriteFile("LORD/REAL.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  std::error_code linkError;
  std::filesystem::create_symlink(drive.Path("LORD/REAL.DAT"), drive.Path("FLUSHKO/FPLYRS.DAT"), linkError);
  // Skipped where the platform cannot create symbolic links.
  if (linkError) GTEST_SKIP() << "no symbolic links here: " << linkError.message();
  result = Run({"import", "players", "input.json"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(std::filesystem::is_symlink(drive.Path("FLUSHKO/FPLYRS.DAT")));
  EXPECT_FALSE(drive.Exists("LORD/REAL.DAT"));
}

// 60 faults, one per record. The output holds 50 fault lines, one line for the rest and the
// summary, 52 in all.
TEST_F(ImportBackTest, OnlyTheFirstFiftyFaultsAreShownThenHowManyMore) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes(NumberedPlayers(60)));
  json document = ExportedPlayers();
  // −1 is below account's range in every record.
  for (json& player : document["players"]) player["account"] = -1;
  WriteInput(document);
  const CommandResult result = Run({"import", "players", "input.json"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 52);
  EXPECT_NE(result.err.find("record 50: account: -1"), std::string::npos);
  EXPECT_EQ(result.err.find("record 51: account"), std::string::npos);
  EXPECT_NE(result.err.find("flushcfg: input.json: 10 more faults, not shown\n"
                            "flushcfg: input.json: 60 faults; nothing written\n"),
            std::string::npos)
      << result.err;
}

// ---- Inputs that would exhaust the stack or the memory ----

TEST_F(ImportBackTest, NestingAMillionDeepAnywhereIsRefusedWithALine) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  // A million '[' opened at eight different places: the top level, a key's value, the players
  // list, a text, addon_bytes, an unknown key, source, and a record after a valid one. The
  // 64-level limit has to stop each of them.
  const std::string deep(1000000, '[');
  const std::string player = ExportedPlayers()["players"][0].dump();
  const std::string places[] = {
      deep,
      "{\"format\": " + deep,
      "{\"format\": \"flushcfg-players\", \"version\": 1, \"players\": [" + deep,
      "{\"players\": [{\"name\": " + deep,
      "{\"players\": [{\"addon_bytes\": [1, " + deep,
      "{\"players\": [{\"nmae\": " + deep,
      "{\"source\": {\"size\": " + deep,
      "{\"players\": [" + player + ", {\"handle\": {\"x\": " + deep,
  };
  const auto before = DriveContents();
  for (const std::string& text : places) {
    drive.WriteFile("FLUSHKO/input.json", text);
    const CommandResult result = Run({"import", "players", "input.json"});
    EXPECT_EQ(result.status, 1) << text.substr(0, 60);
    // The error stays under 400 bytes, so the brackets are not echoed back.
    EXPECT_NE(result.err.find("nested deeper than 64 levels"), std::string::npos) << result.err.substr(0, 300);
    EXPECT_LT(result.err.size(), 400u);
  }
  // input.json is removed so that the final snapshot can match the one taken before it existed.
  std::filesystem::remove(drive.Path("FLUSHKO/input.json"));
  EXPECT_EQ(DriveContents(), before);
}

// /dev/zero and /dev/urandom never end. The read must stop at a bound tied to the largest export
// of players and report it in one line.
TEST_F(ImportBackTest, AnInputLongerThanTheLargestExportIsRefusedWithALine) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  const auto before = DriveContents();
  // Skipped where there is no /dev/zero.
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no endless devices here";
  for (const std::string input : {"/dev/zero", "/dev/urandom"}) {
    const CommandResult result = Run({"import", "players", input});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("flushcfg: " + input + ": longer than the largest export of players (", 0), 0u)
        << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1);
  }
  EXPECT_EQ(DriveContents(), before);
}

// ---- --if-unchanged ----

TEST_F(ImportBackTest, IfUnchangedWritesOnlyOntoTheFileTheExportNames) {
  // --if-unchanged compares the data file with the export's source. The "record changed" case
  // keeps the same size, so the size alone would not catch it. Any change between export and
  // import gives status 75 and no write.
  const std::string original = PlayerFileBytes({SamplePlayer("a", "b")});
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", original);
  json document = ExportedPlayers();
  EXPECT_EQ(document["source"]["size"], original.size());
  document["players"][0]["fights_left"] = 7;
  WriteInput(document);

  struct Case {
    std::string_view name;
    std::function<void()> meanwhile;  // what the game does between export and import
    int status;
  };
  PlayerRecord played = SamplePlayer("a", "b");
  played.FightsLeft = 9;
  const Case cases[] = {
      {"unchanged", [] {}, 0},
      {"a record changed", [&] { drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({played})); }, 75},
      {"a record added", [&] { drive.WriteFile("FLUSHKO/FPLYRS.DAT", original + original); }, 75},
      {"the file gone", [&] { std::filesystem::remove(drive.Path("FLUSHKO/FPLYRS.DAT")); }, 75},
  };
  for (const Case& c : cases) {
    // Each case restores the original bytes first, then makes its change.
    drive.WriteFile("FLUSHKO/FPLYRS.DAT", original);
    c.meanwhile();
    const auto before = DriveContents();
    const CommandResult result = Run({"import", "players", "input.json", "--if-unchanged"});
    EXPECT_EQ(result.status, c.status) << c.name << ": " << result.err;
    if (c.status == 0) {
      // On success, record 1's fights_left is the document's 7.
      EXPECT_EQ(drive.ReadFile("FLUSHKO/FPLYRS.DAT")[PlayerOffset::FightsLeft], 7);
    } else {
      EXPECT_EQ(result.err,
                "flushcfg: C:\\FLUSHKO\\FPLYRS.DAT: changed since the export (--if-unchanged); "
                "nothing written\n");
      EXPECT_EQ(DriveContents(), before) << c.name;
    }
  }
  // Without the option the import goes ahead, as before.
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", original + original);
  // Without the option, the file that changed is overwritten.
  EXPECT_EQ(Run({"import", "players", "input.json"}).status, 0);
}

// With source removed, --if-unchanged has nothing to compare against and refuses with status 1; a
// plain import accepts the same document.
TEST_F(ImportBackTest, IfUnchangedNeedsTheExportsSource) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  json document = ExportedPlayers();
  document.erase("source");
  WriteInput(document);
  const auto before = DriveContents();
  const CommandResult result = Run({"import", "players", "input.json", "--if-unchanged"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("no source"), std::string::npos) << result.err;
  EXPECT_EQ(DriveContents(), before);
  EXPECT_EQ(Run({"import", "players", "input.json"}).status, 0);  // a source is optional otherwise
}

TEST_F(ImportBackTest, AMalformedSourceIsAFault) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  // Refused sources: one that is not an object, one with no sha256, a negative size, a digest
  // shorter than 64 characters, and an unknown key.
  for (const json& source :
       {json(5), json({{"size", 1}}), json({{"size", -1}, {"sha256", std::string(64, 'a')}}),
        json({{"size", 1}, {"sha256", "abc"}}), json({{"size", 1}, {"sha256", std::string(64, 'a')}, {"x", 1}})}) {
    json document = ExportedPlayers();
    document["source"] = source;
    WriteInput(document);
    const CommandResult result = Run({"import", "players", "input.json"});
    EXPECT_EQ(result.status, 1) << source;
    EXPECT_NE(result.err.find("flushcfg: input.json: source: "), std::string::npos) << result.err;
  }
}

}  // namespace

namespace {

// -q drops the outcome lines; warnings stay on standard error.
TEST_F(ImportBackTest, QuietDropsTheOutcomeLineAndKeepsTheWarnings) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  json document = ExportedPlayers();
  document["players"][0]["fights_left"] = 200;
  WriteInput(document);
  for (const CommandResult& result :
       {Run({"-q", "import", "players", "input.json", "--dry-run"}), Run({"-q", "import", "players", "input.json"})}) {
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "flushcfg: input.json: warning: record 1: fights_left: 200 is outside 0 to 99\n");
  }
  // The byte is read back unsigned, so 200 compares as 200.
  EXPECT_EQ(static_cast<uint8_t>(drive.ReadFile("FLUSHKO/FPLYRS.DAT")[PlayerOffset::FightsLeft]), 200);
}

}  // namespace
