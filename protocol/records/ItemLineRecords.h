// Item lines of the reply and trade messages: [u32][u32][an item record]
// [for items whose kind is below 2: u32, u8]. The item record is read by
// ReadItemRecord; until the item entry records are in the client it takes
// only the empty slot (item number 0) and refuses a line with an item.
#pragma once

#include <cstdint>

// One decoded item line; 212 bytes as the message objects hold them.
struct SItemLineRecord {
    static constexpr int kItemBodyBytes = 188;

    uint32_t value1;
    uint32_t value2;
    // The item record: its flag and number, and the kind-dependent rest
    // (zero for an empty slot).
    uint8_t itemFlag;
    uint32_t itemNumber;
    uint8_t itemBody[kItemBodyBytes];
    // Present on the wire for items of kind 0 and 1 only.
    uint32_t extraValue;
    uint8_t extraByte;
};
static_assert(sizeof(SItemLineRecord) == 212, "an item line record is 212 bytes");

// One item record at the cursor, into the line's item fields. Returns the
// bytes used and advances the cursor, or -1 (cursor unchanged) when the bytes
// run out. An item other than the empty slot is refused with -1 for now.
int ReadItemRecord(const uint8_t*& cursor, int remaining, SItemLineRecord& line);

// count item lines at the cursor into destination. Returns the bytes used and
// advances the cursor, or -1 (cursor unchanged) when a line does not fit. A
// count of 0 or less reads nothing.
int ReadItemLineRecords(const uint8_t*& cursor, int remaining, SItemLineRecord* destination, int count);
