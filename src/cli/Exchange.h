// export and import: the player or monster file as JSON (or CSV, export only) and back.
#pragma once
#include <iosfwd>
#include <string>

#include "cli/RecordFormats.h"

struct ExchangeOptions {
  ExportForm form = ExportForm::Json;
  std::string outputPath;    // export: a host file; empty or "-" is standard output
  bool ifUnchanged = false;  // import: only onto the data file the export names in its source
  bool dryRun = false;       // import: validate and report only
};

// The records in file order, streamed: memory does not grow with the file. A partial record
// at the end is left out, named, and the status is then 1.
int ExportRecords(const RecordFormat& format, const ExchangeOptions& options, std::ostream& out, std::ostream& err);
// Validates all of inputPath ("-": standard input) before anything is written; a valid file
// replaces the data file whole under its write lock. Outcome lines go to out.
int ImportRecords(const RecordFormat& format, const std::string& inputPath, const ExchangeOptions& options,
                  std::ostream& out, std::ostream& err);
