#include "cli/ResetCommand.h"

#include <string>
#include <vector>

#include "cli/CommandStatus.h"
#include "monsters/DefaultMonsters.h"
#include "monsters/MonsterFile.h"
#include "monsters/ResetMonsters.h"

int ResetMonstersCommand(bool confirmed, std::ostream& err) {
  const std::string name(MonsterFileName);
  if (!confirmed) {
    Say(err, "reset-monsters replaces " + name + " with the built-in monsters; give --yes to do it");
    return ExitRefused;
  }
  if (RefuseIfHeld(name, err)) return ExitRefused;
  std::vector<FileHolder> holders;
  OnFile(name, [&] { holders = ReplaceWithDefaultMonsters(); });
  if (!holders.empty()) {
    Say(err, name + ": open in " + DescribeFileHolders(holders) + "; nothing written");
    return ExitRefused;
  }
  Say(err, name + ": the built-in " + std::to_string(CompleteMonsterCount) + " monsters written");
  return ExitSuccess;
}
