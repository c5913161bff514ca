// Tests texts against a list of words, and masks the words found. Matching is
// on normalised text (full-width digits and Latin letters as ASCII, small
// letters as capitals); a word ending in a letter, digit or katakana counts
// only as a whole token. The name and word checkers each own one.
#pragma once

// One listed word. The word is kept XOR-ed with a mask of the entry's own, so
// it never sits in memory as plain text; it is unmasked only into a stack
// buffer while a text is searched.
class CTiEntry
{
public:
    // The search unmasks a word into a buffer of this many bytes.
    static const UINT kWorkBufferBytes = 4096;
    static const UINT kMaxWordUnits = kWorkBufferBytes / sizeof(WCHAR);

    CTiEntry();
    virtual ~CTiEntry();

    // Takes a normalised word. FALSE, leaving the entry empty, for a NULL or
    // empty word or one longer than kMaxWordUnits.
    BOOL SetWord(LPCWSTR normalisedWord);
    // TRUE when the word does not occur in the normalised text. With masked,
    // every occurrence is overwritten there with 'X'; without, the search
    // stops at the first.
    BOOL Find(LPCWSTR normalisedText, LPWSTR masked) const;
    UINT GetLength() const { return m_nLength; }

private:
    CTiEntry(const CTiEntry&) = delete;
    CTiEntry& operator=(const CTiEntry&) = delete;

    BYTE m_mask;
    CArray<BYTE, BYTE> m_word;  // UTF-16LE bytes, each XOR-ed with m_mask
    UINT m_nLength;             // units; 0 when empty
    UINT* m_pShift;             // entry i: m_nLength - i - 1
};

class CTextInspector
{
public:
    CTextInspector();
    virtual ~CTextInspector();

    void Clear();
    // Discards every word and makes room for n.
    void Reserve(UINT n);
    // FALSE when the reserved room is full, the word is NULL or empty, or it
    // is longer than CTiEntry::kMaxWordUnits.
    BOOL AddWord(LPCWSTR word);
    // TRUE when the text holds no listed word (also for NULL or empty). With
    // masked (room for the whole text and its terminator), the text is copied
    // there and every occurrence of every word overwritten with 'X'; a NULL
    // or empty text leaves masked untouched.
    BOOL Check(LPCWSTR text, LPWSTR masked) const;

    UINT GetCount() const { return m_nCount; }
    UINT GetCapacity() const { return m_nCapacity; }

    // The character class of the token rule: 0 ASCII letters and digits,
    // 1 half-width katakana, 2 katakana and the prolonged sound mark, 3 other.
    static int ClassOf(WCHAR c);
    // Full-width digits and letters to ASCII, small letters to capitals.
    static WCHAR Normalise(WCHAR c);

private:
    CTextInspector(const CTextInspector&) = delete;
    CTextInspector& operator=(const CTextInspector&) = delete;

    CTiEntry* m_pEntries;
    UINT m_nCount;
    UINT m_nCapacity;
};
