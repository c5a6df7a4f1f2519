// Writes the demo drive that `make run` starts the program in:
//   make_demo DIRECTORY   DIRECTORY stands for drive C: (LORD\ and FLUSHKO\ below it)
#include <cstdio>

#include "shell/DemoDrive.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo DIRECTORY\n");
    return 2;
  }
  if (!MakeDemoDrive(argv[1])) {
    std::fprintf(stderr, "make_demo: cannot write the demo files in %s\n", argv[1]);
    return 1;
  }
  return 0;
}
