#include "app/settings/SharedFunctions.h"

#include <climits>

#include "platform/seams/GameClock.h"

void SeedRandom() { srand((unsigned)GameTickCountMs()); }

int RandomBelow(int n)
{
    // 64-bit product: the scaling must not overflow for large n.
    return (int)((LONGLONG)rand() * ((LONGLONG)n + 1) / 32768);
}

BOOL RegisterWindowClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH brush, HICON icon, HICON smallIcon)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof(wc);
    if (::GetClassInfoExA(instance, name, &wc))
        return TRUE;
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = AfxGetAfxWndProc();
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    wc.hIconSm = smallIcon;
    return ::RegisterClassExA(&wc) != 0;
}

namespace {

// Groups the digits of a magnitude; the result is at most 64 characters.
void FormatGrouped(CStringW& out, bool negative, ULONGLONG magnitude)
{
    wchar_t buffer[64];
    int pos = 63;
    buffer[pos] = 0;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            buffer[--pos] = L',';
        buffer[--pos] = (wchar_t)(L'0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude != 0);
    if (negative)
        buffer[--pos] = L'-';
    out = &buffer[pos];
}

template <class CHAR>
BOOL ParseSigned(const CHAR* text, int* value, int* sign)
{
    if (text == NULL || value == NULL)
        return FALSE;
    int parsedSign = 1;
    if (sign != NULL && (*text == '+' || *text == '-')) {
        parsedSign = *text == '-' ? -1 : 1;
        ++text;
    }
    LONGLONG result = 0;
    int digits = 0;
    for (; *text != 0; ++text, ++digits) {
        if (*text < '0' || *text > '9')
            return FALSE;
        result = result * 10 + (*text - '0');
        if (result > INT_MAX)
            return FALSE;
    }
    if (digits == 0)
        return FALSE;
    *value = (int)result;
    if (sign != NULL)
        *sign = parsedSign;
    return TRUE;
}

}  // namespace

void FormatGroupedInt(CStringW& out, int value)
{
    const bool negative = value < 0;
    const ULONGLONG magnitude = negative ? (ULONGLONG)(-(LONGLONG)value) : (ULONGLONG)value;
    FormatGrouped(out, negative, magnitude);
}

void FormatGroupedUInt64(CStringW& out, ULONGLONG value) { FormatGrouped(out, false, value); }

BOOL ParseSignedInt(const char* text, int* value, int* sign) { return ParseSigned(text, value, sign); }
BOOL ParseSignedInt(const wchar_t* text, int* value, int* sign) { return ParseSigned(text, value, sign); }

int Int64ToDisplayInt(LONGLONG value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return (int)value;
}

UINT UInt64ToDisplayUInt(LONGLONG value)
{
    if (value < 0)
        return 0;
    if (value > (LONGLONG)UINT_MAX)
        return UINT_MAX;
    return (UINT)value;
}

int Int64ToIntClamped(LONGLONG value)
{
    const LONGLONG kLimit = 2000000000;
    if (value > kLimit)
        return (int)kLimit;
    if (value < -kLimit)
        return (int)-kLimit;
    return (int)value;
}
