#include "cli/Exchange.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <ostream>

#include "cli/CommandStatus.h"
#include "config/Settings.h"
#include "console/RecordFile.h"
#include "console/SafeReplace.h"

using nlohmann::json;

namespace {

constexpr std::string_view StandardStream = "-";

// ---- Host files: the export's output and the import's input are Unix paths ----

std::string ReadHostFile(const std::string& path) {
  const bool standardInput = path == StandardStream;
  const int fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileFailure{path, DosErrorFromErrno(errno)};
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      if (!standardInput) close(fd);
      throw FileFailure{path, DosErrorFromErrno(error)};
    }
    if (got == 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  if (!standardInput) close(fd);
  return text;
}

void WriteHostFile(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw FileFailure{path, DosErrorFromErrno(errno, true)};
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      const int code = written < 0 ? DosErrorFromErrno(errno, true) : ErrorDiskFull;
      close(fd);
      throw FileFailure{path, code};
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  if (close(fd) != 0) throw FileFailure{path, DosErrorFromErrno(errno, true)};
}

// ---- The data file ----

struct StoredRecords {
  std::string bytes;        // whole records only
  long long leftover = 0;   // bytes of a partial record at the end, not exported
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

// ---- JSON input ----

// The JSON reader keeps the last of two equal keys without a word; an import must not guess.
struct DuplicateKeys {
  static constexpr int RecordDepth = 2;  // the envelope, its list, a record
  std::vector<std::vector<std::string>> openObjects;  // keys seen, per object being read
  long record = 0;                                   // of the records' list, from 1
  std::vector<std::string> errors;

  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        openObjects.emplace_back();
        if (depth == RecordDepth) ++record;
        break;
      case json::parse_event_t::object_end: openObjects.pop_back(); break;
      case json::parse_event_t::key: Note(depth, parsed.get<std::string>()); break;
      default: break;
    }
    return true;
  }

  void Note(int depth, const std::string& key) {
    std::vector<std::string>& keys = openObjects.back();
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      keys.push_back(key);
      return;
    }
    const std::string where = depth > RecordDepth ? "record " + std::to_string(record) + ": " : "";
    errors.push_back(where + json(key).dump() + ": given twice");
  }
};

// The library's message without its "[json.exception...] " tag.
std::string ReaderMessage(const json::exception& error) {
  const std::string text = error.what();
  const size_t tagEnd = text.find("] ");
  return tagEnd == std::string::npos ? text : text.substr(tagEnd + 2);
}

std::string CountFault(const RecordFormat& format, size_t count) {
  const std::string held = std::to_string(count) + " " + std::string(format.what);
  if (format.fewestRecords == format.mostRecords)
    return held + "; a complete set holds " + std::to_string(format.fewestRecords);
  return held + "; a file holds " + std::to_string(format.fewestRecords) + " to " +
         std::to_string(format.mostRecords);
}

// The envelope: exactly the keys format, version and the list. The list, or null.
const json* CheckEnvelope(const RecordFormat& format, const json& document, std::vector<std::string>& errors) {
  if (!document.is_object()) {
    errors.push_back("not a JSON object");
    return nullptr;
  }
  const std::string listKey(format.what);
  for (const auto& item : document.items())
    if (item.key() != "format" && item.key() != "version" && item.key() != listKey)
      errors.push_back(json(item.key()).dump() + ": unknown key");
  const auto formatName = document.find("format");
  if (formatName == document.end()) errors.push_back("format: missing");
  else if (*formatName != format.formatName)
    errors.push_back("format: " + formatName->dump() + ", not \"" + std::string(format.formatName) + "\"");
  const auto version = document.find("version");
  if (version == document.end()) errors.push_back("version: missing");
  else if (*version != ExportVersion)
    errors.push_back("version: " + version->dump() + ", not " + std::to_string(ExportVersion));
  const auto list = document.find(listKey);
  if (list == document.end()) errors.push_back(listKey + ": missing");
  else if (!list->is_array()) errors.push_back(listKey + ": not a list");
  else if (list->size() < static_cast<size_t>(format.fewestRecords) ||
           list->size() > static_cast<size_t>(format.mostRecords))
    errors.push_back(listKey + ": " + CountFault(format, list->size()));
  else return &*list;
  return nullptr;
}

}  // namespace

std::string RecordsToJson(const RecordFormat& format, const std::string& records) {
  // One record a line: readable, and a change shows as one line in version control.
  std::string text = "{\"format\": \"" + std::string(format.formatName) + "\", \"version\": " +
                     std::to_string(ExportVersion) + ", \"" + std::string(format.what) + "\": [";
  const auto* bytes = reinterpret_cast<const uint8_t*>(records.data());
  const long count = static_cast<long>(records.size() / static_cast<size_t>(format.recordSize));
  for (long k = 0; k < count; ++k) {
    text += k == 0 ? "\n  " : ",\n  ";
    text += RecordToJson(format, bytes + k * format.recordSize, k).dump();
  }
  return text + "\n]}\n";
}

std::string RecordsToCsv(const RecordFormat& format, const std::string& records) {
  std::string text = CsvHeader(format);
  const auto* bytes = reinterpret_cast<const uint8_t*>(records.data());
  const long count = static_cast<long>(records.size() / static_cast<size_t>(format.recordSize));
  for (long k = 0; k < count; ++k) text += RecordToCsvRow(format, bytes + k * format.recordSize, k);
  return text;
}

std::string RecordsFromJson(const RecordFormat& format, const std::string& text, std::vector<std::string>& errors) {
  DuplicateKeys duplicates;
  json document;
  try {
    document = json::parse(text, std::ref(duplicates));
  } catch (const json::exception& error) {
    errors.push_back("not JSON: " + ReaderMessage(error));
    return {};
  }
  errors.insert(errors.end(), duplicates.errors.begin(), duplicates.errors.end());
  const json* list = CheckEnvelope(format, document, errors);
  if (!list) return {};
  std::string records(list->size() * static_cast<size_t>(format.recordSize), '\0');
  std::vector<std::string> faults;
  for (size_t k = 0; k < list->size(); ++k) {
    faults.clear();
    auto* record = reinterpret_cast<uint8_t*>(records.data()) + k * static_cast<size_t>(format.recordSize);
    RecordFromJson(format, (*list)[k], static_cast<long>(k), record, faults);
    for (const std::string& fault : faults) errors.push_back("record " + std::to_string(k + 1) + ": " + fault);
  }
  return records;
}

int ExportRecords(const RecordFormat& format, ExportForm form, const std::string& outputPath, std::ostream& out,
                  std::ostream& err) {
  const std::string dataFile = DataFileName(format);
  const StoredRecords stored = OnFile(dataFile, [&] { return ReadDataFile(dataFile, format.recordSize); });
  if (stored.leftover > 0)
    Say(err, dataFile + ": the last " + std::to_string(stored.leftover) + " bytes are no whole record; left out");
  const std::string text =
      form == ExportForm::Csv ? RecordsToCsv(format, stored.bytes) : RecordsToJson(format, stored.bytes);
  if (!outputPath.empty()) {
    WriteHostFile(outputPath, text);
    return ExitSuccess;
  }
  if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush())
    throw FileFailure{"standard output", DosErrorFromErrno(errno, true)};
  return ExitSuccess;
}

int ImportRecords(const RecordFormat& format, const std::string& inputPath, bool dryRun, std::ostream& err) {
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
    Say(err, source + ": " + count + ", all valid; nothing written (dry run)");
    return ExitSuccess;
  }
  const std::string dataFile = DataFileName(format);
  if (RefuseIfHeld(dataFile, err)) return ExitRefused;
  OnFile(dataFile, [&] { ReplaceFileSafely(dataFile, records); });
  Say(err, dataFile + ": " + count + " imported");
  return ExitSuccess;
}
