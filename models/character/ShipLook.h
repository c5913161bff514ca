// The ship look of a character (its ship's name and the appearance values the
// ship model is built from) and the cannon list that every character keeps.
#pragma once

struct SShipLook {
    SShipLook() : shipType(0), value32(0), lastValue(0)
    {
        memset(bytes, 0, sizeof bytes);
        memset(entries, 0, sizeof entries);
        memset(value64, 0, sizeof value64);
        memset(values, 0, sizeof values);
        memset(words, 0, sizeof words);
    }

    CStringW name;
    WORD shipType;
    // Bytes 1 to 3 go with the ship type, 4 and 5 are the sail colour index
    // and variant (an index of 14 is handed on as 98), 6 the design variant.
    BYTE bytes[8];
    BYTE entries[6][8];
    DWORD value32;
    BYTE value64[8];
    DWORD values[10];  // the fifth is the sail design item id
    WORD words[4];
    DWORD lastValue;
};

// One cannon of a character's ship: the slot the server names, the item id
// and a flag byte.
struct CCannonInfo {
    DWORD key;
    DWORD itemId;
    BYTE flag;
};

typedef CList<CCannonInfo, const CCannonInfo&> CCannonInfoList;
