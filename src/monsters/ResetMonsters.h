#pragma once
#include <vector>

#include "dos/FileHolders.h"

// R on the main menu: rewrite BENEMY.DAT with the built-in default monster set.
void ResetMonsterData();

// The file work of the reset, shared with the command line: BENEMY.DAT replaced by the
// built-in set under its write lock, from a look for other holders to the rename; they are
// looked for again just before the rename. Returns the holders found; none: written.
std::vector<FileHolder> ReplaceWithDefaultMonsters();
