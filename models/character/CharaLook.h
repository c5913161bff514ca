// The appearance records of a character: its body and base look, and the look
// of its equipped items. Both are arrays of one packed entry (the 16-bit index
// is not aligned); an empty entry is index 0 with all four colour bytes 0xFF.
#pragma once

#include "data/objects/LookRecord.h"

#pragma pack(push, 1)
struct SCharaLookEntry {
    WORD index;  // body, part or item look id; 0 = none
    BYTE red;
    BYTE green;
    BYTE blue;
    BYTE fourth;

    void Clear()
    {
        index = 0;
        red = green = blue = fourth = 0xFF;
    }
    BOOL IsEmpty() const { return index == 0 && red == 0xFF && green == 0xFF && blue == 0xFF && fourth == 0xFF; }
    // The colour as the character model takes it: red | green << 8 | blue << 16.
    DWORD GetColor() const { return (DWORD)red | ((DWORD)green << 8) | ((DWORD)blue << 16); }
};
#pragma pack(pop)

static_assert(sizeof(SCharaLookEntry) == 6, "look entries are packed");

// Entry 0 the body (its colour colour slot 0), 1 part 0 (head and face),
// 2 part 1 and colour slot 1; 3 and 4 are only stored.
struct SCharaLook {
    static const int kEntries = 5;
    SCharaLook() { Clear(); }
    void Clear()
    {
        for (int i = 0; i < kEntries; ++i)
            entries[i].Clear();
    }
    // Entries 0 to 2 from a 17-byte packed look; entry 1 keeps its colour bytes.
    void SetFromPacked(const BYTE* packed) { UnpackLookRecord(reinterpret_cast<BYTE*>(entries), packed); }
    SCharaLookEntry entries[kEntries];
};

static_assert(sizeof(SCharaLookEntry) * 3 == kUnpackedLookSize, "a packed look fills entries 0 to 2");

// Entry 0 the costume (part 2), 1 the head gear (part 3), 2 part 4, 3 the
// hands (part 5), 4 the accessory; 5 is only stored.
struct SCharaEquipLook {
    static const int kEntries = 6;
    SCharaEquipLook() { Clear(); }
    void Clear()
    {
        for (int i = 0; i < kEntries; ++i)
            entries[i].Clear();
    }
    SCharaLookEntry entries[kEntries];
};
