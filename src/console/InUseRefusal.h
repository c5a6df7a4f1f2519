// The refusal of a whole-file rewrite while another process holds the file open: a game
// holding it would go on using the replaced file.
#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

#include "dos/FileHolders.h"

// How the refusal's lines are shown: ShowBottomMessage or WriteBottomMessage.
using BottomMessageWriter = void (*)(int row, std::initializer_list<std::string_view> lines);

// When other processes hold fileName open, shows at the bottom "NAME is in use by PROGRAM
// (process N)." and "DEED when nobody is in the game." through show, and returns true.
// deed says what the operator may do then ("Players can be deleted").
bool RefuseWhileInUse(std::string_view fileName, std::string_view deed, BottomMessageWriter show);
// The same lines for holders already found (a holder that turned up under the write lock).
void ShowInUse(std::string_view fileName, const std::vector<FileHolder>& holders, std::string_view deed,
               BottomMessageWriter show);
