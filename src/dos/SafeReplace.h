// Whole-file rewrites never leave a half-written file: the new contents go to a temporary
// file in the target's own directory (a rename cannot cross file systems), which is
// flushed and renamed over the target. A failure removes the temporary file and throws
// RuntimeError; a kill at any moment leaves the old file or the new one.
//
// What the game needs of the file stays: a symbolic link stays a link and its final target
// is replaced; the new file has the old one's permission bits, and its owner and group as
// far as the process may set them. A read-only file (no write bit) stops with error 5.
#pragma once
#include <functional>
#include <string_view>

// tempDosName: the temporary file's DOS name; empty gives a hidden name of our own
// beside the target. An existing temporary file of that name is removed first.
// stillCurrent, when given, runs just before the rename: false removes the temporary file
// and leaves the target as it is (the result is then false).
bool ReplaceFileSafely(std::string_view dosName, std::string_view contents,
                       std::string_view tempDosName = {},
                       const std::function<bool()>& stillCurrent = {});
