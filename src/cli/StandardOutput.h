// Standard output for the command line: a buffer over descriptor 1 whose failed write is a
// FileFailure of "standard output" carrying the system's errno, so that a full disk or a closed
// pipe is told apart and never taken for success.
#pragma once
#include <optional>
#include <streambuf>
#include <vector>

#include "cli/CommandStatus.h"

class StandardOutput : public std::streambuf {
 public:
  StandardOutput();
  ~StandardOutput() override;
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Drain();  // throws the failure, also every time after the first
  void WriteAll(const char* text, size_t count);
  std::vector<char> buffer_;
  std::optional<FileFailure> failure_;
};
