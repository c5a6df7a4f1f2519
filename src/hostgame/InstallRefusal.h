// Why install refused to start, in words for a line of its own: the menu's dialogue and the
// command line tell the operator the same.
#pragma once
#include <string>

#include "hostgame/InstallFiles.h"

// For SetupNotDone and PathsUnfit, from Settings as install read them: the add-on path
// missing, FLUSHKO.CFG gone since, or the first path that FLUSHKO.BAT cannot hold. Empty for
// every other outcome.
std::string InstallRefusalReason(InstallOutcome outcome);
