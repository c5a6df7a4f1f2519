// The reading of an import: the JSON text streamed straight into record bytes, every value
// checked against the field table as it comes, so a file of 32,767 players is never held as
// a document. Unknown, missing and repeated keys are faults too.
#pragma once
#include <string>
#include <vector>

#include "cli/RecordFormats.h"

// The data file's bytes; each fault adds one line to errors ("record 3: account: ...").
// The bytes are usable only when errors stayed empty.
std::string RecordsFromJson(const RecordFormat& format, const std::string& text, std::vector<std::string>& errors);
