// The key through which a detail panel knows which window opened it: a game
// window takes a fresh value when it is created and releases the panel it
// opened when it is destroyed.
#pragma once

#include <windows.h>

class CDetailPanel;

class CDetailOwnerKey
{
public:
    CDetailOwnerKey() : m_nValue(0) {}

    // The next value of the program-wide counter: 1 up to 0x7FFFFFFF, then 1 again.
    void Assign();
    void Clear() { m_nValue = 0; }
    UINT GetValue() const { return m_nValue; }
    BOOL operator==(const CDetailOwnerKey& other) const { return m_nValue == other.m_nValue; }

    // The counter's last value; the next Assign takes the one after it.
    static void SetLastValue(UINT value);

private:
    UINT m_nValue;
};

CDetailPanel* GetDetailInfoHolder();
// Releases the shown panel unless another non-zero owner key opened it (a
// panel without an owner key goes too).
void ReleaseDetailInfoIfOwner(CDetailPanel* holder, const CDetailOwnerKey* owner);
