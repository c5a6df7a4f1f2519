// The export's output and the import's input: host paths as the operator typed them, "-"
// for standard input. A failure throws FileFailure with the DOS code.
#pragma once
#include <string>
#include <string_view>

std::string ReadExchangeFile(const std::string& path);
void WriteExchangeFile(const std::string& path, std::string_view text);
