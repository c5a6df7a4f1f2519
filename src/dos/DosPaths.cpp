#include "dos/DosNames.h"

// The same on every platform: a DOS path joined as DOS joins it.
std::string FileInDirectory(std::string_view directory, std::string_view fileName) {
  std::string name(directory);
  if (!name.empty() && name.back() != '\\' && name.back() != '/') name += '\\';
  return name.append(fileName);
}
