#include "cli/StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

// The C runtime would put a CR before each LF written and take it out of what is read.
void UseBinaryStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
