// install and uninstall: what the menu's I and U do, the outcome as one line of output.
#pragma once
#include <iosfwd>

// Adds the add-on to LORD's 3RDPARTY.DAT (creating the list when there is none) and writes
// FLUSHKO.BAT. Already installed is no failure (0); without a finished setup, or with a stored
// path that breaks the path rules, it refuses (1). The outcome line goes to out.
int InstallCommand(std::ostream& out, std::ostream& err);
// Takes the add-on out of the list and erases FLUSHKO.BAT; not installed is no failure (0).
// A stored path that breaks the path rules is refused (1).
int UninstallCommand(std::ostream& out, std::ostream& err);
