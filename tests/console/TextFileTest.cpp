// Text files as DOS writes and reads them.
#include "console/TextFile.h"

#include "console/ProgramStop.h"
#include "support/Fixtures.h"

// Each test gets a fresh TempDrive, and the names the tests pass to TextFile find the files
// written through drive under the same names.
class TextFiles : public ::testing::Test {
 protected:
  TempDrive drive;
  // Reads until AtEnd, so a file ending in CR LF gives no extra empty line; capacity goes to every
  // ReadLine call.
  std::vector<std::string> ReadAll(const char* name, size_t capacity = 255) {
    TextFile file = TextFile::OpenForReading(name);
    std::vector<std::string> lines;
    while (!file.AtEnd()) lines.push_back(file.ReadLine(capacity));
    file.Close();
    return lines;
  }
};

TEST_F(TextFiles, LinesEndAtCrLfAndALoneLfIsText) {
  drive.WriteFile("T.TXT", "one\r\ntwo\nstill two\r\n\r\nlast");
  // The lone LF stays inside the second line, the CR LF right after another CR LF gives the empty
  // string, and "last" is read though no line end follows it.
  EXPECT_EQ(ReadAll("T.TXT"), (std::vector<std::string>{"one", "two\nstill two", "", "last"}));
}

TEST_F(TextFiles, CharacterTwentySixEndsTheFile) {
  drive.WriteFile("T.TXT", "one\r\ntwo\x1Ahidden\r\n");
  // Byte 26 stops reading in mid-line, so nothing after it comes back, not even the CR LF that
  // ends the line.
  EXPECT_EQ(ReadAll("T.TXT"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextFiles, ALongLineKeepsItsCapacityAndSkipsTheRest) {
  drive.WriteFile("T.TXT", std::string(300, 'x') + "\r\nnext\r\n");
  // The 220 characters beyond the capacity of 80 are skipped up to the CR LF, so the next read
  // starts at "next".
  EXPECT_EQ(ReadAll("T.TXT", 80), (std::vector<std::string>{std::string(80, 'x'), "next"}));
}

TEST_F(TextFiles, AMissingLineReadsAsEmpty) {
  drive.WriteFile("T.TXT", "only\r\n");
  TextFile file = TextFile::OpenForReading("T.TXT");
  EXPECT_EQ(file.ReadLine(), "only");
  EXPECT_TRUE(file.AtEnd());
  // Reading past the end gives an empty string rather than stopping the program.
  EXPECT_EQ(file.ReadLine(), "");
  file.Close();
}

TEST_F(TextFiles, CreateWritesExactBytesOnClose) {
  TextFile file = TextFile::Create("NEW.CFG");
  file.WriteLine("C:\\LORD\\");
  file.WriteNumber(-4);
  file.Close();
  // WriteNumber adds no line end, so the file ends at "-4".
  EXPECT_EQ(drive.ReadFile("NEW.CFG"), "C:\\LORD\\\r\n-4");
}

TEST_F(TextFiles, AppendCutsAtAnEndMarkInTheLast128Bytes) {
  drive.WriteFile("L.DAT", "a\r\n\x1A\x1A");
  TextFile file = TextFile::OpenForAppending("L.DAT");
  file.WriteLine("b");
  file.Close();
  // Both marks lie in the last 128 bytes, so the appended text starts at the first of them.
  EXPECT_EQ(drive.ReadFile("L.DAT"), "a\r\nb\r\n");

  // An end mark further back than 128 bytes is left alone, as DOS does.
  std::string old = "x\x1A" + std::string(200, 'y');
  drive.WriteFile("M.DAT", old);
  TextFile other = TextFile::OpenForAppending("M.DAT");
  other.Write("z");
  other.Close();
  // The mark is at offset 1 of a 202-byte file, outside the last 128 bytes, so it stays.
  EXPECT_EQ(drive.ReadFile("M.DAT"), old + "z");
}

TEST_F(TextFiles, FailuresCarryTheDosCode) {
  EXPECT_EQ(RuntimeErrorCode([] { TextFile::OpenForReading("NONE.TXT"); }), ErrorFileNotFound);
  EXPECT_EQ(RuntimeErrorCode([] { TextFile::OpenForAppending("NONE.TXT"); }), ErrorFileNotFound);
  EXPECT_EQ(RuntimeErrorCode([] { TextFile::Create("NODIR\\NEW.TXT"); }), ErrorPathNotFound);
}
