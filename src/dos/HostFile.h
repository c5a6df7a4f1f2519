// Whole files of this machine, by host path and apart from the DOS names: read or written
// in one call, with interrupted calls and short counts handled. A failure comes back as its
// DOS code, so that each caller reports it its own way (the runtime-error stop, a line of
// the command line, a tool's message).
#pragma once
#include <string>
#include <string_view>

// Appends every byte of the open descriptor up to its end to bytes. 0, or the DOS code.
int ReadAllFrom(int fd, std::string& bytes);
// Writes all of bytes to the open descriptor. 0, or the DOS code (101 when nothing more fits).
int WriteAllTo(int fd, std::string_view bytes);

// The whole file at hostPath into bytes (replacing what they held). 0, or the DOS code.
int ReadHostFile(const std::string& hostPath, std::string& bytes);
// Creates or truncates the file at hostPath and writes bytes, closed and checked. 0, or the
// DOS code. Not a safe replacement: for new files and for the tools' output.
int WriteHostFile(const std::string& hostPath, std::string_view bytes);
