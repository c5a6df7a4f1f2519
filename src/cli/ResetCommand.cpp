/*
 * Rewrites the monster file with the default set, but only when confirmed; it refuses first while
 * another process holds the file, and holders reported back from the write itself also end it as
 * busy.
 */
#include "cli/ResetCommand.h"

#include <ostream>
#include <string>
#include <vector>

#include "cli/CommandStatus.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"
#include "monsters/ResetMonsters.h"

int ResetMonstersCommand(bool confirmed, std::ostream& out, std::ostream& err) {
  const std::string name(MonsterFileName);
  if (!confirmed) {
    Say(err, "reset-monsters replaces " + name + " with the built-in monsters; give --yes to do it");
    return ExitRefused;
  }
  if (RefuseIfHeld(name, err)) return ExitBusy;
  std::vector<FileHolder> holders;
  // The write returns any holders it met, catching a holder that appeared after RefuseIfHeld's
  // check.
  NamingFile(name, [&] { holders = ReplaceWithDefaultMonsters(); });
  if (!holders.empty()) {
    SayHeld(name, holders, err);
    return ExitBusy;
  }
  out << name << ": the built-in " << CompleteMonsterCount << " monsters written\n";
  return ExitSuccess;
}
