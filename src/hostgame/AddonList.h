// LORD's add-on list 3RDPARTY.DAT: two lines per add-on. This program understands only its
// own entry and carries every other line over whole, in order.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AddonList {
  std::vector<std::string> lines;    // whole lines of any length; an empty file gives one ""
  std::optional<size_t> entryIndex;  // the last line holding "FLUSHKO" (exact case)
  // A line naming FLUSHKO.BAT in LORD's directory: the Flushko's own entry, not merely
  // another add-on's line with "FLUSHKO" in it (C:\X\FLUSHKOX.BAT *).
  bool ownEntry = false;
};

std::string AddonListName();  // 3RDPARTY.DAT in LordPath
// The entry's two lines: FLUSHKO.BAT in LordPath, " *", and the description.
std::string EntryLine();
constexpr std::string_view DescriptionLine = "`2Relieve yourself at the `0Flushko...";

// A line of the add-on's own: it holds "FLUSHKO" (exact case).
bool IsEntryLine(std::string_view line);
AddonList ReadAddonList();
// A new list holding only the entry.
void CreateAddonList();
// The entry at the end of the list; a last line without a line end gets CR LF first.
void AppendEntry();
// The list without the entry line and the line after it, each line with CR LF.
void RewriteWithoutEntry(const AddonList& list);
