// The refusal of a whole-file rewrite while another process holds the file open: a game
// holding it would go on using the replaced file.
#pragma once
#include <initializer_list>
#include <string_view>

// How the refusal's lines are shown: ShowBottomMessage or WriteBottomMessage.
using BottomMessageWriter = void (*)(int row, std::initializer_list<std::string_view> lines);

// When other processes hold fileName open, shows at the bottom "NAME is in use by PROGRAM
// (process N)." and "DEED when nobody is in the game." through show, and returns true.
// deed says what the operator may do then ("Players can be deleted").
bool RefuseWhileInUse(std::string_view fileName, std::string_view deed, BottomMessageWriter show);
