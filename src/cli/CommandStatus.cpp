/*
 * Turns file failures into the words and statuses the commands print. DOS codes map to short
 * phrases, and host errno values become FileFailure records. Every message line goes to err with
 * the program's prefix. RefuseIfHeld asks FindFileHolders who has a file open and reports them
 * through SayHeld before anything is written.
 */
#include "cli/CommandStatus.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

namespace {

struct ErrorWords {
  int code;
  std::string_view words;
};
const ErrorWords DosErrorTable[] = {
    {ErrorFileNotFound, "not found"},           {ErrorPathNotFound, "path not found"},
    {ErrorTooManyFiles, "too many open files"}, {ErrorAccessDenied, "access denied"},
    {ErrorReadPastEnd, "read past the end"},    {ErrorDiskFull, "disk full"},
    {ErrorFileNotOpen, "file not open"},        {ErrorWriteProtected, "write-protected"},
    {ErrorDriveNotReady, "drive not ready"},
};

}  // namespace

// A linear search of the table; a code it lacks reads "failed".
std::string DosErrorWords(int code) {
  for (const ErrorWords& entry : DosErrorTable)
    if (entry.code == code) return std::string(entry.words);
  return "failed";
}

FileFailure HostFileFailure(const std::string& path, int error, bool writing) {
  int code = DosErrorFromErrno(error, writing);
  // Only a missing entry is looked at further: for "a/b.json" with no "a", 2 becomes 3. A bare
  // file name has an empty parent and keeps its code.
  if (error == ENOENT) {
    const std::filesystem::path directory = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!directory.empty() && !std::filesystem::is_directory(directory, ignored)) code = ErrorPathNotFound;
  }
  return FileFailure{path, code, error};
}

std::string ErrorText(int code, int systemError) {
  // EISDIR replaces the DOS words. With systemError 0 no strerror text is added, giving e.g. "disk
  // full (error 101)".
  const std::string words = systemError == EISDIR ? "a directory, not a file" : DosErrorWords(code);
  std::string text = words + " (error " + std::to_string(code);
  if (systemError != 0) text += std::string("; ") + std::strerror(systemError);
  return text + ")";
}

std::string FailureText(const FileFailure& failure) {
  return failure.file + ": " + ErrorText(failure.code, failure.systemError);
}

// Either the host's EPIPE or a failure already carrying status 141 counts.
bool IsClosedPipe(const FileFailure& failure) { return failure.systemError == EPIPE || failure.code == ExitBrokenPipe; }

void Say(std::ostream& err, std::string_view text) { err << "flushcfg: " << text << '\n'; }

void SayHeld(std::string_view dosName, const std::vector<FileHolder>& holders, std::ostream& err) {
  Say(err, std::string(dosName) + ": open in " + DescribeFileHolders(holders) + "; nothing written");
}

// No holders: nothing is said, and the caller may write.
bool RefuseIfHeld(std::string_view dosName, std::ostream& err) {
  const std::vector<FileHolder> holders = FindFileHolders(dosName);
  if (holders.empty()) return false;
  SayHeld(dosName, holders, err);
  return true;
}
