// Which other processes hold a file open: a game on another node, or a second copy of this
// program. On Unix looked up in /proc, where a process's open files are links under fd/
// (where there is no /proc nobody is found); on Windows through the Restart Manager.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct FileHolder {
  int pid;              // 0 where the platform sees that somebody holds the file but not who
  std::string program;  // the short name (/proc/PID/comm, or the Restart Manager's)
};

// The processes other than this one with the file open, by process id; a writer blocked
// waiting for the file's lock is not one of them. A file is the same
// when device and inode are (a symbolic link is followed). Processes whose open files we
// may not look at (another user's, unless we are root) are not seen.
std::vector<FileHolder> FindFileHolders(std::string_view dosName);

// "prog (process 123)" or "another program", and " and N more" when others hold it too: for a screen line, so a
// backquote or control character in a program's name shows as a question mark.
std::string DescribeFileHolders(const std::vector<FileHolder>& holders);
