/*
 * Builds the two-line in-use refusal and passes it to the caller's writer; RefuseWhileInUse first
 * looks for holders and shows nothing when there are none.
 */
#include "console/InUseRefusal.h"

#include <string>
#include <vector>

#include "console/BottomMessage.h"
#include "dos/FileHolders.h"

void ShowInUse(std::string_view fileName, const std::vector<FileHolder>& holders, std::string_view deed,
               BottomMessageWriter show) {
  // `0 sets off the file name and the holders; `2 marks the words around them.
  const std::string held = "`0  " + std::string(fileName) + "`2 is in use by `0" + DescribeFileHolders(holders) + "`2.";
  const std::string when = "`2  " + std::string(deed) + " when nobody is in the game.";
  show(BottomMessageRow, {held, when});
}

bool RefuseWhileInUse(std::string_view fileName, std::string_view deed, BottomMessageWriter show) {
  const std::vector<FileHolder> holders = FindFileHolders(fileName);
  if (holders.empty()) return false;
  ShowInUse(fileName, holders, deed, show);
  return true;
}
