#include "cli/ImportReader.h"

#include <algorithm>
#include <cstdint>

using nlohmann::json;

namespace {

// Builds one small value (a field's, or anything not streamed) from the reader's events.
class ValueCollector {
 public:
  bool Active() const { return !open_.empty(); }
  void Key(std::string key) { keys_.push_back(std::move(key)); }
  void Open(json container) { open_.push_back(std::move(container)); }
  void Close() {
    json finished = std::move(open_.back());
    open_.pop_back();
    Add(std::move(finished));
  }
  void Add(json value) {
    if (open_.empty()) {
      value_ = std::move(value);
      done_ = true;
    } else if (open_.back().is_array()) {
      open_.back().push_back(std::move(value));
    } else {
      if (open_.back().contains(keys_.back())) duplicate_ = keys_.back();
      open_.back()[keys_.back()] = std::move(value);
      keys_.pop_back();
    }
  }
  bool Done() const { return done_; }
  // The value and a key given twice inside it, if any; the collector is then empty again.
  json Take(std::string* duplicate) {
    done_ = false;
    *duplicate = std::exchange(duplicate_, {});
    return std::move(value_);
  }

 private:
  std::vector<json> open_;
  std::vector<std::string> keys_;
  json value_;
  std::string duplicate_;
  bool done_ = false;
};

class ImportReader : public nlohmann::json_sax<json> {
 public:
  ImportReader(const RecordFormat& format, std::vector<std::string>& errors)
      : format_(format), listKey_(format.what), errors_(errors) {}
  std::string records;

  bool null() override { return Scalar(nullptr); }
  bool boolean(bool value) override { return Scalar(value); }
  bool number_integer(number_integer_t value) override { return Scalar(value); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar(value); }
  bool number_float(number_float_t value, const string_t&) override { return Scalar(value); }
  bool string(string_t& value) override { return Scalar(std::move(value)); }
  bool binary(binary_t&) override { return Scalar(nullptr); }

  bool start_object(std::size_t) override {
    if (collector_.Active()) collector_.Open(json::object());
    else if (place_ == Place::Document) place_ = Place::Envelope;
    else if (place_ == Place::List) StartRecord();
    else collector_.Open(json::object());
    return true;
  }
  bool start_array(std::size_t) override {
    if (collector_.Active()) collector_.Open(json::array());
    else if (place_ == Place::Envelope && pendingKey_ == listKey_) {
      place_ = Place::List;
      listSeen_ = true;
    } else {
      collector_.Open(json::array());
    }
    return true;
  }
  bool end_object() override {
    if (collector_.Active()) return Closed();
    if (place_ == Place::Record) return EndRecord();
    EndEnvelope();
    return true;
  }
  bool end_array() override {
    if (collector_.Active()) return Closed();
    place_ = Place::Envelope;  // the end of the list
    return true;
  }
  bool key(string_t& key) override {
    if (collector_.Active()) collector_.Key(std::move(key));
    else NoteKey(std::move(key));
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    const std::string text = error.what();
    const size_t tagEnd = text.find("] ");  // the library's "[json.exception...] " tag
    Fault("not JSON: " + (tagEnd == std::string::npos ? text : text.substr(tagEnd + 2)));
    return false;
  }

 private:
  enum class Place { Document, Envelope, List, Record };

  bool Scalar(json value) {
    if (collector_.Active()) {
      collector_.Add(std::move(value));
      return Collected();
    }
    return Deliver(value);
  }
  bool Closed() {
    collector_.Close();
    return Collected();
  }
  bool Collected() {
    if (!collector_.Done()) return true;
    std::string duplicate;
    const json value = collector_.Take(&duplicate);
    if (!duplicate.empty()) Fault(Where() + json(duplicate).dump() + ": given twice");
    return Deliver(value);
  }

  // A whole value has come: it goes where the place and the pending key say.
  bool Deliver(const json& value) {
    switch (place_) {
      case Place::Document: Fault("not a JSON object"); return false;
      case Place::Envelope: EnvelopeValue(value); break;
      case Place::List:
        StartRecord();
        Fault(Where() + Shown(value) + " is not an object");
        place_ = Place::List;
        break;
      case Place::Record: RecordValue(value); break;
    }
    return true;
  }

  // ---- The envelope: format, version and the list ----

  void NoteKey(std::string key) {
    pendingTwice_ = place_ == Place::Record ? SeenInRecord(key) : SeenInEnvelope(key);
    if (pendingTwice_) Fault(Where() + json(key).dump() + ": given twice");
    pendingKey_ = std::move(key);
  }

  bool SeenInEnvelope(const std::string& key) {
    if (std::find(envelopeKeys_.begin(), envelopeKeys_.end(), key) != envelopeKeys_.end()) return true;
    envelopeKeys_.push_back(key);
    return false;
  }

  // A record's fields are marked by their place in the table; unknown keys are listed.
  bool SeenInRecord(const std::string& key) {
    pendingField_ = FindField(format_, key);
    if (!pendingField_) {
      if (std::find(unknownKeys_.begin(), unknownKeys_.end(), key) != unknownKeys_.end()) return true;
      unknownKeys_.push_back(key);
      return false;
    }
    const uint32_t bit = FieldBit(*pendingField_);
    const bool seen = (recordFields_ & bit) != 0;
    recordFields_ |= bit;
    return seen;
  }

  uint32_t FieldBit(const RecordField& field) const {
    return uint32_t{1} << static_cast<size_t>(&field - format_.fields.data());
  }

  void EnvelopeValue(const json& value) {
    if (pendingKey_ == "format") {
      if (value != json(std::string(format_.formatName)))
        Fault("format: " + Shown(value) + ", not \"" + std::string(format_.formatName) + "\"");
    } else if (pendingKey_ == "version") {
      if (value != ExportVersion) Fault("version: " + Shown(value) + ", not " + std::to_string(ExportVersion));
    } else if (pendingKey_ == listKey_) {
      listSeen_ = true;
      Fault(listKey_ + ": not a list");
    } else {
      Fault(json(pendingKey_).dump() + ": unknown key");
    }
  }

  void EndEnvelope() {
    for (const std::string& key : {std::string("format"), std::string("version"), listKey_})
      if (std::find(envelopeKeys_.begin(), envelopeKeys_.end(), key) == envelopeKeys_.end()) Fault(key + ": missing");
    const long count = recordCount_;
    if (listSeen_ && (count < format_.fewestRecords || count > format_.mostRecords)) {
      const std::string held = listKey_ + ": " + std::to_string(count) + " " + listKey_;
      if (format_.fewestRecords == format_.mostRecords)
        Fault(held + "; a complete set holds " + std::to_string(format_.fewestRecords));
      else
        Fault(held + "; a file holds " + std::to_string(format_.fewestRecords) + " to " +
              std::to_string(format_.mostRecords));
    }
  }

  // ---- Records ----

  void StartRecord() {
    ++recordCount_;
    records.resize(records.size() + static_cast<size_t>(format_.recordSize), '\0');
    recordFields_ = 0;
    unknownKeys_.clear();
    place_ = Place::Record;
  }

  uint8_t* Record() {
    return reinterpret_cast<uint8_t*>(records.data()) + records.size() - static_cast<size_t>(format_.recordSize);
  }

  void RecordValue(const json& value) {
    if (pendingTwice_) return;  // reported already; the first one stands
    if (!pendingField_) {
      Fault(Where() + json(pendingKey_).dump() + ": unknown key");
      return;
    }
    const std::string fault = StoreField(*pendingField_, value, recordCount_ - 1, Record());
    if (!fault.empty()) Fault(Where() + pendingKey_ + ": " + fault);
  }

  bool EndRecord() {
    for (const RecordField& field : format_.fields)
      if ((recordFields_ & FieldBit(field)) == 0) Fault(Where() + std::string(field.key) + ": missing");
    place_ = Place::List;
    return true;
  }

  // ---- Faults ----

  std::string Where() const {
    return place_ == Place::Record || place_ == Place::List ? "record " + std::to_string(recordCount_) + ": " : "";
  }
  static std::string Shown(const json& value) {
    constexpr size_t Longest = 40;
    std::string text = value.dump();
    return text.size() > Longest ? text.substr(0, Longest) + "..." : text;
  }
  void Fault(std::string text) { errors_.push_back(std::move(text)); }

  const RecordFormat& format_;
  const std::string listKey_;
  std::vector<std::string>& errors_;
  Place place_ = Place::Document;
  ValueCollector collector_;
  std::string pendingKey_;
  bool pendingTwice_ = false;  // the pending key was given before in the same object
  std::vector<std::string> envelopeKeys_;
  const RecordField* pendingField_ = nullptr;  // in a record: the pending key's field
  uint32_t recordFields_ = 0;                  // the record's fields given so far, by bit
  std::vector<std::string> unknownKeys_;       // and its keys that are no field
  long recordCount_ = 0;
  bool listSeen_ = false;
};

}  // namespace

std::string RecordsFromJson(const RecordFormat& format, const std::string& text, std::vector<std::string>& errors) {
  ImportReader reader(format, errors);
  json::sax_parse(text, &reader);
  return std::move(reader.records);
}
