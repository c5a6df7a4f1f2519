#include "cli/ResetCommand.h"

#include <string>

#include "cli/CommandStatus.h"
#include "dos/SafeReplace.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"

int ResetMonstersCommand(bool confirmed, std::ostream& err) {
  const std::string name(MonsterFileName);
  if (!confirmed) {
    Say(err, "reset-monsters replaces " + name + " with the built-in monsters; give --yes to do it");
    return ExitRefused;
  }
  if (RefuseIfHeld(name, err)) return ExitRefused;
  OnFile(name, [&] { ReplaceFileSafely(name, DefaultMonsterFileContents()); });
  Say(err, name + ": the built-in " + std::to_string(CompleteMonsterCount) + " monsters written");
  return ExitSuccess;
}
