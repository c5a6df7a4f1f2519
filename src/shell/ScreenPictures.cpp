#include "shell/ScreenPictures.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "console/HeadlessConsole.h"
#include "console/ScreenPicture.h"
#include "shell/DemoDrive.h"
#include "shell/Startup.h"
#include "shell/TemporaryDrive.h"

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

// The program from its start on the script's keys; it stops where the keys run out.
Screen RunToPicture(std::string_view keys) {
  const TemporaryDrive drive("flushcfg-pictures");
  if (!MakeDemoDrive(drive.Root())) throw std::runtime_error("cannot write the demo files in " + drive.Root().string());
  std::filesystem::current_path(drive.Root() / "FLUSHKO");
  ResetStartState();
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
