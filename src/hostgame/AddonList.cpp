/*
 * Keeps 3RDPARTY.DAT as a list of whole lines and marks where this add-on's entry sits. It writes
 * the list back new, with the entry appended, or without the entry's two lines.
 */
#include "hostgame/AddonList.h"

#include "config/Settings.h"
#include "dos/DosNames.h"
#include "dos/TextFile.h"
#include "dos/UpperCase.h"
#include "hostgame/StartBatch.h"

namespace {

constexpr std::string_view EntryMark = "FLUSHKO";
constexpr size_t WholeLine = std::string::npos;

void WriteEntry(TextFile& list) {
  list.WriteLine(EntryLine());
  list.WriteLine(DescriptionLine);
}

}  // namespace

bool IsEntryLine(std::string_view line) { return line.find(EntryMark) != std::string_view::npos; }

namespace {
// The line's program, up to the first blank, is our batch file, in any case.
bool NamesStartBatch(std::string_view line) {
  // find returns npos for a line without a blank, and substr then takes the whole line.
  return UpperCase(line.substr(0, line.find(' '))) == UpperCase(StartBatchName());
}
}  // namespace

std::string AddonListName() { return FileInDirectory(Settings.LordPath, "3RDPARTY.DAT"); }

std::string EntryLine() { return StartBatchName() + " *"; }

AddonList ReadAddonList() {
  AddonList list;
  TextFile file = TextFile::OpenForReading(AddonListName());
  // The do-while reads before testing for the end, so an empty file still yields one empty line.
  // Each matching line overwrites entryIndex, which leaves the last one.
  do {
    list.lines.push_back(file.ReadLine(WholeLine));
    if (IsEntryLine(list.lines.back())) list.entryIndex = list.lines.size() - 1;
    if (NamesStartBatch(list.lines.back())) list.ownEntry = true;
  } while (!file.AtEnd());
  file.Close();
  return list;
}

void CreateAddonList() {
  TextFile list = TextFile::Create(AddonListName());
  WriteEntry(list);
  list.Close();
}

void AppendEntry() {
  TextFile list = TextFile::OpenForAppending(AddonListName());
  list.EndOpenLine();
  WriteEntry(list);
  list.Close();
}

void RewriteWithoutEntry(const AddonList& list) {
  const size_t entry = *list.entryIndex;
  TextFile file = TextFile::Create(AddonListName());
  for (size_t i = 0; i < list.lines.size(); ++i) {
    if (i != entry && i != entry + 1) file.WriteLine(list.lines[i]);
  }
  file.Close();
}
