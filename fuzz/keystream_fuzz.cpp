// libFuzzer target: the input is a stream of keys through the whole program on the headless
// console, on a fresh data drive each time (its first byte picks which files are there).
// A 0 byte and the next one make a key without a character. Anything leaving the program
// but a runtime-error stop or a program end, or a data file left malformed, is a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "console/HeadlessConsole.h"
#include "dos/ProgramStop.h"
#include "shell/Startup.h"
#include "support/DataDrive.h"

namespace fs = std::filesystem;

namespace {

class InputConsole : public HeadlessConsole {
 public:
  InputConsole(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Present(const Screen&) override {}
  KeyEvent ReadKey() override {
    if (at_ >= size_) throw OutOfKeys();
    const uint8_t character = data_[at_++];
    if (character != 0) return KeyEvent{character, 0};
    if (at_ >= size_) throw OutOfKeys();
    return KeyEvent{0, data_[at_++]};
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Drive C: is a folder in the current directory, emptied before each input.
const fs::path& DriveRoot() {
  static const fs::path root = [] {
    const fs::path path = fs::absolute("keystream_fuzz.drive");
    fs::create_directories(path);
    setenv("FLUSHKO_DRIVES", ("C=" + path.string()).c_str(), 1);
    return path;
  }();
  return root;
}

[[noreturn]] void Crash(const std::string& what) {
  std::fprintf(stderr, "keystream_fuzz: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& root = DriveRoot();
  fs::current_path(root);
  for (const auto& entry : fs::directory_iterator(root)) fs::remove_all(entry.path());
  const DataDriveLayout layout = DataDriveLayoutOf(data[0]);
  LayOutDataDrive(root, layout);
  fs::current_path(root / "FLUSHKO");

  ResetStartState();
  InputConsole console(data + 1, size - 1);
  try {
    RunProgram();
  } catch (const RuntimeError&) {
  } catch (const ProgramEnd&) {
  } catch (const OutOfKeys&) {
  } catch (const std::exception& fault) {
    Crash(std::string("left by ") + fault.what());
  } catch (...) {
    Crash("left by an exception of no standard class");
  }
  const std::string faults = DataDriveFaults(root, layout);
  if (!faults.empty()) Crash(faults);
  return 0;
}
