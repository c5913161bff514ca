// Where the generated data folder is, and small helpers over it.
#pragma once

#include <string>
#include <vector>

// Full Windows path of a file of the generated data folder ("a/b.bin").
CString DataPath(const char* relative);
// The whole file, or an empty vector.
std::vector<BYTE> ReadDataFile(const char* relative);
// UTF-8 text as a wide string, for expected texts written in this source.
CStringW Wide(const char* utf8);
