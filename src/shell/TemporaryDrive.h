// A drive C: in a fresh temporary directory, for runs of the program inside this process
// (the README's pictures, the tests): FLUSHKO_DRIVES maps C: onto it and it is the current
// directory while it lives. Afterwards the working directory and FLUSHKO_DRIVES are put
// back and the directory is removed.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class TemporaryDrive {
 public:
  // The directory's name begins with namePrefix, so that a left-over one tells whose it is.
  explicit TemporaryDrive(std::string_view namePrefix);
  ~TemporaryDrive();
  TemporaryDrive(const TemporaryDrive&) = delete;
  TemporaryDrive& operator=(const TemporaryDrive&) = delete;

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path previousDirectory_;
  std::optional<std::string> previousDrives_;
};
