#include "platform/pch.h"

#include "platform/text/TextEncoding.h"

#include <vector>

namespace
{
const wchar_t kReplacement = 0xFFFD;
const wchar_t kWaveDash = 0x301C;
const wchar_t kFullWidthTilde = 0xFF5E;
const wchar_t kMinusSign = 0x2212;
const wchar_t kFullWidthHyphenMinus = 0xFF0D;
const wchar_t kYenSign = 0x00A5;
const wchar_t kWonSign = 0x20A9;
const UINT kCodePageJapanese = 932;
const UINT kCodePageKorean = 949;

int Utf8Bytes(wchar_t ch)
{
    if (ch < 0x80)
        return 1;
    return ch < 0x800 ? 2 : 3;
}

// The game shows these two as their full-width forms.
wchar_t Substitute(wchar_t ch)
{
    if (ch == kWaveDash)
        return kFullWidthTilde;
    if (ch == kMinusSign)
        return kFullWidthHyphenMinus;
    return ch;
}

BOOL IsTrimSpace(wchar_t ch) { return ch == L' ' || ch == 0x3000 || ch == L'\r' || ch == L'\n' || ch == L'\t'; }

int NarrowLength(const char* text, int length) { return length < 0 ? (int)strlen(text) : length; }
}  // namespace

int WideLength(const wchar_t* text) { return text != NULL ? (int)wcslen(text) : 0; }

int Utf8TrailCount(BYTE lead)
{
    if ((lead & 0xE0) == 0xE0)
        return 2;
    if ((lead & 0xC0) == 0xC0)
        return 1;
    return 0;
}

int EncodeUtf8(char* out, int capacity, const wchar_t* text, int maxChars)
{
    if (text == NULL)
        return 0;
    int written = 0;
    for (int i = 0; (maxChars < 0 || i < maxChars) && text[i] != 0; ++i) {
        const wchar_t ch = text[i];
        const int bytes = Utf8Bytes(ch);
        if (out != NULL) {
            if (written + bytes > capacity)
                break;
            BYTE* p = reinterpret_cast<BYTE*>(out + written);
            if (bytes == 1) {
                p[0] = (BYTE)ch;
            } else if (bytes == 2) {
                p[0] = (BYTE)(0xC0 | (ch >> 6));
                p[1] = (BYTE)(0x80 | (ch & 0x3F));
            } else {
                p[0] = (BYTE)(0xE0 | (ch >> 12));
                p[1] = (BYTE)(0x80 | ((ch >> 6) & 0x3F));
                p[2] = (BYTE)(0x80 | (ch & 0x3F));
            }
        }
        written += bytes;
    }
    if (out != NULL && written < capacity)
        out[written] = 0;
    return written;
}

int DecodeUtf8(wchar_t* out, int capacity, const char* text, int maxBytes)
{
    if (text == NULL)
        return 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(text);
    int pos = 0;
    int count = 0;
    while ((maxBytes < 0 || pos < maxBytes) && p[pos] != 0) {
        if (out != NULL && count >= capacity)
            break;
        const BYTE lead = p[pos];
        const int trail = Utf8TrailCount(lead);
        wchar_t ch = 0;
        // The continuation bytes are not validated, but the sequence never
        // reaches past the terminator or the byte limit: cut short, it is one
        // replacement character and decoding ends there.
        int have = 0;
        while (have < trail && (maxBytes < 0 || pos + 1 + have < maxBytes) && p[pos + 1 + have] != 0)
            ++have;
        if (have < trail) {
            ch = kReplacement;
            pos += 1 + have;
        } else if (trail == 0) {
            ch = lead;
            pos += 1;
        } else if (trail == 1) {
            ch = (wchar_t)(((lead & 0x1F) << 6) | (p[pos + 1] & 0x3F));
            pos += 2;
        } else {
            ch = (wchar_t)(((lead & 0x0F) << 12) | ((p[pos + 1] & 0x3F) << 6) | (p[pos + 2] & 0x3F));
            pos += 3;
        }
        if (out != NULL)
            out[count] = Substitute(ch);
        ++count;
    }
    if (out != NULL && count < capacity)
        out[count] = 0;
    return count;
}

BOOL WideToUtf8(const wchar_t* text, CString& out, int length)
{
    out.Empty();
    if (text == NULL)
        return TRUE;
    if (length < 0)
        length = WideLength(text);
    const int bytes = EncodeUtf8(NULL, 0, text, length);
    if (bytes == 0)
        return TRUE;
    char* p = out.GetBufferSetLength(bytes);
    EncodeUtf8(p, bytes, text, length);
    out.ReleaseBufferSetLength(bytes);
    return TRUE;
}

BOOL Utf8ToWide(const char* text, CStringW& out, int length)
{
    out.Empty();
    if (text == NULL)
        return TRUE;
    const int chars = DecodeUtf8(NULL, 0, text, length);
    if (chars == 0)
        return TRUE;
    wchar_t* p = out.GetBufferSetLength(chars);
    DecodeUtf8(p, chars, text, length);
    out.ReleaseBufferSetLength(chars);
    return TRUE;
}

BOOL MultiByteToWideDisplay(const char* text, CStringW& out, UINT codePage, int length)
{
    out.Empty();
    if (text == NULL)
        return TRUE;
    length = NarrowLength(text, length);
    if (length == 0)
        return TRUE;
    const int chars = ::MultiByteToWideChar(CP_ACP, 0, text, length, NULL, 0);
    if (chars <= 0)
        return TRUE;
    wchar_t* p = out.GetBufferSetLength(chars);
    ::MultiByteToWideChar(CP_ACP, 0, text, length, p, chars);
    if (codePage == kCodePageJapanese || codePage == kCodePageKorean) {
        const wchar_t sign = codePage == kCodePageJapanese ? kYenSign : kWonSign;
        for (int i = 0; i < chars; ++i)
            if (p[i] == L'\\')
                p[i] = sign;
    }
    out.ReleaseBufferSetLength(chars);
    return TRUE;
}

BOOL MultiByteToUtf8(const char* text, CString& out, UINT codePage, int length)
{
    CStringW wide;
    MultiByteToWideDisplay(text, wide, codePage, length);
    return WideToUtf8(wide, out, wide.GetLength());
}

BOOL TrimWide(const wchar_t* text, CStringW& out, int length)
{
    out.Empty();
    if (text == NULL)
        return TRUE;
    if (length < 0)
        length = WideLength(text);
    int first = 0;
    int last = length;
    while (first < last && IsTrimSpace(text[first]))
        ++first;
    while (last > first && IsTrimSpace(text[last - 1]))
        --last;
    if (last > first)
        out = CStringW(text + first, last - first);
    return TRUE;
}
