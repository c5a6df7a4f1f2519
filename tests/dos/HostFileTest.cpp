// Whole host files read and written in one call: every byte through, failures as DOS codes.
#include "dos/HostFile.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "dos/ProgramStop.h"
#include "support/Fixtures.h"

namespace {

class HostFile : public ::testing::Test {
 protected:
  TempDrive drive;
  std::string PathOf(const char* relative) const { return drive.Path(relative).string(); }
};

std::string EveryByte(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST_F(HostFile, BytesComeBackAsWrittenWhateverTheSize) {
  // Empty, one byte, and more than one read's buffer.
  for (size_t size : {size_t{0}, size_t{1}, size_t{65536 * 2 + 3}}) {
    SCOPED_TRACE(size);
    const std::string bytes = EveryByte(size);
    ASSERT_EQ(WriteHostFile(PathOf("DATA.BIN"), bytes), 0);
    std::string read = "left over";
    ASSERT_EQ(ReadHostFile(PathOf("DATA.BIN"), read), 0);
    EXPECT_EQ(read, bytes);
  }
  // Writing again truncates: nothing of the longer file stays behind.
  ASSERT_EQ(WriteHostFile(PathOf("DATA.BIN"), "short"), 0);
  EXPECT_EQ(drive.ReadFile("DATA.BIN"), "short");
}

TEST_F(HostFile, FailuresComeBackAsTheirDosCodes) {
  drive.MakeDirectory("DIR");
  const struct {
    const char* what;
    const char* path;
    int readCode;
    int writeCode;
  } cases[] = {
      {"a missing file", "MISSING.DAT", ErrorFileNotFound, 0},
      {"a missing directory", "NODIR/DATA.DAT", ErrorFileNotFound, ErrorFileNotFound},
      {"a directory", "DIR", ErrorAccessDenied, ErrorAccessDenied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes;
    EXPECT_EQ(ReadHostFile(PathOf(c.path), bytes), c.readCode);
    EXPECT_EQ(WriteHostFile(PathOf(c.path), "x"), c.writeCode);
  }
}

// The read for callers that stop: a file by its DOS name found whatever its case; a failure
// is the runtime-error stop with the DOS code and the system's reason, as any file operation's.
TEST_F(HostFile, ContentsByDosNameOrTheStopWithTheSystemsReason) {
  drive.WriteFile("data.bin", EveryByte(70000));
  drive.MakeDirectory("DIR");
  EXPECT_EQ(DosFileContents("C:\\DATA.BIN"), EveryByte(70000));
  const struct {
    const char* name;
    int code;
    int systemError;
  } cases[] = {
      {"C:\\MISSING.DAT", ErrorFileNotFound, ENOENT},
      {"C:\\DIR", ErrorAccessDenied, EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DosFileContents(c.name);
      ADD_FAILURE() << "read without a stop";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.Code(), c.code);
      EXPECT_EQ(error.SystemError(), c.systemError);
    }
  }
}

#ifdef FLUSHCFG_FAILSHIM
// The write that the test below disturbs; its code must be the one the parent expects.
TEST(HostFileChild, WriteDataFile) {
  SKIP_UNLESS_CHILD();
  const char* expected = std::getenv("FLUSHCFG_EXPECTED_CODE");
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(WriteHostFile("DATA.BIN", EveryByte(100000)), std::atoi(expected));
}

// A write that moves only part of the bytes, or that a signal interrupts, goes on with the
// rest; a full disk is error 101.
TEST_F(HostFile, ShortAndInterruptedWritesGoOnAndAFullDiskIsReported) {
  const struct {
    const char* action;
    const char* persist;
    const char* error;
    int code;
  } cases[] = {
      {"short", "0", "ENOSPC", 0},
      {"fail", "0", "EINTR", 0},
      {"fail", "0", "ENOSPC", ErrorDiskFull},
      {"short", "1", "ENOSPC", ErrorDiskFull},  // half, then nothing more fits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.error + (c.persist[0] == '1' ? " from the first write on" : ""));
    const int status = RunTestInChild(
        "HostFileChild.WriteDataFile",
        {std::string("LD_PRELOAD=") + FLUSHCFG_FAILSHIM, "FAULT_OPS=write", "FAULT_PATH=DATA.BIN", "FAULT_NTH=1",
         std::string("FAULT_PERSIST=") + c.persist, std::string("FAULT_ACTION=") + c.action,
         std::string("FAULT_ERRNO=") + c.error, "FLUSHCFG_EXPECTED_CODE=" + std::to_string(c.code)});
    EXPECT_EQ(status, 0);
    if (c.code == 0) {
      EXPECT_EQ(drive.ReadFile("DATA.BIN"), EveryByte(100000));
    }
  }
}
#endif

}  // namespace
