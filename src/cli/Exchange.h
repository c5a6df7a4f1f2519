// export and import: the player or monster file as JSON (or CSV, export only) and back.
#pragma once
#include <iosfwd>
#include <string>

#include "cli/RecordFormats.h"

// The records in file order to out, or to the host file outputPath when it is not empty.
int ExportRecords(const RecordFormat& format, ExportForm form, const std::string& outputPath, std::ostream& out,
                  std::ostream& err);
// Validates all of inputPath ("-": standard input) before anything is written; a valid file
// replaces the data file whole, unless dryRun. The outcome line goes to out.
int ImportRecords(const RecordFormat& format, const std::string& inputPath, bool dryRun, std::ostream& out,
                  std::ostream& err);

// The export's text of a data file's whole records.
std::string RecordsToText(const RecordFormat& format, ExportForm form, const std::string& records);
