// Small functions that many parts of the client share: a bounded random
// number, window-class registration, number formatting and parsing for
// display, clamping of 64-bit amounts for display and the sorting of record
// lists. The checksums and the tick difference are in data/Checksum.h.
#pragma once

#include <algorithm>
#include <vector>

#include "data/Checksum.h"

// Seeds the C library's generator with the tick count (once at start-up).
void SeedRandom();
// rand() x (n + 1) / 32768: a value from 0 to n inclusive.
int RandomBelow(int n);

// TRUE at once when the class already exists for the application's instance;
// otherwise registers it with the framework's window procedure.
BOOL RegisterWindowClass(LPCSTR name, UINT style, HCURSOR cursor, HBRUSH brush, HICON icon, HICON smallIcon);

// Decimal digits grouped by three with commas (1234567 -> "1,234,567");
// a negative value keeps its minus sign in front.
void FormatGroupedInt(CStringW& out, int value);
void FormatGroupedUInt64(CStringW& out, ULONGLONG value);

// An optional leading "+" or "-" (only when sign is given: +1 or -1), then
// decimal digits to the end of the text. FALSE for any other character, for
// no digits at all, and above 2,147,483,647.
BOOL ParseSignedInt(const char* text, int* value, int* sign = NULL);
BOOL ParseSignedInt(const wchar_t* text, int* value, int* sign = NULL);

// Amounts for display: saturated to the range of the result.
int Int64ToDisplayInt(LONGLONG value);
UINT UInt64ToDisplayUInt(LONGLONG value);
// Saturated to -2,000,000,000 .. 2,000,000,000.
int Int64ToIntClamped(LONGLONG value);

// Sorts a list of records (copied by value) with the ordering "less".
template <class RECORD, class ARG_RECORD, class LESS>
void SortRecordList(CList<RECORD, ARG_RECORD>& list, LESS less)
{
    if (list.GetCount() < 2)
        return;
    std::vector<RECORD> records;
    records.reserve((size_t)list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        records.push_back(list.GetNext(pos));
    std::stable_sort(records.begin(), records.end(), less);
    list.RemoveAll();
    for (const RECORD& record : records)
        list.AddTail(record);
}
