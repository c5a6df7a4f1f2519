#pragma once
#include "console/MarkerMenu.h"

// M on the main menu: browse and edit BENEMY.DAT level by level. Without a file to show it
// leaves the menu as it was; otherwise its own screen is left behind.
MenuOnScreen MonsterEditor();
