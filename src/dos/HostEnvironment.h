// The process's environment and a private scratch directory, for the parts that run the
// program on a drive of their own (the screen pictures): the calls differ between platforms.
#pragma once
#include <filesystem>
#include <string>

void SetHostVariable(const std::string& name, const std::string& value);
void ClearHostVariable(const std::string& name);
// A new directory under the system's temporary one, its name starting with prefix; throws
// std::runtime_error when none can be made.
std::filesystem::path MakeScratchDirectory(const std::string& prefix);
