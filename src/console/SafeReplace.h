// Whole-file rewrites never leave a half-written file: the new contents go to a temporary
// file in the target's own directory (a rename cannot cross file systems), which is
// flushed and renamed over the target. A failure removes the temporary file and throws
// RuntimeError; a kill at any moment leaves the old file or the new one.
#pragma once
#include <string_view>

// tempDosName: the temporary file's DOS name; empty gives a hidden name of our own
// beside the target. An existing temporary file of that name is emptied first.
void ReplaceFileSafely(std::string_view dosName, std::string_view contents,
                       std::string_view tempDosName = {});
