// The three forbidden-word checkers: names, free text, and a second free-text
// list. Each holds its list once loaded; the naming and text windows ask them.
#pragma once

class CBadWordCheckerBase
{
public:
    explicit CBadWordCheckerBase(const char* name) : m_pszName(name), m_bLoaded(FALSE) {}
    virtual ~CBadWordCheckerBase() {}

    // Reads the checker's word list; FALSE when it cannot be read.
    BOOL Load();
    // Empties the list.
    void Release();
    BOOL IsLoaded() const { return m_bLoaded; }

private:
    const char* m_pszName;
    BOOL m_bLoaded;
};

class CMvBadNameChecker : public CBadWordCheckerBase
{
public:
    CMvBadNameChecker() : CBadWordCheckerBase("BadNameChecker") {}
    static CMvBadNameChecker& GetInstance();
};

class CMvBadWordChecker : public CBadWordCheckerBase
{
public:
    CMvBadWordChecker() : CBadWordCheckerBase("BadWordChecker") {}
    static CMvBadWordChecker& GetInstance();
};

class CMvBadWordChecker2 : public CBadWordCheckerBase
{
public:
    CMvBadWordChecker2() : CBadWordCheckerBase("BadWordChecker2") {}
    static CMvBadWordChecker2& GetInstance();
};
