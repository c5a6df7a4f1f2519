// The add-on's player file FPLYRS.DAT: one 90-byte PlayerRecord per player, its byte
// layout, reading and writing single records, the search by handle and the delete.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include "dos/RecordFile.h"

constexpr int PlayerRecordSize = 90;
constexpr int PlayerNameCapacity = 50;
constexpr int PlayerHandleCapacity = 20;

// The most players a file holds. The game keeps a player's position as a signed 16-bit
// number, 0 to 32767, so 32,768 records are reachable and no more.
constexpr long MostPlayers = 32768;

// A player's amounts: the three counters are whole signed 16-bit fields; fights left run from
// 0 to 99, as the game hands them out each day.
constexpr int32_t PlayerCounterLow = std::numeric_limits<int16_t>::min();
constexpr int32_t PlayerCounterHigh = std::numeric_limits<int16_t>::max();
constexpr int32_t FightsLeftLow = 0;
constexpr int32_t FightsLeftHigh = 99;

// Byte offsets of the fields. 79, 87 and 88 belong to the add-on and are never touched.
namespace PlayerOffset {
constexpr int Name = 0;     // length byte + 50
constexpr int Handle = 51;  // length byte + 20
constexpr int Account = 72;
constexpr int ChallengedYet = 73;
constexpr int BeerChallenges = 74;
constexpr int ContestsWon = 76;
constexpr int OrderedDrink = 78;
constexpr int Laid = 80;
constexpr int VisitedTroll = 81;
constexpr int Alive = 82;
constexpr int TimesRelieved = 83;
constexpr int Relieved = 85;
constexpr int SearchedYet = 86;
constexpr int FightsLeft = 89;
constexpr int AddonOwn[] = {79, 87, 88};  // the add-on's bytes
}  // namespace PlayerOffset

struct PlayerRecord {
  std::string Name;           // at most 50 characters; may hold colour codes
  std::string Handle;         // at most 20 characters; may hold colour codes
  uint8_t Account = 0;        // the player's account number in the host game
  uint8_t ChallengedYet = 0;  // flags: zero no, anything else yes
  int16_t BeerChallenges = 0;
  int16_t ContestsWon = 0;
  uint8_t OrderedDrink = 0;
  uint8_t Laid = 0;
  uint8_t VisitedTroll = 0;
  uint8_t Alive = 0;  // zero: the player is dead
  int16_t TimesRelieved = 0;
  uint8_t Relieved = 0;
  uint8_t SearchedYet = 0;
  uint8_t FightsLeft = 0;
  // The record as read. Encoding starts from it, so the add-on's own bytes and the bytes
  // behind each text go back exactly as they came.
  std::array<uint8_t, PlayerRecordSize> Bytes{};
};

PlayerRecord DecodePlayerRecord(const uint8_t* bytes);
void EncodePlayerRecord(const PlayerRecord& player, uint8_t* bytes);

// The file in the add-on's path (FileInDirectory); an empty path names it in the current directory.
std::string PlayerFileName(std::string_view addonPath);

PlayerRecord ReadPlayerRecord(RecordFile& file, long index);

// Reads on from the file's position to the next record whose handle holds text, compared
// in upper case, colour codes counting as their characters. Returns its position and
// leaves the file just after it, with its handle in *handle; -1 at the end of the file.
long FindNextHandle(RecordFile& file, std::string_view text, std::string* handle);

// Reads record `index` afresh under its lock, lets `change` alter it and writes it back, so
// that what the add-on wrote since it was shown is kept; the file at fileName is the one
// written. False when the record is no longer in the file, or when `shown` is given and the
// record there now has another name or handle: another program deleted, reordered or
// replaced players meanwhile (nothing written).
bool UpdatePlayerRecord(RecordFile& file, std::string_view fileName, long index,
                        const std::function<void(PlayerRecord&)>& change, const PlayerRecord* shown = nullptr);

// Removes record `index` of the open player file named fileName, holding the file's write
// lock from the first read to the rename. The last record erases the file and leaves
// `file` closed. Otherwise the other records replace the player file safely, and it is
// opened again into `file`; a failure at any step leaves the player file whole. A file that a program writing without
// locks changes during the copy is copied again, three times at most; then nothing is
// deleted and the file stays open in `file`.
//
// `shown`, when given, is the record as the screen shows it: a record at that place with
// other bytes is not deleted (ChangedMeanwhile). Just before the rename, other processes
// holding the file are looked for again: one found deletes nothing (HeldByOthers).
enum class DeleteOutcome { Removed, Erased, FileKeptChanging, ChangedMeanwhile, HeldByOthers };
constexpr int DeleteCopyRetries = 3;
DeleteOutcome DeletePlayerRecord(RecordFile& file, std::string_view fileName, long index,
                                 const PlayerRecord* shown = nullptr);
