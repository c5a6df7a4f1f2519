// The DOS file layer on Windows: drive letters, the read-only attribute, safe rewrites that
// keep a file's attributes, record locks that other handles meet, and the holders of a file.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dos/DosNames.h"
#include "dos/FileHolders.h"
#include "dos/HostEnvironment.h"
#include "dos/ProgramStop.h"
#include "dos/RecordFile.h"
#include "dos/SafeReplace.h"
#include "support/Fixtures.h"

namespace {

// Returns the raw attribute bits of a host path, for testing single flags such as hidden.
DWORD Attributes(const std::filesystem::path& path) { return GetFileAttributesW(path.wstring().c_str()); }

// A refused change fails the test from inside this helper.
void SetAttributes(const std::filesystem::path& path, DWORD attributes) {
  ASSERT_TRUE(SetFileAttributesW(path.wstring().c_str(), attributes));
}

// ---- Drives ----

struct TableCase {
  // The text put in FLUSHKO_DRIVES, and the exit status CheckDriveTable is expected to report for
  // it; 0 means the table is accepted.
  const char* table;
  int exitStatus;
};

TEST(WindowsDriveTable, EntriesAreALetterAndAnAbsoluteWindowsDirectory) {
  TempDrive drive;  // a working directory on drive C: of the table
  const std::string root = drive.Root().string();
  // An empty table is accepted. A relative directory, a two-letter drive, an empty directory, a
  // Unix path and the letter C given twice in different case are each refused with 1.
  const TableCase cases[] = {
      {"", 0},  // each drive is itself
      {"C=bbs", 1},
      {"CC=D:\\BBS", 1},
      {"C=", 1},
      {"C=/srv/bbs", 1},  // a Unix directory is no Windows one
      {"C=Z:\\A;c=Z:\\B", 1},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.table);
    SetHostVariable("FLUSHKO_DRIVES", c.table);
    // CheckDriveTable is called a second time only to stream its message when the status differs.
    EXPECT_EQ(CheckDriveTable().exitStatus, c.exitStatus) << CheckDriveTable().message;
  }
  // The table itself is valid, but its only drive lies below the working directory, which the code
  // treats as a separate refusal, status 3, naming the drives.
  SetHostVariable("FLUSHKO_DRIVES", "D=" + root + "\\ELSEWHERE");
  const StartRefusal outside = CheckDriveTable();
  EXPECT_EQ(outside.exitStatus, 3);
  EXPECT_NE(outside.message.find("lies on none of the drives D="), std::string::npos) << outside.message;
}

TEST(WindowsDriveTable, WithoutATableEachDriveIsItself) {
  TempDrive drive;
  ClearHostVariable("FLUSHKO_DRIVES");
  // With no table, a letter maps to that drive's own root.
  EXPECT_EQ(DriveRoot('d'), "D:\\");
  EXPECT_EQ(CheckDriveTable().exitStatus, 0);
  const std::string cwd = drive.Root().string();
  std::string expected;
  // CurrentDirectory gives the working directory upper-cased and with backslashes, built here
  // character by character for comparison. HostPath of a relative name keeps the working directory
  // as the host spells it.
  for (char c : cwd)
    expected.push_back(c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  EXPECT_EQ(CurrentDirectory(), expected);
  EXPECT_EQ(HostPath("SUB.DAT"), cwd + "\\SUB.DAT");
}

TEST(WindowsDriveTable, ATableMapsTheGamesDriveOntoADirectory) {
  TempDrive drive;  // C= the drive's root, as a DOSBox mount
  drive.WriteFile("LORD/3rdparty.dat", "x");
  // The file was written as "3rdparty.dat", so both the upper-case name and the wildcard pattern
  // match it only through a case-blind lookup.
  EXPECT_TRUE(FileExists("C:\\LORD\\3RDPARTY.DAT"));  // found without regard to case
  EXPECT_TRUE(FileExists("c:\\lord\\3RD*.*"));
  EXPECT_FALSE(FileExists("C:\\LORD\\NONE.DAT"));
  // An unknown directory and a drive missing from the table are both path-not-found.
  EXPECT_EQ(RuntimeErrorCode([] { HostPath("C:\\NOWHERE\\X.DAT"); }), ErrorPathNotFound);
  EXPECT_EQ(RuntimeErrorCode([] { HostPath("Q:\\X.DAT"); }), ErrorPathNotFound);  // a drive the table lacks
  EXPECT_EQ(CurrentDirectory(), "C:\\");
}

// ---- The read-only attribute ----

TEST(WindowsReadOnly, AFileWithTheAttributeIsNeitherOpenedForWritingNorReplacedNorErased) {
  TempDrive drive;
  drive.WriteFile("R.DAT", "old!");
  SetAttributes(drive.Path("R.DAT"), FILE_ATTRIBUTE_READONLY);
  // The read-only attribute refuses opening for writing, replacing and erasing alike, while
  // opening for reading still succeeds with code 0.
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::OpenExisting("R.DAT", 2); }), ErrorAccessDenied);
  EXPECT_EQ(RuntimeErrorCode([] { ReplaceFileSafely("R.DAT", "new!"); }), ErrorAccessDenied);
  EXPECT_EQ(RuntimeErrorCode([] { EraseFile("R.DAT"); }), ErrorAccessDenied);
  EXPECT_EQ(RuntimeErrorCode([] { RecordFile::OpenForReading("R.DAT", 2); }), 0);
  EXPECT_EQ(drive.ReadFile("R.DAT"), "old!");
  // Clears the attribute before the drive goes out of scope.
  SetAttributes(drive.Path("R.DAT"), FILE_ATTRIBUTE_NORMAL);
}

// ---- Safe rewrites ----

TEST(WindowsSafeReplace, TheNewFileKeepsTheOldOnesAttributesAndLeavesNoTemporaryFile) {
  TempDrive drive;
  drive.WriteFile("GAME.DAT", "old contents");
  // Hidden and archive are set together. Only hidden is checked afterwards, and the single
  // directory entry shows no temporary file is left behind.
  SetAttributes(drive.Path("GAME.DAT"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  ReplaceFileSafely("GAME.DAT", "new");
  EXPECT_EQ(drive.ReadFile("GAME.DAT"), "new");
  EXPECT_TRUE(Attributes(drive.Path("GAME.DAT")) & FILE_ATTRIBUTE_HIDDEN);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(drive.Root()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"GAME.DAT"});
}

TEST(WindowsSafeReplace, CreatesAMissingFileAndReplacesAFileOpenInThisProgram) {
  TempDrive drive;
  ReplaceFileSafely("NEW.DAT", "first");
  EXPECT_EQ(drive.ReadFile("NEW.DAT"), "first");
  // The record file keeps its own handle open during the rewrite. Afterwards it no longer refers
  // to the file at the name.
  RecordFile open = RecordFile::OpenExisting("NEW.DAT", 1);  // as an editor holds it
  ReplaceFileSafely("NEW.DAT", "second");
  EXPECT_EQ(drive.ReadFile("NEW.DAT"), "second");
  EXPECT_FALSE(open.IsAt("NEW.DAT"));
}

TEST(WindowsSafeReplace, ALastLookThatSaysNoLeavesTheFileAndNoTemporaryOne) {
  TempDrive drive;
  drive.WriteFile("KEEP.DAT", "kept");
  // A stillCurrent check that answers false makes the rewrite return false and change nothing.
  EXPECT_FALSE(ReplaceFileSafely("KEEP.DAT", "lost", [] { return false; }));
  EXPECT_EQ(drive.ReadFile("KEEP.DAT"), "kept");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.Root()), std::filesystem::directory_iterator()), 1);
}

// ---- Record locks ----

TEST(WindowsRecordLocks, ALockedRecordCannotBeLockedByAnotherHandleUntilUnlocked) {
  TempDrive drive;
  drive.WriteFile("R.DAT", "AAAABBBBCCCC");
  RecordFile file = RecordFile::OpenExisting("R.DAT", 4);
  HANDLE other =
      CreateFileW(drive.Path("R.DAT").wstring().c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  // As the game's lock would: taken and given back at once where it can be had.
  auto lockable = [&](long long offset) {
    OVERLAPPED at{};
    // Only the low 32 bits of the offset are set, enough for the offsets used here.
    at.Offset = static_cast<DWORD>(offset);
    if (!LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return false;
    UnlockFileEx(other, 0, 1, 0, &at);
    return true;
  };
  file.LockRecord("R.DAT", 1);
  EXPECT_TRUE(lockable(0));
  EXPECT_FALSE(lockable(5));
  // A second lock of the same file takes the place of the first, as an fcntl lock does.
  file.LockRecord("R.DAT", 2);
  EXPECT_TRUE(lockable(5));
  EXPECT_FALSE(lockable(9));
  file.Unlock();
  EXPECT_TRUE(lockable(9));
  CloseHandle(other);
}

// ---- The holders of a file ----

// hold_file.exe of this build holds the file open until its standard input ends.
class WindowsHolder {
 public:
  // Two pipes connect to the child. The parent's ends are made non-inheritable and the child's
  // ends are closed here, so closing input_ is the only thing that ends the child's input. The
  // constructor then blocks until the child writes "held", meaning it has the file open.
  explicit WindowsHolder(const std::filesystem::path& file) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childInput = nullptr;
    HANDLE childOutput = nullptr;
    CreatePipe(&childInput, &input_, &inherit, 0);
    CreatePipe(&output_, &childOutput, &inherit, 0);
    SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = childInput;
    start.hStdOutput = childOutput;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + std::filesystem::path(FLUSHCFG_BUILD_DIR "/hold_file.exe").wstring() + L"\" \"" +
                           file.wstring() + L"\"";
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process_);
    CloseHandle(childInput);
    CloseHandle(childOutput);
    char said[8] = {};
    DWORD got = 0;
    if (started_) ReadFile(output_, said, 4, &got, nullptr);  // "held"
    // Started is false if the process could not be created or its first four bytes were not
    // "held".
    started_ = started_ && std::string(said, got) == "held";
  }
  ~WindowsHolder() { Release(); }
  bool Started() const { return started_; }
  DWORD Pid() const { return process_.dwProcessId; }
  // Closing input_ ends the child's input so it lets go of the file. Its exit is waited for up to
  // 10 seconds, and each handle is nulled so a second call does nothing.
  void Release() {
    if (input_) CloseHandle(input_);
    input_ = nullptr;
    if (process_.hProcess) {
      WaitForSingleObject(process_.hProcess, 10000);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
      process_.hProcess = nullptr;
    }
    if (output_) CloseHandle(output_);
    output_ = nullptr;
  }

 private:
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// The editor's own open handle never counts as a holder. The holder stays found after that handle
// closes, and the list is empty again once the holder goes out of scope.
TEST(WindowsFileHolders, AnotherProgramHoldingTheFileIsFoundAndThisOneIsNot) {
  TempDrive drive;
  drive.WriteFile("FPLYRS.DAT", std::string(89, 'p'));
  EXPECT_TRUE(FindFileHolders("FPLYRS.DAT").empty());
  RecordFile ours = RecordFile::OpenExisting("FPLYRS.DAT", 89);  // the editor's own handle
  EXPECT_TRUE(FindFileHolders("FPLYRS.DAT").empty());
  {
    WindowsHolder game(drive.Path("FPLYRS.DAT"));
    ASSERT_TRUE(game.Started());
    const std::vector<FileHolder> holders = FindFileHolders("FPLYRS.DAT");
    ASSERT_EQ(holders.size(), 1u);
    // The Restart Manager names the program where it can (Wine's names nobody).
    if (holders[0].pid != 0) EXPECT_EQ(holders[0].pid, static_cast<int>(game.Pid()));
    else EXPECT_EQ(DescribeFileHolders(holders), "another program");
    ours.Close();
    EXPECT_EQ(FindFileHolders("FPLYRS.DAT").size(), 1u);
  }
  EXPECT_TRUE(FindFileHolders("FPLYRS.DAT").empty());
}

}  // namespace
