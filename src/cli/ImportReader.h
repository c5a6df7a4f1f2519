// The reading of an import: the JSON text read token by token straight into record bytes,
// every value checked against the field table as it comes, so the largest player file is
// never held as a document. Unknown, missing and repeated keys are faults too.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cli/RecordFormats.h"

// Lines of one kind: the first ones kept, all of them counted.
struct ReportLines {
  static constexpr size_t Kept = 50;
  std::vector<std::string> lines;
  long long count = 0;
  void Add(std::string line);
};

// What an export's envelope says it was taken from: the data file's size and SHA-256.
struct ExportSource {
  bool given = false;
  long long size = 0;
  std::string sha256;  // 64 lower-case hex digits
};

struct ImportedRecords {
  std::string bytes;  // the data file's bytes; usable only when there are no faults
  long count = 0;
  ReportLines faults;    // "record 3: account: ..."
  ReportLines warnings;  // values the bytes hold but the game does not use, as check names them
  ExportSource source;
};

ImportedRecords RecordsFromJson(const RecordFormat& format, std::string_view text);

// The largest export of format that an import takes: every text at its longest spelling,
// every number at its widest, with room for a tool's indentation.
size_t LargestImportBytes(const RecordFormat& format);
