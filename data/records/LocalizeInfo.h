// The localisation record: the code page of the game's texts and the profile
// name of its settings, from a plain two-line file, a file of one sealed line,
// or a sealed resource of the program.
#pragma once

#include <windows.h>

class CLocalizeInfo
{
public:
    enum EResult
    {
        kOk = 0,
        kCannotOpen = 1,
        kNoResource = 6,
        kRefused = 7,
        kNoMemory = 8,
    };

    CLocalizeInfo(LPCSTR name = NULL, int codePage = 932);
    virtual ~CLocalizeInfo() {}

    // Each gives 0 or a code above; a failure leaves both fields as they were.
    int LoadPlain(LPCSTR path);
    int LoadSealedFile(LPCSTR path, DWORD parameter);
    int LoadFromResource(UINT resourceId, LPCSTR resourceType, DWORD parameter);
    int ParseSealed(LPCSTR sealedText, DWORD parameter);
    // The opened record: 32-bit code page, growing name length, name bytes.
    int ParseRecord(const BYTE* bytes, size_t length);

    int GetCodePage() const { return m_nCodePage; }
    const CString& GetName() const { return m_strName; }

private:
    int m_nCodePage;
    CString m_strName;
};
