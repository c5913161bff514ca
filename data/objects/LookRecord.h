// The unpacking of appearance records: the 17-byte packed look that list
// records and the creation record carry, and the 6-byte part slots.
#pragma once

enum {
    kPackedLookSize = 17,   // p0..p16
    kUnpackedLookSize = 18, // three 6-byte entries: body, part A, part B
    kLookPartSlotSize = 6,  // u16 id, then four 4-bit fields one per byte
};

// From a packed record into a look of three entries: body id p16 x 256 + p0
// with colour p1..p3; part A id p7 x 1000 + p8 (its colour bytes 8 to 10 keep
// their values); part B id p9 with colour p10..p12; each fourth byte 255.
void UnpackLookRecord(BYTE* out, const BYTE* packed);
// Slot index of an array of 6-byte slots: the id, then the four 4-bit fields
// of the low 16 bits of packed, lowest first.
void SetLookPartSlot(BYTE* slots, int index, WORD id, DWORD packed);
