#include "cli/Exchange.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "cli/CommandStatus.h"
#include "cli/ImportReader.h"
#include "config/Settings.h"
#include "dos/RecordFile.h"
#include "dos/SafeReplace.h"

namespace {

constexpr std::string_view StandardStream = "-";

// ---- Host files: the export's output and the import's input are Unix paths ----

std::string ReadHostFile(const std::string& path) {
  const bool standardInput = path == StandardStream;
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw HostFileFailure(path, errno);
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      if (!standardInput) close(fd);
      throw HostFileFailure(path, error);
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  if (!standardInput) close(fd);
  return text;
}

void WriteHostFile(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw HostFileFailure(path, errno, true);
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int error = written < 0 ? errno : ENOSPC;
      close(fd);
      throw HostFileFailure(path, error, true);
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  if (close(fd) != 0) throw HostFileFailure(path, errno, true);
}

// ---- The data file ----

struct StoredRecords {
  std::string bytes;       // whole records only
  long long leftover = 0;  // bytes of a partial record at the end, not exported
};

StoredRecords ReadDataFile(const std::string& dosName, int recordSize) {
  StoredRecords stored;
  RecordFile file = RecordFile::OpenForReading(dosName, recordSize);
  const long long size = file.SizeInBytes();
  const long count = static_cast<long>(size / recordSize);
  stored.leftover = size % recordSize;
  stored.bytes.resize(static_cast<size_t>(count) * static_cast<size_t>(recordSize));
  auto* record = reinterpret_cast<uint8_t*>(stored.bytes.data());
  for (long k = 0; k < count; ++k, record += recordSize) file.Read(record);
  file.Close();
  return stored;
}

std::string DataFileName(const RecordFormat& format) {
  if (format.namedBySettings) OnFile(SettingsFileName, LoadSettingsPaths);
  return format.dataFileName();
}

}  // namespace

std::string RecordsToText(const RecordFormat& format, ExportForm form, const std::string& records) {
  const bool csv = form == ExportForm::Csv;
  // JSON: one record a line, readable, and a change shows as one line in version control.
  std::string text = csv ? CsvHeader(format)
                         : "{\"format\": \"" + std::string(format.formatName) +
                               "\", \"version\": " + std::to_string(ExportVersion) + ", \"" + std::string(format.what) +
                               "\": [";
  const size_t size = static_cast<size_t>(format.recordSize);
  text.reserve(text.size() + records.size() / size * (csv ? 2 : 4) * size);
  const auto* bytes = reinterpret_cast<const uint8_t*>(records.data());
  for (size_t k = 0; k < records.size() / size; ++k) {
    if (!csv) text += k == 0 ? "\n  " : ",\n  ";
    AppendRecord(text, form, format, bytes + k * size, static_cast<long>(k));
  }
  return csv ? text : text + "\n]}\n";
}

int ExportRecords(const RecordFormat& format, ExportForm form, const std::string& outputPath, std::ostream& out,
                  std::ostream& err) {
  const std::string dataFile = DataFileName(format);
  const StoredRecords stored = OnFile(dataFile, [&] { return ReadDataFile(dataFile, format.recordSize); });
  if (stored.leftover > 0)
    Say(err, dataFile + ": the last " + std::to_string(stored.leftover) + " bytes are no whole record; left out");
  const std::string text = RecordsToText(format, form, stored.bytes);
  if (!outputPath.empty()) {
    WriteHostFile(outputPath, text);
    return ExitSuccess;
  }
  if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush())
    throw HostFileFailure("standard output", errno, true);
  return ExitSuccess;
}

int ImportRecords(const RecordFormat& format, const std::string& inputPath, bool dryRun, std::ostream& out,
                  std::ostream& err) {
  const std::string source = inputPath == StandardStream ? "standard input" : inputPath;
  const std::string text = ReadHostFile(inputPath);
  std::vector<std::string> errors;
  const std::string records = RecordsFromJson(format, text, errors);
  if (!errors.empty()) {
    for (const std::string& error : errors) Say(err, source + ": " + error);
    Say(err, source + ": " + std::to_string(errors.size()) + (errors.size() == 1 ? " fault" : " faults") +
                 "; nothing written");
    return ExitRefused;
  }
  const std::string count =
      std::to_string(records.size() / static_cast<size_t>(format.recordSize)) + " " + std::string(format.what);
  if (dryRun) {
    out << source << ": " << count << ", all valid; nothing written (dry run)\n";
    return ExitSuccess;
  }
  const std::string dataFile = DataFileName(format);
  if (RefuseIfHeld(dataFile, err)) return ExitBusy;
  OnFile(dataFile, [&] { ReplaceFileSafely(dataFile, records); });
  out << dataFile << ": " << count << " imported\n";
  return ExitSuccess;
}
