#include "dos/WriteLock.h"

#include <utility>

#include "dos/DosNames.h"

// The same on every platform: the file is opened, locked and let go by the platform's own file.
WriteLock WriteLock::OnDosName(std::string_view dosName) { return OnHostPath(HostPath(dosName), dosName); }

WriteLock::WriteLock(WriteLock&& other) noexcept { *this = std::move(other); }

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept {
  if (this == &other) return *this;
  Release();
  fd_ = std::exchange(other.fd_, -1);
  shared_ = std::exchange(other.shared_, false);
  target_ = std::move(other.target_);
  device_ = other.device_;
  inode_ = other.inode_;
  return *this;
}

WriteLock::~WriteLock() { Release(); }
