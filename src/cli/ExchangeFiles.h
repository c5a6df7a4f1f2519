// The command line's host files, apart from the DOS names: the import's input (a path as the
// operator typed it, "-" for standard input), a data file read in pieces, and the place of an
// export's output file.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// An input's bytes, in memory that is not cleared first: reading 10 MB of JSON should cost
// little more than the copy the kernel makes.
struct InputText {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  size_t capacity = 0;
  std::string_view View() const { return {bytes.get(), size}; }
  void Reserve(size_t wanted) {
    if (wanted <= capacity) return;
    auto larger = std::make_unique_for_overwrite<char[]>(wanted);
    if (size > 0) std::memcpy(larger.get(), bytes.get(), size);
    bytes = std::move(larger);
    capacity = wanted;
  }
};

// The whole input, or nothing when it is longer than limit bytes (a device never ends). A
// failure throws HostFileFailure naming the path.
std::optional<InputText> ReadInputFile(const std::string& path, size_t limit);
// Calls each with the file's bytes in pieces of at most pieceBytes, in order. A failure
// throws RuntimeError.
void ReadFilePieces(const std::string& hostPath, size_t pieceBytes, const std::function<void(std::string_view)>& each);
// The path from the working directory, for a rewrite that puts its temporary file beside it.
std::string AbsolutePath(const std::string& path);
// Both paths lead to one existing file (links followed).
bool SameHostFile(const std::string& first, const std::string& second);
