#include "data/text/TextInspector.h"

#include <cwchar>

namespace
{
const int kClassOther = 3;

// Each entry takes the next mask; the start differs from run to run.
BYTE NextEntryMask()
{
    static UINT s_serial = static_cast<UINT>(::GetTickCount());
    BYTE mask = 0;
    while (mask == 0)
        mask = static_cast<BYTE>(0x9D + 0x4F * s_serial++);
    return mask;
}

// The word's last character must not have the same class as its neighbours,
// unless the word is one character long or ends in a character of class 3.
BOOL TokenRuleHolds(LPCWSTR text, UINT n, UINT i, UINT m, int lastClass)
{
    if (m == 1 || lastClass == kClassOther)
        return TRUE;
    if (i + 1 < n && CTextInspector::ClassOf(text[i + 1]) == lastClass)
        return FALSE;
    if (i < m)
        return TRUE;
    return CTextInspector::ClassOf(text[i - m]) != lastClass;
}
}  // namespace

// ---------------------------------------------------------------------------
// CTiEntry

CTiEntry::CTiEntry() : m_mask(NextEntryMask()), m_nLength(0), m_pShift(NULL) {}

CTiEntry::~CTiEntry()
{
    delete[] m_pShift;
}

BOOL CTiEntry::SetWord(LPCWSTR normalisedWord)
{
    delete[] m_pShift;
    m_pShift = NULL;
    m_nLength = 0;
    m_word.RemoveAll();
    if (normalisedWord == NULL)
        return FALSE;
    // Counted only as far as the work buffer reaches.
    UINT length = 0;
    while (length <= kMaxWordUnits && normalisedWord[length] != 0)
        ++length;
    if (length == 0 || length > kMaxWordUnits)
        return FALSE;

    m_word.SetSize(static_cast<INT_PTR>(length) * 2);
    for (UINT k = 0; k < length; ++k)
    {
        const WCHAR unit = normalisedWord[k];
        m_word[2 * k] = static_cast<BYTE>((unit & 0xFF) ^ m_mask);
        m_word[2 * k + 1] = static_cast<BYTE>((unit >> 8) ^ m_mask);
    }
    m_nLength = length;
    m_pShift = new UINT[length];
    for (UINT k = 0; k < length; ++k)
        m_pShift[k] = length - k - 1;
    return TRUE;
}

BOOL CTiEntry::Find(LPCWSTR normalisedText, LPWSTR masked) const
{
    const UINT m = m_nLength;
    if (m == 0 || normalisedText == NULL)
        return TRUE;
    const UINT n = static_cast<UINT>(wcslen(normalisedText));
    if (n == 0 || n < m)
        return TRUE;

    WCHAR word[kMaxWordUnits];
    const BYTE* stored = m_word.GetData();
    for (UINT k = 0; k < m; ++k)
        word[k] = static_cast<WCHAR>((stored[2 * k] ^ m_mask) | ((stored[2 * k + 1] ^ m_mask) << 8));
    const WCHAR last = word[m - 1];
    const int lastClass = CTextInspector::ClassOf(last);

    BOOL result = TRUE;
    UINT i = m - 1;
    while (i < n)
    {
        const WCHAR c = normalisedText[i];
        if (c == last && TokenRuleHolds(normalisedText, n, i, m, lastClass) &&
            wmemcmp(normalisedText + (i - m + 1), word, m) == 0)
        {
            result = FALSE;
            if (masked == NULL)
                break;
            for (UINT k = i - m + 1; k <= i; ++k)
                masked[k] = L'X';
        }
        // Horspool's skip: from the character's last place among the word's
        // first m - 1 characters to the word's end, or the whole word.
        UINT skip = m;
        for (UINT k = m - 1; k-- > 0;)
        {
            if (word[k] == c)
            {
                skip = m_pShift[k];
                break;
            }
        }
        i += skip;
    }
    SecureZeroMemory(word, m * sizeof(WCHAR));
    return result;
}

// ---------------------------------------------------------------------------
// CTextInspector

CTextInspector::CTextInspector() : m_pEntries(NULL), m_nCount(0), m_nCapacity(0) {}

CTextInspector::~CTextInspector()
{
    Clear();
}

void CTextInspector::Clear()
{
    delete[] m_pEntries;
    m_pEntries = NULL;
    m_nCount = 0;
    m_nCapacity = 0;
}

void CTextInspector::Reserve(UINT n)
{
    Clear();
    if (n == 0)
        return;
    m_pEntries = new CTiEntry[n];
    m_nCapacity = n;
}

BOOL CTextInspector::AddWord(LPCWSTR word)
{
    if (m_nCount >= m_nCapacity || word == NULL || word[0] == 0)
        return FALSE;
    UINT length = 0;
    while (length <= CTiEntry::kMaxWordUnits && word[length] != 0)
        ++length;
    // Longer words would not fit the search's work buffer.
    if (length > CTiEntry::kMaxWordUnits)
        return FALSE;

    WCHAR* normalised = new WCHAR[length + 1]();
    for (UINT k = 0; k < length; ++k)
        normalised[k] = Normalise(word[k]);
    const BOOL added = m_pEntries[m_nCount].SetWord(normalised);
    if (added)
        ++m_nCount;
    SecureZeroMemory(normalised, (length + 1) * sizeof(WCHAR));
    delete[] normalised;
    return added;
}

BOOL CTextInspector::Check(LPCWSTR text, LPWSTR masked) const
{
    if (text == NULL || text[0] == 0)
        return TRUE;
    const size_t length = wcslen(text);
    WCHAR* normalised = new WCHAR[length + 1];
    for (size_t k = 0; k < length; ++k)
        normalised[k] = Normalise(text[k]);
    normalised[length] = 0;
    if (masked != NULL)
        wmemcpy(masked, text, length + 1);

    BOOL result = TRUE;
    for (UINT e = 0; e < m_nCount; ++e)
    {
        if (!m_pEntries[e].Find(normalised, masked))
        {
            result = FALSE;
            if (masked == NULL)
                break;
        }
    }
    delete[] normalised;
    return result;
}

int CTextInspector::ClassOf(WCHAR c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'))
        return 0;
    if (c >= 0xFF66 && c <= 0xFF9F)
        return 1;
    if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FC)
        return 2;
    return kClassOther;
}

WCHAR CTextInspector::Normalise(WCHAR c)
{
    if (c >= 0xFF10 && c <= 0xFF19)
        return static_cast<WCHAR>(L'0' + (c - 0xFF10));
    if (c >= 0xFF21 && c <= 0xFF3A)
        return static_cast<WCHAR>(L'A' + (c - 0xFF21));
    if (c >= 0xFF41 && c <= 0xFF5A)
        return static_cast<WCHAR>(L'A' + (c - 0xFF41));
    if (c >= L'a' && c <= L'z')
        return static_cast<WCHAR>(c - L'a' + L'A');
    return c;
}
