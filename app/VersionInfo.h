// The installed client's version pair and the patch level of each expansion,
// kept sealed by the updater under the application's registry key. Nothing in
// the client writes them; every query reopens the registry.
#pragma once

class CMMORPGBaseVersionInfo {
public:
    CMMORPGBaseVersionInfo() {}
    virtual ~CMMORPGBaseVersionInfo() {}

    // TRUE with both numbers, or FALSE with both 0.
    virtual BOOL GetVersion(UINT serviceCode, UINT* first, UINT* second, BOOL fromProfileFile);
    // The number, or 0; *failed (when given) is 1 exactly when the read failed.
    virtual UINT GetVersionFirst(UINT serviceCode, BOOL* failed, BOOL fromProfileFile);
    virtual UINT GetVersionSecond(UINT serviceCode, BOOL* failed, BOOL fromProfileFile);
    virtual BOOL ReadVersionPair(HKEY key, UINT mask, UINT* first, UINT* second);

    // A missing expansion key reads as level 0 without failure; a key whose
    // "PL" value is missing or malformed is a failure.
    virtual UINT GetPatchLevel(UINT expansion, UINT serviceCode, BOOL* failed, BOOL fromProfileFile);
    virtual BOOL ReadPatchLevel(HKEY key, UINT mask, UINT* level);

    // "Exp%02u": 3 gives Exp03.
    virtual void FormatExpansionKey(CString& out, UINT expansion);
    virtual UINT MakeMask(UINT serviceCode, UINT expansion);

protected:
    // The application's registry key, opened for reading; NULL when there is
    // none. The caller closes it.
    virtual HKEY OpenApplicationKey();

private:
    BOOL ReadSealedWords(HKEY key, UINT mask, UINT* words, UINT count);
};

// The game's version setting: the client version from the pair stored for the
// service code of the client code page.
class CMvOVersionSetting : public CMMORPGBaseVersionInfo {
public:
    explicit CMvOVersionSetting(int clientCodePage) : m_clientCodePage(clientCodePage) {}

    BOOL ReadClientVersion(UINT* first, UINT* second);
    UINT GetClientVersionMajor(BOOL* failed);
    UINT GetClientVersionMinor(BOOL* failed);
    UINT GetExpansionProductId(UINT n) const { return 10000 + n; }

private:
    int m_clientCodePage;
};
