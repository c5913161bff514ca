#include "data/records/SealedRecord.h"

namespace
{
// The sealing library is not wired into this build yet: every sealed text is
// refused, which the callers report as the library's refusal.
int OpenWithLibrary(const char* sealedText, DWORD parameter, std::vector<BYTE>& bytes)
{
    (void)sealedText;
    (void)parameter;
    bytes.clear();
    return kSealedRecordRefused;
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
