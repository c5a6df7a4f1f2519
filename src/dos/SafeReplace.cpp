#include "dos/SafeReplace.h"

#include <cstddef>
#include <utility>

#include "dos/DosNames.h"
#include "dos/ProgramStop.h"

// The same on every platform: the gathering of pieces and the moves. The temporary file is
// made, written and put in place by the platform's own file.
namespace {
constexpr size_t WritePieceBytes = 64 * 1024;
}  // namespace

SafeReplacement SafeReplacement::Begin(std::string_view dosName) { return BeginHostPath(HostPath(dosName), dosName); }

SafeReplacement::SafeReplacement(SafeReplacement&& other) noexcept { *this = std::move(other); }

SafeReplacement& SafeReplacement::operator=(SafeReplacement&& other) noexcept {
  if (this == &other) return *this;
  Discard();
  lock_ = std::move(other.lock_);
  target_ = std::move(other.target_);
  tempPath_ = std::exchange(other.tempPath_, {});
  fd_ = std::exchange(other.fd_, -1);
  pending_ = std::move(other.pending_);
  return *this;
}

SafeReplacement::~SafeReplacement() { Discard(); }

// Removes the temporary file and stops with the code of the failed step.
void SafeReplacement::Fail(const RuntimeError& error) {
  Discard();
  throw error;
}

// Small pieces are gathered; a large one goes out as it is, without a copy.
void SafeReplacement::Write(std::string_view piece) {
  if (fd_ < 0) throw RuntimeError(ErrorFileNotOpen);
  if (pending_.size() + piece.size() < WritePieceBytes) {
    pending_.append(piece);
    return;
  }
  Flush();
  WriteOut(piece);
}

void SafeReplacement::Flush() {
  WriteOut(pending_);
  pending_.clear();
}

bool ReplaceFileSafely(std::string_view dosName, std::string_view contents, const std::function<bool()>& stillCurrent) {
  SafeReplacement replacement = SafeReplacement::Begin(dosName);
  replacement.Write(contents);
  return replacement.Commit(stillCurrent);
}
