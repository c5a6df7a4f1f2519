// export and import: the player or monster file as JSON (or CSV, export only) and back.
#pragma once
#include <iosfwd>
#include <string>

#include "cli/RecordFormats.h"

enum class ExportForm { Json, Csv };

// The records in file order to out, or to the host file outputPath when it is not empty.
int ExportRecords(const RecordFormat& format, ExportForm form, const std::string& outputPath, std::ostream& out,
                  std::ostream& err);
// Validates all of inputPath ("-": standard input) before anything is written; a valid file
// replaces the data file whole, unless dryRun.
int ImportRecords(const RecordFormat& format, const std::string& inputPath, bool dryRun, std::ostream& err);

// The conversions alone, for the commands and their measurement. RecordsFromJson adds one
// "record N: field: fault" line to errors for each fault and returns the file's bytes.
std::string RecordsToJson(const RecordFormat& format, const std::string& records);
std::string RecordsToCsv(const RecordFormat& format, const std::string& records);
std::string RecordsFromJson(const RecordFormat& format, const std::string& text, std::vector<std::string>& errors);
