// Text files as DOS writes and reads them.
#include "dos/TextFile.h"

#include "dos/ProgramStop.h"
#include "support/Fixtures.h"

// Each test gets a fresh TempDrive, and TextFile finds a file by the same name that drive wrote it
// under.
class TextFiles : public ::testing::Test {
 protected:
  TempDrive drive;
  // Stops at AtEnd, so a line end at the end of the file adds no empty line; capacity caps each
  // line.
  std::vector<std::string> ReadAll(const char* name, size_t capacity = 255) {
    TextFile file = TextFile::OpenForReading(name);
    std::vector<std::string> lines;
    while (!file.AtEnd()) lines.push_back(file.ReadLine(capacity));
    file.Close();
    return lines;
  }
};

// Files from Unix editors end their lines with a lone LF; it ends a line as CR LF does.
TEST_F(TextFiles, LinesEndAtCrLfALoneCrOrALoneLf) {
  // Each case pairs the raw bytes of a file with the lines ReadAll must return.
  struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n\r\nlast", {"one", "two", "", "last"}},
      {"one\ntwo\n\nlast\n", {"one", "two", "", "last"}},
      {"one\rtwo\n\r\nthree\r\r\n", {"one", "two", "", "three", ""}},
      {"one\n\x1Ahidden\n", {"one"}},
  };
  // In the third case a lone CR ends "one", the LF ends "two", CR LF gives the empty line, CR ends
  // "three", and the last CR LF gives a final empty line; in the fourth, byte 26 ends the file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // T.TXT is written anew for each case, so no bytes carry over from the case before.
    drive.WriteFile("T.TXT", c.bytes);
    EXPECT_EQ(ReadAll("T.TXT"), c.lines);
  }
}

TEST_F(TextFiles, ALongLfLineKeepsItsCapacityAndTheNextLineIsRead) {
  drive.WriteFile("T.TXT", std::string(300, 'x') + "\nnext\n");
  // The 220 extra characters are skipped up to the LF, as they are up to a CR LF.
  EXPECT_EQ(ReadAll("T.TXT", 80), (std::vector<std::string>{std::string(80, 'x'), "next"}));
}

// A rewritten file must read right under DOS, where a lone LF is no line end.
TEST_F(TextFiles, AppendingGivesEveryLineCrLf) {
  // before is the file as found, and after is what it must hold after EndOpenLine and
  // WriteLine("z").
  struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"a\nb\n", "a\r\nb\r\nz\r\n"}, {"a\nb", "a\r\nb\r\nz\r\n"},       {"a\r\nb\n\n", "a\r\nb\r\n\r\nz\r\n"},
      {"\n", "\r\nz\r\n"},           {"a\nb\n\x1A", "a\r\nb\r\nz\r\n"},
  };
  // Every lone LF already in the file becomes CR LF, a last line without an end ("a\nb") gets one,
  // and a trailing byte 26 is dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    drive.WriteFile("L.DAT", c.before);
    TextFile file = TextFile::OpenForAppending("L.DAT");
    // Ends an unfinished last line so that "z" starts a line of its own; after a file that already
    // ends in a line end, it adds nothing.
    file.EndOpenLine();
    file.WriteLine("z");
    file.Close();
    EXPECT_EQ(drive.ReadFile("L.DAT"), c.after);
  }
}

TEST_F(TextFiles, CharacterTwentySixEndsTheFile) {
  drive.WriteFile("T.TXT", "one\r\ntwo\x1Ahidden\r\n");
  EXPECT_EQ(ReadAll("T.TXT"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextFiles, ALongLineKeepsItsCapacityAndSkipsTheRest) {
  drive.WriteFile("T.TXT", std::string(300, 'x') + "\r\nnext\r\n");
  EXPECT_EQ(ReadAll("T.TXT", 80), (std::vector<std::string>{std::string(80, 'x'), "next"}));
}

TEST_F(TextFiles, AMissingLineReadsAsEmpty) {
  drive.WriteFile("T.TXT", "only\r\n");
  TextFile file = TextFile::OpenForReading("T.TXT");
  EXPECT_EQ(file.ReadLine(), "only");
  EXPECT_TRUE(file.AtEnd());
  // Reading past the end gives an empty string, not a stop.
  EXPECT_EQ(file.ReadLine(), "");
  file.Close();
}

TEST_F(TextFiles, CreateWritesExactBytesOnClose) {
  TextFile file = TextFile::Create("NEW.CFG");
  file.WriteLine("C:\\LORD\\");
  file.WriteNumber(-4);
  file.Close();
  // WriteLine ends with CR LF and WriteNumber with nothing, so the file ends at "-4".
  EXPECT_EQ(drive.ReadFile("NEW.CFG"), "C:\\LORD\\\r\n-4");
}

TEST_F(TextFiles, AppendCutsAtAnEndMarkInTheLast128Bytes) {
  drive.WriteFile("L.DAT", "a\r\n\x1A\x1A");
  TextFile file = TextFile::OpenForAppending("L.DAT");
  file.WriteLine("b");
  file.Close();
  // Both marks lie in the last 128 bytes, so appending starts at the first mark and overwrites
  // both.
  EXPECT_EQ(drive.ReadFile("L.DAT"), "a\r\nb\r\n");

  // An end mark further back than 128 bytes is left alone, as DOS does.
  std::string old = "x\x1A" + std::string(200, 'y');
  drive.WriteFile("M.DAT", old);
  TextFile other = TextFile::OpenForAppending("M.DAT");
  other.Write("z");
  other.Close();
  // The mark is at offset 1 of a 202-byte file, outside the last 128 bytes, so "z" goes after the
  // last byte.
  EXPECT_EQ(drive.ReadFile("M.DAT"), old + "z");
}

TEST_F(TextFiles, FailuresCarryTheDosCode) {
  EXPECT_EQ(RuntimeErrorCode([] { TextFile::OpenForReading("NONE.TXT"); }), ErrorFileNotFound);
  EXPECT_EQ(RuntimeErrorCode([] { TextFile::OpenForAppending("NONE.TXT"); }), ErrorFileNotFound);
  // Opening a missing file gives ErrorFileNotFound, but creating a file in a missing directory
  // gives ErrorPathNotFound.
  EXPECT_EQ(RuntimeErrorCode([] { TextFile::Create("NODIR\\NEW.TXT"); }), ErrorPathNotFound);
}
