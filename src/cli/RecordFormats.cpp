/*
 * Moves single records of the player and monster files between their stored bytes and an export,
 * driven by one table of fields per record kind. Export walks a format's table in order:
 * AppendRecord hands each field to AppendValue, which reads the field's bytes and spells them as
 * JSON or CSV. Import goes the other way through StoreField, which dispatches on the field's kind
 * to a routine that writes the record's bytes or returns a message; Level and MonsterNumber fields
 * are only checked against the record's index. StoredRecordFaults holds existing records to the
 * game's limits rather than to the byte widths. The byte-spelling tables for each form are built
 * on first use and shared by every later call.
 */
#include "cli/RecordFormats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

#include "config/Settings.h"
#include "dos/CodePage437.h"
#include "dos/RecordFields.h"
#include "monsters/MonsterFile.h"
#include "players/PlayerFile.h"

namespace {

// What two and four bytes hold, signed: the widths of the stored numbers, not the game's limits.
constexpr long long Int16Low = std::numeric_limits<int16_t>::min(), Int16High = std::numeric_limits<int16_t>::max();
constexpr long long Int32Low = std::numeric_limits<int32_t>::min(), Int32High = std::numeric_limits<int32_t>::max();

// The limits the game uses are the player file's own; an import takes whatever the bytes hold.
const RecordField PlayerFields[] = {
    {"name", FieldKind::Text, PlayerOffset::Name, PlayerNameCapacity},
    {"handle", FieldKind::Text, PlayerOffset::Handle, PlayerHandleCapacity},
    {"account", FieldKind::Number, PlayerOffset::Account, 1, 0, 255},
    {"challenged_yet", FieldKind::Flag, PlayerOffset::ChallengedYet},
    {"beer_challenges", FieldKind::Number, PlayerOffset::BeerChallenges, 2, PlayerCounterLow, PlayerCounterHigh},
    {"contests_won", FieldKind::Number, PlayerOffset::ContestsWon, 2, PlayerCounterLow, PlayerCounterHigh},
    {"ordered_drink", FieldKind::Flag, PlayerOffset::OrderedDrink},
    {"laid", FieldKind::Flag, PlayerOffset::Laid},
    {"visited_troll", FieldKind::Flag, PlayerOffset::VisitedTroll},
    {"alive", FieldKind::Flag, PlayerOffset::Alive},
    {"times_relieved", FieldKind::Number, PlayerOffset::TimesRelieved, 2, PlayerCounterLow, PlayerCounterHigh},
    {"relieved", FieldKind::Flag, PlayerOffset::Relieved},
    {"searched_yet", FieldKind::Flag, PlayerOffset::SearchedYet},
    {"fights_left", FieldKind::Number, PlayerOffset::FightsLeft, 1, FightsLeftLow, FightsLeftHigh},
    {"addon_bytes", FieldKind::AddonBytes, 0, 0, 0, 255},
};

// Level and number come first with offset and size 0: their values come from the record's index,
// never from its bytes. The numbers' limits are the full signed four-byte range, so import and the
// fault check accept the same values for them.
const RecordField MonsterFields[] = {
    {"level", FieldKind::Level},
    {"number", FieldKind::MonsterNumber},
    {"name", FieldKind::Text, MonsterOffset::Name, MonsterNameCapacity},
    {"strength", FieldKind::Number, MonsterOffset::Strength, 4, Int32Low, Int32High},
    {"gold", FieldKind::Number, MonsterOffset::Gold, 4, Int32Low, Int32High},
    {"weapon", FieldKind::Text, MonsterOffset::Weapon, MonsterNameCapacity},
    {"experience_points", FieldKind::Number, MonsterOffset::ExperiencePoints, 4, Int32Low, Int32High},
    {"hit_points", FieldKind::Number, MonsterOffset::HitPoints, 4, Int32Low, Int32High},
    {"death_message", FieldKind::Text, MonsterOffset::DeathMessage, MonsterMessageCapacity},
};

// Read at each call, so the name follows Settings.AddonPath as it stands at that moment.
std::string PlayerDataFile() { return PlayerFileName(Settings.AddonPath); }
std::string MonsterDataFile() { return std::string(MonsterFileName); }

// ---- Stored fields ----

long long ReadNumber(const RecordField& field, const uint8_t* record) {
  const uint8_t* at = record + field.offset;
  // One byte is read unsigned, 0 to 255; any size other than 1 or 2 is taken as four bytes.
  switch (field.size) {
    case 1: return at[0];
    case 2: return ReadInt16(at);
    default: return ReadInt32(at);
  }
}

void WriteNumber(const RecordField& field, uint8_t* record, long long value) {
  uint8_t* at = record + field.offset;
  // The casts keep only the field's width; Storable has already bounded the value, so 65535 in an
  // unsigned two-byte field becomes int16 -1, the same two bytes.
  switch (field.size) {
    case 1: at[0] = static_cast<uint8_t>(value); break;
    case 2: WriteInt16(at, static_cast<int16_t>(value)); break;
    default: WriteInt32(at, static_cast<int32_t>(value)); break;
  }
}

// The place is derived from the index by MonsterPlaceOfRecord; any kind other than Level yields
// the number.
int PlaceValue(const RecordField& field, long index) {
  const MonsterPlace place = MonsterPlaceOfRecord(static_cast<int>(index));
  return field.kind == FieldKind::Level ? place.level : place.number;
}

// ---- Imported fields ----

// What the field's bytes can hold, whatever the game makes of it.
long long StorableLow(const RecordField& field) {
  // Unsigned fields (low 0 or more) and every non-number start at 0; a signed two-byte field
  // starts at -32768, a signed four-byte one at the int32 minimum.
  if (field.kind != FieldKind::Number || field.low >= 0) return 0;
  return field.size == 2 ? Int16Low : Int32Low;
}
long long StorableHigh(const RecordField& field) {
  // An unsigned field accepts its whole width even above the game's high: a two-byte counter with
  // low 0 takes up to 65535, a signed one up to 32767. Flags and add-on bytes get 255.
  if (field.kind != FieldKind::Number || field.size == 1) return 255;
  if (field.size == 2) return field.low >= 0 ? 65535 : Int16High;
  return field.low >= 0 ? 4294967295LL : Int32High;
}

// A value not written as a whole number has no whole and is refused whatever it says.
bool Storable(std::optional<long long> number, const RecordField& field) {
  return number && *number >= StorableLow(field) && *number <= StorableHigh(field);
}

std::string NotStorable(const FieldValue& value, const RecordField& field) {
  return ShortSpelling(value) + " is not a whole number from " + std::to_string(StorableLow(field)) + " to " +
         std::to_string(StorableHigh(field));
}

// At least four hex digits, more when needed: 0x263A gives "U+263A", 0x1F600 gives "U+1F600"; 16
// bytes hold any char32_t this way.
std::string CodePointName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// Each returns what is wrong with the value, or nothing when it is stored.
std::string StoreText(const RecordField& field, const FieldValue& value, uint8_t* record) {
  // Printable ASCII within capacity is written directly; anything else goes through
  // Utf8ToCp437Text, which names the first code point it cannot map.
  if (value.kind != FieldValue::Kind::Text) return ShortSpelling(value) + " is not a text";
  const bool plain = std::all_of(value.text.begin(), value.text.end(), [](char c) { return c >= ' ' && c <= '~'; });
  // Printable text that is too long also falls through, so its length message comes from the
  // conversion below.
  if (plain && value.text.size() <= static_cast<size_t>(field.size)) {
    WriteShortString(record + field.offset, field.size, value.text);  // printable ASCII is its own code page 437
    return {};
  }
  std::string bytes;
  char32_t missing = 0;
  if (!Utf8ToCp437Text(value.text, &bytes, &missing)) return CodePointName(missing) + " is not in code page 437";
  // The limit counts stored code page 437 bytes, not UTF-8 bytes: "é" is two bytes of input but
  // one byte in the record.
  if (bytes.size() > static_cast<size_t>(field.size))
    return std::to_string(bytes.size()) + " characters, at most " + std::to_string(field.size);
  WriteShortString(record + field.offset, field.size, bytes);
  return {};
}

std::string StoreNumber(const RecordField& field, const FieldValue& value, uint8_t* record) {
  if (!Storable(value.whole, field)) return NotStorable(value, field);
  WriteNumber(field, record, *value.whole);
  return {};
}

std::string StoreFlag(const RecordField& field, const FieldValue& value, uint8_t* record) {
  if (value.kind != FieldValue::Kind::Boolean) return ShortSpelling(value) + " is not true or false";
  record[field.offset] = value.boolean ? 1 : 0;
  return {};
}

std::string StoreAddonBytes(const RecordField& field, const FieldValue& value, uint8_t* record) {
  constexpr size_t Count = std::size(PlayerOffset::AddonOwn);
  // The list must have exactly Count items and each must be a whole number from 0 to 255, the
  // storable range of an AddonBytes field.
  bool fits = value.kind == FieldValue::Kind::List && value.itemCount == Count;
  for (size_t i = 0; fits && i < Count; ++i) fits = Storable(value.items[i], field);
  if (!fits) return ShortSpelling(value) + " is not a list of 3 whole numbers from 0 to 255";
  // Each number goes to its own offset in AddonOwn, so the bytes need not lie side by side in the
  // record.
  for (size_t i = 0; i < Count; ++i) record[PlayerOffset::AddonOwn[i]] = static_cast<uint8_t>(*value.items[i]);
  return {};
}

// Level and number say where the record stands; one that says otherwise was moved by hand.
std::string CheckPlace(const RecordField& field, const FieldValue& value, long index) {
  // Nothing is written: only a whole number equal to the derived place passes, giving e.g. "5, but
  // this record stands at level 2" otherwise.
  const int place = PlaceValue(field, index);
  const std::optional<long long> number = value.whole;
  if (number && *number == place) return {};
  return ShortSpelling(value) + ", but this record stands at " + std::string(field.key) + " " + std::to_string(place);
}

// ---- Exported fields ----

// Each stored byte as it stands in an export: its glyph in UTF-8, byte 0 as U+0000 in JSON
// and as U+2400 in CSV; JSON's quote and backslash escaped.
using ByteSpellings = std::array<std::string, 256>;
// Each byte is decoded alone through Cp437TextToUtf8, then the form's exceptions are laid over the
// table. In CSV the quote keeps its own spelling; AppendText doubles it there.
ByteSpellings MakeByteSpellings(ExportForm form) {
  ByteSpellings spellings;
  for (int byte = 0; byte < 256; ++byte) {
    const char text[1] = {static_cast<char>(byte)};
    spellings[static_cast<size_t>(byte)] = Cp437TextToUtf8(std::string_view(text, 1));
  }
  if (form == ExportForm::Json) {
    spellings[0] = "\\u0000";
    spellings[static_cast<size_t>('"')] = "\\\"";
    spellings[static_cast<size_t>('\\')] = "\\\\";
  } else {
    spellings[0] = "\u2400";
  }
  return spellings;
}
const ByteSpellings& SpellingsOf(ExportForm form) {
  // Each table is built once, on the first call, and C++ makes that initialisation thread-safe.
  static const ByteSpellings json = MakeByteSpellings(ExportForm::Json);
  static const ByteSpellings csv = MakeByteSpellings(ExportForm::Csv);
  return form == ExportForm::Json ? json : csv;
}

// JSON: a quoted string. CSV, as RFC 4180: a cell with a comma or a quote is quoted and its
// quotes doubled (line breaks are stored as bytes 10 and 13, whose glyphs are no line break).
void AppendText(std::string& out, ExportForm form, std::string_view bytes) {
  const ByteSpellings& spellings = SpellingsOf(form);
  const bool json = form == ExportForm::Json;
  // JSON strings are always quoted; a CSV cell only when it holds a comma or a quote. Bytes 10 and
  // 13 become glyphs, so they force no quoting.
  const bool quoted = json || bytes.find_first_of(",\"") != std::string_view::npos;
  if (quoted) out += '"';
  while (!bytes.empty()) {
    // Printable ASCII stands for itself: appended a run at a time.
    size_t run = 0;
    // A run stops at a quote or backslash too, so those go through the table: escaped in JSON, and
    // in CSV a quote gets an extra quote first. CSV bytes a"b thus become "a""b".
    while (run < bytes.size() && bytes[run] >= ' ' && bytes[run] <= '~' && bytes[run] != '"' && bytes[run] != '\\')
      ++run;
    out.append(bytes.substr(0, run));
    bytes.remove_prefix(run);
    if (bytes.empty()) break;
    if (!json && bytes.front() == '"') out += '"';
    out += spellings[static_cast<uint8_t>(bytes.front())];
    bytes.remove_prefix(1);
  }
  if (quoted) out += '"';
}

void AppendNumber(std::string& out, long long number) {
  // 24 characters hold any long long with its sign (the minimum takes 20), so to_chars cannot run
  // out of room here.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

// The add-on's bytes: a JSON list, or the numbers apart by blanks in one CSV cell.
void AppendAddonBytes(std::string& out, ExportForm form, const uint8_t* record) {
  const bool csv = form == ExportForm::Csv;
  if (!csv) out += '[';
  for (int offset : PlayerOffset::AddonOwn) {
    // Every offset after the first is preceded by a separator: bytes 1, 2, 3 give [1,2,3] in JSON
    // and 1 2 3 in CSV.
    if (offset != PlayerOffset::AddonOwn[0]) out += csv ? ' ' : ',';
    AppendNumber(out, record[offset]);
  }
  if (!csv) out += ']';
}

void AppendValue(std::string& out, ExportForm form, const RecordField& field, const uint8_t* record, long index) {
  switch (field.kind) {
    case FieldKind::Text: AppendText(out, form, ShortStringView(record + field.offset, field.size)); break;
    case FieldKind::Number: AppendNumber(out, ReadNumber(field, record)); break;
    case FieldKind::Flag: out += record[field.offset] != 0 ? "true" : "false"; break;
    case FieldKind::AddonBytes: AppendAddonBytes(out, form, record); break;
    case FieldKind::Level:
    case FieldKind::MonsterNumber: AppendNumber(out, PlaceValue(field, index)); break;
  }
}

}  // namespace

// A player import may hold from 0 to MostPlayers records; a monster import must hold exactly
// CompleteMonsterCount.
const RecordFormat PlayerFormat{"players", "flushcfg-players", PlayerRecordSize, PlayerFields, 0, MostPlayers,
                                true,      PlayerDataFile};
const RecordFormat MonsterFormat{"monsters",    "flushcfg-monsters",  MonsterRecordSize,
                                 MonsterFields, CompleteMonsterCount, CompleteMonsterCount,
                                 false,         MonsterDataFile};

void AppendRecord(std::string& out, ExportForm form, const RecordFormat& format, const uint8_t* record, long index) {
  const bool csv = form == ExportForm::Csv;
  if (!csv) out += '{';
  for (const RecordField& field : format.fields) {
    // The first field is found by address, so no separator precedes it; CSV cells follow table
    // order, the same order CsvHeader writes.
    if (&field != &format.fields.front()) out += ',';
    if (!csv) (out += '"').append(field.key) += "\":";
    AppendValue(out, form, field, record, index);
  }
  // A CSV row ends with CR LF; a JSON object gets no separator or line end here.
  out += csv ? "\r\n" : "}";
}

std::string CsvHeader(const RecordFormat& format) {
  std::string header;
  // Keys are written unquoted: the table keys hold no comma or quote.
  for (const RecordField& field : format.fields) header += (header.empty() ? "" : ",") + std::string(field.key);
  return header + "\r\n";
}

const RecordField* FindField(const RecordFormat& format, std::string_view key) {
  // A linear search of the table; the first field whose key matches is returned.
  for (const RecordField& field : format.fields)
    if (field.key == key) return &field;
  return nullptr;
}

std::string ShortSpelling(const FieldValue& value) {
  constexpr size_t Longest = 40;
  std::string text;
  bool inString = false;
  // Blanks outside strings are dropped; inside a string a backslash copies the next character too,
  // so an escaped quote cannot end the string. Copying stops once the text passes 40 characters,
  // then it is cut to 40 and "..." added: [ 1, 2 ] gives [1,2].
  for (size_t k = 0; k < value.spelling.size() && text.size() <= Longest; ++k) {
    const char c = value.spelling[k];
    if (!inString && (c == ' ' || c == '\n' || c == '\r' || c == '\t')) continue;
    text += c;
    if (c == '"') inString = !inString;
    else if (c == '\\' && inString && k + 1 < value.spelling.size()) text += value.spelling[++k];
  }
  if (text.size() > Longest) text = text.substr(0, Longest) + "...";
  return text;
}

std::string StoreField(const RecordField& field, const FieldValue& value, long index, uint8_t* record) {
  switch (field.kind) {
    case FieldKind::Text: return StoreText(field, value, record);
    case FieldKind::Number: return StoreNumber(field, value, record);
    case FieldKind::Flag: return StoreFlag(field, value, record);
    case FieldKind::AddonBytes: return StoreAddonBytes(field, value, record);
    case FieldKind::Level:
    case FieldKind::MonsterNumber: return CheckPlace(field, value, index);
  }
  // Reached only for a kind outside the enum, which is then taken as stored.
  return {};
}

std::vector<std::string> StoredRecordFaults(const RecordFormat& format, const uint8_t* record) {
  std::vector<std::string> faults;
  // Only Text, Flag and Number fields are checked, each against the game's low and high rather
  // than the storable width; a flag byte 2 in alive gives "alive: flag byte 2, not 0 or 1".
  for (const RecordField& field : format.fields) {
    const std::string key(field.key);
    const uint8_t* at = record + field.offset;
    // A Text field's first byte is its length and size is its capacity, so a length byte over size
    // means the record has been damaged or altered by hand.
    if (field.kind == FieldKind::Text && at[0] > field.size)
      faults.push_back(key + ": length byte " + std::to_string(at[0]) + " over the capacity of " +
                       std::to_string(field.size));
    if (field.kind == FieldKind::Flag && at[0] > 1)
      faults.push_back(key + ": flag byte " + std::to_string(at[0]) + ", not 0 or 1");
    if (field.kind == FieldKind::Number) {
      const long long value = ReadNumber(field, record);
      if (value < field.low || value > field.high)
        faults.push_back(key + ": " + std::to_string(value) + " is outside " + std::to_string(field.low) + " to " +
                         std::to_string(field.high));
    }
  }
  return faults;
}
