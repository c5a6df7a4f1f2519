// check: reads every file the program and the game use and reports what is wrong with them.
// It never writes.
#pragma once
#include <iosfwd>

// One line per finding to out, then a summary line. 0 when nothing is a problem (notes are
// no problems), 1 otherwise.
int CheckFiles(std::ostream& out);
