// The data-file path table: every data file that code opens by name has an index
// from 0 to 110, which the table turns into a path under the program's folder.
// Some entries carry one integer conversion and name a family of files.
#pragma once

#include <windows.h>

const UINT kDataFileCount = 111;

// FALSE, path unchanged, for an index of 111 or more. Entry 57 is the program's
// folder alone (with its trailing backslash).
BOOL GetDataFileName(UINT index, CString& path);
// The same with the entry's conversion filled in (58 with 7: "0002/00000007.bin").
BOOL FormatDataFileName(UINT index, CString& path, int value);
// Whether a data file is there at all: a load that fails on a missing file
// reports it apart from one that fails on a broken file.
inline BOOL DataFileExists(LPCSTR path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
