// The command line still takes the table from here; it lives in dos/ now.
#pragma once
#include "dos/CodePage437.h"
