// DOS names on the host file system. Every open, erase, rename and existence test goes
// through HostPath; nothing else in the program touches host paths.
//
// Contract of HostPath:
// - Drives come from FLUSHKO_DRIVES ("C=/srv/bbs;D=/mnt/games"), default C: = /. A drive that
//   the table lacks fails with error 3 (path not found).
// - A name without a drive is on the drive of the current directory; without a leading
//   backslash it is relative to the current directory.
// - Each piece is matched case-insensitively against the existing entries; when several
//   match, the exact spelling wins, else the first in sorted order. A missing directory
//   piece fails with error 3; a missing last piece keeps the spelling given, so a new file
//   is created with the name as the program spells it.
// - "." and ".." are the DOS directory entries, but never lead above the drive's root.
// - A name longer than 79 characters is a path not found (error 3), never a cut name.
#pragma once
#include <string>
#include <string_view>

std::string HostPath(std::string_view dosName);

// A file's name in a directory given by a stored path (FLUSHKO.CFG's). A path without its
// trailing backslash is read as if it had one: C:\LORD gives C:\LORD\3RDPARTY.DAT. An
// empty path names the file in the current directory.
std::string FileInDirectory(std::string_view directory, std::string_view fileName);

// True when a directory search with every attribute finds the name: a file, a directory
// or a wildcard match (* and ? in the last piece). Never fails.
bool FileExists(std::string_view dosName);
// A symbolic link stays: the file it leads to is erased, as a rewrite replaces that file.
// A read-only file (no write bit) is not erased, as under DOS.
void EraseFile(std::string_view dosName);  // fails: 2, 3, 5
// Fails as EraseFile would, erasing nothing: for a change of several files that must stop
// before its first step.
void CheckErasable(std::string_view dosName);
void RenameFile(std::string_view fromName, std::string_view toName);  // fails also if toName exists
// DOS's read-only attribute on the host: an existing file without any write permission bit.
// Such a file is neither opened for writing nor replaced, not even by root.
bool IsReadOnlyFile(const std::string& hostPath);
// The host file a chain of symbolic links ends at, which may not exist yet; a path that is
// no link is its own target. Changing the link itself would cut it off from what the game
// reads. A loop fails with error 3.
std::string FinalHostTarget(std::string hostPath);
// "C:\" at a drive's root, else "C:\DIR\SUB" without a trailing backslash; upper case.
std::string CurrentDirectory();

// The drive table: letter to host directory, from FLUSHKO_DRIVES or the default.
// Re-read on each call so that tests can change the environment.
std::string DriveRoot(char driveLetter);  // empty when the table lacks the drive

// Why the program cannot start under the drive table: one line for the operator, without a
// line end, and the exit status (1: a malformed FLUSHKO_DRIVES entry; 3: a working directory
// outside every drive, which would put FLUSHKO.CFG and BENEMY.DAT somewhere else). Status 0:
// it can start.
struct StartRefusal {
  int exitStatus = 0;
  std::string message;
};
StartRefusal CheckDriveTable();
