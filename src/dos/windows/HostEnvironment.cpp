/*
 * Sets and clears environment variables through the C runtime and makes a fresh directory under
 * the system's temporary directory.
 */
#include "dos/HostEnvironment.h"

#include <stdlib.h>
#include <windows.h>

#include <stdexcept>

// _putenv_s keeps the C runtime's copy (getenv) and the process's in step.
void SetHostVariable(const std::string& name, const std::string& value) { _putenv_s(name.c_str(), value.c_str()); }

// An empty value makes _putenv_s remove the variable.
void ClearHostVariable(const std::string& name) { _putenv_s(name.c_str(), ""); }

std::filesystem::path MakeScratchDirectory(const std::string& prefix) {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / (prefix + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64() + attempt));
    // A failed create, as for a taken name, tries the next name; adding the attempt number changes
    // the name even within one tick.
    if (CreateDirectoryW(candidate.wstring().c_str(), nullptr)) return candidate;
  }
  throw std::runtime_error("cannot make a temporary directory");
}
