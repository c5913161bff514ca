// Opening a sealed text that the program keeps (the localisation record) into
// the bytes it stands for, through the maker's sealing library: Func0202 opens
// the text with the library parameter, Func0104 and Func0102 turn the opened
// text into bytes, Func0203 frees the library's result.
#pragma once

#include <windows.h>

#include <vector>

enum ESealedRecordResult
{
    kSealedRecordOk = 0,
    kSealedRecordRefused = 7,   // the library refuses the sealed text (or is missing)
    kSealedRecordNoMemory = 8,  // no memory, or the opened text does not convert
};

typedef int (*PFN_OPEN_SEALED_RECORD)(const char* sealedText, DWORD parameter, std::vector<BYTE>& bytes);

int OpenSealedRecord(const char* sealedText, DWORD parameter, std::vector<BYTE>& bytes);

// Replaces the opener (tests); NULL restores the library's. Returns the previous.
PFN_OPEN_SEALED_RECORD SetSealedRecordOpener(PFN_OPEN_SEALED_RECORD opener);
