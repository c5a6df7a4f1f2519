#include "dos/FileHolders.h"

std::string DescribeFileHolders(const std::vector<FileHolder>& holders) {
  if (holders.empty()) return {};
  std::string program = holders.front().program;
  for (char& c : program)
    if (c == '`' || static_cast<unsigned char>(c) < 32) c = '?';
  // Process 0: a holder seen only by an open that failed for sharing, without a name.
  std::string text = holders.front().pid == 0 ? std::string("another program")
                                              : program + " (process " + std::to_string(holders.front().pid) + ")";
  if (holders.size() > 1) text += " and " + std::to_string(holders.size() - 1) + " more";
  return text;
}
