// Strings of the framework layer: CString (narrow, in the framework's code
// page, 949 by default; two-byte characters are never split) and CStringW
// (UTF-16). Both are one pointer to the characters, with the length and a
// reference count stored in front of them, so a CString can stand where a
// const char* is expected.
#pragma once

#include "platform/afx/AfxCore.h"

#include <cstdarg>
#include <type_traits>
#include <utility>

template <typename XCHAR> class CStringT;
typedef CStringT<char> CString;
typedef CStringT<char> CStringA;
typedef CStringT<wchar_t> CStringW;

// Header in front of the characters of every string.
struct CStringData {
    long nRefs;        // -1: locked (GetBuffer/LockBuffer) or the shared empty string
    int nDataLength;   // characters in use, excluding the terminator
    int nAllocLength;  // characters allocated, excluding the terminator
    void* data() { return this + 1; }
};

namespace afx_detail {
template <typename T> struct OtherChar;
template <> struct OtherChar<char> { typedef wchar_t type; };
template <> struct OtherChar<wchar_t> { typedef char type; };

// Format arguments: strings pass as their character pointers, the rest as is.
template <typename T> struct FormatArgT {
    template <typename U> static U&& Get(U&& v) { return std::forward<U>(v); }
};
template <> struct FormatArgT<CStringT<char>> { static const char* Get(const CStringT<char>& s); };
template <> struct FormatArgT<CStringT<wchar_t>> { static const wchar_t* Get(const CStringT<wchar_t>& s); };
template <typename T> inline decltype(auto) FormatArg(T&& v) {
    return FormatArgT<typename std::decay<T>::type>::Get(std::forward<T>(v));
}
}  // namespace afx_detail

template <typename XCHAR>
class CStringT {
public:
    typedef XCHAR XCHAR_TYPE;
    typedef typename afx_detail::OtherChar<XCHAR>::type YCHAR;
    typedef XCHAR* PXSTR;
    typedef const XCHAR* PCXSTR;
    typedef YCHAR* PYSTR;
    typedef const YCHAR* PCYSTR;

    CStringT();
    CStringT(const CStringT& stringSrc);
    CStringT(CStringT&& stringSrc) noexcept;
    CStringT(const CStringT<YCHAR>& stringSrc);       // converts through the code page
    CStringT(PCXSTR psz);                             // NULL gives an empty string
    CStringT(PCYSTR psz);                             // converts through the code page
    CStringT(const unsigned char* psz);
    CStringT(PCXSTR pch, int nLength);
    CStringT(PCYSTR pch, int nLength);
    CStringT(XCHAR ch, int nRepeat = 1);
    ~CStringT();

    CStringT& operator=(const CStringT& stringSrc);
    CStringT& operator=(CStringT&& stringSrc) noexcept;
    CStringT& operator=(const CStringT<YCHAR>& stringSrc);
    CStringT& operator=(PCXSTR psz);
    CStringT& operator=(PCYSTR psz);
    CStringT& operator=(const unsigned char* psz);
    CStringT& operator=(XCHAR ch);

    CStringT& operator+=(const CStringT& str);
    CStringT& operator+=(const CStringT<YCHAR>& str);
    CStringT& operator+=(PCXSTR psz);
    CStringT& operator+=(PCYSTR psz);
    CStringT& operator+=(XCHAR ch);

    // Size and access.
    int GetLength() const { return GetData()->nDataLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();
    XCHAR GetAt(int iChar) const;
    void SetAt(int iChar, XCHAR ch);
    template <typename I, typename std::enable_if<std::is_integral<I>::value, int>::type = 0>
    XCHAR operator[](I iChar) const { return GetAt((int)iChar); }
    operator PCXSTR() const { return m_pszData; }
    PCXSTR GetString() const { return m_pszData; }
    static int StringLength(PCXSTR psz);

    void SetString(PCXSTR psz);
    void SetString(PCXSTR psz, int nLength);
    void Append(PCXSTR psz);
    void Append(PCXSTR psz, int nLength);
    void Append(const CStringT& str);
    void AppendChar(XCHAR ch);
    void Truncate(int nNewLength);

    // Comparison: Compare is ordinal; CompareNoCase folds ASCII letters only;
    // Collate uses the user's locale.
    int Compare(PCXSTR psz) const;
    int CompareNoCase(PCXSTR psz) const;
    int Collate(PCXSTR psz) const;
    int CollateNoCase(PCXSTR psz) const;

    // Extraction. Indices and counts are in XCHAR units and are clamped to
    // the string.
    CStringT Mid(int iFirst) const;
    CStringT Mid(int iFirst, int nCount) const;
    CStringT Left(int nCount) const;
    CStringT Right(int nCount) const;
    CStringT SpanIncluding(PCXSTR pszCharSet) const;
    CStringT SpanExcluding(PCXSTR pszCharSet) const;

    // Changes in place. Narrow strings change only single-byte ASCII letters
    // and keep two-byte characters whole.
    CStringT& MakeUpper();
    CStringT& MakeLower();
    CStringT& MakeReverse();
    int Replace(XCHAR chOld, XCHAR chNew);
    int Replace(PCXSTR pszOld, PCXSTR pszNew);
    int Remove(XCHAR chRemove);
    int Insert(int iIndex, XCHAR ch);
    int Insert(int iIndex, PCXSTR psz);
    int Delete(int iIndex, int nCount = 1);

    // Searching; results are indices or -1. Narrow searches match only at
    // character boundaries.
    int Find(XCHAR ch, int iStart = 0) const;
    int Find(PCXSTR pszSub, int iStart = 0) const;
    int ReverseFind(XCHAR ch) const;
    int FindOneOf(PCXSTR pszCharSet) const;

    CStringT& Trim();
    CStringT& Trim(XCHAR chTarget);
    CStringT& Trim(PCXSTR pszTargets);
    CStringT& TrimLeft();
    CStringT& TrimLeft(XCHAR chTarget);
    CStringT& TrimLeft(PCXSTR pszTargets);
    CStringT& TrimRight();
    CStringT& TrimRight(XCHAR chTarget);
    CStringT& TrimRight(PCXSTR pszTargets);

    // Splits at any of pszTokens starting at iStart; iStart becomes -1 (and
    // the result empty) after the last token.
    CStringT Tokenize(PCXSTR pszTokens, int& iStart) const;

    // printf-style formatting. In CString %s and %hs take char*, %S and %ls
    // take wchar_t* (converted through the code page); in CStringW %s and %ls
    // take wchar_t*, %S and %hs take char*. %c follows the same rule
    // (%C / %lc / %hc). CString and CStringW arguments are passed as their
    // characters. %n is not supported (it writes nothing).
    template <typename... Args>
    void Format(PCXSTR pszFormat, Args&&... args) {
        FormatInternal(pszFormat, afx_detail::FormatArg(std::forward<Args>(args))...);
    }
    template <typename... Args>
    void Format(UINT nFormatID, Args&&... args) {
        CStringT strFormat;
        strFormat.LoadString(nFormatID);
        FormatInternal(strFormat.GetString(), afx_detail::FormatArg(std::forward<Args>(args))...);
    }
    template <typename... Args>
    void AppendFormat(PCXSTR pszFormat, Args&&... args) {
        AppendFormatInternal(pszFormat, afx_detail::FormatArg(std::forward<Args>(args))...);
    }
    void FormatV(PCXSTR pszFormat, va_list args);
    void AppendFormatV(PCXSTR pszFormat, va_list args);

    // String-table text from AfxGetResourceHandle() (or the given module).
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // Direct buffer access. After writing through GetBuffer, call
    // ReleaseBuffer (-1: up to the terminator) before any other member.
    PXSTR GetBuffer();
    PXSTR GetBuffer(int nMinBufferLength);
    PXSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength);
    PXSTR LockBuffer();
    void UnlockBuffer();
    void FreeExtra();
    void Preallocate(int nLength);
    int GetAllocLength() const { return GetData()->nAllocLength; }

    // Comparisons and concatenation.
    friend CStringT operator+(const CStringT& a, const CStringT& b) { CStringT s(a); s.Append(b); return s; }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { CStringT s(a); s.Append(b); return s; }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { CStringT s(a); s.Append(b); return s; }
    friend CStringT operator+(const CStringT& a, XCHAR b) { CStringT s(a); s.AppendChar(b); return s; }
    friend CStringT operator+(XCHAR a, const CStringT& b) { CStringT s(a, 1); s.Append(b); return s; }

    friend bool operator==(const CStringT& a, const CStringT& b) { return a.GetLength() == b.GetLength() && a.Compare(b.m_pszData) == 0; }
    friend bool operator==(const CStringT& a, PCXSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(PCXSTR a, const CStringT& b) { return b.Compare(a) == 0; }
    friend bool operator==(const CStringT& a, XCHAR b) { return a.GetLength() == 1 && a.m_pszData[0] == b; }
    friend bool operator==(XCHAR a, const CStringT& b) { return b == a; }
    friend bool operator!=(const CStringT& a, const CStringT& b) { return !(a == b); }
    friend bool operator!=(const CStringT& a, PCXSTR b) { return !(a == b); }
    friend bool operator!=(PCXSTR a, const CStringT& b) { return !(b == a); }
    friend bool operator!=(const CStringT& a, XCHAR b) { return !(a == b); }
    friend bool operator!=(XCHAR a, const CStringT& b) { return !(b == a); }
    friend bool operator<(const CStringT& a, const CStringT& b) { return a.Compare(b.m_pszData) < 0; }
    friend bool operator<(const CStringT& a, PCXSTR b) { return a.Compare(b) < 0; }
    friend bool operator<(PCXSTR a, const CStringT& b) { return b.Compare(a) > 0; }
    friend bool operator>(const CStringT& a, const CStringT& b) { return a.Compare(b.m_pszData) > 0; }
    friend bool operator>(const CStringT& a, PCXSTR b) { return a.Compare(b) > 0; }
    friend bool operator>(PCXSTR a, const CStringT& b) { return b.Compare(a) < 0; }
    friend bool operator<=(const CStringT& a, const CStringT& b) { return a.Compare(b.m_pszData) <= 0; }
    friend bool operator<=(const CStringT& a, PCXSTR b) { return a.Compare(b) <= 0; }
    friend bool operator<=(PCXSTR a, const CStringT& b) { return b.Compare(a) >= 0; }
    friend bool operator>=(const CStringT& a, const CStringT& b) { return a.Compare(b.m_pszData) >= 0; }
    friend bool operator>=(const CStringT& a, PCXSTR b) { return a.Compare(b) >= 0; }
    friend bool operator>=(PCXSTR a, const CStringT& b) { return b.Compare(a) <= 0; }

private:
    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pszData) - 1; }
    void Init();
    void AllocBuffer(int nLen);
    void Release();
    void AssignCopy(PCXSTR psz, int nLen);
    void AssignConverted(PCYSTR psz, int nLen);
    void CopyBeforeWrite();
    void AllocBeforeWrite(int nLen);
    void PrepareWrite(int nLen);  // unshared buffer of at least nLen characters, contents kept
    void FormatInternal(PCXSTR pszFormat, ...);
    void AppendFormatInternal(PCXSTR pszFormat, ...);

    PXSTR m_pszData;  // the only member: the layout of a character pointer

    template <typename> friend class CStringT;
};

extern template class CStringT<char>;
extern template class CStringT<wchar_t>;

namespace afx_detail {
inline const char* FormatArgT<CStringT<char>>::Get(const CStringT<char>& s) { return s.GetString(); }
inline const wchar_t* FormatArgT<CStringT<wchar_t>>::Get(const CStringT<wchar_t>& s) { return s.GetString(); }
}  // namespace afx_detail

static_assert(sizeof(CString) == sizeof(char*), "CString must be one character pointer");
static_assert(sizeof(CStringW) == sizeof(wchar_t*), "CStringW must be one character pointer");

// A CString (or CStringW) handed to a C variadic function such as sprintf
// does NOT arrive as its characters: this compiler passes such objects by
// hidden reference. Pass GetString() or cast to LPCSTR there; Format,
// AppendFormat and TRACE take strings directly.
#ifdef _DEBUG
template <typename... Args>
inline void AfxTraceFormat(LPCSTR lpszFormat, Args&&... args) {
    CString strText;
    strText.Format(lpszFormat, std::forward<Args>(args)...);
    OutputDebugStringA(strText.GetString());
}
#endif

// Copies substring iSubString (0-based) of lpszFullString, split at chSep,
// into rString; FALSE when there are fewer substrings.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');
BOOL AFXAPI AfxExtractSubString(CStringW& rString, LPCWSTR lpszFullString, int iSubString, wchar_t chSep = L'\n');
