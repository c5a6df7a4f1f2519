// What a directory path may hold, for the first-time dialogue, the setup screen and install.
#pragma once
#include <string_view>

#include "console/FieldEditor.h"

// True when no piece of the path (the runs between backslashes, including the one before
// the first and the one after the last) is longer than 8 characters.
bool PathPiecesValid(std::string_view path);
// True when the path, with the trailing backslash that storing it adds, keeps within a
// stored path's capacity of 255 characters.
bool PathFitsCapacity(std::string_view path);
// True when the path can stand in a batch-file command: no blank, no control character,
// none of & | < > ^ % ", and a colon only as in "C:" at its start, before the root.
bool PathCharactersSafe(std::string_view path);
// Every rule above: what the first-time dialogue and the setup screen store.
bool PathValid(std::string_view path);

// The keys that can be typed into a path: digits, colon, letters and the backslash.
CharacterSet PathKeys();

// The two-line message for a path typed without its trailing backslash, between two line
// ends and held by MorePrompt; the caller then appends the backslash.
void ShowTrailingSlashMessage();
