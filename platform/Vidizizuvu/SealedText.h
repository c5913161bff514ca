// The client's sealing of the texts it keeps (credentials, saved login
// values, the proxy password): the text family of the sealing library under
// the one context number of the client.
#pragma once

#include <string>

#include "platform/Vidizizuvu/Vidizizuvu.h"

// Every credential seal and open of the client passes this context number.
const DWORD kClientSealContext = 0x4D525631; // "MRV1"

// Seals plain under context; false (out empty) when the library is missing
// or refuses. An empty text seals to an empty text.
inline bool SealTextWithContext(std::string& out, const char* plain, DWORD context)
{
    out.clear();
    if (plain == nullptr || *plain == '\0')
        return true;
    const SSealingLibrary& lib = GetSealingLibrary();
    if (!lib.IsLoaded())
        return false;
    char* result = nullptr;
    const bool ok = lib.Func0201(plain, context, &result) && result != nullptr;
    if (ok)
        out = result;
    if (result)
        lib.Func0203(result);
    return ok;
}

// Opens sealed under context; false (out empty) when it does not open. An
// empty text opens to an empty text without calling the library.
inline bool OpenTextWithContext(std::string& out, const char* sealed, DWORD context)
{
    out.clear();
    if (sealed == nullptr || *sealed == '\0')
        return true;
    const SSealingLibrary& lib = GetSealingLibrary();
    if (!lib.IsLoaded())
        return false;
    char* result = nullptr;
    const bool ok = lib.Func0202(sealed, context, &result) && result != nullptr;
    if (ok)
        out = result;
    if (result) {
        // The opened text is a secret: wipe our copy's source before release.
        SecureZeroMemory(result, strlen(result));
        lib.Func0203(result);
    }
    return ok;
}

inline bool SealText(std::string& out, const char* plain)
{
    return SealTextWithContext(out, plain, kClientSealContext);
}

inline bool OpenText(std::string& out, const char* sealed)
{
    return OpenTextWithContext(out, sealed, kClientSealContext);
}
