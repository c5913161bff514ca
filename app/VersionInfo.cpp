#include "app/VersionInfo.h"

#include "app/AppQueries.h"
#include "platform/Vidizizuvu/Vidizizuvu.h"

namespace {

const char kPatchLevelValue[] = "PL";
const char kExpansionKeyFormat[] = "Exp%02u";
// Stored-format constants shared with the updater that writes the values.
const UINT kMaskBaseBit = 20;
const BYTE kScrambleStep = 0x3B;
const UINT kPatchLevelBytes = 4;
// A sealed version pair is a few dozen characters; anything far longer is not one.
const DWORD kMaxSealedChars = 4096;
const UINT kMaxHexDigits = 8;

UINT NetworkToHost(UINT v)
{
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the string value "PL"; FALSE when it is missing, not a string or too long.
BOOL ReadSealedValue(HKEY key, std::string& text)
{
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExA(key, kPatchLevelValue, NULL, &type, NULL, &bytes) != ERROR_SUCCESS
        || type != REG_SZ || bytes == 0 || bytes > kMaxSealedChars)
        return FALSE;
    std::vector<char> buffer(bytes + 1, '\0');
    DWORD got = bytes;
    if (RegQueryValueExA(key, kPatchLevelValue, NULL, &type, reinterpret_cast<BYTE*>(buffer.data()), &got)
            != ERROR_SUCCESS || type != REG_SZ || got > bytes)
        return FALSE;
    text.assign(buffer.data());
    return TRUE;
}

// "hex|hex|...": TRUE when count words were read. A word ends at the first
// character that is not a hex digit; that character separates it from the next.
BOOL ParseHexWords(const std::string& text, UINT* words, UINT count)
{
    size_t pos = 0;
    UINT read = 0;
    while (read < count && pos < text.size()) {
        UINT value = 0, digits = 0;
        for (int v; pos < text.size() && (v = HexValue(text[pos])) >= 0; ++pos, ++digits) {
            if (digits == kMaxHexDigits)
                return FALSE;
            value = value << 4 | static_cast<UINT>(v);
        }
        if (digits == 0)
            return FALSE;
        words[read++] = value;
        if (pos < text.size())
            ++pos;
    }
    return read == count;
}

} // namespace

HKEY CMMORPGBaseVersionInfo::OpenApplicationKey()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetAppRegistryKey() : NULL;
}

BOOL CMMORPGBaseVersionInfo::GetVersion(UINT serviceCode, UINT* first, UINT* second, BOOL fromProfileFile)
{
    UINT a = 0, b = 0;
    BOOL ok = FALSE;
    // The profile-file form is the updater's; the client only reads the registry.
    if (!fromProfileFile) {
        if (HKEY key = OpenApplicationKey()) {
            ok = ReadVersionPair(key, MakeMask(serviceCode, 0), &a, &b);
            RegCloseKey(key);
        }
    }
    if (!ok)
        a = b = 0;
    if (first)
        *first = a;
    if (second)
        *second = b;
    return ok;
}

UINT CMMORPGBaseVersionInfo::GetVersionFirst(UINT serviceCode, BOOL* failed, BOOL fromProfileFile)
{
    UINT first = 0, second = 0;
    const BOOL ok = GetVersion(serviceCode, &first, &second, fromProfileFile);
    if (failed)
        *failed = !ok;
    return first;
}

UINT CMMORPGBaseVersionInfo::GetVersionSecond(UINT serviceCode, BOOL* failed, BOOL fromProfileFile)
{
    UINT first = 0, second = 0;
    const BOOL ok = GetVersion(serviceCode, &first, &second, fromProfileFile);
    if (failed)
        *failed = !ok;
    return second;
}

BOOL CMMORPGBaseVersionInfo::ReadVersionPair(HKEY key, UINT mask, UINT* first, UINT* second)
{
    UINT words[2] = { 0, 0 };
    if (!ReadSealedWords(key, mask, words, 2))
        return FALSE;
    *first = NetworkToHost(words[0] ^ mask);
    *second = NetworkToHost(words[1] ^ ~mask);
    return TRUE;
}

BOOL CMMORPGBaseVersionInfo::ReadSealedWords(HKEY key, UINT mask, UINT* words, UINT count)
{
    std::string sealed;
    if (!ReadSealedValue(key, sealed))
        return FALSE;
    const SSealingLibrary& lib = GetSealingLibrary();
    if (!lib.IsLoaded())
        return FALSE;
    const int capacity = lib.Func0104(static_cast<int>(sealed.size()) + 1);
    if (capacity <= 0)
        return FALSE;
    std::vector<BYTE> opened(static_cast<size_t>(capacity), 0);
    int length = lib.Func0102(sealed.c_str(), opened.data(), capacity);
    if (length == -1)
        length = static_cast<int>(std::find(opened.begin(), opened.end(), 0) - opened.begin());
    if (length <= 1 || length > capacity)
        return FALSE;
    // The updater scrambles the inner text with a rolling key kept in byte 0.
    BYTE rolling = opened[0];
    for (int i = 1; i < length; ++i) {
        opened[i] ^= rolling;
        rolling = static_cast<BYTE>(rolling + kScrambleStep);
    }
    const char* inner = reinterpret_cast<const char*>(opened.data() + 1);
    std::string innerText(inner, strnlen(inner, static_cast<size_t>(length - 1)));
    char* text = NULL;
    const BOOL ok = lib.Func0202(innerText.c_str(), mask, &text) && text != NULL;
    std::string plain = ok ? std::string(text) : std::string();
    if (text)
        lib.Func0203(text);
    return ok && ParseHexWords(plain, words, count);
}

UINT CMMORPGBaseVersionInfo::GetPatchLevel(UINT expansion, UINT serviceCode, BOOL* failed, BOOL fromProfileFile)
{
    if (failed)
        *failed = FALSE;
    if (fromProfileFile)
        return 0;
    HKEY appKey = OpenApplicationKey();
    if (appKey == NULL)
        return 0;
    CString name;
    FormatExpansionKey(name, expansion);
    HKEY expansionKey = NULL;
    const LONG opened = RegOpenKeyExA(appKey, name, 0, KEY_READ, &expansionKey);
    RegCloseKey(appKey);
    if (opened != ERROR_SUCCESS)
        return 0;
    UINT level = 0;
    const BOOL ok = ReadPatchLevel(expansionKey, MakeMask(serviceCode, expansion), &level);
    RegCloseKey(expansionKey);
    if (failed)
        *failed = !ok;
    return ok ? level : 0;
}

BOOL CMMORPGBaseVersionInfo::ReadPatchLevel(HKEY key, UINT mask, UINT* level)
{
    BYTE stored[kPatchLevelBytes + 1];
    DWORD type = 0, bytes = sizeof stored;
    // One byte of room beyond the word tells a longer value from an exact one.
    if (RegQueryValueExA(key, kPatchLevelValue, NULL, &type, stored, &bytes) != ERROR_SUCCESS
        || type != REG_BINARY || bytes != kPatchLevelBytes)
        return FALSE;
    const UINT word = UINT(stored[0]) | UINT(stored[1]) << 8 | UINT(stored[2]) << 16 | UINT(stored[3]) << 24;
    *level = NetworkToHost(word ^ mask);
    return TRUE;
}

void CMMORPGBaseVersionInfo::FormatExpansionKey(CString& out, UINT expansion)
{
    out.Format(kExpansionKeyFormat, expansion);
}

UINT CMMORPGBaseVersionInfo::MakeMask(UINT serviceCode, UINT expansion)
{
    if (expansion == 0)
        return serviceCode;
    const UINT mask = serviceCode | (1u << ((kMaskBaseBit + expansion) & 31));
    return (expansion & 1) ? ~mask : mask;
}

BOOL CMvOVersionSetting::ReadClientVersion(UINT* first, UINT* second)
{
    return GetVersion(GetServiceCodeForCodePage(m_clientCodePage), first, second, FALSE);
}

UINT CMvOVersionSetting::GetClientVersionMajor(BOOL* failed)
{
    return GetVersionFirst(GetServiceCodeForCodePage(m_clientCodePage), failed, FALSE);
}

UINT CMvOVersionSetting::GetClientVersionMinor(BOOL* failed)
{
    return GetVersionSecond(GetServiceCodeForCodePage(m_clientCodePage), failed, FALSE);
}
