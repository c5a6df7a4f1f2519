/*
 * Builds the runtime-error stop and its message, turns the exception main caught into an exit
 * status and farewell text, and maps host errno values to DOS codes. A RuntimeError's location
 * pairs a 16-bit hash of the source file with the line, both printed in hexadecimal.
 */
#include "dos/ProgramStop.h"

#include <cerrno>
#include <cstdio>

namespace {
// A stable 16-bit value per source file, so a location names the call site's file and line.
unsigned FileHash(const char* name) {
  unsigned hash = 2166136261u;
  for (const char* p = name; *p; ++p) hash = (hash ^ static_cast<unsigned char>(*p)) * 16777619u;
  // The high half is folded into the low one before the value is cut to 16 bits.
  return (hash ^ (hash >> 16)) & 0xFFFF;
}
}  // namespace

RuntimeError::RuntimeError(int code, const char* file, unsigned line)
    : code_(code), segment_(FileHash(file)), offset_(line & 0xFFFF) {}

RuntimeError RuntimeError::FromErrno(int error, bool writing, const char* file, unsigned line) {
  return FromErrnoAs(DosErrorFromErrno(error, writing), error, file, line);
}

RuntimeError RuntimeError::FromErrnoAs(int code, int error, const char* file, unsigned line) {
  RuntimeError failure(code, file, line);
  failure.systemError_ = error;
  return failure;
}

std::string RuntimeError::Message() const {
  char text[64];
  // Only the last three digits of the code are printed, zero-padded: code 5 gives "Runtime error
  // 005".
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", code_ % 1000, segment_, offset_);
  return text;
}

ProgramStopReport StopForHandledException() {
  try {
    // Rethrows the exception being handled so that the catch clauses can sort it; an unknown one
    // becomes 201, located at this function.
    throw;
  } catch (const RuntimeError& failure) {
    return {failure.Code(), failure.Message() + "\r\n"};
  } catch (const ProgramEnd& end) {
    return {end.exitStatus, end.farewell};
  } catch (...) {
    const RuntimeError failure(ErrorRangeCheck);
    return {failure.Code(), failure.Message() + "\r\n"};
  }
}

int DosErrorFromErrno(int error, bool writing) {
  switch (error) {
    case ENOENT: return ErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ErrorPathNotFound;
    case EMFILE:
    case ENFILE: return ErrorTooManyFiles;
    case ENOSPC:
    case EFBIG: return writing ? ErrorDiskFull : ErrorAccessDenied;
#ifdef EDQUOT  // the Windows C runtime knows no quotas
    case EDQUOT: return writing ? ErrorDiskFull : ErrorAccessDenied;
#endif
    case EROFS: return ErrorWriteProtected;
    case EBADF: return ErrorFileNotOpen;
    case EIO: return writing ? ErrorDiskFull : ErrorDriveNotReady;
    default: return ErrorAccessDenied;
  }
}
