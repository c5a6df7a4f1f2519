#include "hostgame/AddonList.h"

#include "config/Settings.h"
#include "dos/TextFile.h"

namespace {

constexpr std::string_view EntryMark = "FLUSHKO";
constexpr size_t WholeLine = std::string::npos;

void WriteEntry(TextFile& list) {
  list.WriteLine(EntryLine());
  list.WriteLine(DescriptionLine);
}

}  // namespace

bool IsEntryLine(std::string_view line) { return line.find(EntryMark) != std::string_view::npos; }

std::string AddonListName() { return Settings.LordPath + "3RDPARTY.DAT"; }

std::string EntryLine() { return Settings.LordPath + "FLUSHKO.BAT *"; }

AddonList ReadAddonList() {
  AddonList list;
  TextFile file = TextFile::OpenForReading(AddonListName());
  do {
    list.lines.push_back(file.ReadLine(WholeLine));
    if (IsEntryLine(list.lines.back())) list.entryIndex = list.lines.size() - 1;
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
