// The two ways the program stops from below main: a failed file or screen operation
// (the runtime-error stop) and an end asked for from outside (Ctrl-C, hang-up, SIGTERM).
// main catches both, restores the terminal, prints the message and exits with the status.
#pragma once
#include <string>

// A failed file or screen operation, carrying the DOS error code.
class RuntimeError {
 public:
  // The defaults name the call site; the builtins behind std::source_location, which the
  // standard library lacks under clang 14 (the fuzz build).
  explicit RuntimeError(int code, const char* file = __builtin_FILE(), unsigned line = __builtin_LINE());
  // A failed host call: the DOS code for its errno, which is kept so that the command line
  // can give the system's own reason beside the DOS one.
  static RuntimeError FromErrno(int error, bool writing = false, const char* file = __builtin_FILE(),
                                unsigned line = __builtin_LINE());
  // The same with a DOS code of the caller's choosing, where the errno alone says too little
  // (a file created in a missing directory is "path not found", not "not found").
  static RuntimeError FromErrnoAs(int code, int error, const char* file = __builtin_FILE(),
                                  unsigned line = __builtin_LINE());
  int Code() const { return code_; }
  int SystemError() const { return systemError_; }  // 0 when no host call failed
  // "Runtime error NNN at SSSS:OOOO." (no line end)
  std::string Message() const;

 private:
  int code_;
  unsigned segment_;  // stable per source file
  unsigned offset_;   // the source line
  int systemError_ = 0;
};

// An end of the program that is no failure of its own.
struct ProgramEnd {
  int exitStatus;
  std::string farewell;  // printed after the terminal is restored
};

// Ctrl-Break (Ctrl-C here): a caret, C and a line end once the terminal is restored; status 255.
inline ProgramEnd CtrlBreakEnd() { return ProgramEnd{255, "^C\r\n"}; }

// DOS error codes used by the file services.
// clang-format off
enum DosError : int {
  ErrorFileNotFound = 2, ErrorPathNotFound = 3, ErrorTooManyFiles = 4, ErrorAccessDenied = 5,
  ErrorReadPastEnd = 100, ErrorDiskFull = 101, ErrorFileNotOpen = 103, ErrorWriteProtected = 150,
  ErrorDriveNotReady = 152, ErrorRangeCheck = 201
};
// clang-format on

// How the program stops: its exit status and the text printed after the terminal is restored.
struct ProgramStopReport {
  int exitStatus;
  std::string farewell;
};
// Called inside a catch (...) in main: the stop for the exception being handled. Any fault
// other than the two stops above becomes a range-check runtime error (201), never an abort.
ProgramStopReport StopForHandledException();

// The DOS code for a host errno; `writing` turns "no space" into disk full (101).
int DosErrorFromErrno(int error, bool writing = false);
