// Character state pushes that carry id lists, fireworks, the companion
// dolphin, a notice record and the login notice.
#include "protocol/CharaStateSubs.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace CharaStateLists {

const int kBodyOffset = 2;
const int kIdBytes = 4;
const int kFireworksRecordBytes = 13;
const int kNoticeNameCapacity = 49;
const int kNoticeTextCapacity = 64;

// Counted u32 ids (u16 count): the bound, then the ids' bytes against what
// is left, then the list; ids stand in message order.
template <class TList>
int ReadIdList(CMsgReader& reader, TList& list, uint32_t bound)
{
    uint16_t count = 0;
    if (!reader.U16(count) || !reader.Bounded(count, bound))
        return reader.Error();
    if (static_cast<int>(count) * kIdBytes > reader.Remaining())
        return kMsgShort;
    for (int i = 0; i < count; ++i) {
        uint32_t id = 0;
        if (!reader.U32(id))
            return reader.Error();
        int value = static_cast<int>(id);
        list.AddTail(value);
    }
    return kMsgOk;
}

int ReadFireworksEvents(CMsgReader& reader, CFireworksEventNotifyArray& events)
{
    int32_t count = 0;
    if (!reader.I32(count))
        return reader.Error();
    if (count <= 0)
        return kMsgOk;
    // Divide rather than multiply: a huge count must not wrap into a size
    // that looks as if it fitted.
    if (count > reader.Remaining() / kFireworksRecordBytes)
        return kMsgShort;
    events.SetSize(count);
    for (int i = 0; i < count; ++i) {
        uint8_t byte = 0;
        uint32_t value1 = 0, value2 = 0, value3 = 0;
        if (!reader.U8(byte) || !reader.U32(value1) || !reader.U32(value2) || !reader.U32(value3))
            return reader.Error();
        CFireworksEventNotifyObj& event = events[i];
        event.SetByte(byte);
        event.SetValue1(value1);
        event.SetValue2(value2);
        event.SetValue3(value3);
        event.SetState(1);
    }
    return kMsgOk;
}

int ReadDolphin(CMsgReader& reader, CDolphinNotifyObj& dolphin)
{
    uint32_t value1 = 0;
    uint8_t present = 0;
    if (!reader.U32(value1) || !reader.U8(present))
        return reader.Error();
    dolphin.SetValue1(value1);
    dolphin.SetFlag(present);
    if (present == 0)
        return kMsgOk;
    uint8_t byte1 = 0, byte2 = 0;
    uint16_t lookBytes = 0;
    if (!reader.U8(byte1) || !reader.U8(byte2) || !reader.U16(lookBytes) ||
        !reader.Bounded(lookBytes, CDolphinNotifyObj::kPackedLookBytes))
        return reader.Error();
    uint8_t look[CDolphinNotifyObj::kPackedLookBytes] = {};
    uint32_t value2 = 0;
    if (!reader.Bytes(look, lookBytes) || !reader.U32(value2))
        return reader.Error();
    dolphin.SetByte1(byte1);
    dolphin.SetByte2(byte2);
    memcpy(dolphin.EditPackedLook(), look, sizeof look);
    dolphin.SetValue2(value2);
    return kMsgOk;
}

int ReadNotice(CMsgReader& reader, SCharaStateNotice& notice)
{
    uint8_t kind = 0, first = 0, second = 0;
    CStringW name;
    if (!reader.U8(kind) || !reader.String(kNoticeNameCapacity, name) || !reader.U8(first) || !reader.U8(second))
        return reader.Error();
    notice.SetKind(kind);
    notice.SetName(name.GetString());
    notice.SetFlag1(first != 0 ? 1 : 0);
    notice.SetFlag2(second != 0 ? 1 : 0);
    if (second == 0)
        return kMsgOk;
    uint32_t value = 0;
    CStringW text;
    if (!reader.U32(value) || !reader.String(kNoticeTextCapacity, text))
        return reader.Error();
    notice.SetValue(value);
    notice.SetText(text.GetString());
    return kMsgOk;
}

int ReadLoginNotice(CMsgReader& reader, CLoginNoticeNotifyObj& notice)
{
    if (!reader.U8(notice.byte1) || !reader.Utf8String(CLoginNoticeNotifyObj::kText1Bytes, notice.text1) ||
        !reader.Utf8String(CLoginNoticeNotifyObj::kText2Bytes, notice.text2) || !reader.U32(notice.value) ||
        !reader.U8(notice.byte2))
        return reader.Error();
    return kMsgOk;
}

} // namespace CharaStateLists

int CMvSocket::DecodeCharaStateList(const char* data, int length, int sub)
{
    using namespace CharaStateLists;
    CMsgReader reader(data, length);
    if (!reader.Seek(kBodyOffset))
        return kMsgShort;

    // Reads the body into a fresh object and raises it only when all of it
    // was there; the object dies when this returns.
    auto raise = [&](auto& object, int result) {
        if (result != kMsgOk)
            return result;
        return RaiseCharaState(sub, &object);
    };

    switch (sub) {
    case CHS_OUTSIGHT: {
        CCharaOutsightNotifyObj ids;
        return raise(ids, ReadIdList(reader, ids, CCharaOutsightNotifyObj::kMaxIds));
    }
    case CHS_HONG_SHOP_SEAL: {
        CHongShopSealNotifyObj ids;
        return raise(ids, ReadIdList(reader, ids, CHongShopSealNotifyObj::kMaxIds));
    }
    case CHS_FIREWORKS_ITEM: {
        CFireworksItemNotifyObj item;
        uint32_t value = 0;
        uint16_t shortValue = 0;
        uint8_t byte = 0;
        if (!reader.U32(value) || !reader.U16(shortValue) || !reader.U8(byte))
            return reader.Error();
        item.SetValue(value);
        item.SetShort(shortValue);
        item.SetByte(byte);
        return raise(item, kMsgOk);
    }
    case CHS_FIREWORKS_EVENT: {
        CFireworksEventNotifyObj event;
        uint16_t shortValue = 0;
        uint8_t byte = 0;
        uint32_t value1 = 0, value3 = 0;
        if (!reader.U16(shortValue) || !reader.U8(byte) || !reader.U32(value1) || !reader.U32(value3))
            return reader.Error();
        event.SetShort(shortValue);
        event.SetByte(byte);
        event.SetValue1(value1);
        event.SetValue3(value3);
        return raise(event, kMsgOk);
    }
    case CHS_FIREWORKS_EVENTS: {
        CFireworksEventNotifyArray events;
        return raise(events, ReadFireworksEvents(reader, events));
    }
    case CHS_COMPANION: {
        CDolphinNotifyObj dolphin;
        return raise(dolphin, ReadDolphin(reader, dolphin));
    }
    case CHS_COMPANION_ACTION: {
        CDolphinActionNotifyObj action;
        uint32_t value = 0;
        uint8_t byte = 0;
        if (!reader.U32(value) || !reader.U8(byte))
            return reader.Error();
        action.SetValue(value);
        action.SetByte(byte);
        return raise(action, kMsgOk);
    }
    case CHS_NOTICE: {
        SCharaStateNotice notice;
        return raise(notice, ReadNotice(reader, notice));
    }
    case CHS_LOGIN_NOTICE: {
        CLoginNoticeNotifyObj notice;
        return raise(notice, ReadLoginNotice(reader, notice));
    }
    default:
        return kMsgShort;
    }
}
