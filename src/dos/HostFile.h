// Whole files of this machine, by host path: read or written in one call, with interrupted
// calls and short counts handled. A failure comes back as its DOS code, so that each caller
// reports it its own way (a line of the command line, a tool's message), with errno left as
// the system's reason (0 when it has none); the last two read for the callers that stop.
#pragma once
#include <string>
#include <string_view>

// Appends every byte of the open descriptor up to its end to bytes. 0, or the DOS code.
int ReadAllFrom(int fd, std::string& bytes);
// Writes all of bytes to the open descriptor. 0, or the DOS code (101 when nothing more fits,
// with errno 0).
int WriteAllTo(int fd, std::string_view bytes);

// The whole file at hostPath into bytes (replacing what they held). 0, or the DOS code.
int ReadHostFile(const std::string& hostPath, std::string& bytes);
// Creates or truncates the file at hostPath and writes bytes, closed and checked. 0, or the
// DOS code. Not a safe replacement: for new files and for the tools' output.
int WriteHostFile(const std::string& hostPath, std::string_view bytes);

// The whole file at hostPath, or the runtime-error stop with its DOS code and the system's reason.
std::string HostFileContents(const std::string& hostPath);
// The same for a file by its DOS name.
std::string DosFileContents(std::string_view dosName);
