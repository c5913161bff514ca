#include "data/objects/LookRecord.h"

namespace
{
void PutLookWord(BYTE* at, unsigned value)
{
    at[0] = (BYTE)(value & 0xFF);
    at[1] = (BYTE)((value >> 8) & 0xFF);
}
}  // namespace

void UnpackLookRecord(BYTE* out, const BYTE* packed)
{
    if (out == NULL || packed == NULL)
        return;
    PutLookWord(out + 0, packed[16] * 256u + packed[0]);
    out[2] = packed[1];
    out[3] = packed[2];
    out[4] = packed[3];
    out[5] = 255;
    // p7 x 1000 + p8 can pass 65535; the entry keeps its low 16 bits.
    PutLookWord(out + 6, packed[7] * 1000u + packed[8]);
    out[11] = 255;
    PutLookWord(out + 12, packed[9]);
    out[14] = packed[10];
    out[15] = packed[11];
    out[16] = packed[12];
    out[17] = 255;
}

void SetLookPartSlot(BYTE* slots, int index, WORD id, DWORD packed)
{
    if (slots == NULL || index < 0)
        return;
    BYTE* slot = slots + (size_t)index * kLookPartSlotSize;
    PutLookWord(slot, id);
    for (int i = 0; i < 4; ++i)
        slot[2 + i] = (BYTE)((packed >> (4 * i)) & 0x0F);
}
