// The generated port tree lies beside the scenes' test program, where the
// client looks for its data files.
#pragma once

#include <vector>

#include "data/DataFileNames.h"

// The whole file (a path below the program's folder), or an empty vector.
inline std::vector<BYTE> ReadProgramFile(const char* relative)
{
    CString path;
    std::vector<BYTE> bytes;
    if (!GetDataFileName(57, path)) return bytes;
    path += relative;
    path.Replace('/', '\\');
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    const DWORD size = GetFileSize(h, NULL);
    bytes.resize(size);
    DWORD done = 0;
    if (size != 0 && (!ReadFile(h, bytes.data(), size, &done, NULL) || done != size)) bytes.clear();
    CloseHandle(h);
    return bytes;
}
