#include "data/Checksum.h"

namespace
{
struct SCrc32Table
{
    DWORD entries[256];
    SCrc32Table()
    {
        for (DWORD n = 0; n < 256; ++n)
        {
            DWORD c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
    }
};

const SCrc32Table& Crc32Table()
{
    static const SCrc32Table table;
    return table;
}

WORD g_crc16Table[256];
bool g_bCrc16TableBuilt = false;
}  // namespace

void CCrc32::Update(const void* bytes, size_t length)
{
    const DWORD* table = Crc32Table().entries;
    const BYTE* p = static_cast<const BYTE*>(bytes);
    DWORD c = m_dwValue;
    for (size_t i = 0; i < length; ++i)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    m_dwValue = c;
}

void BuildCrc16Table()
{
    for (DWORD n = 0; n < 256; ++n)
    {
        DWORD v = n;
        if (v & 1)
            v ^= 0x10810;
        for (int k = 0; k < 7; ++k)
        {
            v >>= 1;
            if (v & 1)
                v ^= 0x10810;
        }
        g_crc16Table[n] = static_cast<WORD>(v >> 1);
    }
    g_bCrc16TableBuilt = true;
}

WORD Crc16(const void* bytes, int length)
{
    if (length <= 0)
        return 0;
    if (!g_bCrc16TableBuilt)
        BuildCrc16Table();
    const BYTE* p = static_cast<const BYTE*>(bytes);
    WORD value = 0xFFFF;
    for (int i = 0; i < length; ++i)
        value = static_cast<WORD>((value >> 8) ^ g_crc16Table[(p[i] ^ value) & 0xFF]);
    return static_cast<WORD>(value ^ 0xFFFF);
}
