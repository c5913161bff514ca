// Character state pushes of skills used, skill lists, skill status, a pet's
// survey and the quick slots. Offsets count from the message's first byte;
// the body starts at 2.
#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace CharaStateSkills {

const int kBodyOffset = 2;
const uint32_t kMaxAttentionSkills = 4;
// The skill list's entries on the wire: u16 id, u8, i8.
const int kSkillEntryBytes = 4;
// A pet survey position: a map pair of two 3-byte coordinates.
const int kSurveyPositionBytes = 6;
// A target entry of a skill use: u16 number (low 12 bits) and kind (high 4), u8.
const uint16_t kTargetNumberMask = 0x0FFF;
const int kTargetKindShift = 12;
// Flags of a skill use: which optional fields follow.
const uint8_t kSkillUseHasTargetValue = 0x01;
const uint8_t kSkillUseHasFlagBytes = 0x02;
// Skill status flags of sub-command 139.
const uint8_t kSkillStatusFirst = 0x01;
const uint8_t kSkillStatusSecond = 0x02;

int DecodeSkillUse(CMvSocket& socket, CMsgReader& reader, int sub)
{
    CSkillUseNotifyObj object;
    uint32_t id = 0;
    uint16_t skill = 0;
    if (!reader.U32(id) || !reader.U16(skill))
        return reader.Error();
    if (sub != CHS_SKILL_USE_SHORT) {
        CSkillUseNotifyObj::STarget* targets = object.EditTargets();
        for (int i = 0; i < CSkillUseNotifyObj::kTargets; ++i) {
            uint16_t packed = 0;
            uint8_t byte = 0;
            if (!reader.U16(packed) || !reader.U8(byte))
                return reader.Error();
            targets[i].number = packed & kTargetNumberMask;
            targets[i].kind = static_cast<uint16_t>(packed >> kTargetKindShift);
            targets[i].value = byte;
        }
    }
    uint8_t flags = 0;
    if (!reader.U8(flags))
        return reader.Error();
    if (flags & kSkillUseHasTargetValue) {
        uint32_t targetValue = 0;
        if (!reader.U32(targetValue))
            return reader.Error();
        object.SetValue1(targetValue);
    }
    if (flags & kSkillUseHasFlagBytes) {
        uint8_t first = 0, second = 0;
        if (!reader.U8(first) || !reader.U8(second))
            return reader.Error();
        object.SetByte1(first);
        object.SetByte2(second);
    }
    uint8_t last = 0;
    if (!reader.U8(last))
        return reader.Error();
    object.SetId(id);
    object.SetSkill(skill);
    object.SetValue2(last);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeSkillAttention(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint16_t count = 0;
    if (!reader.U16(count) || !reader.Bounded(count, kMaxAttentionSkills))
        return reader.Error();
    uint16_t values[kMaxAttentionSkills] = {};
    for (int i = 0; i < count; ++i)
        if (!reader.U16(values[i]))
            return reader.Error();
    CSkillAttentionNotifyObj object;
    if (count > 0) {
        object.GetValues().SetSize(count);
        for (int i = 0; i < count; ++i)
            object.GetValues()[i] = values[i];
    }
    return socket.RaiseCharaState(sub, &object);
}

int DecodeSkillList(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint8_t sequence = 0;
    uint16_t first = 0, second = 0;
    int16_t count = 0;
    if (!reader.U8(sequence) || !reader.U16(first) || !reader.U16(second) || !reader.I16(count))
        return reader.Error();
    // A negative count would read as a huge one: both are refused as above the bound.
    if (count < 0 || !reader.Bounded(static_cast<uint32_t>(count), CCharaSkillNotifyObj::kMaxSkills))
        return kMsgCountTooLarge;
    if (count * kSkillEntryBytes > reader.Remaining())
        return kMsgShort;
    CCharaSkillNotifyObj object;
    object.SetSequence(sequence);
    object.SetWords(first, second);
    for (int i = 0; i < count; ++i) {
        uint16_t skillId = 0;
        uint8_t a = 0;
        int8_t b = 0;
        reader.U16(skillId);
        reader.U8(a);
        reader.I8(b);
        CCharaSkillNotifyObj::SSkillEntry entry = {};
        entry.id = static_cast<int16_t>(skillId);
        entry.value = b;
        entry.byte1 = a;
        object.AddEntry(entry);
    }
    return socket.RaiseCharaState(sub, &object);
}

// One slot record: 4 bytes for a filled slot (u16 item id, u8 item byte, u8
// slot value), 2 for an empty one (u8 other byte, i8 slot value).
bool ReadQuickSlotRecord(CMsgReader& reader, CQuickSlotUseNotifyObj::CItem& item)
{
    if (item.kind != 0) {
        uint16_t itemId = 0;
        uint8_t itemByte = 0, value = 0;
        if (!reader.U16(itemId) || !reader.U8(itemByte) || !reader.U8(value))
            return false;
        item.word2 = itemId;
        item.byte1 = itemByte;
        item.byte4 = value;
    } else {
        uint8_t other = 0;
        int8_t value = 0;
        if (!reader.U8(other) || !reader.I8(value))
            return false;
        item.byte2 = other;
        item.byte4 = value;
    }
    return true;
}

// count kinds, then count records, into an array sized to count.
bool ReadQuickSlotRun(CMsgReader& reader, int count, CQuickSlotUseNotifyObj::CItemArray& slots)
{
    slots.SetSize(count);
    for (int i = 0; i < count; ++i) {
        int8_t kind = 0;
        if (!reader.I8(kind))
            return false;
        slots[i].kind = static_cast<uint32_t>(static_cast<int32_t>(kind));
    }
    for (int i = 0; i < count; ++i)
        if (!ReadQuickSlotRecord(reader, slots[i]))
            return false;
    return true;
}

int DecodeQuickSlotUse(CMvSocket& socket, CMsgReader& reader, int sub)
{
    int8_t sequence = 0;
    uint16_t first = 0, second = 0;
    if (!reader.I8(sequence) || !reader.U16(first) || !reader.U16(second))
        return reader.Error();
    CQuickSlotUseNotifyObj object;
    object.SetSequence(static_cast<uint16_t>(static_cast<int16_t>(sequence)));
    object.SetWords(first, second);
    if (!ReadQuickSlotRun(reader, CQuickSlotUseNotifyObj::kSlotCount, object.GetSlots()))
        return reader.Error();
    if (reader.Remaining() > 0 &&
        !ReadQuickSlotRun(reader, CQuickSlotUseNotifyObj::kExtraSlotCount, object.GetExtraSlots()))
        return reader.Error();
    return socket.RaiseCharaState(sub, &object);
}

int DecodeQuickSlotSuccess(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t value = 0;
    if (sub == CHS_QUICK_SLOT_SUCCESS && !reader.U32(value))
        return reader.Error();
    CQuickSlotUseSuccessNotifyObj object;
    object.SetValue(value);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeSkillStatus(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint8_t flags = 0, value = 0;
    if (!reader.U8(flags) || !reader.U8(value))
        return reader.Error();
    CJASkillStatusNotifyObj object;
    object.flag1 = (flags & kSkillStatusFirst) ? 1 : 0;
    object.flag2 = (flags & kSkillStatusSecond) ? 1 : 0;
    object.byte1 = value;
    return socket.RaiseCharaState(sub, &object);
}

int DecodePetSurvey(CMvSocket& socket, CMsgReader& reader, int sub)
{
    int32_t count = 0;
    if (!reader.I32(count))
        return reader.Error();
    if (count < 0)
        count = 0;
    // The bound first, then the bytes: 6 x count cannot overflow once it is at most 64.
    if (!reader.Bounded(static_cast<uint32_t>(count), CPetSkillSurveyNotifyObj::kPositions))
        return reader.Error();
    if (count * kSurveyPositionBytes > reader.Remaining())
        return kMsgShort;
    CPetSkillSurveyNotifyObj object;
    object.count = static_cast<uint32_t>(count);
    for (int i = 0; i < count; ++i) {
        int32_t x = 0, z = 0;
        reader.Pos24(x);
        reader.Pos24(z);
        MapToWorldPosition3D(&object.positions[i], x, 0, z);
    }
    return socket.RaiseCharaState(sub, &object);
}

} // namespace CharaStateSkills

int CMvSocket::DecodeCharaStateSkill(const char* data, int length, int sub)
{
    namespace S = CharaStateSkills;
    CMsgReader reader(data, length);
    if (!reader.Seek(S::kBodyOffset))
        return reader.Error();
    switch (sub) {
    case CHS_SKILL_USE_35:
    case CHS_SKILL_USE_67:
    case CHS_SKILL_USE_SHORT: return S::DecodeSkillUse(*this, reader, sub);
    case CHS_SKILL_ATTENTION: return S::DecodeSkillAttention(*this, reader, sub);
    case CHS_SKILL_LIST: return S::DecodeSkillList(*this, reader, sub);
    case CHS_QUICK_SLOT_USE: return S::DecodeQuickSlotUse(*this, reader, sub);
    case CHS_QUICK_SLOT_SUCCESS:
    case CHS_QUICK_SLOT_SUCCESS_NONE: return S::DecodeQuickSlotSuccess(*this, reader, sub);
    case CHS_JA_SKILL_STATUS: return S::DecodeSkillStatus(*this, reader, sub);
    case CHS_PET_SKILL_SURVEY: return S::DecodePetSurvey(*this, reader, sub);
    default: return kMsgShort;
    }
}
