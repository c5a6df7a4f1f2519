/*
 * Thin wrappers over setenv, unsetenv and mkdtemp. The scratch directory gets a unique name under
 * the system temporary directory.
 */
#include "dos/HostEnvironment.h"

#include <stdlib.h>

#include <stdexcept>

void SetHostVariable(const std::string& name, const std::string& value) { setenv(name.c_str(), value.c_str(), 1); }

void ClearHostVariable(const std::string& name) { unsetenv(name.c_str()); }

std::filesystem::path MakeScratchDirectory(const std::string& prefix) {
  // mkdtemp replaces the six trailing X characters in place, so pattern ends up as the created
  // directory's path.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  return pattern;
}
