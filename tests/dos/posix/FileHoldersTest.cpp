// Other processes holding a file open, found through /proc by device and inode.
#include "dos/FileHolders.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "support/Fixtures.h"
#include "support/RunningGame.h"

namespace {

class FileHolders : public ::testing::Test {
 protected:
  FileHolders() {
    drive.WriteFile("GAME/FPLYRS.DAT", "players");
    drive.WriteFile("OTHER/FPLYRS.DAT", "players");
  }
  // A second process that holds hostPath open until the test ends it.
  std::unique_ptr<OtherProcess> HoldOpen(const std::string& hostPath) {
    return std::make_unique<OtherProcess>([hostPath](OtherProcess& self) { Game::HoldOpen(self, hostPath); });
  }
  TempDrive drive;
};

TEST_F(FileHolders, FindsAnotherProcessByTheFileNotByTheName) {
  if (!std::filesystem::exists("/proc/self/fd")) GTEST_SKIP() << "no /proc here";
  std::filesystem::create_symlink(drive.Path("GAME/FPLYRS.DAT"), drive.Path("LINKED.DAT"));
  const std::string held = drive.Path("GAME/FPLYRS.DAT").string();
  struct Case {
    const char* heldPath;  // the file the other process opens
    const char* dosName;   // the name looked up
    bool found;
  };
  const Case cases[] = {
      {"GAME/FPLYRS.DAT", "C:\\GAME\\FPLYRS.DAT", true},
      {"GAME/FPLYRS.DAT", "c:\\game\\fplyrs.dat", true},    // DOS names match in any case
      {"GAME/FPLYRS.DAT", "C:\\LINKED.DAT", true},          // a link leads to the same file
      {"LINKED.DAT", "C:\\GAME\\FPLYRS.DAT", true},         // opened through the link
      {"OTHER/FPLYRS.DAT", "C:\\GAME\\FPLYRS.DAT", false},  // same name, another file
      {"GAME/FPLYRS.DAT", "C:\\GAME\\MISSING.DAT", false},
      {"GAME/FPLYRS.DAT", "Q:\\GAME\\FPLYRS.DAT", false},  // a drive the table lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.heldPath) + " looked up as " + c.dosName);
    auto game = HoldOpen(drive.Path(c.heldPath).string());
    const std::vector<FileHolder> holders = FindFileHolders(c.dosName);
    ASSERT_EQ(holders.size(), c.found ? 1u : 0u);
    if (c.found) {
      EXPECT_EQ(holders[0].pid, game->Pid());
      EXPECT_FALSE(holders[0].program.empty());
    }
    EXPECT_EQ(game->Wait(), 0);
  }
}

TEST_F(FileHolders, ThisProcessIsNeverAHolderAndAClosedFileIsFree) {
  const int own = open(drive.Path("GAME/FPLYRS.DAT").c_str(), O_RDONLY);
  ASSERT_GE(own, 0);
  auto game = HoldOpen(drive.Path("GAME/FPLYRS.DAT").string());
  EXPECT_EQ(FindFileHolders("C:\\GAME\\FPLYRS.DAT").size(), 1u);
  EXPECT_EQ(game->Wait(), 0);
  EXPECT_TRUE(FindFileHolders("C:\\GAME\\FPLYRS.DAT").empty());
  close(own);
}

TEST(FileHolderText, NamesTheFirstHolderAndCountsTheOthers) {
  EXPECT_EQ(DescribeFileHolders({}), "");
  EXPECT_EQ(DescribeFileHolders({{4242, "dosemu"}}), "dosemu (process 4242)");
  EXPECT_EQ(DescribeFileHolders({{10, "dosemu"}, {11, "dosemu"}, {12, "flushcfg"}}), "dosemu (process 10) and 2 more");
  // A colour code or a control character in a program's name is not passed to the screen.
  EXPECT_EQ(DescribeFileHolders({{7, "a`4b\x1b"}}), "a?4b? (process 7)");
}

}  // namespace
