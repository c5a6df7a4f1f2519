// export: the records as JSON or CSV, in file order, texts through code page 437.
#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>

#include "cli/CliTest.h"
#include "cli/CommandLine.h"
#include "monsters/DefaultMonsters.h"
#include "players/PlayerFile.h"
#include "support/Records.h"

namespace {

using nlohmann::json;
using ExportTest = CliTest;

// WriteSettings makes export look in C:\FLUSHKO\. The first player tests the extremes: a control
// byte and a high byte in the name, a comma and quotes in the handle, and the bounds of the signed
// 16-bit fields.
TEST_F(ExportTest, PlayersAsJsonFromTheConfiguredPath) {
  WriteSettings();
  PlayerRecord player = SamplePlayer("`4Red \x01 \xE9", "Bob, \"the\" Tall");
  player.Account = 255;
  player.ChallengedYet = 2;  // any non-zero byte is yes
  player.BeerChallenges = -32768;
  player.ContestsWon = 32767;
  player.Alive = 0;  // stored flag: dead
  player.TimesRelieved = -1;
  player.FightsLeft = 99;
  // Bytes 79, 87 and 88 are exported in that order as addon_bytes, so 1, 0x5A and 255 appear as
  // [1, 90, 255].
  player.Bytes[79] = 1;
  player.Bytes[87] = 0x5A;
  player.Bytes[88] = 255;
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({player, SamplePlayer("Second", "Two")}));

  const CommandResult result = Run({"export", "players"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const json document = json::parse(result.out);
  EXPECT_EQ(document["format"], "flushcfg-players");
  EXPECT_EQ(document["version"], 1);
  ASSERT_EQ(document["players"].size(), 2u);
  // The bytes 0x01 and 0xE9 come out through code page 437 as ☺ and Θ. ChallengedYet 2 becomes
  // true and Alive 0 becomes false; the 16-bit fields keep their sign.
  const json expected = json::parse(R"({"name": "`4Red ☺ Θ", "handle": "Bob, \"the\" Tall", "account": 255,
      "challenged_yet": true, "beer_challenges": -32768, "contests_won": 32767, "ordered_drink": false,
      "laid": false, "visited_troll": false, "alive": false, "times_relieved": -1, "relieved": false,
      "searched_yet": false, "fights_left": 99, "addon_bytes": [1, 90, 255]})");
  EXPECT_EQ(document["players"][0], expected);
  EXPECT_EQ(document["players"][1]["name"], "Second");
  // Keys in record order, one record a line.
  EXPECT_NE(result.out.find("\n  {\"name\":\"Second\",\"handle\":\"Two\",\"account\":3,"), std::string::npos);
}

// Each monster is given a level and a number from its place in the file. The places checked sit
// where these change: record 0 is level 1 number 1, 120 is level 11 number 11, 121 is level 12
// number 1, and 130 is level 12 number 10.
TEST_F(ExportTest, MonstersAsJsonWithTheirPlaceByLevel) {
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  const CommandResult result = Run({"export", "monsters", "--format", "json"});
  ASSERT_EQ(result.status, 0) << result.err;
  const json document = json::parse(result.out);
  EXPECT_EQ(document["format"], "flushcfg-monsters");
  const json& monsters = document["monsters"];
  ASSERT_EQ(monsters.size(), 131u);
  struct Place {
    size_t record;
    int level;
    int number;
  };
  for (const Place& place : {Place{0, 1, 1}, Place{120, 11, 11}, Place{121, 12, 1}, Place{130, 12, 10}}) {
    EXPECT_EQ(monsters[place.record]["level"], place.level) << place.record;
    EXPECT_EQ(monsters[place.record]["number"], place.number) << place.record;
    EXPECT_EQ(monsters[place.record]["name"], DefaultMonsterSet[place.record].Name);
  }
  EXPECT_EQ(monsters[0]["strength"], 6);
  EXPECT_EQ(monsters[0]["death_message"], "You laugh at the toilet's futile attempts.");
}

// The handle holds a comma, quotes and a newline. RFC 4180 quoting doubles the quotes and wraps
// the cell, and byte 10 is written as ◙ through code page 437, so the row does not break. Rows end
// in CRLF, and addon_bytes is written as numbers separated by spaces.
TEST_F(ExportTest, CsvHasTheKeysAsHeaderAndQuotesAsRfc4180) {
  PlayerRecord player = SamplePlayer("Plain", "a,b \"c\"\nd");
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({player}));
  const CommandResult result = Run({"export", "players", "--format", "csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "name,handle,account,challenged_yet,beer_challenges,contests_won,ordered_drink,laid,visited_troll,alive,"
            "times_relieved,relieved,searched_yet,fights_left,addon_bytes\r\n"
            "Plain,\"a,b \"\"c\"\"◙d\",3,false,0,0,false,false,false,true,0,false,false,10,0 0 0\r\n");
}

// --output sends the whole export to a file relative to the current directory, C:\FLUSHKO\, and
// leaves standard output empty.
TEST_F(ExportTest, OutputFileInsteadOfStandardOutput) {
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  const CommandResult result = Run({"export", "monsters", "--format", "csv", "--output", "monsters.csv"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  const std::string csv = drive.ReadFile("FLUSHKO/monsters.csv");
  EXPECT_EQ(csv.rfind("level,number,name,strength,gold,weapon,experience_points,hit_points,death_message\r\n", 0), 0u);
  // Record 1, level 1 number 2, has a comma in its death message, so only that cell is quoted.
  EXPECT_NE(csv.find("\r\n1,2,Angel Soft,2,7,Quilted Squares,1,3,\"Two ply, and it still could not stop you.\"\r\n"),
            std::string::npos);
}

struct MissingCase {
  std::string_view what;
  std::string_view message;
  int status;
};

// Without FLUSHKO.CFG the data files are looked for by their bare names in the current directory.
// The exit status is the DOS error code: 2 for a file not found, 3 for a path not found.
TEST_F(ExportTest, FileFailuresNameTheFileAndExitWithTheirDosCode) {
  const MissingCase cases[] = {
      {"players", "flushcfg: FPLYRS.DAT: not found (error 2; No such file or directory)\n", 2},
      {"monsters", "flushcfg: BENEMY.DAT: not found (error 2; No such file or directory)\n", 2},
  };
  for (const MissingCase& c : cases) {
    const CommandResult result = Run({"export", std::string(c.what)});
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
  }
  WriteSettings();  // now FPLYRS.DAT is looked for in the add-on's path
  const CommandResult configured = Run({"export", "players"});
  EXPECT_EQ(configured.err, "flushcfg: C:\\FLUSHKO\\FPLYRS.DAT: not found (error 2; No such file or directory)\n");
  // A two-line settings file still supplies the add-on's path, here one whose directory does not
  // exist, which gives error 3.
  drive.WriteFile("FLUSHKO/FLUSHKO.CFG", "C:\\LORD\\\r\nC:\\NOWHERE\\\r\n");
  const CommandResult noDirectory = Run({"export", "players"});
  EXPECT_EQ(noDirectory.status, 3);
  EXPECT_EQ(noDirectory.err, "flushcfg: C:\\NOWHERE\\FPLYRS.DAT: path not found (error 3)\n");
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  // An absolute host path into a directory that does not exist, so the output file cannot be
  // created.
  const CommandResult noOutput = Run({"export", "monsters", "--output", drive.Path("NOWHERE/m.json").string()});
  EXPECT_EQ(noOutput.status, 3);  // as DOS tells a missing directory from a missing file
  // The system's reason follows where the platform gives one.
  EXPECT_NE(noOutput.err.find("NOWHERE/m.json: path not found (error 3"), std::string::npos) << noOutput.err;
}

// A backup script must see it: the status is 1, with the whole records written.
TEST_F(ExportTest, APartialRecordAtTheEndIsLeftOutAndNamed) {
  // One 90-byte record plus 45 stray bytes. The whole record is exported, the tail is named on
  // standard error, and status 1 tells a script that something was left out.
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("One", "1")}) + std::string(45, 'x'));
  const CommandResult result = Run({"export", "players"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(json::parse(result.out)["players"].size(), 1u);
  EXPECT_EQ(result.err, "flushcfg: FPLYRS.DAT: the last 45 bytes are no whole record; left out\n");
}

TEST_F(ExportTest, AReadOnlyFileIsExported) {
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("One", "1")}));
  // The file is left readable only, so export has to open it without asking to write.
  std::filesystem::permissions(drive.Path("FLUSHKO/FPLYRS.DAT"), std::filesystem::perms::owner_read);
  EXPECT_EQ(Run({"export", "players"}).status, 0);
}

}  // namespace

namespace {

// Byte 0 of a text: ␀ in CSV, where importers would cut the cell at a NUL; \u0000 in JSON.
TEST_F(ExportTest, AByteZeroIsU2400InCsvAndU0000InJson) {
  // The explicit length keeps the NUL inside the name: three bytes, a, NUL and b.
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer(std::string("a\0b", 3), "h")}));
  const CommandResult csv = Run({"export", "players", "--format", "csv"});
  // No raw NUL may reach the CSV output at all.
  EXPECT_EQ(csv.out.find('\0'), std::string::npos);
  // U+2400 is the ␀ symbol, which takes the place of the NUL byte in the cell.
  EXPECT_NE(csv.out.find("\r\na\u2400b,h,"), std::string::npos) << csv.out;
  const CommandResult exported = Run({"export", "players"});
  EXPECT_NE(exported.out.find(R"("name":"a\u0000b")"), std::string::npos);
}

TEST_F(ExportTest, TheEnvelopeNamesTheDataFilesSizeAndSha256) {
  // An empty data file still exports, with size 0 and an empty player list.
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", "");
  const CommandResult empty = Run({"export", "players"});
  EXPECT_EQ(
      json::parse(empty.out)["source"],
      json::parse(R"({"size": 0, "sha256": "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"})"));
  EXPECT_EQ(json::parse(empty.out)["players"], json::array());
  // source.size counts the whole file, the partial tail included: one 90-byte record plus 3 bytes
  // is 93.
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}) + "abc");  // a partial record
  const CommandResult partial = Run({"export", "players"});
  EXPECT_EQ(partial.status, 1);
  EXPECT_EQ(json::parse(partial.out)["source"]["size"], PlayerRecordSize + 3);
}

// ---- The output file ----

TEST_F(ExportTest, DashIsStandardOutput) {
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  // "-" means standard output, not a file named "-". The output must match a run without -o, and
  // no such file may appear.
  const CommandResult result = Run({"export", "monsters", "-o", "-"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, Run({"export", "monsters"}).out);
  EXPECT_FALSE(drive.Exists("FLUSHKO/-"));
}

}  // namespace
