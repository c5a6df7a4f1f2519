// export on Unix: the output replaced through its links with its mode, a data file never
// taken for the output, memory that does not grow with the file, a closed pipe.
#include <sys/resource.h>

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

// Replaced through a temporary file of its own: the old file stays when the export fails,
// and the new one keeps the old one's mode and links.
TEST_F(ExportTest, TheOutputIsReplacedWholeOrNotAtAll) {
  drive.MakeDirectory("BACKUP");
  drive.WriteFile("BACKUP/monsters.json", "yesterday");
  std::filesystem::permissions(drive.Path("BACKUP/monsters.json"), std::filesystem::perms(0640));
  std::filesystem::create_symlink(drive.Path("BACKUP/monsters.json"), drive.Path("FLUSHKO/latest.json"));

  const CommandResult failed = Run({"export", "monsters", "-o", "latest.json"});  // no BENEMY.DAT
  EXPECT_EQ(failed.status, 2);
  EXPECT_EQ(drive.ReadFile("BACKUP/monsters.json"), "yesterday");
  EXPECT_EQ(drive.Entries("BACKUP"), std::vector<std::string>{"monsters.json"});

  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  const CommandResult done = Run({"export", "monsters", "-o", "latest.json"});
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(drive.ReadFile("BACKUP/monsters.json"), Run({"export", "monsters"}).out);
  EXPECT_TRUE(std::filesystem::is_symlink(drive.Path("FLUSHKO/latest.json")));
  EXPECT_EQ(std::filesystem::status(drive.Path("BACKUP/monsters.json")).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(drive.Entries("BACKUP"), std::vector<std::string>{"monsters.json"});
}

// The five files of the board, named directly or through a link: one line, status 1, and
// nothing written.
TEST_F(ExportTest, AnOutputThatIsADataFileIsRefused) {
  WriteSettings();
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", PlayerFileBytes({SamplePlayer("a", "b")}));
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  drive.WriteFile("LORD/3RDPARTY.DAT", "list\r\n");
  drive.WriteFile("LORD/FLUSHKO.BAT", "batch\r\n");
  const struct {
    std::string output;
    std::string_view named;
  } cases[] = {
      {"FPLYRS.DAT", "C:\\FLUSHKO\\FPLYRS.DAT"},
      {"./benemy.dat", "BENEMY.DAT"},
      {"FLUSHKO.CFG", "FLUSHKO.CFG"},
      {"../LORD/3RDPARTY.DAT", "C:\\LORD\\3RDPARTY.DAT"},
      {drive.Path("LORD/FLUSHKO.BAT").string(), "C:\\LORD\\FLUSHKO.BAT"},
      {"players-link.json", "C:\\FLUSHKO\\FPLYRS.DAT"},
  };
  std::filesystem::create_symlink("FPLYRS.DAT", drive.Path("FLUSHKO/players-link.json"));
  std::filesystem::rename(drive.Path("FLUSHKO/BENEMY.DAT"), drive.Path("FLUSHKO/benemy.dat"));
  const auto before = DriveContents();
  for (const auto& c : cases) {
    const CommandResult result = Run({"export", "players", "--output", c.output});
    EXPECT_EQ(result.status, 1) << c.output;
    EXPECT_EQ(result.err, "flushcfg: " + c.output + ": is " + std::string(c.named) +
                              ", which an export never replaces; nothing written\n");
    EXPECT_EQ(DriveContents(), before) << c.output;
  }
}

// ---- Streaming ----

// A discarding output that counts what it is given.
class CountingBuffer : public std::streambuf {
 public:
  size_t count = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count += static_cast<size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++count;
    return c;
  }
};

long PeakKilobytes() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A sparse file of 64 MB (745,654 players of zeros): memory does not grow with it.
TEST_F(ExportTest, ALargeFileIsStreamedInMemoryThatDoesNotGrowWithIt) {
  constexpr long long Size = 64LL << 20;
  drive.WriteFile("FLUSHKO/FPLYRS.DAT", "");
  std::filesystem::resize_file(drive.Path("FLUSHKO/FPLYRS.DAT"), Size);
  CountingBuffer counted;
  std::ostream out(&counted);
  std::ostringstream err;
  const char* argv[] = {"flushcfg", "export", "players", "--format", "csv"};
  const long before = PeakKilobytes();
  ResetProgramState();
  EXPECT_EQ(RunCommandLine(5, argv, out, err), 1) << err.str();  // 64 MB is no whole number of records
  EXPECT_GT(counted.count, static_cast<size_t>(Size / PlayerRecordSize) * 60);
  EXPECT_LT(PeakKilobytes() - before, 16 * 1024);
}

// The reader of a pipe has gone (SIGPIPE ignored, as under systemd): no message, status 141.
TEST_F(ExportTest, AClosedPipeEndsQuietlyWith141) {
  class ClosedPipe : public std::streambuf {
   protected:
    std::streamsize xsputn(const char*, std::streamsize) override {
      errno = EPIPE;
      return 0;
    }
    int_type overflow(int_type) override {
      errno = EPIPE;
      return traits_type::eof();
    }
  } closed;
  drive.WriteFile("FLUSHKO/BENEMY.DAT", DefaultMonsterFileContents());
  std::ostream out(&closed);
  std::ostringstream err;
  const char* argv[] = {"flushcfg", "export", "monsters"};
  ResetProgramState();
  EXPECT_EQ(RunCommandLine(3, argv, out, err), 141);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
