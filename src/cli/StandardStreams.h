// Standard input and output carry an export's or an import's bytes unchanged: no line end
// is turned into another on the way.
#pragma once

void UseBinaryStandardStreams();
