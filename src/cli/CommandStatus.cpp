#include "cli/CommandStatus.h"

#include <ostream>
#include <vector>

#include "dos/FileHolders.h"

namespace {

struct ErrorWords {
  int code;
  std::string_view words;
};
const ErrorWords DosErrorTable[] = {
    {ErrorFileNotFound, "not found"},
    {ErrorPathNotFound, "path not found"},
    {ErrorTooManyFiles, "too many open files"},
    {ErrorAccessDenied, "access denied"},
    {ErrorReadPastEnd, "read past the end"},
    {ErrorDiskFull, "disk full"},
    {ErrorFileNotOpen, "file not open"},
    {ErrorWriteProtected, "write-protected"},
    {152, "drive not ready"},
};

}  // namespace

std::string DosErrorWords(int code) {
  for (const ErrorWords& entry : DosErrorTable)
    if (entry.code == code) return std::string(entry.words);
  return "failed";
}

std::string FailureText(const FileFailure& failure) {
  return failure.file + ": " + DosErrorWords(failure.code) + " (error " + std::to_string(failure.code) + ")";
}

void Say(std::ostream& err, std::string_view text) { err << "flushcfg: " << text << '\n'; }

bool RefuseIfHeld(std::string_view dosName, std::ostream& err) {
  const std::vector<FileHolder> holders = FindFileHolders(dosName);
  if (holders.empty()) return false;
  Say(err, std::string(dosName) + ": open in " + DescribeFileHolders(holders) + "; nothing written");
  return true;
}
