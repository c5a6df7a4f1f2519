// Screen texts with inline colour codes: a backquote and one code character set the
// foreground for the text after it. The colour of the last code stays in force.
#pragma once
#include <string_view>

// The colour of a code character, or -1 when it is none.
int ColorOfCode(char codeCharacter);
void WriteColor(std::string_view text);
void WriteColorLine(std::string_view text);
