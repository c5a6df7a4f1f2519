// reset-monsters: what the menu's R does, BENEMY.DAT written anew from the built-in set.
#pragma once
#include <iosfwd>

// Without confirmed it refuses (1) and writes nothing: the reset keeps no copy of the old set.
// Busy (75) while another process holds the file. The outcome line goes to out.
int ResetMonstersCommand(bool confirmed, std::ostream& out, std::ostream& err);
