/*
 * Buffers a DOS text file in memory. Opening for reading or appending loads the whole host file
 * into content_. Writes only extend content_, and Close hands the complete text to
 * ReplaceFileSafely. mode_ decides which calls are allowed, and Close ends every mode. After
 * Close, a moved-from object or any misuse throws ErrorFileNotOpen.
 */
#include "dos/TextFile.h"

#include <cerrno>

#include "dos/DosNames.h"
#include "dos/HostFile.h"
#include "dos/ProgramStop.h"
#include "dos/SafeReplace.h"

namespace {

constexpr char EndOfFileMark = 26;
constexpr size_t EndMarkWindow = 128;  // DOS looks for the end mark in the last record only

// Each LF that no CR precedes gets one.
std::string WithCrLfLineEnds(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only an LF without a CR right before it gains one: "a\nb\r\n" becomes "a\r\nb\r\n". The i ==
    // 0 test keeps text[i - 1] from reading before the start.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) result.push_back('\r');
    result.push_back(text[i]);
  }
  return result;
}

}  // namespace

TextFile::TextFile(Mode mode, std::string_view dosName)
    : mode_(mode), dosName_(dosName), hostPath_(HostPath(dosName)) {}

// The members start from their defaults, and the move assignment then fills them in.
TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

TextFile& TextFile::operator=(TextFile&& other) noexcept {
  mode_ = other.mode_;
  dosName_ = std::move(other.dosName_);
  hostPath_ = std::move(other.hostPath_);
  content_ = std::move(other.content_);
  readPosition_ = other.readPosition_;
  // The source is left Closed, so a later Close on it throws instead of writing an empty file.
  other.mode_ = Mode::Closed;
  return *this;
}

TextFile::~TextFile() = default;

TextFile TextFile::OpenForReading(std::string_view dosName) {
  TextFile file(Mode::Reading, dosName);
  file.content_ = HostFileContents(file.hostPath_);
  return file;
}

TextFile TextFile::Create(std::string_view dosName) {
  // The directory must exist now, as with a DOS create; the bytes land on Close.
  return TextFile(Mode::Creating, dosName);
}

TextFile TextFile::OpenForAppending(std::string_view dosName) {
  TextFile file(Mode::Appending, dosName);
  file.content_ = HostFileContents(file.hostPath_);
  // For a 300-byte file the search starts at byte 172. A file of 128 bytes or fewer is searched
  // from byte 0.
  size_t windowStart = file.content_.size() > EndMarkWindow ? file.content_.size() - EndMarkWindow : 0;
  size_t mark = file.content_.find(EndOfFileMark, windowStart);
  // Cuts the first mark in the window and everything after it.
  if (mark != std::string::npos) file.content_.resize(mark);
  // Applied to all the kept text, so lone LFs earlier in the file are converted too.
  file.content_ = WithCrLfLineEnds(file.content_);
  return file;
}

std::string TextFile::ReadLine(size_t capacity) {
  if (mode_ != Mode::Reading) throw RuntimeError(ErrorFileNotOpen);
  // For "AB\r\nCD" from position 0, end is 2 and the line is "AB". Steps 73 and 74 then move the
  // position to 4. With capacity 1 the line is "A", and the "B" is skipped.
  size_t end = content_.find_first_of(std::string_view("\r\n\x1A", 3), readPosition_);
  if (end == std::string::npos) end = content_.size();
  std::string line = content_.substr(readPosition_, std::min(end - readPosition_, capacity));
  // A character 26 is not stepped over, so AtEnd stays true and each further call returns an empty
  // line.
  readPosition_ = end;
  if (readPosition_ < content_.size() && content_[readPosition_] == '\r') ++readPosition_;
  if (readPosition_ < content_.size() && content_[readPosition_] == '\n') ++readPosition_;
  return line;
}

bool TextFile::AtEnd() const { return readPosition_ >= content_.size() || content_[readPosition_] == EndOfFileMark; }

void TextFile::EndOpenLine() {
  if (mode_ != Mode::Appending) throw RuntimeError(ErrorFileNotOpen);
  // An empty file gets no CR LF.
  if (!content_.empty() && content_.back() != '\r' && content_.back() != '\n') Write("\r\n");
}

void TextFile::Write(std::string_view text) {
  if (mode_ != Mode::Creating && mode_ != Mode::Appending) throw RuntimeError(ErrorFileNotOpen);
  content_.append(text);
}

void TextFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFile::WriteNumber(long long number) { Write(std::to_string(number)); }

void TextFile::Close() {
  if (mode_ == Mode::Closed) throw RuntimeError(ErrorFileNotOpen);
  // Closed is set before the replace, so a throwing ReplaceFileSafely still leaves the file
  // closed.
  Mode mode = mode_;
  mode_ = Mode::Closed;
  // Appending rewrites the whole file too: an entry is then either fully there or not at all.
  if (mode == Mode::Creating || mode == Mode::Appending) ReplaceFileSafely(dosName_, content_);
  content_.clear();
}
