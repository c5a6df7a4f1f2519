// The console of the machine the program runs on, taken over by the interactive program: a
// Unix terminal (posix/TerminalBackend) or a Windows console (windows/WindowsConsole). Both
// show the cell screen through the shared Renderer and deliver PC keys.
#pragma once
#include <memory>

class RealConsole {
 public:
  // Takes the console over and installs it with StartConsole.
  RealConsole();
  ~RealConsole();  // Restore()
  RealConsole(const RealConsole&) = delete;
  RealConsole& operator=(const RealConsole&) = delete;

  // False when standard input or output is no terminal (console): nothing was taken over.
  bool IsConsole() const;
  // Gives the console back as it was found; safe to call more than once.
  void Restore();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
