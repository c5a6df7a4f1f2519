#include "cli/ResetCommand.h"

#include <ostream>
#include <string>

#include "cli/CommandStatus.h"
#include "dos/SafeReplace.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"

int ResetMonstersCommand(bool confirmed, std::ostream& out, std::ostream& err) {
  const std::string name(MonsterFileName);
  if (!confirmed) {
    Say(err, "reset-monsters replaces " + name + " with the built-in monsters; give --yes to do it");
    return ExitRefused;
  }
  if (RefuseIfHeld(name, err)) return ExitBusy;
  OnFile(name, [&] { ReplaceFileSafely(name, DefaultMonsterFileContents()); });
  out << name << ": the built-in " << CompleteMonsterCount << " monsters written\n";
  return ExitSuccess;
}
