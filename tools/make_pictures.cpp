// Draws the README's pictures of the screens:
//   make_pictures DIRECTORY   writes one SVG per screen into DIRECTORY (docs/screens)
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shell/ScreenPictures.h"

// Writes each picture from DrawReadmePictures into DIRECTORY as its own file, creating the
// directory and any missing parents first, and prints every path it writes, made absolute from the
// argument. The wrong argument count returns 2, and the first failed write returns 1 with the
// earlier files left written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures DIRECTORY\n");
    return 2;
  }
  const std::filesystem::path directory = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(directory);
  for (const ReadmePicture& picture : DrawReadmePictures()) {
    std::ofstream out(directory / picture.fileName, std::ios::binary | std::ios::trunc);
    out.write(picture.svg.data(), static_cast<std::streamsize>(picture.svg.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "make_pictures: cannot write %s\n", (directory / picture.fileName).string().c_str());
      return 1;
    }
    std::printf("%s\n", (directory / picture.fileName).string().c_str());
  }
  return 0;
}
