#include "shell/ScreenPictures.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "config/Settings.h"
#include "console/HeadlessConsole.h"
#include "console/ScreenPicture.h"
#include "console/ScreenSave.h"
#include "dos/HostEnvironment.h"
#include "shell/DemoDrive.h"
#include "shell/Startup.h"

namespace fs = std::filesystem;

namespace {

struct PictureScript {
  std::string fileName;
  std::string keys;  // typed from the program's start; the picture is the wait after the last
};

// The first-time dialogue: LORD's path typed over the default, Enter for the add-on's path
// and the first two numbers; the last question waits.
const std::string FirstTimeUpToLastQuestion = "SC:\\LORD\\\r\r\r\r";
const std::string FirstTimeAnswered = FirstTimeUpToLastQuestion + "\r";

const PictureScript PictureScripts[] = {
    {"main-menu.svg", ""},
    {"first-time-setup.svg", FirstTimeUpToLastQuestion},
    {"setup-field.svg", FirstTimeAnswered + "1"},
    {"install.svg", FirstTimeAnswered + "QI"},
    {"player-editor.svg", "P+"},
    {"player-search.svg", "PZob"},
    {"monster-editor-field.svg", "MN"},
    {"reset.svg", "RY"},
};

// A fresh demo drive C: in a temporary directory, current while it lives; the working
// directory and FLUSHKO_DRIVES are put back afterwards.
class DemoDriveInUse {
 public:
  DemoDriveInUse() {
    root_ = MakeScratchDirectory("flushcfg-pictures-");
    previousDirectory_ = fs::current_path();
    if (const char* drives = std::getenv("FLUSHKO_DRIVES")) previousDrives_ = drives;
    if (!MakeDemoDrive(root_)) throw std::runtime_error("cannot write the demo files in " + root_.string());
    SetHostVariable("FLUSHKO_DRIVES", "C=" + root_.string());
    fs::current_path(root_ / "FLUSHKO");
  }
  ~DemoDriveInUse() {
    std::error_code ignored;
    fs::current_path(previousDirectory_, ignored);
    if (previousDrives_) SetHostVariable("FLUSHKO_DRIVES", *previousDrives_);
    else ClearHostVariable("FLUSHKO_DRIVES");
    fs::remove_all(root_, ignored);
  }
  DemoDriveInUse(const DemoDriveInUse&) = delete;
  DemoDriveInUse& operator=(const DemoDriveInUse&) = delete;

 private:
  fs::path root_;
  fs::path previousDirectory_;
  std::optional<std::string> previousDrives_;
};

// The program from its start on the script's keys; it stops where the keys run out.
Screen RunToPicture(std::string_view keys) {
  DemoDriveInUse drive;
  ResetSavedScreen();
  Settings = SettingsRecord{};
  HeadlessConsole console;
  console.Type(keys);
  try {
    RunProgram();
  } catch (const OutOfKeys&) {
    return console.shown.back();
  }
  throw std::logic_error("the program ended before its keys ran out");
}

}  // namespace

std::vector<ReadmePicture> DrawReadmePictures() {
  std::vector<ReadmePicture> pictures;
  for (const PictureScript& script : PictureScripts)
    pictures.push_back({std::string(script.fileName), ScreenToSvg(RunToPicture(script.keys))});
  return pictures;
}
