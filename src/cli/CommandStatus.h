// What the commands share: exit statuses, file failures in words, and the refusal to replace
// a file that another process holds open.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

#include "dos/ProgramStop.h"

// Beside these, a failed file operation exits with its DOS code (2 not found, ...).
enum ExitStatus : int { ExitSuccess = 0, ExitRefused = 1, ExitUsage = 64, ExitBusy = 75, ExitBrokenPipe = 141 };

// A failed file operation, with the file named as the user knows it.
struct FileFailure {
  std::string file;
  int code;
};

// Runs one step on one file; its runtime-error stop becomes a FileFailure naming the file.
template <typename Step>
decltype(auto) OnFile(std::string_view file, Step&& step) {
  try {
    return step();
  } catch (const RuntimeError& error) {
    throw FileFailure{std::string(file), error.Code()};
  }
}

// A DOS code in words: "not found" for 2.
std::string DosErrorWords(int code);
// "FILE: not found (error 2)"
std::string FailureText(const FileFailure& failure);

// One message line on err: "flushcfg: " and the text.
void Say(std::ostream& err, std::string_view text);

// Import and reset replace a file that a game node may be using: true (with a message) when
// another process holds dosName open, and then nothing may be written.
bool RefuseIfHeld(std::string_view dosName, std::ostream& err);
