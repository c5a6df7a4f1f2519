/*
 * Checks the add-on's data files and reports what it finds, either as text lines or as one JSON
 * document. CheckFiles runs the checks in a fixed order: the settings file, the add-on list, the
 * start batch, then the player and monster record files. The batch check is told whether the list
 * named the add-on. Every check adds to one Findings collector, which counts problems and notes as
 * they arrive. A file that fails to read becomes a single "not readable" problem, and its other
 * checks are skipped. StoredPathRuleFaults applies the same path rules to whatever paths Settings
 * holds at the time.
 */
#include "cli/Check.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandStatus.h"
#include "cli/RecordFormats.h"
#include "config/PathRules.h"
#include "config/Settings.h"
#include "dos/CodePage437.h"
#include "dos/DosNames.h"
#include "dos/HostFile.h"
#include "dos/NumberText.h"
#include "dos/TextFile.h"
#include "hostgame/AddonList.h"
#include "hostgame/StartBatch.h"

namespace {

// One reported line. File-level findings leave record at 0 and field empty, and both writers then
// leave those parts out.
struct Finding {
  std::string file;
  long record = 0;  // from 1; 0 when the finding is about no record
  std::string field;
  bool problem = true;  // else a note
  std::string message;
};

// Keeps findings in the order they were added. Its counters serve the summary line, the JSON
// counts and the exit code.
class Findings {
 public:
  void Problem(std::string_view file, std::string_view text) {
    Add({std::string(file), 0, {}, true, std::string(text)});
  }
  void Note(std::string_view file, std::string_view text) { Add({std::string(file), 0, {}, false, std::string(text)}); }
  // Problem and Note both end here, so problems_ and notes_ always match the problem and note
  // findings in findings_.
  void Add(Finding finding) {
    (finding.problem ? problems_ : notes_) += 1;
    findings_.push_back(std::move(finding));
  }
  // Runs a read of one file; a failure is a problem of that file, and false.
  template <typename Read>
  bool TryRead(std::string_view file, Read&& read) {
    // Only RuntimeError is caught, and any other exception passes out of CheckFiles. The read may
    // already have filled part of its outputs before it threw, so a false result means those
    // outputs must not be used.
    try {
      read();
      return true;
    } catch (const RuntimeError& error) {
      Problem(file, "not readable: " + ErrorText(error.Code(), error.SystemError()));
      return false;
    }
  }
  // Notes never change the exit code; only a count of problems above zero gives ExitRefused.
  int Report(std::ostream& out, CheckForm form) const {
    if (form == CheckForm::Json) WriteJson(out);
    else WriteText(out);
    return problems_ == 0 ? ExitSuccess : ExitRefused;
  }

 private:
  // Counted(1, "problem") gives "1 problem", while Counted(0, "note") and Counted(2, "note") give
  // "0 notes" and "2 notes".
  static std::string Counted(int count, std::string_view what) {
    return std::to_string(count) + " " + std::string(what) + (count == 1 ? "" : "s");
  }
  // A note for file X at record 3 with field f and message m prints "X: note: record 3: f: m". A
  // problem prints the same line without "note: ".
  void WriteText(std::ostream& out) const {
    for (const Finding& finding : findings_) {
      out << finding.file << ": " << (finding.problem ? "" : "note: ");
      if (finding.record > 0) out << "record " << finding.record << ": ";
      if (!finding.field.empty()) out << finding.field << ": ";
      out << finding.message << '\n';
    }
    if (problems_ == 0 && notes_ == 0) out << "check: no problems\n";
    else out << "check: " << Counted(problems_, "problem") << ", " << Counted(notes_, "note") << '\n';
  }
  // One document for monitoring: the counts, then each finding with what it has.
  void WriteJson(std::ostream& out) const {
    // ordered_json keeps keys in insertion order, so the counts come first and each entry reads
    // file, record, field, severity and message.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Finding& finding : findings_) {
      nlohmann::ordered_json entry;
      entry["file"] = ToUnicode(finding.file);
      if (finding.record > 0) entry["record"] = finding.record;
      if (!finding.field.empty()) entry["field"] = finding.field;
      entry["severity"] = finding.problem ? "problem" : "note";
      entry["message"] = ToUnicode(finding.message);
      list.push_back(std::move(entry));
    }
    nlohmann::ordered_json document;
    document["problems"] = problems_;
    document["notes"] = notes_;
    document["findings"] = std::move(list);
    out << document.dump(2) << '\n';
  }
  // Names and quoted file text are code page 437 bytes; JSON holds Unicode.
  static std::string ToUnicode(std::string_view bytes) { return Cp437TextToUtf8(bytes); }
  std::vector<Finding> findings_;
  int problems_ = 0;
  int notes_ = 0;
};

// ---- FLUSHKO.CFG ----

struct NumberLine {
  int line;  // from 1
  std::string_view setting;
  int high;  // the setup's limit; it takes digits only, so nothing below 0
};
// The line numbers count from 1 and index the lines CheckSettings read; a line the file lacks is
// skipped.
const NumberLine NumberLines[] = {
    {3, "fights per day", FightsPerDayLimit},
    {4, "random messages", RandomMessagesLimit},
    {5, "challenges per day", ChallengesPerDayLimit},
};

// A member pointer into SettingsRecord, so one table serves both CheckStoredPath and
// StoredPathRuleFaults against the global Settings.
struct PathLine {
  int line;
  std::string_view setting;
  std::string SettingsRecord::*path;
};
const PathLine PathLines[] = {
    {1, "path to LORD", &SettingsRecord::LordPath},
    {2, "path to the add-on", &SettingsRecord::AddonPath},
};

std::string LineName(int line, std::string_view setting) {
  return "line " + std::to_string(line) + " (" + std::string(setting) + ")";
}

// FileExists names a directory without its trailing backslash, except a root (C:\ or \).
bool DirectoryExists(const std::string& path) {
  // "C:\BBS\" is checked as "C:\BBS", while "C:\" and "\" are kept whole. The path must not be
  // empty, because back() is read.
  const bool root = path == "\\" || (path.size() == 3 && path[1] == ':');
  return FileExists(root || path.back() != '\\' ? path : path.substr(0, path.size() - 1));
}

// What the path rules (the first-time dialogue's) say against a stored path; empty when none.
std::string PathRuleFault(const std::string& path) {
  // The rules are tried in this order, and only the first one that fails is reported.
  if (!PathPiecesValid(path)) return path + ": a directory name longer than 8 characters";
  if (!PathFitsCapacity(path)) return path + ": longer than a stored path may be";
  if (!PathCharactersSafe(path)) return path + ": a character that FLUSHKO.BAT cannot hold";
  return {};
}

// A stored path's finding, if any: problems first, then the missing backslash, which the
// program reads as if it were there.
void CheckStoredPath(Findings& findings, const PathLine& entry) {
  // The path comes from Settings as LoadSettings parsed it, not from the raw line, so the check
  // sees what the program would use.
  const std::string& path = Settings.*entry.path;
  const std::string name(SettingsFileName);
  const std::string where = LineName(entry.line, entry.setting) + ": ";
  if (path.empty()) return findings.Problem(name, where + "empty");
  if (const std::string fault = PathRuleFault(path); !fault.empty()) return findings.Problem(name, where + fault);
  // For "C:\LORD", which has no trailing backslash, the directory is looked up as "C:\LORD\",
  // which DirectoryExists trims back to "C:\LORD". If it exists, the note is added.
  const bool slashed = path.back() == '\\';
  if (!DirectoryExists(slashed ? path : path + '\\'))
    return findings.Problem(name, where + path + ": no such directory");
  if (!slashed) findings.Note(name, where + path + ": no trailing backslash; read as " + path + "\\");
}

void CheckSettings(Findings& findings) {
  const std::string name(SettingsFileName);
  // Without the file no other settings check runs, and Settings stays as it was.
  if (!FileExists(name)) {
    findings.Problem(name, "not found; the setup writes it");
    return;
  }
  std::vector<std::string> lines;
  // Lines are read with no length limit so that overlong ones can be measured below. LoadSettings
  // then fills Settings for the path checks, and a throw from either call ends the settings
  // checks.
  const bool readable = findings.TryRead(name, [&] {
    TextFile file = TextFile::OpenForReading(name);
    while (!file.AtEnd()) lines.push_back(file.ReadLine(std::string::npos));
    file.Close();
    LoadSettings();
  });
  if (!readable) return;
  // Too few lines is a problem, but extra lines only earn a note, since the program ignores them.
  if (lines.size() < SettingsFileLines)
    findings.Problem(name, std::to_string(lines.size()) + " lines, not " + std::to_string(SettingsFileLines));
  if (lines.size() > SettingsFileLines)
    findings.Note(name, std::to_string(lines.size()) + " lines; those after the fifth are not read");
  for (size_t i = 0; i < std::min<size_t>(lines.size(), SettingsFileLines); ++i)
    if (lines[i].size() > SettingsLineCapacity)
      findings.Problem(name, "line " + std::to_string(i + 1) + ": longer than " + std::to_string(SettingsLineCapacity) +
                                 " characters; the rest is not read");
  // A line the file lacks is counted above already.
  const auto present = [&](int line) { return static_cast<size_t>(line) <= lines.size(); };
  for (const PathLine& entry : PathLines)
    if (present(entry.line)) CheckStoredPath(findings, entry);
  // "abc" gives "is not a number". "-1" is a number, but it is below 0, so it gives the "outside 0
  // to high" problem, and so does a value flagged outOfRange.
  for (const NumberLine& entry : NumberLines) {
    if (!present(entry.line)) continue;
    const std::string& text = lines[static_cast<size_t>(entry.line - 1)];
    const NumberText number = ConvertNumberText(text);
    const std::string where = LineName(entry.line, entry.setting) + ": ";
    if (!number.isNumber) findings.Problem(name, where + "\"" + text + "\" is not a number");
    else if (number.outOfRange || number.value < 0 || number.value > entry.high)
      findings.Problem(name, where + text + " is outside 0 to " + std::to_string(entry.high));
  }
}

// ---- 3RDPARTY.DAT and FLUSHKO.BAT ----

// True when the list names the add-on (once or more).
bool CheckAddonList(Findings& findings) {
  const std::string name = AddonListName();
  if (!FileExists(name)) {
    findings.Note(name, "not found; the add-on is not installed");
    return false;
  }
  AddonList list;
  // An unreadable list counts as not installed, so CheckStartBatch then expects no batch file.
  if (!findings.TryRead(name, [&] { list = ReadAddonList(); })) return false;
  std::vector<size_t> entries;
  for (size_t i = 0; i < list.lines.size(); ++i)
    if (IsEntryLine(list.lines[i])) entries.push_back(i + 1);
  if (entries.size() > 1) {
    std::string numbers;
    for (size_t line : entries) numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
    findings.Problem(name, "lists the add-on " + std::to_string(entries.size()) + " times (lines " + numbers +
                               "); uninstall takes out only the last");
  }
  return !entries.empty();
}

// When installed and present agree, nothing is reported here. The contents are compared only when
// the file exists and reads.
void CheckStartBatch(Findings& findings, bool installed) {
  const std::string name = StartBatchName();
  const bool exists = FileExists(name);
  if (installed && !exists) findings.Problem(name, "not found, but 3RDPARTY.DAT lists the add-on");
  if (!installed && exists) findings.Note(name, "present, but the add-on is not installed");
  std::string bytes;
  if (!exists || !findings.TryRead(name, [&] { bytes = DosFileContents(name); })) return;
  // Sysops edit the batch file for their boards: a difference is worth a look, no fault.
  if (bytes != StartBatchContents()) findings.Note(name, "differs from what install writes");
}

// ---- FPLYRS.DAT and BENEMY.DAT ----

void CheckRecordFile(Findings& findings, const RecordFormat& format) {
  const std::string name = format.dataFileName();
  // The player format is told apart by its address, so only the PlayerFormat object itself counts
  // as players.
  const bool players = &format == &PlayerFormat;
  if (!FileExists(name)) {
    if (players) findings.Note(name, "not found; the add-on writes it when someone plays");
    else findings.Problem(name, "not found; reset-monsters writes the built-in set");
    return;
  }
  std::string bytes;
  if (!findings.TryRead(name, [&] { bytes = DosFileContents(name); })) return;
  const size_t size = static_cast<size_t>(format.recordSize);
  // The count rounds down. With 100-byte records and a 250-byte file, the count is 2, the size is
  // a problem, and records 1 and 2 are still checked.
  const size_t count = bytes.size() / size;
  if (bytes.size() % size != 0)
    findings.Problem(
        name, std::to_string(bytes.size()) + " bytes, not a whole number of " + std::to_string(size) + "-byte records");
  // This applies only to a zero-byte file. A player file shorter than one record gets the size
  // problem alone.
  if (players && count == 0 && bytes.size() % size == 0)
    findings.Problem(name, "empty; the player editor cannot read it");
  // The monster file must hold exactly fewestRecords, neither more nor fewer.
  if (!players && count != static_cast<size_t>(format.fewestRecords))
    findings.Problem(name, std::to_string(count) + " records, not " + std::to_string(format.fewestRecords));
  const auto* record = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t k = 0; k < count; ++k, record += size)
    for (const std::string& fault : StoredRecordFaults(format, record)) {
      // The text before the first ": " becomes the finding's field, and the rest becomes its
      // message.
      const size_t colon = fault.find(": ");  // each fault begins with its field's key
      findings.Add({name, static_cast<long>(k + 1), fault.substr(0, colon), true, fault.substr(colon + 2)});
    }
}

}  // namespace

// Only the path rules are applied here, with no directory lookup. Each line carries the settings
// file name, the line number and the setting.
std::vector<std::string> StoredPathRuleFaults() {
  std::vector<std::string> lines;
  for (const PathLine& entry : PathLines)
    if (const std::string fault = PathRuleFault(Settings.*entry.path); !fault.empty())
      lines.push_back(std::string(SettingsFileName) + ": " + LineName(entry.line, entry.setting) + ": " + fault);
  return lines;
}

// CheckAddonList must run before CheckStartBatch, whose expectations depend on its result. The
// report is written only once every check has added its findings.
int CheckFiles(std::ostream& out, CheckForm form) {
  Findings findings;
  CheckSettings(findings);
  const bool installed = CheckAddonList(findings);
  CheckStartBatch(findings, installed);
  CheckRecordFile(findings, PlayerFormat);
  CheckRecordFile(findings, MonsterFormat);
  return findings.Report(out, form);
}
