// Text files with CR LF line ends, read and written as the DOS programs expect.
// A failure throws RuntimeError with the DOS code.
#pragma once
#include <string>
#include <string_view>

class TextFile {
 public:
  static TextFile OpenForReading(std::string_view dosName);
  // Create or truncate. The whole file is replaced safely on Close (old or new, never half).
  static TextFile Create(std::string_view dosName);
  // Writing goes on at the end; a character 26 in the last 128 bytes is cut off first, and
  // each lone LF before it becomes CR LF, so the rewritten file reads right under DOS.
  static TextFile OpenForAppending(std::string_view dosName);

  TextFile(TextFile&&) noexcept;
  TextFile& operator=(TextFile&&) noexcept;
  ~TextFile();  // an unclosed file is dropped: buffered text is lost, as on a stop

  // Characters up to CR, LF or character 26; at most capacity kept, the rest of the line
  // skipped; then past the CR and one LF. A lone LF ends a line too: the lists and
  // configurations of Unix editors come through line by line.
  std::string ReadLine(size_t capacity = 255);
  bool AtEnd() const;  // at the end or at character 26

  // Appending: CR LF first when the file's last line has no line end, so that nothing
  // written is joined to that line.
  void EndOpenLine();
  void Write(std::string_view text);
  void WriteLine(std::string_view text);  // text and CR LF
  void WriteNumber(long long number);
  void Close();

 private:
  enum class Mode { Closed, Reading, Creating, Appending };
  TextFile(Mode mode, std::string_view dosName);
  Mode mode_ = Mode::Closed;
  std::string dosName_;
  std::string hostPath_;
  std::string content_;  // reading: the whole file; writing: what Close writes
  size_t readPosition_ = 0;
};
