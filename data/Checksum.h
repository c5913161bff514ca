// The client's checksums and its wrap-safe tick difference. They live here, at
// the bottom of the game code, because the data files need them first; the
// application uses the same functions.
#pragma once

#include <windows.h>

// The common CRC-32 (reflected 0xEDB88320, initial all ones, final complement),
// as zlib and ISO-HDLC compute it.
class CCrc32
{
public:
    CCrc32() : m_dwValue(0xFFFFFFFF) {}
    virtual ~CCrc32() {}

    void Update(const void* bytes, size_t length);
    DWORD GetValue() const { return ~m_dwValue; }

private:
    DWORD m_dwValue;
};

// CRC-16/X.25: reflected 0x8408, initial 0xFFFF, final complement. The table is
// built once at start-up; Crc16 builds it itself when that has not happened.
void BuildCrc16Table();
WORD Crc16(const void* bytes, int length);  // 0 for a length of 0 or less

// later - earlier when later >= earlier, else later - earlier - 1 (unsigned ms).
inline DWORD TickDiff(DWORD earlier, DWORD later)
{
    return later >= earlier ? later - earlier : later - earlier - 1;
}
