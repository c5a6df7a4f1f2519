#include "cli/ImportReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "cli/JsonTokens.h"

void ReportLines::Add(std::string line) {
  if (lines.size() < Kept) lines.push_back(std::move(line));
  ++count;
}

namespace {

// A key as JSON writes it, for messages.
std::string Quoted(std::string_view key) {
  std::string text = "\"";
  for (char c : key) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  return text + '"';
}

std::optional<long long> WholeNumber(std::string_view spelling) {
  if (spelling.find_first_of(".eE") != std::string_view::npos) return std::nullopt;
  long long number = 0;
  const auto result = std::from_chars(spelling.data(), spelling.data() + spelling.size(), number);
  if (result.ec != std::errc() || result.ptr != spelling.data() + spelling.size()) return std::nullopt;
  return number;
}

bool IsSha256Text(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

struct StopReading {};  // the text is no JSON: nothing after the fault can be read

// The reader's states, each a member function, and what moves it on:
//   Read          the first token: an object goes to ReadEnvelope; anything else is one fault.
//   ReadEnvelope  each key once: the list's key with a list goes to ReadList, "source" to
//                 ReadSource, "format" and "version" to EnvelopeValue, any other key is a fault.
//                 At its end: the keys missing, then the count of records (CheckCount).
//   ReadList      each item: an object goes to ReadRecord as the next record, anything else is
//                 a fault; inside the list each fault names its record (Where).
//   ReadRecord    each key: its field's value stored into the record's bytes, or a fault; at
//                 its end the fields missing, and the warnings of a record without faults.
//   ReadValue     any value not stored as it comes (ReadContainer for lists and objects) is
//                 read to its end, for its spelling in a message.
// Anywhere, a token that is no JSON or nests too deep throws StopReading: one fault, and
// nothing after it is read. After the envelope only the end of the text may follow.
class ImportReader {
 public:
  ImportReader(const RecordFormat& format, std::string_view text, ImportedRecords& result)
      : format_(format),
        listKey_(format.what),
        text_(text),
        tokens_(text),
        result_(result),
        scratch_(static_cast<size_t>(format.recordSize)) {}

  void Read() {
    try {
      const JsonToken first = Next();
      if (first != JsonToken::ObjectStart) {
        ReadValue(first);
        Fault("not a JSON object");
        return;
      }
      ReadEnvelope();
      Next();  // the end of the text, or what should not be there
    } catch (const StopReading&) {
      Fault((tokens_.TooDeep() ? "" : "not JSON: ") + tokens_.FaultText());
    }
  }

 private:
  JsonToken Next() {
    const JsonToken token = tokens_.Next();
    if (token == JsonToken::Fault) throw StopReading{};
    return token;
  }

  // ---- Values: a scalar, or a list or object read to its end ----

  FieldValue ReadValue(JsonToken first) {
    FieldValue value;
    const size_t start = tokens_.Start();
    switch (first) {
      case JsonToken::True:
      case JsonToken::False:
        value.kind = FieldValue::Kind::Boolean;
        value.boolean = first == JsonToken::True;
        break;
      case JsonToken::Number:
        value.kind = FieldValue::Kind::Number;
        value.whole = WholeNumber(tokens_.Text());
        break;
      case JsonToken::String:
        value.kind = FieldValue::Kind::Text;
        value.text = tokens_.Text();
        break;
      case JsonToken::ListStart:
      case JsonToken::ObjectStart: ReadContainer(first, value); break;
      default: break;
    }
    value.spelling = text_.substr(start, tokens_.End() - start);
    return value;
  }

  // A list's direct items are noted; keys given twice are faults at any depth.
  void ReadContainer(JsonToken first, FieldValue& value) {
    value.kind = first == JsonToken::ListStart ? FieldValue::Kind::List : FieldValue::Kind::Object;
    const size_t depth = tokens_.Depth();
    std::vector<std::vector<std::string>> keys(1);  // of each open object, by depth below this one
    for (JsonToken token = Next();; token = Next()) {
      const size_t level = tokens_.Depth() - depth;
      if (token == JsonToken::ListEnd || token == JsonToken::ObjectEnd) {
        keys.resize(level + 1);
        if (tokens_.Depth() < depth) return;
        continue;
      }
      if (token == JsonToken::ObjectStart || token == JsonToken::ListStart) keys.resize(level + 1);
      if (token == JsonToken::Key) {
        std::vector<std::string>& seen = keys[level];
        const std::string key(tokens_.Text());
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) Fault(Where() + Quoted(key) + ": given twice");
        else seen.push_back(key);
        continue;
      }
      const bool opens = token == JsonToken::ObjectStart || token == JsonToken::ListStart;
      if (value.kind == FieldValue::Kind::List && level == (opens ? 1u : 0u)) NoteItem(token, value);
    }
  }

  void NoteItem(JsonToken token, FieldValue& value) {
    if (value.itemCount < value.items.size())
      value.items[value.itemCount] =
          token == JsonToken::Number ? WholeNumber(tokens_.Text()) : std::optional<long long>();
    ++value.itemCount;
  }

  // ---- The envelope: format, version, source and the list ----

  void ReadEnvelope() {
    std::vector<std::string> seen;
    for (JsonToken token = Next(); token != JsonToken::ObjectEnd; token = Next()) {
      const std::string key(tokens_.Text());
      const bool twice = std::find(seen.begin(), seen.end(), key) != seen.end();
      seen.push_back(key);
      const JsonToken first = Next();
      if (twice) {
        Fault(Quoted(key) + ": given twice");
        ReadValue(first);
      } else if (key == listKey_ && first == JsonToken::ListStart) {
        listSeen_ = true;
        ReadList();
      } else if (key == "source") {
        ReadSource(first);
      } else {
        EnvelopeValue(key, ReadValue(first));
      }
    }
    for (const std::string& key : {std::string("format"), std::string("version"), listKey_})
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) Fault(key + ": missing");
    CheckCount();
  }

  void EnvelopeValue(const std::string& key, const FieldValue& value) {
    const std::string formatName(format_.formatName);
    if (key == "format") {
      if (value.kind != FieldValue::Kind::Text || value.text != formatName)
        Fault("format: " + ShortSpelling(value) + ", not \"" + formatName + "\"");
    } else if (key == "version") {
      if (value.whole != ExportVersion)
        Fault("version: " + ShortSpelling(value) + ", not " + std::to_string(ExportVersion));
    } else if (key == listKey_) {
      listSeen_ = true;
      Fault(listKey_ + ": not a list");
    } else {
      Fault(Quoted(key) + ": unknown key");
    }
  }

  // {"size": N, "sha256": "..."}, each once and nothing else.
  void ReadSource(JsonToken first) {
    ExportSource& source = result_.source;
    const size_t start = tokens_.Start();
    bool good = first == JsonToken::ObjectStart, size = false, sha256 = false;
    if (!good) ReadValue(first);
    for (JsonToken token = good ? Next() : JsonToken::ObjectEnd; token != JsonToken::ObjectEnd; token = Next()) {
      const std::string key(tokens_.Text());
      const FieldValue value = ReadValue(Next());
      if (key == "size" && !size && value.whole && *value.whole >= 0) {
        source.size = *value.whole;
        size = true;
      } else if (key == "sha256" && !sha256 && value.kind == FieldValue::Kind::Text && IsSha256Text(value.text)) {
        source.sha256 = std::string(value.text);
        sha256 = true;
      } else {
        good = false;
      }
    }
    source.given = good && size && sha256;
    if (source.given) return;
    FieldValue shown;
    shown.spelling = text_.substr(start, tokens_.End() - start);
    Fault("source: " + ShortSpelling(shown) + " is not {\"size\": N, \"sha256\": \"...\"}");
  }

  void CheckCount() {
    const long count = result_.count;
    if (!listSeen_ || (count >= format_.fewestRecords && count <= format_.mostRecords)) return;
    const std::string held = listKey_ + ": " + std::to_string(count) + " " + listKey_;
    if (format_.fewestRecords == format_.mostRecords)
      Fault(held + "; a complete set holds " + std::to_string(format_.fewestRecords));
    else
      Fault(held + "; a file holds " + std::to_string(format_.fewestRecords) + " to " +
            std::to_string(format_.mostRecords));
  }

  // ---- Records ----

  void ReadList() {
    for (JsonToken token = Next(); token != JsonToken::ListEnd; token = Next()) {
      StartRecord();
      if (token == JsonToken::ObjectStart) {
        ReadRecord();
      } else {
        Fault(Where() + ShortSpelling(ReadValue(token)) + " is not an object");
      }
    }
    inList_ = false;
  }

  // Past the largest file the records are only counted, so a list of empty objects cannot
  // make memory grow beyond what the largest file needs.
  void StartRecord() {
    ++result_.count;
    inList_ = true;
    const size_t size = static_cast<size_t>(format_.recordSize);
    if (result_.count <= format_.mostRecords) {
      result_.bytes.resize(result_.bytes.size() + size, '\0');
      record_ = reinterpret_cast<uint8_t*>(result_.bytes.data()) + result_.bytes.size() - size;
    } else {
      std::fill(scratch_.begin(), scratch_.end(), uint8_t{0});
      record_ = scratch_.data();
    }
  }

  void ReadRecord() {
    const long long faultsBefore = result_.faults.count;
    uint32_t given = 0;  // the record's fields given so far, by bit
    std::vector<std::string> unknownKeys;
    const RecordField* expected = format_.fields.data();  // exports give the fields in table order
    for (JsonToken token = Next(); token != JsonToken::ObjectEnd; token = Next()) {
      const bool inOrder = expected != format_.fields.data() + format_.fields.size() && expected->key == tokens_.Text();
      const RecordField* field = inOrder ? expected : FindField(format_, tokens_.Text());
      if (field) expected = field + 1;
      bool twice = false;
      std::string unknown;
      if (field) {
        twice = (given & FieldBit(*field)) != 0;
        given |= FieldBit(*field);
      } else {
        unknown = tokens_.Text();
        twice = std::find(unknownKeys.begin(), unknownKeys.end(), unknown) != unknownKeys.end();
        if (!twice) unknownKeys.push_back(unknown);
      }
      if (twice) Fault(Where() + Quoted(field ? field->key : unknown) + ": given twice");
      const FieldValue value = ReadValue(Next());
      if (twice) continue;  // reported already; the first one stands
      if (!field) {
        Fault(Where() + Quoted(unknown) + ": unknown key");
        continue;
      }
      const std::string fault = StoreField(*field, value, result_.count - 1, record_);
      if (!fault.empty()) Fault(Where() + std::string(field->key) + ": " + fault);
    }
    for (const RecordField& field : format_.fields)
      if ((given & FieldBit(field)) == 0) Fault(Where() + std::string(field.key) + ": missing");
    if (result_.faults.count == faultsBefore)
      for (const std::string& warning : StoredRecordFaults(format_, record_)) result_.warnings.Add(Where() + warning);
  }

  uint32_t FieldBit(const RecordField& field) const {
    return uint32_t{1} << static_cast<size_t>(&field - format_.fields.data());
  }

  // ---- Faults ----

  std::string Where() const { return inList_ ? "record " + std::to_string(result_.count) + ": " : ""; }
  void Fault(std::string text) { result_.faults.Add(std::move(text)); }

  const RecordFormat& format_;
  const std::string listKey_;
  std::string_view text_;
  JsonTokens tokens_;
  ImportedRecords& result_;
  std::vector<uint8_t> scratch_;  // the record past the largest file
  uint8_t* record_ = nullptr;
  bool inList_ = false;
  bool listSeen_ = false;
};

// The longest a value of this field can be written: a text with each byte as \u0000.
size_t LongestValue(const RecordField& field) {
  switch (field.kind) {
    case FieldKind::Text: return 2 + 6 * static_cast<size_t>(field.size);
    case FieldKind::Flag: return 5;
    case FieldKind::AddonBytes: return 13;
    default: return 11;
  }
}

}  // namespace

ImportedRecords RecordsFromJson(const RecordFormat& format, std::string_view text) {
  ImportedRecords result;
  // Untouched until records fill it, so the largest file costs no memory up front.
  result.bytes.reserve(static_cast<size_t>(format.mostRecords) * static_cast<size_t>(format.recordSize));
  ImportReader(format, text, result).Read();
  return result;
}

size_t LargestImportBytes(const RecordFormat& format) {
  constexpr size_t Indentation = 16;  // each line of a pretty-printed record: blanks and a line end
  size_t record = 2 + Indentation;
  for (const RecordField& field : format.fields) record += field.key.size() + 4 + LongestValue(field) + Indentation;
  constexpr size_t Envelope = 4096;
  return Envelope + record * static_cast<size_t>(format.mostRecords);
}
