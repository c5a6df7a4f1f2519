#include "hostgame/AddonList.h"

#include <cstdint>

#include "config/Settings.h"
#include "console/RecordFile.h"
#include "console/TextFile.h"

namespace {

constexpr std::string_view EntryMark = "FLUSHKO";
constexpr char EndOfFileMark = 26;
constexpr long EndMarkWindow = 128;  // appending cuts at a character 26 in the last 128 bytes
constexpr size_t WholeLine = std::string::npos;

// Whether appending can start a new line at once: the list, as appending will leave it
// after its end mark is cut, is empty or ends in CR (with or without its LF). A lone LF is
// text to LORD's reader, so a list ending in one needs CR LF as well.
bool ListNeedsLineEnd() {
  RecordFile bytes = RecordFile::OpenExisting(AddonListName(), 1);
  const long size = bytes.Count();
  // The window and the two bytes before it, so that a CR LF across its start is seen.
  const long tailStart = size > EndMarkWindow + 2 ? size - EndMarkWindow - 2 : 0;
  std::string tail;
  bytes.Seek(tailStart);
  for (long i = tailStart; i < size; ++i) {
    uint8_t byte = 0;
    bytes.Read(&byte);
    tail.push_back(static_cast<char>(byte));
  }
  bytes.Close();
  const size_t windowStart = tail.size() > EndMarkWindow ? tail.size() - EndMarkWindow : 0;
  const size_t mark = tail.find(EndOfFileMark, windowStart);
  if (mark != std::string::npos) tail.resize(mark);
  if (tail.empty() || tail.back() == '\r') return false;
  return !(tail.back() == '\n' && tail.size() >= 2 && tail[tail.size() - 2] == '\r');
}

void WriteEntry(TextFile& list) {
  list.WriteLine(EntryLine());
  list.WriteLine(DescriptionLine);
}

}  // namespace

std::string AddonListName() { return Settings.LordPath + "3RDPARTY.DAT"; }

std::string EntryLine() { return Settings.LordPath + "FLUSHKO.BAT *"; }

AddonList ReadAddonList() {
  AddonList list;
  TextFile file = TextFile::OpenForReading(AddonListName());
  do {
    list.lines.push_back(file.ReadLine(WholeLine));
    if (list.lines.back().find(EntryMark) != std::string::npos) list.entryIndex = list.lines.size() - 1;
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
  const bool needsLineEnd = ListNeedsLineEnd();
  TextFile list = TextFile::OpenForAppending(AddonListName());
  if (needsLineEnd) list.Write("\r\n");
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
