// The export form of the two record files: one table of fields per file (key, place in the
// record, kind, limits), and the conversions of one record to a JSON object or a CSV row
// and back. Export, import and check all go through these tables.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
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
  int offset = 0;     // in the record
  int size = 0;       // bytes of a number; the capacity of a text
  long long low = 0;  // what the game uses; an import takes whatever the bytes hold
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
// a CSV row with CR LF (RFC 4180 quoting). Byte 0 of a text is U+0000 in JSON and U+2400 in
// CSV, where importers would cut the text at a NUL.
void AppendRecord(std::string& out, ExportForm form, const RecordFormat& format, const uint8_t* record, long index);
std::string CsvHeader(const RecordFormat& format);  // with CR LF, as every row

// The field of format named key, or nullptr.
const RecordField* FindField(const RecordFormat& format, std::string_view key);
// One imported value as the reader met it.
struct FieldValue {
  enum class Kind { Null, Boolean, Number, Text, List, Object } kind = Kind::Null;
  std::string_view spelling;  // as written in the input, for messages
  bool boolean = false;
  std::optional<long long> whole;                 // a Number written as a whole number that fits in 64 bits
  std::string_view text;                          // a Text, decoded
  std::array<std::optional<long long>, 4> items;  // a List's first items: each a whole number or none
  size_t itemCount = 0;
};
// The spelling without blanks, cut at 40 characters: `"3"`, `[1,2]`.
std::string ShortSpelling(const FieldValue& value);
// Stores one imported value into record (zeroed before its first field, at `index` from 0).
// Returns what is wrong with the value ("300 is not a whole number from 0 to 255"), or "".
// A value is refused only when the field's bytes cannot hold it.
std::string StoreField(const RecordField& field, const FieldValue& value, long index, uint8_t* record);

// What the stored record holds that the game or the editor would not: a length byte over its
// capacity, a flag other than 0 or 1, a number outside its field's limits. "field: ..." each.
std::vector<std::string> StoredRecordFaults(const RecordFormat& format, const uint8_t* record);
