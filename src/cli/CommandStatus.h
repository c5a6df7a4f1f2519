// What the commands share: exit statuses, file failures in words, and the refusal to replace
// a file that another process holds open.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "dos/FileHolders.h"
#include "dos/ProgramStop.h"

// Beside these, a failed file operation exits with its DOS code (2 not found, ...).
// Busy is worth a retry: another process holds the file or its lock.
enum ExitStatus : int { ExitSuccess = 0, ExitRefused = 1, ExitUsage = 64, ExitBusy = 75, ExitBrokenPipe = 141 };

// A failed file operation, with the file named as the user knows it, and the host's errno
// when a host call failed (0 otherwise).
struct FileFailure {
  std::string file;
  int code;
  int systemError = 0;
};

// Runs one step on one file; its runtime-error stop becomes a FileFailure naming the file.
template <typename Step>
decltype(auto) NamingFile(std::string_view file, Step&& step) {
  try {
    return step();
  } catch (const RuntimeError& error) {
    throw FileFailure{std::string(file), error.Code(), error.SystemError()};
  }
}

// A failed call on a path of this machine (an export's output, an import's input): a missing
// directory on the way is "path not found" (3), as DOS tells it from a missing file (2).
FileFailure HostFileFailure(const std::string& path, int error, bool writing = false);

// A DOS code in words: "not found" for 2.
std::string DosErrorWords(int code);
// "not found (error 2; No such file or directory)"; a directory given as a file says so.
// systemError 0: no reason of the system's.
std::string ErrorText(int code, int systemError);
// "FILE: " and its ErrorText.
std::string FailureText(const FileFailure& failure);
// True when the failure is a reader gone from the other end of a pipe: the end is quiet.
bool IsClosedPipe(const FileFailure& failure);

// One message line on err: "flushcfg: " and the text.
void Say(std::ostream& err, std::string_view text);

// The line for a file that other processes hold open, so that nothing was written.
void SayHeld(std::string_view dosName, const std::vector<FileHolder>& holders, std::ostream& err);
// Import and reset replace a file that a game node may be using: true (with a message) when
// another process holds dosName open, and then nothing may be written (status busy).
bool RefuseIfHeld(std::string_view dosName, std::ostream& err);
