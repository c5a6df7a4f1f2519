// Player data: PlayerFile.h holds the FPLYRS.DAT record layout, the search and the delete;
// PlayerEditor.cpp the main menu's P screen that browses, edits, searches and deletes.
#pragma once
#include <string_view>

// P on the main menu: browse and edit FPLYRS.DAT in the add-on's directory (an empty path
// is the current directory). Returns with the main menu screen restored.
void PlayerEditor(std::string_view addonPath);
