#include "protocol/records/ItemLineRecords.h"

#include "protocol/MessageConventions.h"

namespace {

// Item kinds follow from the item number's class: classes 0-5 are kind 0,
// 6-11, 25 and 26 kind 1; only those carry the line's trailer.
bool HasLineTrailer(uint32_t itemNumber)
{
    const uint32_t itemClass = itemNumber / 100000u;
    return itemClass <= 11 || itemClass == 25 || itemClass == 26;
}

} // namespace

int ReadItemRecord(const uint8_t*& cursor, int remaining, SItemLineRecord& line)
{
    CMsgReader reader(cursor, remaining);
    uint8_t flag = 0;
    uint32_t number = 0;
    if (!reader.U8(flag) || !reader.U32(number))
        return kMsgShort;
    // The records of real items come with the item entry readers; until then
    // a line with an item cannot be read.
    if (number != 0)
        return kMsgShort;
    line.itemFlag = flag;
    line.itemNumber = 0;
    memset(line.itemBody, 0, sizeof line.itemBody);
    cursor += reader.Offset();
    return reader.Offset();
}

int ReadItemLineRecords(const uint8_t*& cursor, int remaining, SItemLineRecord* destination, int count)
{
    const uint8_t* position = cursor;
    int used = 0;
    for (int i = 0; i < count; ++i) {
        SItemLineRecord& line = destination[i];
        CMsgReader head(position, remaining - used);
        if (!head.U32(line.value1) || !head.U32(line.value2))
            return kMsgShort;
        position += head.Offset();
        used += head.Offset();
        const int item = ReadItemRecord(position, remaining - used, line);
        if (item < 0)
            return kMsgShort;
        used += item;
        if (HasLineTrailer(line.itemNumber)) {
            CMsgReader trailer(position, remaining - used);
            if (!trailer.U32(line.extraValue) || !trailer.U8(line.extraByte))
                return kMsgShort;
            position += trailer.Offset();
            used += trailer.Offset();
        }
    }
    cursor = position;
    return used;
}
