// reset-monsters: what the menu's R does, BENEMY.DAT written anew from the built-in set.
#pragma once
#include <iosfwd>

// Without confirmed it refuses (1) and writes nothing: the reset keeps no copy of the old set.
int ResetMonstersCommand(bool confirmed, std::ostream& err);
