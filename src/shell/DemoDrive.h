// The demo: a drive C: with the host game in C:\LORD\ (its add-on list names one other
// add-on) and the add-on in C:\FLUSHKO\ with a dozen players and the default monsters.
// `make run` starts the program in it; the README's pictures are drawn in it.
#pragma once
#include <filesystem>
#include <string>

// FPLYRS.DAT of the demo: players to try every function of the player editor on.
std::string DemoPlayerFileContents();
// Makes the demo's directories and files below root, the host directory of drive C:.
// Returns false when a file cannot be written.
bool MakeDemoDrive(const std::filesystem::path& root);
