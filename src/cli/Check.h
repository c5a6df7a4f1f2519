// check: reads every file the program and the game use and reports what is wrong with them.
// It never writes.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

enum class CheckForm { Text, Json };

// Text: one line per finding to out, then a summary line. Json: one document with the counts
// of problems and notes and every finding. 0 when nothing is a problem (notes are no
// problems), 1 otherwise.
int CheckFiles(std::ostream& out, CheckForm form = CheckForm::Text);

// check's lines for the stored paths of the loaded settings that break the path rules (the
// first-time dialogue's); empty when both keep them. Install and uninstall refuse on them.
std::vector<std::string> StoredPathRuleFaults();
