/*
 * Keeps a WindowsConsole inside a heap-allocated Parts and passes IsConsole and Restore straight
 * through to it.
 */
#include "console/terminal/RealConsole.h"

#include "console/terminal/windows/WindowsConsole.h"

struct RealConsole::Parts {
  WindowsConsole console;  // the process's console
};

// Making Parts builds the WindowsConsole, which takes the console over and installs itself with
// StartConsole.
RealConsole::RealConsole() : parts_(std::make_unique<Parts>()) {}

RealConsole::~RealConsole() = default;

bool RealConsole::IsConsole() const { return parts_->console.IsConsole(); }

void RealConsole::Restore() { parts_->console.Restore(); }
