#include "data/text/BadWordChecker.h"

#include <vector>

#include "data/DataFileNames.h"
#include "data/DataFormatConstants.h"
#include "data/mempack/MemPack.h"

namespace
{
// Data files of the lists: (index, words).
const UINT kWordIndexFile = 22;
const UINT kWordWordsFile = 23;
const UINT kNameIndexFile = 24;
const UINT kNameWordsFile = 25;
const UINT kWord2IndexFile = 31;
const UINT kWord2WordsFile = 32;
const int kClientLanguage = -1;
const int kWord2Language = 0;

BOOL SkipHeader(CMemPack& pack)
{
    const int length = pack.ReadInt();
    return !pack.IsFailed() && length >= 0 && pack.SkipBytes(static_cast<size_t>(length));
}

BOOL LoadListFiles(CTextInspector& inspector, UINT indexFile, UINT wordFile, int languageSlot)
{
    CString indexPath, wordPath;
    if (!GetDataFileName(indexFile, indexPath) || !GetDataFileName(wordFile, wordPath))
        return FALSE;
    return LoadWordList(inspector, indexPath, wordPath, languageSlot);
}
}  // namespace

BOOL LoadWordList(CTextInspector& inspector, LPCSTR indexPath, LPCSTR wordPath, int languageSlot)
{
    CMemPackDecodeLocalizeFile index, words;
    index.SetLanguage(languageSlot);
    words.SetLanguage(languageSlot);
    if (!index.Open(indexPath))
        return FALSE;
    if (!words.Open(wordPath))
    {
        index.Close();
        return FALSE;
    }

    BOOL ok = SkipHeader(index) && SkipHeader(words);
    int longest = ok ? index.ReadInt() : 0;
    int count = ok ? index.ReadInt() : 0;
    ok = ok && !index.IsFailed();
    if (ok)
    {
        // Both figures come from the file: the longest word is held to what the
        // inspector can search, and the count to the end offsets the index
        // still holds, before anything is allocated for them.
        if (longest < 0 || count < 0)
            longest = count = 0;
        if (static_cast<UINT>(longest) > CTiEntry::kMaxWordUnits)
            longest = static_cast<int>(CTiEntry::kMaxWordUnits);
        const size_t endsLeft = index.GetRemaining() / sizeof(DWORD);
        if (static_cast<size_t>(count) > endsLeft)
            count = static_cast<int>(endsLeft);

        inspector.Reserve(static_cast<UINT>(count));
        const DWORD longestBytes = static_cast<DWORD>(longest) * 2;
        std::vector<WCHAR> buffer(static_cast<size_t>(longest) + 1);
        BYTE* bytes = reinterpret_cast<BYTE*>(buffer.data());
        DWORD previousEnd = 0;
        for (int w = 0; w < count; ++w)
        {
            const DWORD end = index.ReadDword();
            // A decreasing end is as corrupt as a word that is too long: the
            // list ends, keeping the words read so far.
            if (index.IsFailed() || end < previousEnd || end - previousEnd > longestBytes)
                break;
            const DWORD length = end - previousEnd;
            previousEnd = end;
            std::fill(buffer.begin(), buffer.end(), 0);
            if (!words.ReadBytes(bytes, length))
                break;
            for (DWORD p = 0; p < length; ++p)
                bytes[p] ^= WordScrambleByte(p);
            inspector.AddWord(buffer.data());
        }
        SecureZeroMemory(buffer.data(), buffer.size() * sizeof(WCHAR));
    }
    index.Close();
    words.Close();
    return ok;
}

// ---------------------------------------------------------------------------
// CMvBadNameChecker

CMvBadNameChecker& CMvBadNameChecker::GetInstance()
{
    static CMvBadNameChecker checker;
    return checker;
}

BOOL CMvBadNameChecker::Load()
{
    return LoadListFiles(m_inspector, kNameIndexFile, kNameWordsFile, kClientLanguage);
}

void CMvBadNameChecker::Release()
{
    m_inspector.Clear();
}

BOOL CMvBadNameChecker::IsAllowedNameChar(WCHAR c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'|' ||
           (c >= 0xAC00 && c <= 0xD7A3);
}

BOOL CMvBadNameChecker::IsValidName(LPCWSTR name)
{
    if (name == NULL)
        return TRUE;
    for (LPCWSTR c = name; *c != 0; ++c)
    {
        if (!IsAllowedNameChar(*c))
            return FALSE;
    }
    return GetInstance().m_inspector.Check(name, NULL);
}

// ---------------------------------------------------------------------------
// CMvBadWordChecker

CMvBadWordChecker& CMvBadWordChecker::GetInstance()
{
    static CMvBadWordChecker checker;
    return checker;
}

BOOL CMvBadWordChecker::Load()
{
    return LoadListFiles(m_inspector, kWordIndexFile, kWordWordsFile, kClientLanguage);
}

void CMvBadWordChecker::Release()
{
    m_inspector.Clear();
}

BOOL CMvBadWordChecker::IsClean(LPCWSTR text)
{
    return GetInstance().m_inspector.Check(text, NULL);
}

CStringW CMvBadWordChecker::Mask(LPCWSTR text)
{
    if (text == NULL)
        return CStringW();
    std::vector<WCHAR> masked(wcslen(text) + 1, 0);
    GetInstance().m_inspector.Check(text, masked.data());
    return CStringW(masked.data());
}

// ---------------------------------------------------------------------------
// CMvBadWordChecker2

CMvBadWordChecker2& CMvBadWordChecker2::GetInstance()
{
    static CMvBadWordChecker2 checker;
    return checker;
}

BOOL CMvBadWordChecker2::Load()
{
    return LoadListFiles(m_inspector, kWord2IndexFile, kWord2WordsFile, kWord2Language);
}

void CMvBadWordChecker2::Release()
{
    m_inspector.Clear();
}

BOOL CMvBadWordChecker2::IsClean(LPCWSTR text)
{
    return GetInstance().m_inspector.Check(text, NULL);
}
