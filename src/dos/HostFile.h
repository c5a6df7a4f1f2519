// The whole of a host file, read at once (text files are small); a failure throws
// RuntimeError with the DOS code.
#pragma once
#include <string>

std::string ReadHostFile(const std::string& hostPath);
