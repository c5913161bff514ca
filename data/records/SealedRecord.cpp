#include "data/records/SealedRecord.h"

#include "platform/Vidizizuvu/Vidizizuvu.h"

namespace
{
// Opens the text with the library parameter, then turns the opened record text
// into its bytes.
int OpenWithLibrary(const char* sealedText, DWORD parameter, std::vector<BYTE>& bytes)
{
    bytes.clear();
    const SSealingLibrary& lib = GetSealingLibrary();
    if (!lib.IsLoaded())
        return kSealedRecordRefused;
    char* opened = nullptr;
    if (!lib.Func0202(sealedText, parameter, &opened) || opened == nullptr)
    {
        if (opened)
            lib.Func0203(opened);
        return kSealedRecordRefused;
    }
    int result = kSealedRecordNoMemory;
    const int size = lib.Func0104((int)strlen(opened));
    if (size > 0)
    {
        bytes.resize((size_t)size);
        const int n = lib.Func0102(opened, bytes.data(), size);
        if (n > 0 && n <= size)
        {
            bytes.resize((size_t)n);
            result = kSealedRecordOk;
        }
        else
            bytes.clear();
    }
    SecureZeroMemory(opened, strlen(opened));
    lib.Func0203(opened);
    return result;
}

PFN_OPEN_SEALED_RECORD g_pfnOpener = OpenWithLibrary;
}  // namespace

int OpenSealedRecord(const char* sealedText, DWORD parameter, std::vector<BYTE>& bytes)
{
    if (sealedText == NULL)
        return kSealedRecordRefused;
    return g_pfnOpener(sealedText, parameter, bytes);
}

PFN_OPEN_SEALED_RECORD SetSealedRecordOpener(PFN_OPEN_SEALED_RECORD opener)
{
    PFN_OPEN_SEALED_RECORD previous = g_pfnOpener;
    g_pfnOpener = opener ? opener : OpenWithLibrary;
    return previous;
}
