/*
 * On Unix, the real console is a single TerminalBackend, and each RealConsole call forwards to it.
 */
#include "console/terminal/RealConsole.h"

#include "console/terminal/posix/TerminalBackend.h"

struct RealConsole::Parts {
  TerminalBackend terminal;  // standard input and output
};

// Making Parts builds the backend, which installs itself with StartConsole and takes over only a
// real terminal.
RealConsole::RealConsole() : parts_(std::make_unique<Parts>()) {}

RealConsole::~RealConsole() = default;

bool RealConsole::IsConsole() const { return parts_->terminal.IsTerminal(); }

void RealConsole::Restore() { parts_->terminal.Restore(); }
