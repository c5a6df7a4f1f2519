// Writes the built-in default monster set, as the reset does, to a host path:
//   make_monsters OUTFILE
#include <cstdio>
#include <fstream>

#include "monsters/DefaultMonsters.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_monsters OUTFILE\n");
    return 2;
  }
  const std::string contents = DefaultMonsterFileContents();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "make_monsters: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
