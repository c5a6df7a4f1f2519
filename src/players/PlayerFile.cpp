#include "players/PlayerFile.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "dos/DosNames.h"
#include "dos/FileHolders.h"
#include "dos/RecordFields.h"
#include "dos/SafeReplace.h"
#include "dos/UpperCase.h"
#include "dos/WriteLock.h"

namespace {

// The search text in upper case with the table of UpperCaseChar, and the bytes a handle may
// hold for the text's first character. The search looks at every handle of the file, so a
// handle is first scanned for those bytes alone, without a call per character.
struct HandlePattern {
  std::array<char, 256> upper{};
  std::string upperText;
  char firstForms[2] = {};
};

HandlePattern MakeHandlePattern(std::string_view text) {
  HandlePattern pattern;
  for (int c = 0; c < 256; ++c) pattern.upper[static_cast<size_t>(c)] = UpperCaseChar(static_cast<char>(c));
  pattern.upperText = UpperCase(text);
  if (pattern.upperText.empty()) return pattern;
  const char first = pattern.upperText[0];
  pattern.firstForms[0] = pattern.firstForms[1] = first;
  for (int c = 0; c < 256; ++c)
    if (pattern.upper[static_cast<size_t>(c)] == first && static_cast<char>(c) != first)
      pattern.firstForms[1] = static_cast<char>(c);
  return pattern;
}

bool HandleHolds(std::string_view handle, const HandlePattern& pattern) {
  const std::string_view text = pattern.upperText;
  if (text.empty()) return true;
  if (text.size() > handle.size()) return false;
  const size_t lastStart = handle.size() - text.size();
  for (size_t start = 0; start <= lastStart; ++start) {
    if (handle[start] != pattern.firstForms[0] && handle[start] != pattern.firstForms[1]) continue;
    size_t i = 1;
    while (i < text.size() && pattern.upper[static_cast<uint8_t>(handle[start + i])] == text[i]) ++i;
    if (i == text.size()) return true;
  }
  return false;
}

}  // namespace

PlayerRecord DecodePlayerRecord(const uint8_t* bytes) {
  namespace at = PlayerOffset;
  PlayerRecord player;
  std::memcpy(player.Bytes.data(), bytes, PlayerRecordSize);
  player.Name = ReadShortString(bytes + at::Name, PlayerNameCapacity);
  player.Handle = ReadShortString(bytes + at::Handle, PlayerHandleCapacity);
  player.Account = bytes[at::Account];
  player.ChallengedYet = bytes[at::ChallengedYet];
  player.BeerChallenges = ReadInt16(bytes + at::BeerChallenges);
  player.ContestsWon = ReadInt16(bytes + at::ContestsWon);
  player.OrderedDrink = bytes[at::OrderedDrink];
  player.Laid = bytes[at::Laid];
  player.VisitedTroll = bytes[at::VisitedTroll];
  player.Alive = bytes[at::Alive];
  player.TimesRelieved = ReadInt16(bytes + at::TimesRelieved);
  player.Relieved = bytes[at::Relieved];
  player.SearchedYet = bytes[at::SearchedYet];
  player.FightsLeft = bytes[at::FightsLeft];
  return player;
}

void EncodePlayerRecord(const PlayerRecord& player, uint8_t* bytes) {
  namespace at = PlayerOffset;
  std::memcpy(bytes, player.Bytes.data(), PlayerRecordSize);
  WriteShortString(bytes + at::Name, PlayerNameCapacity, player.Name);
  WriteShortString(bytes + at::Handle, PlayerHandleCapacity, player.Handle);
  bytes[at::Account] = player.Account;
  bytes[at::ChallengedYet] = player.ChallengedYet;
  WriteInt16(bytes + at::BeerChallenges, player.BeerChallenges);
  WriteInt16(bytes + at::ContestsWon, player.ContestsWon);
  bytes[at::OrderedDrink] = player.OrderedDrink;
  bytes[at::Laid] = player.Laid;
  bytes[at::VisitedTroll] = player.VisitedTroll;
  bytes[at::Alive] = player.Alive;
  WriteInt16(bytes + at::TimesRelieved, player.TimesRelieved);
  bytes[at::Relieved] = player.Relieved;
  bytes[at::SearchedYet] = player.SearchedYet;
  bytes[at::FightsLeft] = player.FightsLeft;
}

std::string PlayerFileName(std::string_view addonPath) { return FileInDirectory(addonPath, "FPLYRS.DAT"); }

PlayerRecord ReadPlayerRecord(RecordFile& file, long index) {
  uint8_t bytes[PlayerRecordSize];
  file.Seek(index);
  file.Read(bytes);
  return DecodePlayerRecord(bytes);
}

long FindNextHandle(RecordFile& file, std::string_view text, std::string* handle) {
  const HandlePattern pattern = MakeHandlePattern(text);
  uint8_t bytes[PlayerRecordSize];
  // The count once, not an end test per record: each test asks the system for the size.
  const long count = file.Count();
  while (file.Position() < count) {
    const long index = file.Position();
    file.Read(bytes);
    const uint8_t* at = bytes + PlayerOffset::Handle;
    const std::string_view stored(reinterpret_cast<const char*>(at + 1), std::min<size_t>(at[0], PlayerHandleCapacity));
    if (HandleHolds(stored, pattern)) {
      if (handle) handle->assign(stored);
      return index;
    }
  }
  return -1;
}

bool UpdatePlayerRecord(RecordFile& file, std::string_view fileName, long index,
                        const std::function<void(PlayerRecord&)>& change, const PlayerRecord* shown) {
  const auto samePlayer = [&](const uint8_t* bytes) {
    const PlayerRecord now = DecodePlayerRecord(bytes);
    return now.Name == shown->Name && now.Handle == shown->Handle;
  };
  const auto changeRecord = [&](uint8_t* bytes) {
    PlayerRecord player = DecodePlayerRecord(bytes);
    change(player);
    EncodePlayerRecord(player, bytes);
  };
  if (!shown) return file.UpdateRecord(fileName, index, changeRecord);
  return file.UpdateRecord(fileName, index, changeRecord, samePlayer);
}

namespace {

using PlayerBytes = std::array<uint8_t, PlayerRecordSize>;

// Where record k of the file stands in the copy without the deleted record.
size_t KeptOffset(long k, long deleted) { return static_cast<size_t>(k < deleted ? k : k - 1) * PlayerRecordSize; }

// Every record but the deleted one, in one sequential pass through the read-ahead.
std::string KeptRecords(RecordFile& file, long count, long deleted, PlayerBytes& deletedBytes) {
  std::string kept(static_cast<size_t>(count - 1) * PlayerRecordSize, '\0');
  file.Seek(0);
  for (long k = 0; k < count; ++k)
    file.Read(k == deleted ? deletedBytes.data() : reinterpret_cast<uint8_t*>(kept.data()) + KeptOffset(k, deleted));
  return kept;
}

// The file still holds what the copy was made from, read again record by record.
bool StillHolds(RecordFile& file, long count, long deleted, const std::string& kept, const PlayerBytes& deletedBytes) {
  PlayerBytes record;
  file.Seek(0);
  for (long k = 0; k < count; ++k) {
    file.Read(record.data());
    const uint8_t* expected =
        k == deleted ? deletedBytes.data() : reinterpret_cast<const uint8_t*>(kept.data()) + KeptOffset(k, deleted);
    if (std::memcmp(record.data(), expected, PlayerRecordSize) != 0) return false;
  }
  return true;
}

}  // namespace

namespace {
bool SameBytes(const PlayerBytes& bytes, const PlayerRecord* shown) {
  return !shown || std::memcmp(bytes.data(), shown->Bytes.data(), PlayerRecordSize) == 0;
}
}  // namespace

DeleteOutcome DeletePlayerRecord(RecordFile& file, std::string_view fileName, long index, const PlayerRecord* shown) {
  WriteLock lock = WriteLock::OnDosName(fileName);
  file.ReopenIfReplaced(fileName);
  for (int copy = 0; copy <= DeleteCopyRetries; ++copy) {
    const RecordFile::Stamp before = file.CurrentStamp();
    const long count = file.Count();
    if (index < 0 || index >= count) return shown ? DeleteOutcome::ChangedMeanwhile : DeleteOutcome::FileKeptChanging;
    if (count == 1) {
      PlayerBytes only;
      file.Seek(0);
      file.Read(only.data());
      if (!SameBytes(only, shown)) return DeleteOutcome::ChangedMeanwhile;
      if (!FindFileHolders(fileName).empty()) return DeleteOutcome::HeldByOthers;
      // A file that loses its only player is erased, never left empty. The lock holds until
      // the name is gone.
      EraseFile(fileName);
      file.Close();
      return DeleteOutcome::Erased;
    }
    // The other players are gathered first and the file replaced as a whole: at no moment
    // is the temporary file the only copy of them.
    PlayerBytes deletedBytes;
    const std::string kept = KeptRecords(file, count, index, deletedBytes);
    if (!SameBytes(deletedBytes, shown)) return DeleteOutcome::ChangedMeanwhile;
    // A modification time moves in clock ticks of some milliseconds, so a write within the
    // tick of the copy shows only in the bytes: they are compared as well.
    bool held = false;
    const auto unchanged = [&] {
      if (!(file.CurrentStamp() == before && file.IsAt(fileName) && StillHolds(file, count, index, kept, deletedBytes)))
        return false;
      held = !FindFileHolders(fileName).empty();
      return !held;
    };
    if (ReplaceFileSafely(fileName, kept, unchanged)) {
      file.Close();
      file = RecordFile::OpenExisting(fileName, PlayerRecordSize);
      return DeleteOutcome::Removed;
    }
    if (held) return DeleteOutcome::HeldByOthers;
    if (!lock.StillAtName()) {
      lock.Release();
      lock = WriteLock::OnDosName(fileName);
      file.ReopenIfReplaced(fileName);
    }
  }
  return DeleteOutcome::FileKeptChanging;
}
