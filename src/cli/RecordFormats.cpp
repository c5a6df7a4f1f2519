#include "cli/RecordFormats.h"

#include <cstdio>
#include <limits>
#include <optional>

#include "config/Settings.h"
#include "console/terminal/CodePage437.h"
#include "dos/RecordFields.h"
#include "monsters/MonsterFile.h"
#include "players/PlayerFile.h"

using nlohmann::json;

namespace {

constexpr long long Int16Low = std::numeric_limits<int16_t>::min(), Int16High = std::numeric_limits<int16_t>::max();
constexpr long long Int32Low = std::numeric_limits<int32_t>::min(), Int32High = std::numeric_limits<int32_t>::max();

// The editor stores at most 99 fights; the other counters are whole 16-bit fields.
const RecordField PlayerFields[] = {
    {"name", FieldKind::Text, PlayerOffset::Name, PlayerNameCapacity},
    {"handle", FieldKind::Text, PlayerOffset::Handle, PlayerHandleCapacity},
    {"account", FieldKind::Number, PlayerOffset::Account, 1, 0, 255},
    {"challenged_yet", FieldKind::Flag, PlayerOffset::ChallengedYet},
    {"beer_challenges", FieldKind::Number, PlayerOffset::BeerChallenges, 2, Int16Low, Int16High},
    {"contests_won", FieldKind::Number, PlayerOffset::ContestsWon, 2, Int16Low, Int16High},
    {"ordered_drink", FieldKind::Flag, PlayerOffset::OrderedDrink},
    {"laid", FieldKind::Flag, PlayerOffset::Laid},
    {"visited_troll", FieldKind::Flag, PlayerOffset::VisitedTroll},
    {"alive", FieldKind::Flag, PlayerOffset::Alive},
    {"times_relieved", FieldKind::Number, PlayerOffset::TimesRelieved, 2, Int16Low, Int16High},
    {"relieved", FieldKind::Flag, PlayerOffset::Relieved},
    {"searched_yet", FieldKind::Flag, PlayerOffset::SearchedYet},
    {"fights_left", FieldKind::Number, PlayerOffset::FightsLeft, 1, 0, 99},
    {"addon_bytes", FieldKind::AddonBytes, 0, 0, 0, 255},
};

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

std::string PlayerDataFile() { return PlayerFileName(Settings.AddonPath); }
std::string MonsterDataFile() { return std::string(MonsterFileName); }

// ---- Stored fields ----

long long ReadNumber(const RecordField& field, const uint8_t* record) {
  const uint8_t* at = record + field.offset;
  switch (field.size) {
    case 1: return at[0];
    case 2: return ReadInt16(at);
    default: return ReadInt32(at);
  }
}

void WriteNumber(const RecordField& field, uint8_t* record, long long value) {
  uint8_t* at = record + field.offset;
  switch (field.size) {
    case 1: at[0] = static_cast<uint8_t>(value); break;
    case 2: WriteInt16(at, static_cast<int16_t>(value)); break;
    default: WriteInt32(at, static_cast<int32_t>(value)); break;
  }
}

int PlaceValue(const RecordField& field, long index) {
  const MonsterPlace place = MonsterPlaceOfRecord(static_cast<int>(index));
  return field.kind == FieldKind::Level ? place.level : place.number;
}

// ---- Imported fields ----

// A value as it stands in the input, cut short for a message.
std::string Shown(const json& value) {
  constexpr size_t Longest = 40;
  std::string text = value.dump();
  if (text.size() > Longest) text = text.substr(0, Longest) + "...";
  return text;
}

std::optional<long long> WholeNumber(const json& value) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<uint64_t>();
    constexpr long long Largest = std::numeric_limits<long long>::max();
    return number > static_cast<uint64_t>(Largest) ? Largest : static_cast<long long>(number);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  return std::nullopt;
}

bool InLimits(std::optional<long long> number, const RecordField& field) {
  return number && *number >= field.low && *number <= field.high;
}

std::string NotInLimits(const json& value, const RecordField& field) {
  return Shown(value) + " is not a whole number from " + std::to_string(field.low) + " to " +
         std::to_string(field.high);
}

std::string CodePointName(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

// Each returns what is wrong with the value, or nothing when it is stored.
std::string StoreText(const RecordField& field, const json& value, uint8_t* record) {
  if (!value.is_string()) return Shown(value) + " is not a text";
  std::string bytes;
  char32_t missing = 0;
  if (!Utf8ToCp437Text(value.get_ref<const std::string&>(), &bytes, &missing))
    return CodePointName(missing) + " is not in code page 437";
  if (bytes.size() > static_cast<size_t>(field.size))
    return std::to_string(bytes.size()) + " characters, at most " + std::to_string(field.size);
  WriteShortString(record + field.offset, field.size, bytes);
  return {};
}

std::string StoreNumber(const RecordField& field, const json& value, uint8_t* record) {
  const std::optional<long long> number = WholeNumber(value);
  if (!InLimits(number, field)) return NotInLimits(value, field);
  WriteNumber(field, record, *number);
  return {};
}

std::string StoreFlag(const RecordField& field, const json& value, uint8_t* record) {
  if (!value.is_boolean()) return Shown(value) + " is not true or false";
  record[field.offset] = value.get<bool>() ? 1 : 0;
  return {};
}

std::string StoreAddonBytes(const RecordField& field, const json& value, uint8_t* record) {
  constexpr size_t Count = std::size(PlayerOffset::AddonOwn);
  bool fits = value.is_array() && value.size() == Count;
  for (size_t i = 0; fits && i < Count; ++i) fits = InLimits(WholeNumber(value[i]), field);
  if (!fits) return Shown(value) + " is not a list of 3 whole numbers from 0 to 255";
  for (size_t i = 0; i < Count; ++i) record[PlayerOffset::AddonOwn[i]] = static_cast<uint8_t>(value[i].get<int>());
  return {};
}

// Level and number say where the record stands; one that says otherwise was moved by hand.
std::string CheckPlace(const RecordField& field, const json& value, long index) {
  const int place = PlaceValue(field, index);
  const std::optional<long long> number = WholeNumber(value);
  if (number && *number == place) return {};
  return Shown(value) + ", but this record stands at " + std::string(field.key) + " " + std::to_string(place);
}

std::string StoreFieldValue(const RecordField& field, const json& value, long index, uint8_t* record) {
  switch (field.kind) {
    case FieldKind::Text: return StoreText(field, value, record);
    case FieldKind::Number: return StoreNumber(field, value, record);
    case FieldKind::Flag: return StoreFlag(field, value, record);
    case FieldKind::AddonBytes: return StoreAddonBytes(field, value, record);
    case FieldKind::Level:
    case FieldKind::MonsterNumber: return CheckPlace(field, value, index);
  }
  return {};
}

// ---- Exported fields ----

// RFC 4180: a cell with a comma, a quote or a line break is quoted, its quotes doubled.
void AppendCsvText(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendText(std::string& out, ExportForm form, const std::string& utf8) {
  if (form == ExportForm::Csv) AppendCsvText(out, utf8);
  else out += json(utf8).dump();  // the library's escaping: quotes, backslashes, U+0000
}

// The add-on's bytes: a JSON list, or the numbers apart by blanks in one CSV cell.
void AppendAddonBytes(std::string& out, ExportForm form, const uint8_t* record) {
  const bool csv = form == ExportForm::Csv;
  if (!csv) out += '[';
  for (int offset : PlayerOffset::AddonOwn) {
    if (offset != PlayerOffset::AddonOwn[0]) out += csv ? ' ' : ',';
    out += std::to_string(record[offset]);
  }
  if (!csv) out += ']';
}

void AppendValue(std::string& out, ExportForm form, const RecordField& field, const uint8_t* record, long index) {
  switch (field.kind) {
    case FieldKind::Text:
      AppendText(out, form, Cp437TextToUtf8(ReadShortString(record + field.offset, field.size)));
      break;
    case FieldKind::Number: out += std::to_string(ReadNumber(field, record)); break;
    case FieldKind::Flag: out += record[field.offset] != 0 ? "true" : "false"; break;
    case FieldKind::AddonBytes: AppendAddonBytes(out, form, record); break;
    case FieldKind::Level:
    case FieldKind::MonsterNumber: out += std::to_string(PlaceValue(field, index)); break;
  }
}

}  // namespace

const RecordFormat PlayerFormat{"players", "flushcfg-players", PlayerRecordSize, PlayerFields, 1, 32768,
                                true,      PlayerDataFile};
const RecordFormat MonsterFormat{"monsters",    "flushcfg-monsters",  MonsterRecordSize,
                                 MonsterFields, CompleteMonsterCount, CompleteMonsterCount,
                                 false,         MonsterDataFile};

void AppendRecord(std::string& out, ExportForm form, const RecordFormat& format, const uint8_t* record, long index) {
  const bool csv = form == ExportForm::Csv;
  if (!csv) out += '{';
  for (const RecordField& field : format.fields) {
    if (&field != &format.fields.front()) out += ',';
    if (!csv) (out += '"').append(field.key) += "\":";
    AppendValue(out, form, field, record, index);
  }
  out += csv ? "\r\n" : "}";
}

std::string CsvHeader(const RecordFormat& format) {
  std::string header;
  for (const RecordField& field : format.fields) header += (header.empty() ? "" : ",") + std::string(field.key);
  return header + "\r\n";
}

const RecordField* FindField(const RecordFormat& format, std::string_view key) {
  for (const RecordField& field : format.fields)
    if (field.key == key) return &field;
  return nullptr;
}

std::string StoreField(const RecordField& field, const json& value, long index, uint8_t* record) {
  return StoreFieldValue(field, value, index, record);
}

std::vector<std::string> StoredRecordFaults(const RecordFormat& format, const uint8_t* record) {
  std::vector<std::string> faults;
  for (const RecordField& field : format.fields) {
    const std::string key(field.key);
    const uint8_t* at = record + field.offset;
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
