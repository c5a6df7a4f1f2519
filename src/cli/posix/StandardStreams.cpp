#include "cli/StandardStreams.h"

// Unix streams never change line ends.
void UseBinaryStandardStreams() {}
