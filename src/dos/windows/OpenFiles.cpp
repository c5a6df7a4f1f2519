/*
 * Counts this process's open handles per file identity, so that ThisProcessHolds answers from that
 * count.
 */
#include "dos/windows/OpenFiles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<FileIdentity, int>> openFiles;  // a handful at most
}

void NoteOpenFile(HANDLE handle, int change) {
  FileIdentity file;
  // A handle whose identity cannot be read goes uncounted; a close of an unlisted file adds
  // nothing, and an entry leaves once its count reaches zero.
  if (!IdentityOf(handle, file)) return;
  auto entry = std::find_if(openFiles.begin(), openFiles.end(), [&](const auto& open) { return open.first == file; });
  if (entry == openFiles.end()) {
    if (change > 0) openFiles.push_back({file, change});
    return;
  }
  entry->second += change;
  if (entry->second <= 0) openFiles.erase(entry);
}

bool ThisProcessHolds(const FileIdentity& file) {
  return std::any_of(openFiles.begin(), openFiles.end(), [&](const auto& open) { return open.first == file; });
}
