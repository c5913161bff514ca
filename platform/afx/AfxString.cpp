// CString and CStringW: shared, reference-counted buffers with copy on
// write; narrow strings keep the two-byte characters of the framework's code
// page whole in every search and case change.
#include "platform/afx/afx.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// The shared empty string of both character types: a header whose reference
// count is -1 followed by a terminator wide enough for wchar_t.
alignas(8) long g_emptyStringData[] = {-1, 0, 0, 0, 0};

CStringData* EmptyData() { return reinterpret_cast<CStringData*>(g_emptyStringData); }

const int kMaxStringLength = 0x3FFFFFF0;  // keeps every size computation in range

// --- character-type helpers ------------------------------------------------

template <typename XCHAR> struct Tr;

template <> struct Tr<char> {
    typedef wchar_t Other;
    static int Len(const char* p) { return p != NULL ? (int)strlen(p) : 0; }
    // Length in bytes of the character at p (1 or 2); never past end.
    static int CharLen(const char* p, const char* end) {
        return (p + 1 < end && AfxIsDBCSLeadByte((BYTE)*p)) ? 2 : 1;
    }
    static int CharLenZ(const char* p) { return (p[1] != '\0' && AfxIsDBCSLeadByte((BYTE)*p)) ? 2 : 1; }
    static bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
    static bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
    static int ToWide(const char* src, int n, wchar_t* dst, int nDst) {
        return n == 0 ? 0 : MultiByteToWideChar(AfxGetCodePage(), 0, src, n, dst, nDst);
    }
};

template <> struct Tr<wchar_t> {
    typedef char Other;
    static int Len(const wchar_t* p) { return p != NULL ? (int)wcslen(p) : 0; }
    static int CharLen(const wchar_t*, const wchar_t*) { return 1; }
    static int CharLenZ(const wchar_t*) { return 1; }
    static bool IsAsciiLower(wchar_t c) { return c >= L'a' && c <= L'z'; }
    static bool IsAsciiUpper(wchar_t c) { return c >= L'A' && c <= L'Z'; }
};

template <typename XCHAR> bool IsSpace(XCHAR c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

template <typename XCHAR> XCHAR FoldAscii(XCHAR c) {
    return Tr<XCHAR>::IsAsciiUpper(c) ? (XCHAR)(c + ('a' - 'A')) : c;
}

// Wide <-> code page conversion into a std string.
std::wstring Widen(const char* psz, int nLen) {
    std::wstring out;
    if (psz == NULL || nLen <= 0) return out;
    int n = MultiByteToWideChar(AfxGetCodePage(), 0, psz, nLen, NULL, 0);
    if (n <= 0) return out;
    out.resize((size_t)n);
    MultiByteToWideChar(AfxGetCodePage(), 0, psz, nLen, &out[0], n);
    return out;
}

std::string Narrow(const wchar_t* psz, int nLen) {
    std::string out;
    if (psz == NULL || nLen <= 0) return out;
    int n = WideCharToMultiByte(AfxGetCodePage(), 0, psz, nLen, NULL, 0, NULL, NULL);
    if (n <= 0) return out;
    out.resize((size_t)n);
    WideCharToMultiByte(AfxGetCodePage(), 0, psz, nLen, &out[0], n, NULL, NULL);
    return out;
}

// Does the character (p, nCharLen) occur in the set, compared character by
// character (two-byte characters of the set stay whole)?
template <typename XCHAR>
bool CharInSet(const XCHAR* p, int nCharLen, const XCHAR* pszSet) {
    if (pszSet == NULL) return false;
    for (const XCHAR* s = pszSet; *s != 0;) {
        int n = Tr<XCHAR>::CharLenZ(s);
        if (n == nCharLen && memcmp(s, p, sizeof(XCHAR) * (size_t)n) == 0) return true;
        s += n;
    }
    return false;
}

// Characters at the start of [p, end) that are (bInclude) or are not in the set.
template <typename XCHAR>
int SpanSet(const XCHAR* p, const XCHAR* end, const XCHAR* pszSet, bool bInclude) {
    const XCHAR* q = p;
    while (q < end && *q != 0) {
        int n = Tr<XCHAR>::CharLen(q, end);
        if (CharInSet(q, n, pszSet) != bInclude) break;
        q += n;
    }
    return (int)(q - p);
}

// --- printf-style formatting -----------------------------------------------

struct FormatSpec {
    bool bLeft = false, bPlus = false, bSpace = false, bAlt = false, bZero = false;
    int nWidth = -1;
    int nPrecision = -1;
    enum Size { kNone, kChar, kShort, kLong, kLongLong, kPtr, kLongDouble, kWide } size = kNone;
};

std::string NumberSpec(const FormatSpec& spec, const char* pszLength, char chConv) {
    std::string s = "%";
    if (spec.bLeft) s += '-';
    if (spec.bPlus) s += '+';
    if (spec.bSpace) s += ' ';
    if (spec.bAlt) s += '#';
    if (spec.bZero) s += '0';
    if (spec.nWidth >= 0) s += std::to_string(spec.nWidth);
    if (spec.nPrecision >= 0) { s += '.'; s += std::to_string(spec.nPrecision); }
    s += pszLength;
    s += chConv;
    return s;
}

template <typename V>
std::string FormatNumber(const std::string& spec, V value) {
    int n = __mingw_snprintf(NULL, 0, spec.c_str(), value);
    if (n <= 0) return std::string();
    std::string out((size_t)n + 1, '\0');
    __mingw_snprintf(&out[0], out.size(), spec.c_str(), value);
    out.resize((size_t)n);
    return out;
}

template <typename XCHAR>
void AppendPadded(std::basic_string<XCHAR>& out, const XCHAR* p, size_t n, const FormatSpec& spec) {
    size_t nPad = (spec.nWidth > 0 && (size_t)spec.nWidth > n) ? (size_t)spec.nWidth - n : 0;
    if (!spec.bLeft) out.append(nPad, (XCHAR)' ');
    out.append(p, n);
    if (spec.bLeft) out.append(nPad, (XCHAR)' ');
}

template <typename XCHAR>
void AppendAscii(std::basic_string<XCHAR>& out, const std::string& s) {
    for (char c : s) out += (XCHAR)(unsigned char)c;
}

// Cuts a narrow string of n bytes to at most nMax bytes without splitting a
// character; reads no byte at or past nMax.
size_t NarrowPrefix(const char* p, size_t n, size_t nMax) {
    if (n < nMax) return n;
    size_t i = 0;
    while (i < nMax) {
        size_t c = AfxIsDBCSLeadByte((BYTE)p[i]) ? 2 : 1;
        if (i + c > nMax) break;
        i += c;
    }
    return i;
}

size_t BoundedLen(const char* p, int nPrecision) {
    return nPrecision < 0 ? strlen(p) : strnlen(p, (size_t)nPrecision);
}
size_t BoundedLen(const wchar_t* p, int nPrecision) {
    return nPrecision < 0 ? wcslen(p) : wcsnlen(p, (size_t)nPrecision);
}

void AppendString(std::string& out, const char* psz, const FormatSpec& spec) {
    if (psz == NULL) psz = "(null)";
    size_t n = BoundedLen(psz, spec.nPrecision);
    if (spec.nPrecision >= 0) n = NarrowPrefix(psz, n, (size_t)spec.nPrecision);
    AppendPadded(out, psz, n, spec);
}
void AppendString(std::string& out, const wchar_t* psz, const FormatSpec& spec) {
    if (psz == NULL) psz = L"(null)";
    std::string s = Narrow(psz, (int)BoundedLen(psz, spec.nPrecision));
    size_t n = s.size();
    if (spec.nPrecision >= 0) n = NarrowPrefix(s.data(), n, (size_t)spec.nPrecision);
    AppendPadded(out, s.data(), n, spec);
}
void AppendString(std::wstring& out, const wchar_t* psz, const FormatSpec& spec) {
    if (psz == NULL) psz = L"(null)";
    AppendPadded(out, psz, BoundedLen(psz, spec.nPrecision), spec);
}
void AppendString(std::wstring& out, const char* psz, const FormatSpec& spec) {
    if (psz == NULL) psz = "(null)";
    // Each wide character comes from at most three bytes (UTF-8).
    size_t nBytes = spec.nPrecision < 0 ? strlen(psz) : strnlen(psz, (size_t)spec.nPrecision * 3);
    std::wstring s = Widen(psz, (int)nBytes);
    size_t n = s.size();
    if (spec.nPrecision >= 0 && n > (size_t)spec.nPrecision) n = (size_t)spec.nPrecision;
    AppendPadded(out, s.data(), n, spec);
}

void AppendChar(std::string& out, int ch, bool bWideArg, const FormatSpec& spec) {
    if (!bWideArg) {
        char c = (char)ch;
        AppendPadded(out, &c, 1, spec);
        return;
    }
    wchar_t w = (wchar_t)ch;
    std::string s = Narrow(&w, 1);
    AppendPadded(out, s.data(), s.size(), spec);
}
void AppendChar(std::wstring& out, int ch, bool bWideArg, const FormatSpec& spec) {
    if (bWideArg) {
        wchar_t w = (wchar_t)ch;
        AppendPadded(out, &w, 1, spec);
        return;
    }
    char c = (char)ch;
    std::wstring s = Widen(&c, 1);
    AppendPadded(out, s.data(), s.size(), spec);
}

// The formatting engine of both string types. In narrow output %s is narrow
// and %S wide; in wide output the other way round; h forces narrow, l and w
// force wide.
template <typename XCHAR>
void FormatInto(std::basic_string<XCHAR>& out, const XCHAR* pszFormat, va_list* pArgs) {
    const bool bWideOutput = sizeof(XCHAR) == sizeof(wchar_t);
    for (const XCHAR* p = pszFormat; *p != 0;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const XCHAR* pStart = p++;
        if (*p == '%') {
            out += (XCHAR)'%';
            ++p;
            continue;
        }
        FormatSpec spec;
        for (;; ++p) {
            if (*p == '-') spec.bLeft = true;
            else if (*p == '+') spec.bPlus = true;
            else if (*p == ' ') spec.bSpace = true;
            else if (*p == '#') spec.bAlt = true;
            else if (*p == '0') spec.bZero = true;
            else break;
        }
        if (*p == '*') {
            int w = va_arg(*pArgs, int);
            if (w < 0) { spec.bLeft = true; w = (w == INT_MIN) ? INT_MAX : -w; }
            spec.nWidth = w;
            ++p;
        } else if (*p >= '0' && *p <= '9') {
            int w = 0;
            while (*p >= '0' && *p <= '9') { if (w < 100000000) w = w * 10 + (int)(*p - '0'); ++p; }
            spec.nWidth = w;
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                int prec = va_arg(*pArgs, int);
                spec.nPrecision = prec < 0 ? -1 : prec;
                ++p;
            } else {
                int prec = 0;
                while (*p >= '0' && *p <= '9') { if (prec < 100000000) prec = prec * 10 + (int)(*p - '0'); ++p; }
                spec.nPrecision = prec;
            }
        }
        // Length modifier.
        if (*p == 'h') {
            ++p;
            if (*p == 'h') { spec.size = FormatSpec::kChar; ++p; }
            else spec.size = FormatSpec::kShort;
        } else if (*p == 'l') {
            ++p;
            if (*p == 'l') { spec.size = FormatSpec::kLongLong; ++p; }
            else spec.size = FormatSpec::kLong;
        } else if (*p == 'w') {
            spec.size = FormatSpec::kWide;
            ++p;
        } else if (*p == 'q' || *p == 'j') {
            spec.size = FormatSpec::kLongLong;
            ++p;
        } else if (*p == 'L') {
            spec.size = FormatSpec::kLongDouble;
            ++p;
        } else if (*p == 'z' || *p == 't') {
            spec.size = FormatSpec::kPtr;
            ++p;
        } else if (*p == 'I') {
            ++p;
            if (p[0] == '6' && p[1] == '4') { spec.size = FormatSpec::kLongLong; p += 2; }
            else if (p[0] == '3' && p[1] == '2') { spec.size = FormatSpec::kNone; p += 2; }
            else spec.size = FormatSpec::kPtr;
        }

        const XCHAR conv = *p;
        if (conv == 0) {
            // A lone '%' at the end: keep it as written.
            out.append(pStart, (size_t)(p - pStart));
            break;
        }
        ++p;
        switch (conv) {
        case 'd':
        case 'i': {
            long long v;
            switch (spec.size) {
            case FormatSpec::kChar: v = (signed char)va_arg(*pArgs, int); break;
            case FormatSpec::kShort: v = (short)va_arg(*pArgs, int); break;
            case FormatSpec::kLong: v = va_arg(*pArgs, long); break;
            case FormatSpec::kLongLong: v = va_arg(*pArgs, long long); break;
            case FormatSpec::kPtr: v = (long long)va_arg(*pArgs, INT_PTR); break;
            default: v = va_arg(*pArgs, int); break;
            }
            AppendAscii(out, FormatNumber(NumberSpec(spec, "ll", 'd'), v));
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            unsigned long long v;
            switch (spec.size) {
            case FormatSpec::kChar: v = (unsigned char)va_arg(*pArgs, unsigned int); break;
            case FormatSpec::kShort: v = (unsigned short)va_arg(*pArgs, unsigned int); break;
            case FormatSpec::kLong: v = va_arg(*pArgs, unsigned long); break;
            case FormatSpec::kLongLong: v = va_arg(*pArgs, unsigned long long); break;
            case FormatSpec::kPtr: v = (unsigned long long)va_arg(*pArgs, UINT_PTR); break;
            default: v = va_arg(*pArgs, unsigned int); break;
            }
            AppendAscii(out, FormatNumber(NumberSpec(spec, "ll", (char)conv), v));
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (spec.size == FormatSpec::kLongDouble) {
                long double v = va_arg(*pArgs, long double);
                AppendAscii(out, FormatNumber(NumberSpec(spec, "L", (char)conv), v));
            } else {
                double v = va_arg(*pArgs, double);
                AppendAscii(out, FormatNumber(NumberSpec(spec, "", (char)conv), v));
            }
            break;
        case 'p': {
            // Zero-padded upper-case hex of the pointer's width, as the
            // system's own printf writes it.
            UINT_PTR v = (UINT_PTR)va_arg(*pArgs, void*);
            char buf[2 * sizeof(void*) + 1];
            for (int i = (int)(2 * sizeof(void*)) - 1; i >= 0; --i) {
                buf[i] = "0123456789ABCDEF"[v & 0xF];
                v >>= 4;
            }
            buf[2 * sizeof(void*)] = '\0';
            FormatSpec padOnly = spec;
            padOnly.nPrecision = -1;
            std::basic_string<XCHAR> digits;
            AppendAscii(digits, buf);
            AppendPadded(out, digits.data(), digits.size(), padOnly);
            break;
        }
        case 'c':
        case 'C': {
            bool bWideArg = (conv == 'c') ? bWideOutput : !bWideOutput;
            if (spec.size == FormatSpec::kShort) bWideArg = false;
            if (spec.size == FormatSpec::kLong || spec.size == FormatSpec::kWide) bWideArg = true;
            AppendChar(out, va_arg(*pArgs, int), bWideArg, spec);
            break;
        }
        case 's':
        case 'S': {
            bool bWideArg = (conv == 's') ? bWideOutput : !bWideOutput;
            if (spec.size == FormatSpec::kShort) bWideArg = false;
            if (spec.size == FormatSpec::kLong || spec.size == FormatSpec::kWide) bWideArg = true;
            if (bWideArg) AppendString(out, va_arg(*pArgs, const wchar_t*), spec);
            else AppendString(out, va_arg(*pArgs, const char*), spec);
            break;
        }
        case 'n':
            // Writing through an argument pointer is never honoured.
            (void)va_arg(*pArgs, void*);
            break;
        default:
            // Unknown conversion: keep the text as written.
            out.append(pStart, (size_t)(p - pStart));
            break;
        }
    }
}

// String-table entry nID of a module as UTF-16, bounds-checked.
bool LoadStringResource(HINSTANCE hInstance, UINT nID, std::wstring& out) {
    HRSRC hRes = FindResourceW(hInstance, MAKEINTRESOURCEW((nID >> 4) + 1), (LPCWSTR)RT_STRING);
    if (hRes == NULL) return false;
    HGLOBAL hGlobal = LoadResource(hInstance, hRes);
    DWORD nSize = SizeofResource(hInstance, hRes);
    const WORD* p = hGlobal != NULL ? static_cast<const WORD*>(LockResource(hGlobal)) : NULL;
    if (p == NULL) return false;
    const WORD* end = p + nSize / sizeof(WORD);
    for (UINT i = 0; i < (nID & 15); ++i) {
        if (p >= end) return false;
        p += 1 + *p;
    }
    if (p >= end) return false;
    WORD nLen = *p++;
    if ((size_t)(end - p) < nLen) return false;
    if (nLen == 0) return false;
    out.assign(reinterpret_cast<const wchar_t*>(p), nLen);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Buffer management

template <typename XCHAR>
void CStringT<XCHAR>::Init() {
    m_pszData = static_cast<XCHAR*>(EmptyData()->data());
}

template <typename XCHAR>
void CStringT<XCHAR>::AllocBuffer(int nLen) {
    if (nLen < 0 || nLen > kMaxStringLength) AfxThrowMemoryException();
    CStringData* d = static_cast<CStringData*>(malloc(sizeof(CStringData) + (size_t)(nLen + 1) * sizeof(XCHAR)));
    if (d == NULL) AfxThrowMemoryException();
    d->nRefs = 1;
    d->nDataLength = nLen;
    d->nAllocLength = nLen;
    m_pszData = static_cast<XCHAR*>(d->data());
    m_pszData[nLen] = 0;
}

namespace {
void ReleaseData(CStringData* d) {
    if (d == EmptyData()) return;
    if (InterlockedDecrement(&d->nRefs) <= 0) free(d);
}
}  // namespace

template <typename XCHAR>
void CStringT<XCHAR>::Release() {
    ReleaseData(GetData());
    Init();
}

template <typename XCHAR>
void CStringT<XCHAR>::AssignCopy(PCXSTR psz, int nLen) {
    if (nLen <= 0) {
        Release();
        return;
    }
    CStringData* d = GetData();
    if (d != EmptyData() && d->nRefs <= 1 && nLen <= d->nAllocLength) {
        memmove(m_pszData, psz, (size_t)nLen * sizeof(XCHAR));  // psz may lie in this buffer
        d->nDataLength = nLen;
        m_pszData[nLen] = 0;
        return;
    }
    AllocBuffer(nLen);
    memcpy(m_pszData, psz, (size_t)nLen * sizeof(XCHAR));
    ReleaseData(d);  // after the copy: psz may lie in the old buffer
}

namespace {
std::string ConvertFrom(const wchar_t* psz, int nLen) { return Narrow(psz, nLen); }
std::wstring ConvertFrom(const char* psz, int nLen) { return Widen(psz, nLen); }
}  // namespace

template <typename XCHAR>
void CStringT<XCHAR>::AssignConverted(PCYSTR psz, int nLen) {
    std::basic_string<XCHAR> s = ConvertFrom(psz, nLen);
    AssignCopy(s.data(), (int)s.size());
}

template <typename XCHAR>
void CStringT<XCHAR>::PrepareWrite(int nLen) {
    CStringData* d = GetData();
    if (d != EmptyData() && d->nRefs <= 1 && nLen <= d->nAllocLength) return;
    const int nOldLen = d->nDataLength;
    int nAlloc = nLen > nOldLen ? nLen : nOldLen;
    if (d != EmptyData() && nAlloc > d->nAllocLength) {
        // Grow geometrically so that appending in a loop stays linear.
        long long nGrown = (long long)d->nAllocLength + d->nAllocLength / 2;
        if (nGrown > nAlloc) nAlloc = nGrown > kMaxStringLength ? kMaxStringLength : (int)nGrown;
    }
    const XCHAR* pOld = m_pszData;
    AllocBuffer(nAlloc);
    memcpy(m_pszData, pOld, (size_t)nOldLen * sizeof(XCHAR));
    m_pszData[nOldLen] = 0;
    GetData()->nDataLength = nOldLen;
    ReleaseData(d);
}

template <typename XCHAR>
void CStringT<XCHAR>::CopyBeforeWrite() {
    if (GetData()->nRefs > 1) PrepareWrite(GetLength());
}

template <typename XCHAR>
void CStringT<XCHAR>::AllocBeforeWrite(int nLen) {
    CStringData* d = GetData();
    if (d == EmptyData() || d->nRefs > 1 || nLen > d->nAllocLength) {
        ReleaseData(d);
        AllocBuffer(nLen);
    }
}

// ---------------------------------------------------------------------------
// Construction and assignment

template <typename XCHAR>
CStringT<XCHAR>::CStringT() {
    Init();
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(const CStringT& stringSrc) {
    CStringData* d = stringSrc.GetData();
    if (d != EmptyData() && d->nRefs >= 0) {
        InterlockedIncrement(&d->nRefs);
        m_pszData = stringSrc.m_pszData;
    } else {
        Init();
        AssignCopy(stringSrc.m_pszData, d->nDataLength);  // a locked buffer is never shared
    }
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(CStringT&& stringSrc) noexcept {
    m_pszData = stringSrc.m_pszData;
    stringSrc.Init();
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(const CStringT<YCHAR>& stringSrc) {
    Init();
    AssignConverted(stringSrc.GetString(), stringSrc.GetLength());
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR psz) {
    Init();
    if (psz != NULL && IS_INTRESOURCE(psz)) {
        LoadString((UINT)(UINT_PTR)psz);  // a string-table id, as the original allows
        return;
    }
    AssignCopy(psz, Tr<XCHAR>::Len(psz));
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCYSTR psz) {
    Init();
    AssignConverted(psz, Tr<YCHAR>::Len(psz));
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(const unsigned char* psz) {
    Init();
    const char* p = reinterpret_cast<const char*>(psz);
    if (sizeof(XCHAR) == sizeof(char)) AssignCopy(reinterpret_cast<PCXSTR>(p), Tr<char>::Len(p));
    else AssignConverted(reinterpret_cast<PCYSTR>(p), Tr<char>::Len(p));
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCXSTR pch, int nLength) {
    Init();
    if (pch != NULL && nLength > 0) AssignCopy(pch, nLength);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(PCYSTR pch, int nLength) {
    Init();
    if (pch != NULL && nLength > 0) AssignConverted(pch, nLength);
}

template <typename XCHAR>
CStringT<XCHAR>::CStringT(XCHAR ch, int nRepeat) {
    Init();
    if (nRepeat > 0) {
        AllocBuffer(nRepeat);
        for (int i = 0; i < nRepeat; ++i) m_pszData[i] = ch;
    }
}

template <typename XCHAR>
CStringT<XCHAR>::~CStringT() {
    ReleaseData(GetData());
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(const CStringT& stringSrc) {
    if (m_pszData == stringSrc.m_pszData) return *this;
    CStringData* src = stringSrc.GetData();
    CStringData* d = GetData();
    if (src != EmptyData() && src->nRefs >= 0 && d->nRefs >= 0) {
        InterlockedIncrement(&src->nRefs);
        ReleaseData(d);
        m_pszData = stringSrc.m_pszData;
    } else {
        AssignCopy(stringSrc.m_pszData, src->nDataLength);
    }
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(CStringT&& stringSrc) noexcept {
    if (this != &stringSrc) {
        ReleaseData(GetData());
        m_pszData = stringSrc.m_pszData;
        stringSrc.Init();
    }
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(const CStringT<YCHAR>& stringSrc) {
    AssignConverted(stringSrc.GetString(), stringSrc.GetLength());
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(PCXSTR psz) {
    AssignCopy(psz, Tr<XCHAR>::Len(psz));
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(PCYSTR psz) {
    AssignConverted(psz, Tr<YCHAR>::Len(psz));
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(const unsigned char* psz) {
    *this = CStringT(psz);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator=(XCHAR ch) {
    AssignCopy(&ch, 1);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(const CStringT& str) {
    Append(str);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(const CStringT<YCHAR>& str) {
    Append(CStringT(str));
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(PCXSTR psz) {
    Append(psz);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(PCYSTR psz) {
    Append(CStringT(psz));
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::operator+=(XCHAR ch) {
    AppendChar(ch);
    return *this;
}

// ---------------------------------------------------------------------------
// Access

template <typename XCHAR>
void CStringT<XCHAR>::Empty() {
    Release();
}

template <typename XCHAR>
XCHAR CStringT<XCHAR>::GetAt(int iChar) const {
    AFX_ENSURE(iChar >= 0 && iChar <= GetLength());  // the terminator may be read
    return m_pszData[iChar];
}

template <typename XCHAR>
void CStringT<XCHAR>::SetAt(int iChar, XCHAR ch) {
    AFX_ENSURE(iChar >= 0 && iChar < GetLength());
    CopyBeforeWrite();
    m_pszData[iChar] = ch;
}

template <typename XCHAR>
int CStringT<XCHAR>::StringLength(PCXSTR psz) {
    return Tr<XCHAR>::Len(psz);
}

template <typename XCHAR>
void CStringT<XCHAR>::SetString(PCXSTR psz) {
    AssignCopy(psz, Tr<XCHAR>::Len(psz));
}

template <typename XCHAR>
void CStringT<XCHAR>::SetString(PCXSTR psz, int nLength) {
    AssignCopy(psz, psz != NULL ? nLength : 0);
}

template <typename XCHAR>
void CStringT<XCHAR>::Append(PCXSTR psz) {
    Append(psz, Tr<XCHAR>::Len(psz));
}

template <typename XCHAR>
void CStringT<XCHAR>::Append(PCXSTR psz, int nLength) {
    if (psz == NULL || nLength <= 0) return;
    const int nOldLen = GetLength();
    if (nLength > kMaxStringLength - nOldLen) AfxThrowMemoryException();
    // psz may lie in this string's buffer, which PrepareWrite can replace.
    const UINT_PTR nBegin = (UINT_PTR)m_pszData, nEnd = (UINT_PTR)(m_pszData + GetData()->nAllocLength + 1);
    if ((UINT_PTR)psz >= nBegin && (UINT_PTR)psz < nEnd) {
        CStringT copy(psz, nLength);
        Append(copy.m_pszData, nLength);
        return;
    }
    PrepareWrite(nOldLen + nLength);
    memcpy(m_pszData + nOldLen, psz, (size_t)nLength * sizeof(XCHAR));
    GetData()->nDataLength = nOldLen + nLength;
    m_pszData[nOldLen + nLength] = 0;
}

template <typename XCHAR>
void CStringT<XCHAR>::Append(const CStringT& str) {
    if (IsEmpty() && str.GetData()->nRefs >= 0) {
        *this = str;  // share instead of copying
        return;
    }
    CStringT keep(str);  // str may be *this
    Append(keep.m_pszData, keep.GetLength());
}

template <typename XCHAR>
void CStringT<XCHAR>::AppendChar(XCHAR ch) {
    Append(&ch, 1);
}

template <typename XCHAR>
void CStringT<XCHAR>::Truncate(int nNewLength) {
    if (nNewLength < 0 || nNewLength >= GetLength()) return;
    CopyBeforeWrite();
    GetData()->nDataLength = nNewLength;
    m_pszData[nNewLength] = 0;
}

// ---------------------------------------------------------------------------
// Comparison

namespace {
int StrCmp(const char* a, const char* b) { return strcmp(a, b != NULL ? b : ""); }
int StrCmp(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b != NULL ? b : L""); }
}  // namespace

template <typename XCHAR>
int CStringT<XCHAR>::Compare(PCXSTR psz) const {
    return StrCmp(m_pszData, psz);
}

template <typename XCHAR>
int CStringT<XCHAR>::CompareNoCase(PCXSTR psz) const {
    if (psz == NULL) psz = reinterpret_cast<PCXSTR>(g_emptyStringData + 3);
    const XCHAR* a = m_pszData;
    const XCHAR* b = psz;
    // Equal prefixes keep both strings on the same character boundaries, so
    // one flag says whether the current byte is a trail byte in both.
    bool bTrail = false;
    for (;; ++a, ++b) {
        XCHAR ca = *a, cb = *b;
        if (!bTrail) {
            ca = FoldAscii(ca);
            cb = FoldAscii(cb);
        }
        if (ca != cb) {
            typedef typename std::make_unsigned<XCHAR>::type U;
            return (U)ca < (U)cb ? -1 : 1;
        }
        if (ca == 0) return 0;
        bTrail = !bTrail && Tr<XCHAR>::CharLenZ(a) == 2;
    }
}

template <typename XCHAR>
int CStringT<XCHAR>::Collate(PCXSTR psz) const {
    CStringW a(*this), b(psz);
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a.GetString(), a.GetLength(), b.GetString(), b.GetLength()) - 2;
}

template <typename XCHAR>
int CStringT<XCHAR>::CollateNoCase(PCXSTR psz) const {
    CStringW a(*this), b(psz);
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.GetString(), a.GetLength(), b.GetString(),
                          b.GetLength()) - 2;
}

// ---------------------------------------------------------------------------
// Extraction

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int iFirst) const {
    return Mid(iFirst, GetLength());
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Mid(int iFirst, int nCount) const {
    const int nLen = GetLength();
    if (iFirst < 0) iFirst = 0;
    if (nCount < 0) nCount = 0;
    if (iFirst > nLen) iFirst = nLen;
    if (nCount > nLen - iFirst) nCount = nLen - iFirst;
    if (iFirst == 0 && nCount == nLen) return *this;
    return CStringT(m_pszData + iFirst, nCount);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Left(int nCount) const {
    return Mid(0, nCount);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Right(int nCount) const {
    const int nLen = GetLength();
    if (nCount < 0) nCount = 0;
    if (nCount > nLen) nCount = nLen;
    return Mid(nLen - nCount, nCount);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::SpanIncluding(PCXSTR pszCharSet) const {
    return Left(SpanSet(m_pszData, m_pszData + GetLength(), pszCharSet, true));
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::SpanExcluding(PCXSTR pszCharSet) const {
    return Left(SpanSet(m_pszData, m_pszData + GetLength(), pszCharSet, false));
}

// ---------------------------------------------------------------------------
// Changes in place

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeUpper() {
    CopyBeforeWrite();
    XCHAR* end = m_pszData + GetLength();
    for (XCHAR* p = m_pszData; p < end;) {
        int n = Tr<XCHAR>::CharLen(p, end);
        if (n == 1 && Tr<XCHAR>::IsAsciiLower(*p)) *p = (XCHAR)(*p - ('a' - 'A'));
        p += n;
    }
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeLower() {
    CopyBeforeWrite();
    XCHAR* end = m_pszData + GetLength();
    for (XCHAR* p = m_pszData; p < end;) {
        int n = Tr<XCHAR>::CharLen(p, end);
        if (n == 1 && Tr<XCHAR>::IsAsciiUpper(*p)) *p = (XCHAR)(*p + ('a' - 'A'));
        p += n;
    }
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::MakeReverse() {
    const int nLen = GetLength();
    if (nLen < 2) return *this;
    CStringT src(m_pszData, nLen);
    CopyBeforeWrite();
    const XCHAR* s = src.m_pszData;
    const XCHAR* end = s + nLen;
    XCHAR* d = m_pszData + nLen;
    while (s < end) {
        int n = Tr<XCHAR>::CharLen(s, end);
        d -= n;
        memcpy(d, s, (size_t)n * sizeof(XCHAR));
        s += n;
    }
    return *this;
}

template <typename XCHAR>
int CStringT<XCHAR>::Replace(XCHAR chOld, XCHAR chNew) {
    if (chOld == chNew) return 0;
    int nCount = 0;
    const int nLen = GetLength();
    for (int i = 0; i < nLen;) {
        int n = Tr<XCHAR>::CharLen(m_pszData + i, m_pszData + nLen);
        if (n == 1 && m_pszData[i] == chOld) {
            CopyBeforeWrite();
            m_pszData[i] = chNew;
            ++nCount;
        }
        i += n;
    }
    return nCount;
}

template <typename XCHAR>
int CStringT<XCHAR>::Replace(PCXSTR pszOld, PCXSTR pszNew) {
    const int nOldLen = Tr<XCHAR>::Len(pszOld);
    if (nOldLen == 0) return 0;
    const int nNewLen = Tr<XCHAR>::Len(pszNew);
    CStringT result;
    int nCount = 0;
    int iCopied = 0;
    for (int iFound = Find(pszOld, 0); iFound >= 0; iFound = Find(pszOld, iFound + nOldLen)) {
        result.Append(m_pszData + iCopied, iFound - iCopied);
        result.Append(pszNew, nNewLen);
        iCopied = iFound + nOldLen;
        ++nCount;
        if (iCopied >= GetLength()) break;
    }
    if (nCount == 0) return 0;
    result.Append(m_pszData + iCopied, GetLength() - iCopied);
    *this = std::move(result);
    return nCount;
}

template <typename XCHAR>
int CStringT<XCHAR>::Remove(XCHAR chRemove) {
    const int nLen = GetLength();
    int nCount = 0;
    CopyBeforeWrite();
    XCHAR* d = m_pszData;
    for (int i = 0; i < nLen;) {
        int n = Tr<XCHAR>::CharLen(m_pszData + i, m_pszData + nLen);
        if (n == 1 && m_pszData[i] == chRemove) {
            ++nCount;
        } else {
            memmove(d, m_pszData + i, (size_t)n * sizeof(XCHAR));
            d += n;
        }
        i += n;
    }
    if (nCount > 0) {
        *d = 0;
        GetData()->nDataLength = (int)(d - m_pszData);
    }
    return nCount;
}

template <typename XCHAR>
int CStringT<XCHAR>::Insert(int iIndex, XCHAR ch) {
    XCHAR s[2] = {ch, 0};
    if (ch == 0) return GetLength();
    return Insert(iIndex, s);
}

template <typename XCHAR>
int CStringT<XCHAR>::Insert(int iIndex, PCXSTR psz) {
    const int nLen = GetLength();
    if (iIndex < 0) iIndex = 0;
    if (iIndex > nLen) iIndex = nLen;
    const int nInsert = Tr<XCHAR>::Len(psz);
    if (nInsert == 0) return nLen;
    CStringT result(m_pszData, iIndex);
    result.Append(psz, nInsert);
    result.Append(m_pszData + iIndex, nLen - iIndex);
    *this = std::move(result);
    return GetLength();
}

template <typename XCHAR>
int CStringT<XCHAR>::Delete(int iIndex, int nCount) {
    const int nLen = GetLength();
    if (iIndex < 0) iIndex = 0;
    if (nCount < 0) nCount = 0;
    if (iIndex >= nLen) return nLen;
    if (nCount > nLen - iIndex) nCount = nLen - iIndex;
    if (nCount == 0) return nLen;
    CopyBeforeWrite();
    memmove(m_pszData + iIndex, m_pszData + iIndex + nCount, (size_t)(nLen - iIndex - nCount + 1) * sizeof(XCHAR));
    GetData()->nDataLength = nLen - nCount;
    return nLen - nCount;
}

// ---------------------------------------------------------------------------
// Searching

template <typename XCHAR>
int CStringT<XCHAR>::Find(XCHAR ch, int iStart) const {
    const int nLen = GetLength();
    if (iStart < 0 || iStart >= nLen) return -1;
    for (int i = 0; i < nLen;) {
        int n = Tr<XCHAR>::CharLen(m_pszData + i, m_pszData + nLen);
        if (i >= iStart && n == 1 && m_pszData[i] == ch) return i;
        i += n;
    }
    return -1;
}

template <typename XCHAR>
int CStringT<XCHAR>::Find(PCXSTR pszSub, int iStart) const {
    const int nLen = GetLength();
    if (pszSub == NULL || iStart < 0 || iStart > nLen) return -1;
    const int nSub = Tr<XCHAR>::Len(pszSub);
    if (nSub == 0) return iStart;
    for (int i = 0; i + nSub <= nLen;) {
        if (i >= iStart && memcmp(m_pszData + i, pszSub, (size_t)nSub * sizeof(XCHAR)) == 0) return i;
        i += Tr<XCHAR>::CharLen(m_pszData + i, m_pszData + nLen);
    }
    return -1;
}

template <typename XCHAR>
int CStringT<XCHAR>::ReverseFind(XCHAR ch) const {
    const int nLen = GetLength();
    int iFound = -1;
    for (int i = 0; i < nLen;) {
        int n = Tr<XCHAR>::CharLen(m_pszData + i, m_pszData + nLen);
        if (n == 1 && m_pszData[i] == ch) iFound = i;
        i += n;
    }
    return iFound;
}

template <typename XCHAR>
int CStringT<XCHAR>::FindOneOf(PCXSTR pszCharSet) const {
    const int nLen = GetLength();
    int i = SpanSet(m_pszData, m_pszData + nLen, pszCharSet, false);
    return i < nLen ? i : -1;
}

// ---------------------------------------------------------------------------
// Trimming

namespace {
template <typename XCHAR>
bool IsTrimChar(const XCHAR* p, int n, const XCHAR* pszTargets) {
    if (pszTargets == NULL) return n == 1 && IsSpace(*p);
    return CharInSet(p, n, pszTargets);
}

// Length of the leading run of trim characters.
template <typename XCHAR>
int LeadingTrim(const XCHAR* s, int nLen, const XCHAR* pszTargets) {
    int i = 0;
    while (i < nLen) {
        int n = Tr<XCHAR>::CharLen(s + i, s + nLen);
        if (!IsTrimChar(s + i, n, pszTargets)) break;
        i += n;
    }
    return i;
}

// Length up to the end of the last character that is not a trim character.
template <typename XCHAR>
int KeptLength(const XCHAR* s, int nLen, const XCHAR* pszTargets) {
    int nKeep = 0;
    for (int i = 0; i < nLen;) {
        int n = Tr<XCHAR>::CharLen(s + i, s + nLen);
        if (!IsTrimChar(s + i, n, pszTargets)) nKeep = i + n;
        i += n;
    }
    return nKeep;
}
}  // namespace

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft(PCXSTR pszTargets) {
    int n = LeadingTrim(m_pszData, GetLength(), pszTargets);
    if (n > 0) Delete(0, n);
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight(PCXSTR pszTargets) {
    Truncate(KeptLength(m_pszData, GetLength(), pszTargets));
    return *this;
}

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft() { return TrimLeft((PCXSTR)NULL); }
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight() { return TrimRight((PCXSTR)NULL); }
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::Trim() { return TrimRight().TrimLeft(); }
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::Trim(PCXSTR pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimLeft(XCHAR chTarget) {
    XCHAR s[2] = {chTarget, 0};
    return chTarget == 0 ? *this : TrimLeft(s);
}
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::TrimRight(XCHAR chTarget) {
    XCHAR s[2] = {chTarget, 0};
    return chTarget == 0 ? *this : TrimRight(s);
}
template <typename XCHAR>
CStringT<XCHAR>& CStringT<XCHAR>::Trim(XCHAR chTarget) {
    return TrimRight(chTarget).TrimLeft(chTarget);
}

template <typename XCHAR>
CStringT<XCHAR> CStringT<XCHAR>::Tokenize(PCXSTR pszTokens, int& iStart) const {
    const int nLen = GetLength();
    if (iStart < 0 || iStart >= nLen) {
        iStart = -1;
        return CStringT();
    }
    if (pszTokens == NULL || *pszTokens == 0) {
        // No separators: the rest is one token (and the next call ends).
        CStringT rest = Mid(iStart);
        iStart = nLen;
        return rest;
    }
    const XCHAR* end = m_pszData + nLen;
    int nSkip = SpanSet(m_pszData + iStart, end, pszTokens, true);
    int iFrom = iStart + nSkip;
    if (iFrom >= nLen) {
        iStart = -1;
        return CStringT();
    }
    int nToken = SpanSet(m_pszData + iFrom, end, pszTokens, false);
    // Step over the separator character that ended the token (whole).
    int iNext = iFrom + nToken;
    if (iNext < nLen) iNext += Tr<XCHAR>::CharLen(m_pszData + iNext, end);
    else iNext = nLen + 1;
    iStart = iNext;
    return Mid(iFrom, nToken);
}

// ---------------------------------------------------------------------------
// Formatting and resources

// The formatted text of a format and its arguments; a text longer than a
// string may hold is refused as the framework refuses memory.
template <typename XCHAR>
static std::basic_string<XCHAR> FormatToText(const XCHAR* pszFormat, va_list args) {
    std::basic_string<XCHAR> out;
    if (pszFormat != NULL) {
        va_list ap;
        va_copy(ap, args);
        FormatInto(out, pszFormat, &ap);
        va_end(ap);
    }
    if (out.size() > (size_t)kMaxStringLength) AfxThrowMemoryException();
    return out;
}

template <typename XCHAR>
void CStringT<XCHAR>::FormatV(PCXSTR pszFormat, va_list args) {
    const std::basic_string<XCHAR> out = FormatToText(pszFormat, args);
    AssignCopy(out.data(), (int)out.size());
}

template <typename XCHAR>
void CStringT<XCHAR>::AppendFormatV(PCXSTR pszFormat, va_list args) {
    const std::basic_string<XCHAR> out = FormatToText(pszFormat, args);
    Append(out.data(), (int)out.size());
}

template <typename XCHAR>
void CStringT<XCHAR>::FormatInternal(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

template <typename XCHAR>
void CStringT<XCHAR>::AppendFormatInternal(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

template <typename XCHAR>
BOOL CStringT<XCHAR>::LoadString(UINT nID) {
    return LoadString(AfxGetResourceHandle(), nID);
}

template <typename XCHAR>
BOOL CStringT<XCHAR>::LoadString(HINSTANCE hInstance, UINT nID) {
    std::wstring text;
    if (!LoadStringResource(hInstance, nID, text)) return FALSE;
    *this = CStringW(text.data(), (int)text.size());
    return TRUE;
}

// ---------------------------------------------------------------------------
// Direct buffer access

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer() {
    return GetBuffer(0);
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBuffer(int nMinBufferLength) {
    if (nMinBufferLength < 0) nMinBufferLength = 0;
    if (nMinBufferLength > kMaxStringLength) AfxThrowMemoryException();
    const int nLen = GetLength();
    PrepareWrite(nMinBufferLength > nLen ? nMinBufferLength : nLen);  // never the shared empty string
    return m_pszData;
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::GetBufferSetLength(int nLength) {
    if (nLength < 0) nLength = 0;
    GetBuffer(nLength);
    GetData()->nDataLength = nLength;
    m_pszData[nLength] = 0;
    return m_pszData;
}

template <typename XCHAR>
void CStringT<XCHAR>::ReleaseBuffer(int nNewLength) {
    CStringData* d = GetData();
    if (d == EmptyData()) return;
    CopyBeforeWrite();
    d = GetData();
    if (nNewLength < 0) {
        // Up to the terminator, never past the allocation.
        int n = 0;
        while (n < d->nAllocLength && m_pszData[n] != 0) ++n;
        nNewLength = n;
    }
    if (nNewLength > d->nAllocLength) nNewLength = d->nAllocLength;
    d->nDataLength = nNewLength;
    m_pszData[nNewLength] = 0;
}

template <typename XCHAR>
void CStringT<XCHAR>::ReleaseBufferSetLength(int nNewLength) {
    ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength);
}

template <typename XCHAR>
typename CStringT<XCHAR>::PXSTR CStringT<XCHAR>::LockBuffer() {
    PXSTR p = GetBuffer(0);
    GetData()->nRefs = -1;
    return p;
}

template <typename XCHAR>
void CStringT<XCHAR>::UnlockBuffer() {
    CStringData* d = GetData();
    if (d != EmptyData() && d->nRefs < 0) d->nRefs = 1;
}

template <typename XCHAR>
void CStringT<XCHAR>::FreeExtra() {
    CStringData* d = GetData();
    if (d == EmptyData() || d->nDataLength == d->nAllocLength) return;
    const XCHAR* pOld = m_pszData;
    const int nLen = d->nDataLength;
    if (nLen == 0) {
        Release();
        return;
    }
    AllocBuffer(nLen);
    memcpy(m_pszData, pOld, (size_t)nLen * sizeof(XCHAR));
    ReleaseData(d);
}

template <typename XCHAR>
void CStringT<XCHAR>::Preallocate(int nLength) {
    if (nLength > GetLength()) {
        GetBuffer(nLength);
        ReleaseBuffer(GetLength());
    }
}

template class CStringT<char>;
template class CStringT<wchar_t>;

// ---------------------------------------------------------------------------

namespace {
template <typename XCHAR>
BOOL ExtractSubString(CStringT<XCHAR>& rString, const XCHAR* lpszFullString, int iSubString, XCHAR chSep) {
    rString.Empty();
    if (lpszFullString == NULL || iSubString < 0) return FALSE;
    const XCHAR* p = lpszFullString;
    while (iSubString-- > 0) {
        const XCHAR* q = p;
        while (*q != 0 && *q != chSep) q += Tr<XCHAR>::CharLenZ(q);
        if (*q == 0) return FALSE;
        p = q + 1;
    }
    const XCHAR* q = p;
    while (*q != 0 && *q != chSep) q += Tr<XCHAR>::CharLenZ(q);
    rString.SetString(p, (int)(q - p));
    return TRUE;
}
}  // namespace

BOOL AFXAPI AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep) {
    return ExtractSubString(rString, lpszFullString, iSubString, chSep);
}

BOOL AFXAPI AfxExtractSubString(CStringW& rString, LPCWSTR lpszFullString, int iSubString, wchar_t chSep) {
    return ExtractSubString(rString, lpszFullString, iSubString, chSep);
}
