// Where the generated data folder is, and small helpers over it.
#pragma once

#include <string>
#include <vector>

// Full Windows path of a file of the generated data folder ("a/b.bin").
CString DataPath(const char* relative);
// The whole file, or an empty vector.
std::vector<BYTE> ReadDataFile(const char* relative);
// The names of the generated files of a folder matching a pattern
// ("samples/models", "*.xkmd"), sorted; empty when none match.
std::vector<std::string> GeneratedFiles(const char* folder, const char* pattern);
// UTF-8 text as a wide string, for expected texts written in this source.
CStringW Wide(const char* utf8);
