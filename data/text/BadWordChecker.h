// The forbidden-word checkers: names, free text, and a second free-text list
// (the item search of the company-run shops). Each reads its list once after
// the engine starts; until then, or when its files cannot be read, its list
// is empty and finds nothing. The checkers only answer; callers decide what
// to show.
#pragma once

#include "data/text/TextInspector.h"

// Reads a word list (an index file and its word file, both language-variant
// files read in the given language slot, -1 the client's own) into the
// inspector. FALSE when either file cannot be read; a corrupt length in the
// index ends the list early, keeping the words read so far.
BOOL LoadWordList(CTextInspector& inspector, LPCSTR indexPath, LPCSTR wordPath, int languageSlot);

class CMvBadNameChecker
{
public:
    CMvBadNameChecker() {}
    virtual ~CMvBadNameChecker() {}

    static CMvBadNameChecker& GetInstance();
    BOOL Load();
    void Release();

    // TRUE when every character is allowed (digits, Latin letters, '|' and
    // the Hangul syllables) and the name holds no listed word.
    static BOOL IsValidName(LPCWSTR name);
    static BOOL IsAllowedNameChar(WCHAR c);

    CTextInspector& GetInspector() { return m_inspector; }

private:
    CTextInspector m_inspector;
};

class CMvBadWordChecker
{
public:
    CMvBadWordChecker() {}
    virtual ~CMvBadWordChecker() {}

    static CMvBadWordChecker& GetInstance();
    BOOL Load();
    void Release();

    // TRUE when the text holds no listed word.
    static BOOL IsClean(LPCWSTR text);
    // A copy with every occurrence of every listed word overwritten by 'X'.
    static CStringW Mask(LPCWSTR text);

    CTextInspector& GetInspector() { return m_inspector; }

private:
    CTextInspector m_inspector;
};

class CMvBadWordChecker2
{
public:
    CMvBadWordChecker2() {}
    virtual ~CMvBadWordChecker2() {}

    static CMvBadWordChecker2& GetInstance();
    BOOL Load();
    void Release();

    static BOOL IsClean(LPCWSTR text);

    CTextInspector& GetInspector() { return m_inspector; }

private:
    CTextInspector m_inspector;
};
