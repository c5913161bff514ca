// The in-world replies of the character category: sailing levels, the six
// information pieces of a character in view (with the two outline caches),
// skills, items, quick slots, appeal comments, actions and wanted persons.
#include "protocol/CharacterMessages.h"

#include <cstring>

#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/CharaStateObjects.h"

namespace CharacterReplies {

const int kInfoHeaderBytes = 10;
const int kSailReplyBytes = 7;
const int kActionResultBytes = 11;
const int kReply65Bytes = 8;
const int kTownActionBytes = 10;
const int kBaseNameCapacity = 64;
const int kTitleCapacity = 49;
const int kCommentCapacity = 73;
const int kWantedNameCapacity = 64;
const int kMaxSeaEntries = 30;
const int kTenBitLimit = 1000;
const int kQuickSlotEntryBytes = 7;
const int kSlotUseBaseBytes = 322;
const int kOutlinePayloadMax = 255;
const int16_t kResultNoCachedOutline = -5998;
const int16_t kResultUnknownCharacter = -1011;

void RaiseWith(CMvSocket& socket, const SMsgHeader& header, int16_t result, void* object)
{
    socket.NotifyEvent(NotifyKindForResult(result), header.category, header.sub, result, object);
}

bool ReadSeqResult(CMsgReader& reader, SMsgHeader& header)
{
    return reader.U16(header.sequence) && reader.I16(header.result);
}

void FillBase(CResultNotifyObj& object, const SMsgHeader& header)
{
    object.SetSequence(header.sequence);
    object.SetResult(static_cast<uint16_t>(header.result));
}

int Failed(const CMsgReader& reader) { return reader.Failed() ? reader.Error() : kMsgShort; }

// Map x and map y (24-bit, all ones -1) as a world position on the ground.
bool ReadMapPosition(CMsgReader& reader, D3DXVECTOR4& out)
{
    int32_t x = 0, y = 0;
    if (!reader.Pos24(x) || !reader.Pos24(y))
        return false;
    MapToWorldPosition3D(&out, x, 0, y);
    return true;
}

uint32_t TenBit(uint32_t packed, int shift)
{
    const uint32_t v = (packed >> shift) & 0x3FF;
    return v > static_cast<uint32_t>(kTenBitLimit) ? 0xFFFF : v;
}

// ---- 41: base information ----
int DecodeBaseInfo(CMvSocket& socket, CMsgReader& reader, const SMsgHeader& header, CCharaBaseInfoNotifyObj& object)
{
    uint32_t value = 0;
    CStringW name;
    uint8_t packed = 0, byte1 = 0, byte2 = 0;
    if (!reader.U32(value) || !reader.String(kBaseNameCapacity, name) || !reader.U8(packed) || !reader.U8(byte1) ||
        !reader.U8(byte2))
        return Failed(reader);
    object.SetBaseValue(value);
    object.SetName(name);
    object.SetByte(0, static_cast<uint8_t>(packed >> 6));           // base part 1
    object.SetByte(1, static_cast<uint8_t>((packed >> 2) & 0x0F));  // base part 2
    if (packed & 0x01)                                               // base mark
        object.SetByte(2, 1);
    else if (packed & 0x02)
        object.SetByte(2, 2);
    object.SetValue16(byte1);
    object.SetByte(3, byte2);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 42: appearance in the field ----
// Where the fields go: type Value4, appearance bytes 1..6 Byte5, Byte6,
// Byte8, ActionValue, Byte10, Value12; values 1..3 Value7, Value19, Value22;
// words 1..4 Short11, Short13, Short25, Short26; part slots 0..2 the
// entries, slot 3 Value16 and Byte14; bytes 7..10 ActionByte1, ActionByte2,
// Byte24, Byte27; flags F ActionState; bit 0 of the last byte WalkFlag.
int DecodeAppearance(CMvSocket& socket, CMsgReader& reader, const SMsgHeader& header, CCharaActionNotifyObj& object)
{
    int8_t type = 0, byte4 = 0;
    uint8_t code = 0, byte1 = 0, byte2 = 0, byte3 = 0, byte5 = 0, byte6 = 0, flags = 0;
    uint16_t word1 = 0, word2 = 0;
    uint32_t value1 = 0;
    D3DXVECTOR4 position;
    if (!reader.I8(type) || !ReadMapPosition(reader, position) || !reader.U8(code) || !reader.U8(byte1) ||
        !reader.U8(byte2) || !reader.U32(value1) || !reader.U8(byte3) || !reader.I8(byte4) || !reader.U8(byte5) ||
        !reader.U16(word1) || !reader.U8(byte6) || !reader.U16(word2))
        return Failed(reader);
    uint16_t partWords[4];
    uint8_t partBytes[4];
    for (int i = 0; i < 4; ++i)
        if (!reader.U16(partWords[i]) || !reader.U8(partBytes[i]))
            return Failed(reader);
    if (!reader.U8(flags))
        return Failed(reader);
    CStringW title;
    uint8_t byte7 = 0, byte8 = 0, byte9 = 0, byte10 = 0, last = 0;
    uint32_t value2 = 0, value3 = 0;
    uint16_t word3 = 0, word4 = 0;
    if ((flags & 0x40) && !reader.String(kTitleCapacity, title))
        return Failed(reader);
    if ((flags & 0x02) && (!reader.U8(byte7) || !reader.U8(byte8) || !reader.U32(value2)))
        return Failed(reader);
    if ((flags & 0x04) && !reader.U32(value3))
        return Failed(reader);
    if (!reader.U8(byte9) || !reader.U8(byte10))
        return Failed(reader);
    if ((flags & 0x08) && (!reader.U16(word3) || !reader.U16(word4)))
        return Failed(reader);
    if (!reader.U8(last))
        return Failed(reader);

    D3DXVECTOR4 direction;
    DirectionFromByte(&direction, static_cast<int8_t>(code));
    object.SetPosition(position);
    object.SetDirection(direction);
    object.SetValue4(static_cast<uint32_t>(static_cast<int32_t>(type)));
    object.SetByte5(byte1);
    object.SetByte6(byte2);
    object.SetValue7(value1);
    object.SetByte8(byte3);
    object.SetActionValue(static_cast<uint32_t>(static_cast<int32_t>(byte4)));
    object.SetByte10(byte5);
    object.SetShort11(word1);
    object.SetValue12(byte6);
    object.SetShort13(word2);
    for (int i = 0; i < 3; ++i) {
        CCharaActionNotifyObj::SEntry entry = {partWords[i], partBytes[i]};
        object.SetEntry(i, entry);
    }
    object.SetValue16(partWords[3]);
    object.SetByte14(partBytes[3]);
    object.SetActionState(flags);
    if (!title.IsEmpty())
        object.SetText(title);
    object.SetActionByte1(byte7);
    object.SetActionByte2(byte8);
    object.SetValue19(value2);
    object.SetValue22(value3);
    object.SetByte24(byte9);
    object.SetByte27(byte10);
    object.SetShort25(word3);
    object.SetShort26(word4);
    object.SetWalkFlag(static_cast<uint8_t>(last & 0x01));
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 43, 44: outlines and their caches ----
int DecodeOutline(CMvSocket& socket, CMsgReader& reader, const SMsgHeader& header, CCharaOutlineNotifyObj& object)
{
    const int cache = header.sub == 43 ? 0 : 1;
    IMvOutlineStore* store = socket.GetOutlineStore();
    uint8_t record[kCharaOutlineRecordBytes];
    memset(record, 0, sizeof record);
    int16_t result = header.result;
    if (reader.Length() > kInfoHeaderBytes) {
        uint8_t kind = 0;
        uint16_t payload = 0;
        if (!reader.U8(kind) || !reader.U16(payload) || !reader.Bounded(payload, kOutlinePayloadMax) ||
            !reader.Bytes(record + 2, payload))
            return Failed(reader);
        record[0] = kind;
        record[1] = static_cast<uint8_t>(payload);
        object.SetFromRecord(object.GetId(), record);
        if (store != nullptr)
            store->StoreOutline(cache, object.GetId(), record);
    } else if (store != nullptr && store->FetchOutline(cache, object.GetId(), record)) {
        object.SetFromRecord(object.GetId(), record);
    } else {
        // The client's copy is gone: forget the id so that the next request
        // goes out without a cached kind and gets the whole record.
        if (store != nullptr)
            store->ForgetOutline(cache, object.GetId());
        result = kResultNoCachedOutline;
        if (store == nullptr || !store->HasCharacter(object.GetId()))
            result = kResultUnknownCharacter;
        CCharaOutlineNotifyObj idOnly;
        idOnly.SetId(object.GetId());
        RaiseWith(socket, header, result, &idOnly);
        return kMsgOk;
    }
    RaiseWith(socket, header, result, &object);
    return kMsgOk;
}

// ---- 45, 46: status on land and at sea ----
// The status object keeps the values the handlers use: A to D in Head, the
// ten-bit values in Values16 0..2 and the status words in Values16 3..9, the
// status direction in Direction1 (the second in Direction2), the packed byte
// in Packed, values E to I in Item17, J to S in Item16 and Item18.
struct SStatusScratch {
    uint32_t head[4];
    uint16_t values16[10];
    uint32_t item16[5];
    uint32_t item17[5];
    uint32_t item18[3];
    uint8_t packed;
    int8_t direction1;
    int8_t direction2;
    uint8_t tail[3];
    uint8_t bytes[32];
};

bool ReadBytesInto(CMsgReader& reader, uint8_t* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (!reader.U8(out[i]))
            return false;
    return true;
}

bool ReadTenBits(CMsgReader& reader, SStatusScratch& s)
{
    uint32_t packed = 0;
    if (!reader.U32(packed))
        return false;
    s.values16[0] = static_cast<uint16_t>(TenBit(packed, 20));
    s.values16[1] = static_cast<uint16_t>(TenBit(packed, 10));
    s.values16[2] = static_cast<uint16_t>(TenBit(packed, 0));
    return true;
}

bool ReadStatusTail(CMsgReader& reader, SStatusScratch& s)
{
    uint8_t tailBytes[5];
    return reader.Bytes(s.tail, 3) && ReadBytesInto(reader, tailBytes, 5);
}

int DecodeLandStatus(CMsgReader& reader, SStatusScratch& s)
{
    uint16_t words[7];
    int16_t signedWord = 0;
    int8_t signedByte = 0;
    uint16_t word10 = 0;
    uint8_t bytes[40];
    if (!reader.U32(s.head[0]) || !reader.U32(s.head[1]) || !reader.U32(s.head[2]) || !reader.U32(s.head[3]) ||
        !ReadTenBits(reader, s))
        return Failed(reader);
    for (int i = 0; i < 7; ++i)
        if (!reader.U16(words[i]))
            return Failed(reader);
    if (!reader.I16(signedWord) || !reader.U8(s.packed) || !ReadBytesInto(reader, bytes, 4) ||
        !reader.I8(signedByte) || !reader.U16(word10) || !reader.U8(bytes[4]) || !reader.U32(s.item17[0]) ||
        !reader.U8(bytes[5]) || !reader.I8(s.direction1) || !reader.U8(bytes[6]) || !reader.U32(s.item17[1]) ||
        !reader.U32(s.item17[2]) || !ReadBytesInto(reader, bytes + 7, 3) || !reader.U32(s.item17[3]) ||
        !ReadBytesInto(reader, bytes + 10, 2 + 4 + 1 + 2) || !reader.U32(s.item17[4]))
        return Failed(reader);
    for (int i = 0; i < 7; ++i)
        s.values16[3 + i] = words[i];
    uint8_t presence = 0;
    if (!reader.U8(presence))
        return Failed(reader);
    uint8_t byte19 = 0;
    uint32_t unused = 0;
    if ((presence & 0x01) && !reader.U32(s.item16[0]))
        return Failed(reader);
    if ((presence & 0x02) && (!reader.U32(s.item16[1]) || !reader.U8(byte19) || !reader.U32(s.item16[2]) ||
                              !reader.U32(s.item16[3]) || !reader.U32(s.item16[4])))
        return Failed(reader);
    if ((presence & 0x04) && !reader.U32(unused))
        return Failed(reader);
    if ((presence & 0x08) && (!reader.U32(s.item18[0]) || !reader.U32(s.item18[1]) || !reader.U32(s.item18[2])))
        return Failed(reader);
    if (!ReadStatusTail(reader, s))
        return Failed(reader);
    return kMsgOk;
}

int DecodeSeaStatus(CMsgReader& reader, SStatusScratch& s)
{
    uint16_t words[9];
    int16_t signedWord = 0;
    int8_t signedByte = 0;
    uint8_t bytes[40];
    uint32_t valueS = 0;
    uint16_t moreWords[3];
    if (!reader.U32(s.head[0]) || !reader.U32(s.head[1]) || !reader.U32(s.head[3]) || !ReadTenBits(reader, s))
        return Failed(reader);
    for (int i = 0; i < 9; ++i)
        if (!reader.U16(words[i]))
            return Failed(reader);
    if (!reader.I16(signedWord) || !reader.U8(s.packed) || !ReadBytesInto(reader, bytes, 4) ||
        !reader.I8(signedByte) || !reader.I8(s.direction1) || !reader.U8(bytes[4]) || !reader.I8(s.direction2) ||
        !ReadBytesInto(reader, bytes + 5, 2) || !reader.U32(s.item17[1]) || !reader.U16(moreWords[0]) ||
        !reader.U32(valueS) || !ReadBytesInto(reader, bytes + 7, 2) || !reader.U16(moreWords[1]) ||
        !reader.U8(bytes[9]) || !reader.U32(s.item17[0]) || !reader.U16(moreWords[2]) || !reader.U8(bytes[10]) ||
        !reader.U32(s.item17[2]) || !ReadBytesInto(reader, bytes + 11, 3) || !reader.U32(s.item17[3]) ||
        !ReadBytesInto(reader, bytes + 14, 2 + 4 + 1 + 2))
        return Failed(reader);
    for (int i = 0; i < 7; ++i)
        s.values16[3 + i] = words[i];
    uint8_t presence = 0;
    if (!reader.U8(presence))
        return Failed(reader);
    uint32_t valueO = 0;
    if ((presence & 0x04) && !reader.U32(valueO))
        return Failed(reader);
    if (presence & 0x10) {
        D3DXVECTOR4 seaPosition;
        uint32_t seaValues[5];
        uint8_t seaByte = 0, count = 0;
        if (!reader.U32(seaValues[0]) || !ReadMapPosition(reader, seaPosition) || !reader.U32(seaValues[1]) ||
            !reader.U32(seaValues[2]) || !reader.U32(seaValues[3]) || !reader.U32(seaValues[4]) ||
            !reader.U8(seaByte) || !reader.U8(count) || !reader.Bounded(count, kMaxSeaEntries))
            return Failed(reader);
        for (int i = 0; i < count; ++i) {
            uint32_t entryValue = 0;
            uint8_t entryKind = 0;
            if (!reader.U32(entryValue) || !reader.U8(entryKind))
                return Failed(reader);
        }
    }
    if (!ReadStatusTail(reader, s))
        return Failed(reader);
    return kMsgOk;
}

int DecodeStatus(CMvSocket& socket, CMsgReader& reader, const SMsgHeader& header, CCharaStatusNotifyObj& object)
{
    // Cleared before reading: a field the flags leave out arrives as 0.
    SStatusScratch s;
    memset(&s, 0, sizeof s);
    const int read = header.sub == 45 ? DecodeLandStatus(reader, s) : DecodeSeaStatus(reader, s);
    if (read != kMsgOk)
        return read;
    for (int i = 0; i < 4; ++i)
        object.SetHead(i, s.head[i]);
    for (int i = 0; i < 10; ++i)
        object.SetValues16(i, s.values16[i]);
    for (int i = 0; i < 5; ++i) {
        object.SetItem16(i, s.item16[i]);
        object.SetItem17(i, s.item17[i]);
    }
    for (int i = 0; i < 3; ++i)
        object.SetItem18(i, s.item18[i]);
    object.SetPacked(s.packed);
    D3DXVECTOR4 direction;
    DirectionFromByte(&direction, s.direction1);
    object.SetDirection1(direction);
    if (header.sub == 46) {
        DirectionFromByte(&direction, s.direction2);
        object.SetDirection2(direction);
    }
    for (int i = 0; i < 3; ++i)
        object.SetPoseBytes(i, s.tail[i]);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

template <class TObject>
int RaiseIdOnly(CMvSocket& socket, const SMsgHeader& header, uint32_t id)
{
    TObject object;
    object.SetId(id);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

int DecodeInfoPiece(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint32_t id = 0;
    if (reader.Length() < kInfoHeaderBytes || !ReadSeqResult(reader, header) || !reader.U32(id))
        return kMsgShort;
    const bool failed = header.result != kResultSuccess;
    switch (header.sub) {
    case 41: {
        if (failed)
            return RaiseIdOnly<CCharaBaseInfoNotifyObj>(socket, header, id);
        CCharaBaseInfoNotifyObj object;
        object.SetId(id);
        return DecodeBaseInfo(socket, reader, header, object);
    }
    case 42: {
        if (failed)
            return RaiseIdOnly<CCharaActionNotifyObj>(socket, header, id);
        CCharaActionNotifyObj object;
        object.SetId(id);
        return DecodeAppearance(socket, reader, header, object);
    }
    case 43:
    case 44: {
        if (failed)
            return RaiseIdOnly<CCharaOutlineNotifyObj>(socket, header, id);
        CCharaOutlineNotifyObj object;
        object.SetId(id);
        return DecodeOutline(socket, reader, header, object);
    }
    default: {
        if (failed)
            return RaiseIdOnly<CCharaStatusNotifyObj>(socket, header, id);
        CCharaStatusNotifyObj object;
        object.SetId(id);
        return DecodeStatus(socket, reader, header, object);
    }
    }
}

// ---- 23, 24: sailing level ----
int DecodeSailResult(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    int8_t value = 0;
    if (reader.Length() < kSailReplyBytes || !ReadSeqResult(reader, header) || !reader.I8(value))
        return kMsgShort;
    CSailShipResultObj object;
    FillBase(object, header);
    object.SetValue(static_cast<uint32_t>(static_cast<int32_t>(value)));
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 47: skills, read whatever the result ----
int DecodeSkills(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint16_t word1 = 0, word2 = 0;
    int16_t count = 0;
    if (!ReadSeqResult(reader, header) || !reader.U16(word1) || !reader.U16(word2) || !reader.I16(count))
        return Failed(reader);
    if (count < 0 || count > CCharaSkillNotifyObj::kMaxSkills)
        return kMsgCountTooLarge;
    CCharaSkillNotifyObj object;
    FillBase(object, header);
    object.SetWords(word1, word2);
    for (int i = 0; i < count; ++i) {
        uint16_t id = 0;
        uint8_t byte1 = 0, byte2 = 0, extraFlag = 0;
        int8_t value = 0;
        uint16_t extra = 0;
        if (!reader.U16(id) || !reader.U8(byte1) || !reader.U8(byte2) || !reader.I8(value) || !reader.U8(extraFlag))
            return Failed(reader);
        if (extraFlag != 0 && !reader.U16(extra))
            return Failed(reader);
        CCharaSkillNotifyObj::SSkillEntry entry = {static_cast<int16_t>(id), value, byte1, byte2, extra};
        object.AddEntry(entry);
    }
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 48: items and charge items ----
int DecodeItems(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint8_t byte1 = 0, count = 0;
    int8_t byte2 = 0;
    if (!ReadSeqResult(reader, header) || !reader.U8(byte1) || !reader.I8(byte2) || !reader.U8(count))
        return Failed(reader);
    CCharaItemNotifyObj object;
    FillBase(object, header);
    object.SetBytes(byte1, static_cast<uint8_t>(byte2));
    for (int i = 0; i < count; ++i) {
        uint16_t a = 0, c = 0, f = 0;
        uint32_t b = 0, g = 0;
        uint8_t d = 0, e = 0;
        int8_t h = 0;
        if (!reader.U16(a) || !reader.U32(b) || !reader.U16(c) || !reader.U8(d) || !reader.U8(e) || !reader.U16(f) ||
            !reader.U32(g) || !reader.I8(h))
            return Failed(reader);
        CCharaItemNotifyObj::SItem item = {{a, b, c, f, e, g, d, static_cast<uint32_t>(static_cast<int32_t>(h))}};
        object.GetItems().AddTail(item);
    }
    uint8_t chargeCount = 0;
    if (!reader.U8(chargeCount))
        return Failed(reader);
    for (int i = 0; i < chargeCount; ++i) {
        uint32_t a = 0, b = 0, c = 0;
        uint16_t d = 0, g = 0;
        uint8_t e = 0, f = 0, h = 0, ci = 0;
        if (!reader.U32(a) || !reader.U32(b) || !reader.U32(c) || !reader.U16(d) || !reader.U8(e) || !reader.U8(f) ||
            !reader.U16(g) || !reader.U8(h) || !reader.U8(ci))
            return Failed(reader);
        CCharaChargeItemNotifyObj::SChargeItem item = {{a, b, c, d, g, f, e, h, ci}};
        object.GetChargeItems().GetItems().AddTail(item);
    }
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

bool ReadQuickSlotEntry(CMsgReader& reader, CQuickSlotNotifyObj::CItem& item)
{
    uint32_t id = 0;
    uint16_t word = 0;
    uint8_t kind = 0;
    if (!reader.U32(id) || !reader.U16(word) || !reader.U8(kind))
        return false;
    item.id = id;
    item.word = word;
    item.kind = kind;
    return true;
}

// ---- 49: quick-slot contents ----
int DecodeQuickSlots(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint16_t count = 0;
    if (!ReadSeqResult(reader, header) || !reader.U16(count))
        return Failed(reader);
    // The list is sized only once its entries are known to be there.
    if (reader.Remaining() / kQuickSlotEntryBytes < static_cast<int>(count))
        return kMsgShort;
    CQuickSlotNotifyObj object;
    FillBase(object, header);
    object.GetList().SetSize(count);
    for (int i = 0; i < count; ++i)
        if (!ReadQuickSlotEntry(reader, object.GetList()[i]))
            return Failed(reader);
    object.GetSlots().SetSize(CQuickSlotNotifyObj::kSlotCount);
    for (int i = 0; i < CQuickSlotNotifyObj::kSlotCount; ++i)
        if (!ReadQuickSlotEntry(reader, object.GetSlots()[i]))
            return Failed(reader);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

void SplitSlot(CQuickSlotUseNotifyObj::CItem& item, uint8_t kind, uint32_t a, uint32_t b, uint32_t c)
{
    item.kind = kind;
    if (kind != 0) {
        item.slotId = a;
        item.word1 = b & 0xFFFF;
        item.word2 = b >> 16;
        item.byte1 = c & 0xFF;
        item.byte4 = static_cast<int32_t>((c >> 8) & 0xFF);
        return;
    }
    item.slotId = a & 0xFFFF;
    item.word1 = a & 0xFFFF;
    item.byte2 = (a >> 16) & 0xFF;
    item.byte3 = a >> 24;
    item.byte4 = static_cast<int8_t>(b & 0xFF);
    item.word3 = b >> 16;
}

bool ReadSlotRun(CMsgReader& reader, CQuickSlotUseNotifyObj::CItemArray& slots, int count)
{
    uint8_t kinds[CQuickSlotUseNotifyObj::kSlotCount];
    if (!reader.Bytes(kinds, count))
        return false;
    slots.SetSize(count);
    for (int i = 0; i < count; ++i) {
        uint32_t a = 0, b = 0, c = 0;
        if (!reader.U32(a) || !reader.U32(b) || !reader.U32(c))
            return false;
        SplitSlot(slots[i], kinds[i], a, b, c);
    }
    return true;
}

// ---- 51: quick-slot assignment ----
int DecodeQuickSlotUse(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint16_t word1 = 0, word2 = 0;
    if (!ReadSeqResult(reader, header) || !reader.U16(word1) || !reader.U16(word2))
        return Failed(reader);
    CQuickSlotUseNotifyObj object;
    FillBase(object, header);
    object.SetWords(word1, word2);
    if (!ReadSlotRun(reader, object.GetSlots(), CQuickSlotUseNotifyObj::kSlotCount))
        return Failed(reader);
    if (reader.Length() > kSlotUseBaseBytes &&
        !ReadSlotRun(reader, object.GetExtraSlots(), CQuickSlotUseNotifyObj::kExtraSlotCount))
        return Failed(reader);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 52: appeal comment ----
int DecodeAppeal(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint32_t id = 0;
    CStringW comment;
    if (!ReadSeqResult(reader, header) || !reader.U32(id) || !reader.String(kCommentCapacity, comment))
        return Failed(reader);
    CCharaAppealCommentNotifyObj object;
    object.SetId(id);
    object.SetComment(comment);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 62: action result ----
int DecodeActionResult(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint32_t value = 0;
    uint8_t byte = 0;
    if (reader.Length() < kActionResultBytes || !ReadSeqResult(reader, header) || !reader.U32(value) ||
        !reader.U8(byte))
        return kMsgShort;
    CActionResultNotifyObj object;
    FillBase(object, header);
    object.SetValue(value);
    object.SetByte(byte);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 63: action list, always raised as a success ----
int DecodeActionList(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    int8_t count = 0;
    if (!ReadSeqResult(reader, header) || !reader.I8(count))
        return Failed(reader);
    CCharaDoActionNotifyObj object;
    FillBase(object, header);
    object.SetKind(0);
    if (count > 0) {
        if (reader.Remaining() / 3 < count)
            return kMsgShort;
        object.Allocate(static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i) {
            uint16_t id = 0;
            int8_t value = 0;
            if (!reader.U16(id) || !reader.I8(value))
                return Failed(reader);
            object.SetEntry(i, id, value);
        }
    }
    socket.NotifyEvent(kNotifyMessage, header.category, header.sub, kResultSuccess, &object);
    return kMsgOk;
}

// ---- 65: result with a dropped word ----
int DecodeReply65(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint16_t dropped = 0;
    if (reader.Length() < kReply65Bytes || !ReadSeqResult(reader, header) || !reader.U16(dropped))
        return kMsgShort;
    CResultNotifyObj object;
    FillBase(object, header);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 104: town action result ----
int DecodeTownAction(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint32_t value = 0;
    if (reader.Length() < kTownActionBytes || !ReadSeqResult(reader, header) || !reader.U32(value))
        return kMsgShort;
    CTownActionResultNotify object;
    FillBase(object, header);
    object.SetValue(value);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

// ---- 105: wanted persons ----
int DecodeWanted(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint8_t count = 0;
    if (!ReadSeqResult(reader, header) || !reader.U8(count) ||
        !reader.Bounded(count, CCharaWantedPersonNotifyObj::kMaxPersons))
        return Failed(reader);
    CCharaWantedPersonNotifyObj object;
    for (int i = 0; i < count; ++i) {
        uint32_t id = 0;
        uint8_t wanted = 0;
        CStringW name;
        if (!reader.U32(id) || !reader.U8(wanted) || !reader.String(kWantedNameCapacity, name))
            return Failed(reader);
        object.SetPerson(i, id, name, wanted);
    }
    object.SetCount(count);
    RaiseWith(socket, header, header.result, &object);
    return kMsgOk;
}

} // namespace CharacterReplies

int DecodeCharacterWorldReply(CMvSocket& socket, const char* data, int length, int sub)
{
    namespace R = CharacterReplies;
    CMsgReader reader(data, length);
    SMsgHeader header;
    if (ReadPushHeader(reader, header) != kMsgOk)
        return kMsgShort;
    header.sub = sub;
    switch (sub) {
    case 23: case 24: return R::DecodeSailResult(socket, reader, header);
    case 41: case 42: case 43: case 44: case 45: case 46: return R::DecodeInfoPiece(socket, reader, header);
    case 47: return R::DecodeSkills(socket, reader, header);
    case 48: return R::DecodeItems(socket, reader, header);
    case 49: return R::DecodeQuickSlots(socket, reader, header);
    case 51: return R::DecodeQuickSlotUse(socket, reader, header);
    case 52: return R::DecodeAppeal(socket, reader, header);
    case 62: return R::DecodeActionResult(socket, reader, header);
    case 63: return R::DecodeActionList(socket, reader, header);
    case 65: return R::DecodeReply65(socket, reader, header);
    case 104: return R::DecodeTownAction(socket, reader, header);
    case 105: return R::DecodeWanted(socket, reader, header);
    default: return kMsgShort;
    }
}
