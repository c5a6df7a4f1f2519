// Whole-file rewrites leave the old file or the new one, never a partial one.
#include "dos/SafeReplace.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dos/ProgramStop.h"
#include "support/Fixtures.h"

namespace {
struct stat StatOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}
}  // namespace

class SafeReplace : public ::testing::Test {
 protected:
  TempDrive drive;
};

TEST_F(SafeReplace, ReplacesContentsAndKeepsPermissions) {
  drive.WriteFile("DATA.DAT", "old");
  chmod(drive.Path("DATA.DAT").c_str(), 0640);
  ReplaceFileSafely("data.dat", "new contents");
  EXPECT_EQ(drive.ReadFile("DATA.DAT"), "new contents");
  struct stat info;
  stat(drive.Path("DATA.DAT").c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.Root()), {}), 1) << "no temporary file is left";
}

// Written in pieces; a replacement dropped before its commit, or refused by the last look,
// leaves the target as it was and no temporary file.
TEST_F(SafeReplace, InPiecesCommittedOrDropped) {
  const std::string big(200000, 'b');
  for (int ending : {0, 1, 2}) {  // commit, drop, refused by stillCurrent
    SCOPED_TRACE(ending);
    drive.WriteFile("DATA.DAT", "old");
    {
      SafeReplacement replacement = SafeReplacement::Begin("DATA.DAT");
      replacement.Write("first,");
      replacement.Write(big);
      EXPECT_EQ(drive.ReadFile("DATA.DAT"), "old");
      if (ending == 0) {
        EXPECT_TRUE(replacement.Commit());
      } else if (ending == 2) {
        EXPECT_FALSE(replacement.Commit([] { return false; }));
      }
    }
    EXPECT_EQ(drive.ReadFile("DATA.DAT"), ending == 0 ? "first," + big : "old");
    EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"DATA.DAT"}));
  }
}

// A path of this machine, as an export's output file is given: replaced the same way.
TEST_F(SafeReplace, AHostPathIsReplacedAsADosNameIs) {
  drive.MakeDirectory("out dir");
  drive.WriteFile("out dir/backup.json", "yesterday");
  chmod(drive.Path("out dir/backup.json").c_str(), 0640);
  SafeReplacement replacement = SafeReplacement::BeginHostPath(drive.Path("out dir/backup.json"), "backup.json");
  replacement.Write("today");
  replacement.Commit();
  EXPECT_EQ(drive.ReadFile("out dir/backup.json"), "today");
  EXPECT_EQ(StatOf(drive.Path("out dir/backup.json")).st_mode & 0777, 0640u);
  EXPECT_EQ(drive.Entries("out dir"), (std::vector<std::string>{"backup.json"}));
  // Relative to the working directory, as a command line names it.
  SafeReplacement relative = SafeReplacement::BeginHostPath("new.json", "new.json");
  relative.Write("fresh");
  relative.Commit();
  EXPECT_EQ(drive.ReadFile("new.json"), "fresh");
  EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"new.json", "out dir"}));
}

// Only a plain file is replaced: a rename over a device or a directory would put a plain
// file in its place.
TEST_F(SafeReplace, WhatIsNoPlainFileIsNotReplaced) {
  drive.MakeDirectory("DIR.DAT");
  EXPECT_EQ(RuntimeErrorCode([] { ReplaceFileSafely("DIR.DAT", "new"); }), ErrorAccessDenied);
  EXPECT_EQ(RuntimeErrorCode([] { SafeReplacement::BeginHostPath("/dev/null", "/dev/null"); }), ErrorAccessDenied);
  struct stat info;
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"DIR.DAT"}));
}

// No write bit at all is the DOS read-only attribute: DOS refuses to write such a file,
// and so does a rewrite here, for root too.
TEST_F(SafeReplace, AFileWithoutWriteBitsIsReadOnly) {
  struct {
    mode_t mode;
    bool replaced;
  } cases[] = {
      {0444, false}, {0400, false}, {0555, false}, {0000, false},
      {0644, true},  {0200, true},  {0604, true},  {0602, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode));
    drive.WriteFile("BENEMY.DAT", "old");
    chmod(drive.Path("BENEMY.DAT").c_str(), c.mode);
    const int code = RuntimeErrorCode([] { ReplaceFileSafely("BENEMY.DAT", "new"); });
    EXPECT_EQ(code, c.replaced ? 0 : ErrorAccessDenied);
    chmod(drive.Path("BENEMY.DAT").c_str(), 0644);
    EXPECT_EQ(drive.ReadFile("BENEMY.DAT"), c.replaced ? "new" : "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.Root()), {}), 1) << "no temporary file is left";
  }
}

// Root rewriting the BBS user's file leaves it to that user: owner, group and bits.
TEST_F(SafeReplace, RootKeepsTheOwnerGroupAndBits) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  for (mode_t mode : {0640u, 0600u, 02775u}) {
    SCOPED_TRACE(std::to_string(mode));
    drive.WriteFile("FPLYRS.DAT", "old");
    ASSERT_EQ(chown(drive.Path("FPLYRS.DAT").c_str(), 1234, 5678), 0);
    chmod(drive.Path("FPLYRS.DAT").c_str(), mode);
    ReplaceFileSafely("FPLYRS.DAT", "new");
    const struct stat info = StatOf(drive.Path("FPLYRS.DAT"));
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 5678u);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(drive.ReadFile("FPLYRS.DAT"), "new");
  }
}

// A user who may not give the file away keeps its group where a member, and its bits.
TEST_F(SafeReplace, AnOrdinaryUserKeepsWhatItCan) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  chmod(drive.Root().c_str(), 0777);
  struct {
    gid_t group;
    gid_t expectedGroup;
  } cases[] = {{5678, 5678}, {9999, 1234}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    drive.WriteFile("3RDPARTY.DAT", "old");
    ASSERT_EQ(chown(drive.Path("3RDPARTY.DAT").c_str(), 4321, c.group), 0);
    chmod(drive.Path("3RDPARTY.DAT").c_str(), 0666);
    const pid_t child = fork();
    if (child == 0) {
      const gid_t groups[] = {5678};
      if (setgroups(1, groups) != 0 || setgid(1234) != 0 || setuid(1234) != 0) _exit(99);
      _exit(RuntimeErrorCode([] { ReplaceFileSafely("3RDPARTY.DAT", "new"); }));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const struct stat info = StatOf(drive.Path("3RDPARTY.DAT"));
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, c.expectedGroup);
    EXPECT_EQ(info.st_mode & 07777, 0666u);
    EXPECT_EQ(drive.ReadFile("3RDPARTY.DAT"), "new");
  }
}

// The running user must be allowed to write the file, as opening it for writing would
// require: a rewrite never takes root's file from it through a writable directory.
TEST_F(SafeReplace, TheRunningUserMayWriteTheTarget) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  constexpr uid_t Nobody = 65534;
  chmod(drive.Root().c_str(), 0777);
  // A file everyone may write is replaced, and then belongs to the user who may not give it away.
  struct {
    uid_t owner;
    mode_t mode;
    int code;
    uid_t ownerAfter;
  } cases[] = {
      {0, 0644, ErrorAccessDenied, 0},
      {0, 0660, ErrorAccessDenied, 0},
      {0, 0666, 0, Nobody},
      {Nobody, 0644, 0, Nobody},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.mode));
    drive.WriteFile("FLUSHKO.CFG", "old");
    ASSERT_EQ(chown(drive.Path("FLUSHKO.CFG").c_str(), c.owner, 0), 0);
    chmod(drive.Path("FLUSHKO.CFG").c_str(), c.mode);
    const pid_t child = fork();
    if (child == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0) _exit(99);
      _exit(RuntimeErrorCode([] { ReplaceFileSafely("FLUSHKO.CFG", "new"); }));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.code);
    EXPECT_EQ(drive.ReadFile("FLUSHKO.CFG"), c.code == 0 ? "new" : "old");
    EXPECT_EQ(StatOf(drive.Path("FLUSHKO.CFG")).st_uid, c.ownerAfter);
    EXPECT_EQ(drive.Entries(), (std::vector<std::string>{"FLUSHKO.CFG"}));
  }
}

// The link stays and its final target gets the new bytes; the temporary file lies beside
// the target, so the rename never crosses into the link's directory.
TEST_F(SafeReplace, ASymbolicLinkStaysAndItsTargetIsReplaced) {
  namespace fs = std::filesystem;
  drive.MakeDirectory("REAL");
  struct {
    const char* link;
    std::string pointsTo;
  } cases[] = {
      {"LORD/3RDPARTY.DAT", "../REAL/LIST.DAT"},
      {"LORD/3RDPARTY.DAT", drive.Path("REAL/LIST.DAT").string()},
      {"LORD/3RDPARTY.DAT", "HOP.DAT"},  // HOP.DAT in LORD links on to the real file
      {"LORD/FPLYRS.DAT", "../REAL/LIST.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.link) + " -> " + c.pointsTo);
    drive.WriteFile("REAL/LIST.DAT", "old");
    fs::remove_all(drive.Path("LORD"));
    drive.MakeDirectory("LORD");
    fs::create_symlink("../REAL/LIST.DAT", drive.Path("LORD/HOP.DAT"));
    fs::create_symlink(c.pointsTo, drive.Path(c.link));
    const std::string dosName = std::string("C:\\") + c.link;
    ReplaceFileSafely(std::string(dosName).replace(dosName.find('/'), 1, "\\"), "new");
    EXPECT_TRUE(fs::is_symlink(drive.Path(c.link)));
    EXPECT_EQ(fs::read_symlink(drive.Path(c.link)), c.pointsTo);
    EXPECT_EQ(drive.ReadFile("REAL/LIST.DAT"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(drive.Path("REAL")), {}), 1) << "no temporary file is left";
    EXPECT_EQ(std::distance(fs::directory_iterator(drive.Path("LORD")), {}), 2);
  }
  // A link to nothing yet: the file is created where it points.
  fs::remove(drive.Path("REAL/LIST.DAT"));
  fs::create_symlink("../REAL/LIST.DAT", drive.Path("LORD/3RDPARTY.DAT"));
  ReplaceFileSafely("C:\\LORD\\3RDPARTY.DAT", "first");
  EXPECT_TRUE(fs::is_symlink(drive.Path("LORD/3RDPARTY.DAT")));
  EXPECT_EQ(drive.ReadFile("REAL/LIST.DAT"), "first");
}

TEST_F(SafeReplace, ALinkLoopIsAPathNotFound) {
  std::filesystem::create_symlink("B.DAT", drive.Path("A.DAT"));
  std::filesystem::create_symlink("A.DAT", drive.Path("B.DAT"));
  EXPECT_EQ(RuntimeErrorCode([] { ReplaceFileSafely("A.DAT", "new"); }), ErrorPathNotFound);
}

// The temporary file is created exclusively under a name of this process: links planted
// beside the target (by whoever may write the directory) and other writers' temporary
// files are neither written through nor removed.
TEST_F(SafeReplace, OthersTemporaryFilesAndPlantedLinksStay) {
  drive.WriteFile("ELSEWHERE.TXT", "precious");
  drive.WriteFile("DATA.DAT", "old");
  drive.WriteFile(".DATA.DAT.1.00000000", "another writer's");
  std::filesystem::create_symlink(drive.Path("ELSEWHERE.TXT"), drive.Path(".DATA.DAT.new"));
  ReplaceFileSafely("DATA.DAT", "new");
  EXPECT_EQ(drive.ReadFile("ELSEWHERE.TXT"), "precious");
  EXPECT_EQ(drive.ReadFile("DATA.DAT"), "new");
  EXPECT_EQ(drive.Entries(),
            (std::vector<std::string>{".DATA.DAT.1.00000000", ".DATA.DAT.new", "DATA.DAT", "ELSEWHERE.TXT"}));
}

// The rewrite gives the program's own name a new file; another hard link of the old one
// keeps the old bytes.
TEST_F(SafeReplace, AnotherHardLinkKeepsTheOldContents) {
  drive.WriteFile("DATA.DAT", "old");
  std::filesystem::create_hard_link(drive.Path("DATA.DAT"), drive.Path("COPY.DAT"));
  ReplaceFileSafely("DATA.DAT", "new");
  EXPECT_EQ(drive.ReadFile("DATA.DAT"), "new");
  EXPECT_EQ(drive.ReadFile("COPY.DAT"), "old");
}

#ifdef FLUSHCFG_FAILSHIM
// The operation that the sweep below fails at each of its I/O points in turn.
TEST(SafeReplaceChild, ReplaceDataFile) {
  SKIP_UNLESS_CHILD();
  ReplaceFileSafely("DATA.DAT", std::string(100000, 'n'));
}

TEST_F(SafeReplace, AFailureAtAnyStepLeavesTheOldFileWhole) {
  const std::string oldContents(50000, 'o'), newContents(100000, 'n');
  const std::string self = "SafeReplaceChild.ReplaceDataFile";
  for (const char* action : {"fail", "kill", "short"}) {
    for (int nth = 1; nth <= 12; ++nth) {
      SCOPED_TRACE(std::string(action) + " at I/O point " + std::to_string(nth));
      drive.WriteFile("DATA.DAT", oldContents);
      RunTestInChild(self,
                     {std::string("LD_PRELOAD=") + FLUSHCFG_FAILSHIM, "FAULT_OPS=all", "FAULT_PATH=DATA.DAT",
                      "FAULT_NTH=" + std::to_string(nth), std::string("FAULT_ACTION=") + action, "FAULT_ERRNO=ENOSPC"});
      std::string now = drive.ReadFile("DATA.DAT");
      EXPECT_TRUE(now == oldContents || now == newContents) << "size " << now.size();
    }
  }
}
#endif
