// The export form of the two record files: one table of fields per file (key, place in the
// record, kind, limits), and the conversions of one record to a JSON object or a CSV row
// and back. Export, import and check all go through these tables.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class FieldKind {
  Text,           // a short string: length byte, then the capacity
  Number,         // a little-endian integer of `size` bytes, signed unless low is 0
  Flag,           // one byte, zero for no; exported as true or false, imported as 0 or 1
  AddonBytes,     // the add-on's own bytes of a player record, as a list of numbers
  Level,          // where a monster record stands, for people to read: stored nowhere,
  MonsterNumber,  // and on import it must match the record's place
};

struct RecordField {
  std::string_view key;
  FieldKind kind;
  int offset = 0;  // in the record
  int size = 0;    // bytes of a number; the capacity of a text
  long long low = 0;
  long long high = 0;
};

struct RecordFormat {
  std::string_view what;        // "players", the command's word and the JSON list's key
  std::string_view formatName;  // the JSON "format"
  int recordSize;
  std::span<const RecordField> fields;
  long fewestRecords;  // what a valid import holds
  long mostRecords;
  bool namedBySettings;           // the data file lies in the add-on's path of FLUSHKO.CFG
  std::string (*dataFileName)();  // its DOS name, from Settings when namedBySettings
};

extern const RecordFormat PlayerFormat;
extern const RecordFormat MonsterFormat;
constexpr int ExportVersion = 1;

enum class ExportForm { Json, Csv };

// One record (at `index`, from 0) appended as a JSON object, its keys in table order, or as
// a CSV row with CR LF (RFC 4180 quoting).
void AppendRecord(std::string& out, ExportForm form, const RecordFormat& format, const uint8_t* record, long index);
std::string CsvHeader(const RecordFormat& format);  // with CR LF, as every row

// The field of format named key, or nullptr.
const RecordField* FindField(const RecordFormat& format, std::string_view key);
// Stores one imported value into record (zeroed before its first field, at `index` from 0).
// Returns what is wrong with the value ("300 is not a whole number from 0 to 255"), or "".
std::string StoreField(const RecordField& field, const nlohmann::json& value, long index, uint8_t* record);

// What the stored record holds that the game or the editor would not: a length byte over its
// capacity, a flag other than 0 or 1, a number outside its field's limits. "field: ..." each.
std::vector<std::string> StoredRecordFaults(const RecordFormat& format, const uint8_t* record);
