#include "cli/Exchange.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/CommandStatus.h"
#include "cli/ExchangeFiles.h"
#include "cli/ImportReader.h"
#include "cli/Sha256.h"
#include "config/Settings.h"
#include "dos/DosNames.h"
#include "dos/FileHolders.h"
#include "dos/SafeReplace.h"
#include "dos/WriteLock.h"
#include "hostgame/AddonList.h"
#include "hostgame/StartBatch.h"

namespace {

constexpr std::string_view StandardStream = "-";
constexpr size_t PieceBytes = 1 << 16;  // what is read and written at a time

// ---- The data file: read in pieces, hashed as it goes ----

struct DataRead {
  long long size = 0;
  std::string sha256;
};

// Calls each with every piece of the file's bytes in order; the size and hash of them all.
// Piece by piece, not a whole-file read: an export's memory stays the same for any file.
DataRead ReadDataFile(const std::string& dosName, const std::function<void(std::string_view)>& each) {
  DataRead read;
  Sha256 hash;
  ReadFilePieces(HostPath(dosName), PieceBytes, [&](std::string_view bytes) {
    hash.Add(bytes);
    read.size += static_cast<long long>(bytes.size());
    if (each) each(bytes);
  });
  read.sha256 = hash.HexDigest();
  return read;
}

std::string DataFileName(const RecordFormat& format) {
  if (format.namedBySettings) NamingFile(SettingsFileName, LoadSettingsPaths);
  return format.dataFileName();
}

// ---- Export ----

// The export's text in pieces: the envelope's head, then each record as its bytes come.
class ExportWriter {
 public:
  ExportWriter(const RecordFormat& format, ExportForm form, std::function<void(std::string_view)> write)
      : format_(format), form_(form), write_(std::move(write)), record_(static_cast<size_t>(format.recordSize)) {
    if (form_ == ExportForm::Csv) text_ = CsvHeader(format);
    else
      text_ = "{\"format\": \"" + std::string(format.formatName) + "\", \"version\": " + std::to_string(ExportVersion) +
              ", \"" + std::string(format.what) + "\": [";
  }

  void Add(std::string_view bytes) {
    while (!bytes.empty()) {
      const size_t taken = std::min(bytes.size(), record_.size() - filled_);
      std::copy_n(bytes.begin(), taken, record_.begin() + static_cast<std::ptrdiff_t>(filled_));
      filled_ += taken;
      bytes.remove_prefix(taken);
      if (filled_ < record_.size()) return;
      filled_ = 0;
      if (form_ == ExportForm::Json) text_ += count_ == 0 ? "\n  " : ",\n  ";
      AppendRecord(text_, form_, format_, record_.data(), count_++);
      if (text_.size() >= PieceBytes) Flush();
    }
  }

  // The envelope's end names what the export was taken from. Gives the bytes of a partial
  // record at the end, which were left out.
  size_t Finish(const DataRead& source) {
    if (form_ == ExportForm::Json)
      text_ += std::string(count_ == 0 ? "" : "\n") + "], \"source\": {\"size\": " + std::to_string(source.size) +
               ", \"sha256\": \"" + source.sha256 + "\"}}\n";
    Flush();
    return filled_;
  }

 private:
  void Flush() {
    write_(text_);
    text_.clear();
  }
  const RecordFormat& format_;
  ExportForm form_;
  std::function<void(std::string_view)> write_;
  std::vector<uint8_t> record_;
  size_t filled_ = 0;
  long count_ = 0;
  std::string text_;
};

// A closed pipe is no failure to report: the reader has what it wanted.
void WriteStandardOutput(std::ostream& out, std::string_view text) {
  errno = 0;
  if (out.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) return;
  throw HostFileFailure("standard output", errno != 0 ? errno : EIO, true);
}

// The data files an export must never replace, by their DOS names.
std::vector<std::string> DataFileNames() {
  try {
    LoadSettingsPaths();
  } catch (const RuntimeError&) {
    // An unreadable FLUSHKO.CFG still names itself and BENEMY.DAT.
  }
  return {std::string(SettingsFileName), AddonListName(), StartBatchName(), PlayerFormat.dataFileName(),
          MonsterFormat.dataFileName()};
}

// The data file that the output is (same device and inode, links followed), or "".
std::string DataFileAt(const std::string& outputPath) {
  for (const std::string& name : DataFileNames()) {
    try {
      if (SameHostFile(HostPath(name), outputPath)) return name;
    } catch (const RuntimeError&) {
      // A data file on no drive cannot be the output.
    }
  }
  return {};
}

int ExportTo(const RecordFormat& format, ExportForm form, const std::string& dataFile,
             const std::function<void(std::string_view)>& write, std::ostream& err) {
  ExportWriter writer(format, form, write);
  const DataRead source =
      NamingFile(dataFile, [&] { return ReadDataFile(dataFile, [&](auto bytes) { writer.Add(bytes); }); });
  const size_t leftover = writer.Finish(source);
  if (leftover == 0) return ExitSuccess;
  Say(err, dataFile + ": the last " + std::to_string(leftover) + " bytes are no whole record; left out");
  return ExitRefused;
}

// ---- Import ----

std::string Plural(long long count, std::string_view what) { return std::string(what) + (count == 1 ? "" : "s"); }
std::string Counted(long long count, std::string_view what) {
  return std::to_string(count) + " " + Plural(count, what);
}

// The first lines, then how many more there are: one mistake made in every record of a
// large file must not flood the terminal or cron's mail.
void SayLines(std::ostream& err, const std::string& source, const ReportLines& report, std::string_view prefix,
              std::string_view what) {
  for (const std::string& line : report.lines) Say(err, source + ": " + std::string(prefix) + line);
  const long long more = report.count - static_cast<long long>(report.lines.size());
  if (more > 0) Say(err, source + ": " + std::to_string(more) + " more " + Plural(more, what) + ", not shown");
}

bool SameAsSource(const std::string& dataFile, const ExportSource& source) {
  if (!FileExists(dataFile)) return false;
  const DataRead now = ReadDataFile(dataFile, {});
  return now.size == source.size && now.sha256 == source.sha256;
}

// What the import found in the data file under its write lock, before and after writing.
enum class Standing { Clear, Held, Changed };

Standing LookAt(const std::string& dataFile, const ExchangeOptions& options, const ExportSource& source,
                std::ostream& err) {
  if (RefuseIfHeld(dataFile, err)) return Standing::Held;
  if (options.ifUnchanged && !SameAsSource(dataFile, source)) {
    Say(err, dataFile + ": changed since the export (--if-unchanged); nothing written");
    return Standing::Changed;
  }
  return Standing::Clear;
}

// No players is no file, as when the last player is deleted.
int EraseData(const std::string& dataFile, const ExchangeOptions& options, const ExportSource& source,
              std::ostream& err) {
  const WriteLock lock = WriteLock::OnDosName(dataFile);
  const Standing standing = LookAt(dataFile, options, source, err);
  if (standing != Standing::Clear) return ExitBusy;
  if (FileExists(dataFile)) EraseFile(dataFile);
  return ExitSuccess;
}

// The look at the data file comes under the lock, at the last moment before the rename: a
// game node that opened the file, or wrote it, while the new one was written is seen.
int ReplaceData(const std::string& dataFile, const std::string& bytes, const ExchangeOptions& options,
                const ExportSource& source, std::ostream& err) {
  SafeReplacement replacement = SafeReplacement::Begin(dataFile);
  replacement.Write(bytes);
  Standing standing = Standing::Clear;
  if (!replacement.Commit([&] { return (standing = LookAt(dataFile, options, source, err)) == Standing::Clear; }))
    return ExitBusy;
  return ExitSuccess;
}

int WriteImported(const RecordFormat& format, const ImportedRecords& imported, const ExchangeOptions& options,
                  std::ostream& err) {
  const std::string dataFile = DataFileName(format);
  return NamingFile(dataFile, [&] {
    return imported.count == 0 ? EraseData(dataFile, options, imported.source, err)
                               : ReplaceData(dataFile, imported.bytes, options, imported.source, err);
  });
}

}  // namespace

int ExportRecords(const RecordFormat& format, const ExchangeOptions& options, std::ostream& out, std::ostream& err) {
  const std::string dataFile = DataFileName(format);
  if (options.outputPath.empty() || options.outputPath == StandardStream)
    return ExportTo(
        format, options.form, dataFile, [&](std::string_view text) { WriteStandardOutput(out, text); }, err);
  const std::string& output = options.outputPath;
  if (const std::string data = DataFileAt(output); !data.empty()) {
    Say(err, output + ": is " + data + ", which an export never replaces; nothing written");
    return ExitRefused;
  }
  return NamingFile(output, [&] {
    SafeReplacement replacement = SafeReplacement::BeginHostPath(AbsolutePath(output), output);
    const int status = ExportTo(
        format, options.form, dataFile, [&](std::string_view text) { replacement.Write(text); }, err);
    replacement.Commit();
    return status;
  });
}

int ImportRecords(const RecordFormat& format, const std::string& inputPath, const ExchangeOptions& options,
                  std::ostream& out, std::ostream& err) {
  const std::string source = inputPath == StandardStream ? "standard input" : inputPath;
  const size_t limit = LargestImportBytes(format);
  const std::optional<InputText> text = ReadInputFile(inputPath, limit);
  if (!text) {
    Say(err, source + ": longer than the largest export of " + std::string(format.what) + " (" + std::to_string(limit) +
                 " bytes); nothing written");
    return ExitRefused;
  }
  const ImportedRecords imported = RecordsFromJson(format, text->View());
  if (imported.faults.count > 0) {
    SayLines(err, source, imported.faults, "", "fault");
    Say(err, source + ": " + Counted(imported.faults.count, "fault") + "; nothing written");
    return ExitRefused;
  }
  if (options.ifUnchanged && !imported.source.given) {
    Say(err, source + ": no source names the data file it was exported from (--if-unchanged); nothing written");
    return ExitRefused;
  }
  SayLines(err, source, imported.warnings, "warning: ", "warning");
  const std::string count = std::to_string(imported.count) + " " + std::string(format.what);
  if (options.dryRun) {
    out << source << ": " << count << ", all valid; nothing written (dry run)\n";
    return ExitSuccess;
  }
  const int status = WriteImported(format, imported, options, err);
  if (status == ExitSuccess)
    out << format.dataFileName() << ": " << count << " imported" << (imported.count == 0 ? "; the file erased" : "")
        << '\n';
  return status;
}
