// The command line: with arguments the program is a plain Unix command for scripts and
// backups, and never takes over the screen.
// CommandLine.cpp: parsing, help and dispatch; CommandStatus: exit statuses and failures in
// words; RecordFormats: the field tables of both record files; Exchange: export and import;
// Check: check; InstallCommand: install and uninstall; ResetCommand: reset-monsters.
#pragma once
#include <iosfwd>

// Runs the command that argv names: results to out, messages to err. Returns the exit status.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
