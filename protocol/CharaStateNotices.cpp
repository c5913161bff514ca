// Character state channel: small facts about a character or the player —
// command and trouble states, conditions, appeal marks, company, trace
// targets, emotions, fortune, private land, the bazaar and a few flag pairs.
#include <cstdint>
#include <cstring>

#include "protocol/CharaStateSubs.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace CharaStateNotices {

const int kBodyOffset = 2;
const int kAppealCommentCapacity = 49;
const int kCompanyNameCapacity = 73;
const int kTraceNameCapacity = 64;
const int kBazaarNameCapacity = 72;
// The bazaar record holds this many entries; the wire's count byte is refused above it.
const uint32_t kMaxBazaarEntries = 8;
const int kBazaarNameUnits = 72;

uint32_t SignExtend8(int8_t value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

uint32_t SignExtend16(int16_t value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

// Sub-commands whose object takes the character id at offset 2.
int DecodeCharacterNotice(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    uint32_t id = 0;
    if (!reader.U32(id))
        return reader.Error();
    switch (sub) {
    case CHS_COMMAND_EXEC: {
        uint8_t command = 0;
        if (!reader.U8(command))
            return reader.Error();
        CCharaCommandExecNotifyObj object;
        object.SetId(id);
        object.SetCommand(command);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_TROUBLE: {
        uint32_t value = 0;
        uint8_t byte = 0;
        if (!reader.U32(value) || !reader.U8(byte))
            return reader.Error();
        CCharaTroubleNotifyObj object;
        object.SetId(id);
        object.SetValue(value);
        object.SetByte(byte);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_SHIP_TROUBLE: {
        uint8_t first = 0;
        uint8_t second = 0;
        if (!reader.U8(first) || !reader.U8(second))
            return reader.Error();
        CCharaShipTroubleNotifyObj object;
        object.SetId(id);
        object.SetByte1(first);
        object.SetByte2(second);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_CONDITION_WORD:
    case CHS_CONDITION_BYTE:
    case CHS_CONDITION_BOTH: {
        CCharaConditionNotifyObj object;
        object.SetId(id);
        if (sub != CHS_CONDITION_BYTE) {
            uint16_t word = 0;
            if (!reader.U16(word))
                return reader.Error();
            object.SetShort(word);
        }
        if (sub != CHS_CONDITION_WORD) {
            uint8_t byte = 0;
            if (!reader.U8(byte))
                return reader.Error();
            object.SetValue(byte);
        }
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_USER_STATE: {
        uint16_t state = 0;
        if (!reader.U16(state))
            return reader.Error();
        CCharaUserStateNotifyObj object;
        object.SetId(id);
        object.SetUserState(state);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_APPEAL: {
        uint8_t appeal = 0;
        if (!reader.U8(appeal))
            return reader.Error();
        CCharaAppealNotifyObj object;
        object.SetId(id);
        object.SetAppeal(appeal);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_APPEAL_COMMENT: {
        CStringW comment;
        if (!reader.String(kAppealCommentCapacity, comment))
            return reader.Error();
        CCharaAppealCommentNotifyObj object;
        object.SetId(id);
        object.SetComment(comment);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_BLACKOUT: {
        uint32_t first = 0;
        uint32_t second = 0;
        if (!reader.U32(first) || !reader.U32(second))
            return reader.Error();
        // The wire gives the object's second value first.
        CCharaBlackoutNotifyObj object;
        object.SetId(id);
        object.SetValue2(first);
        object.SetValue1(second);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_PRIVATE_LAND: {
        uint8_t state = 0;
        if (!reader.U8(state))
            return reader.Error();
        CPrivateLandNotifyObj object;
        object.SetId(id);
        object.SetByte(state);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_OTHER_NAME: {
        uint16_t first = 0;
        uint16_t second = 0;
        if (!reader.U16(first) || !reader.U16(second))
            return reader.Error();
        CCharaOtherNameNotifyObj object;
        object.SetId(id);
        object.SetShort1(first);
        object.SetShort2(second);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    default:
        return kMsgShort;
    }
}

int DecodeBazaar(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    uint32_t id = 0;
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    uint8_t count = 0;
    CStringW name;
    // The id is read and not kept: the record is the player's own bazaar.
    if (!reader.U32(id) || !reader.U32(valueA) || !reader.String(kBazaarNameCapacity, name) || !reader.U32(valueB) ||
        !reader.U8(count) || !reader.Bounded(count, kMaxBazaarEntries))
        return reader.Error();
    CCharaBazaarNotifyObj::SRecord record;
    memset(&record, 0, sizeof record);
    record.value1 = valueB;
    record.value2 = valueA;
    record.value3 = count;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t entryId = 0;
        uint16_t entryValue = 0;
        if (!reader.U32(entryId) || !reader.U16(entryValue))
            return reader.Error();
        const uint32_t entry[2] = {entryId, entryValue};
        memcpy(record.block2 + i * sizeof entry, entry, sizeof entry);
    }
    // The name's UTF-16 units without a terminator; the rest stays zero.
    static_assert(sizeof(wchar_t) == 2, "the bazaar name is UTF-16");
    const int units = name.GetLength() < kBazaarNameUnits ? name.GetLength() : kBazaarNameUnits;
    memcpy(record.block1, static_cast<const wchar_t*>(name), units * sizeof(wchar_t));
    CCharaBazaarNotifyObj object;
    object.CopyIn(&record);
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

int DecodeCompany(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    CCharaCompanyNotifyObj object;
    if (sub == CHS_COMPANY_ID) {
        int16_t companyId = 0;
        if (!reader.I16(companyId))
            return reader.Error();
        object.SetCompanyId(SignExtend16(companyId));
    } else {
        CStringW name;
        uint32_t companyId = 0;
        if (!reader.String(kCompanyNameCapacity, name) || !reader.U32(companyId))
            return reader.Error();
        object.SetCompanyName(name);
        object.SetCompanyId(companyId);
    }
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

int DecodeTrace(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    CCharaNotifyTraceObj object;
    if (sub == CHS_TRACE_ID) {
        uint32_t target = 0;
        if (!reader.U32(target))
            return reader.Error();
        object.SetValue1(target);
    } else {
        int8_t state = 0;
        if (!reader.I8(state))
            return reader.Error();
        object.SetValue2(SignExtend8(state));
        // Each name is there only when bytes remain for it.
        CStringW first;
        CStringW second;
        if (reader.Remaining() > 0 && !reader.String(kTraceNameCapacity, first))
            return reader.Error();
        if (reader.Remaining() > 0 && !reader.String(kTraceNameCapacity, second))
            return reader.Error();
        object.SetText1(first);
        object.SetText2(second);
    }
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

// Sub-commands of plain values without a character id.
int DecodeValueNotice(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    switch (sub) {
    case CHS_NPC_EMOTION: {
        uint32_t first = 0;
        int16_t second = 0;
        if (!reader.U32(first) || !reader.I16(second))
            return reader.Error();
        CNPCEmotionNotifyObj object;
        object.SetValue1(first);
        object.SetValue2(SignExtend16(second));
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_FORTUNE: {
        int8_t first = 0;
        int8_t second = 0;
        if (!reader.I8(first) || !reader.I8(second))
            return reader.Error();
        CFortuneNotifyObj object;
        object.SetValue1(SignExtend8(first));
        object.SetValue2(SignExtend8(second));
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_ITEM_DB: {
        uint32_t values[3] = {0, 0, 0};
        if (!reader.U32(values[0]) || !reader.U32(values[1]) || !reader.U32(values[2]))
            return reader.Error();
        CNotifyItemDB object;
        object.SetValue1(values[0]);
        object.SetValue2(values[1]);
        object.SetValue3(values[2]);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_USER_88:
    case CHS_USER_89: {
        uint32_t value = 0;
        if (!reader.U32(value))
            return reader.Error();
        CUserNotifyObj object;
        object.SetValue(value);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_HISTORICAL_EVENT: {
        uint8_t bytes[3] = {0, 0, 0};
        if (!reader.Bytes(bytes, sizeof bytes))
            return reader.Error();
        CHistoricalEventNotifyObj object;
        for (int i = 0; i < 3; ++i)
            object.SetBytes(i, bytes[i]);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    default:
        break;
    }
    // The byte pairs.
    uint8_t first = 0;
    uint8_t second = 0;
    if (!reader.U8(first) || !reader.U8(second))
        return reader.Error();
    switch (sub) {
    case CHS_STAGE_BENEFIT: {
        CCharaStageBenefitNotifyObj object;
        object.SetByte1(first);
        object.SetByte2(second);
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_ATLAS_LAND_FLAG: {
        CCharaAtlasLandFlagNotifyObj object;
        object.flag1 = first;
        object.flag2 = second;
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    case CHS_ATK_DEF_PLUS: {
        CCharaAtkDefPlusNotifyObj object;
        object.byte1 = first;
        object.byte2 = second;
        socket.RaiseCharaState(sub, &object);
        return kMsgOk;
    }
    default:
        return kMsgShort;
    }
}

} // namespace CharaStateNotices

int CMvSocket::DecodeCharaStateNotice(const char* data, int length, int sub)
{
    CMsgReader reader(data, length);
    if (!reader.Seek(CharaStateNotices::kBodyOffset))
        return kMsgShort;
    switch (sub) {
    case CHS_COMMAND_EXEC:
    case CHS_TROUBLE:
    case CHS_SHIP_TROUBLE:
    case CHS_CONDITION_WORD:
    case CHS_CONDITION_BYTE:
    case CHS_CONDITION_BOTH:
    case CHS_USER_STATE:
    case CHS_APPEAL:
    case CHS_APPEAL_COMMENT:
    case CHS_BLACKOUT:
    case CHS_PRIVATE_LAND:
    case CHS_OTHER_NAME:
        return CharaStateNotices::DecodeCharacterNotice(*this, reader, data, sub);
    case CHS_BAZAAR:
        return CharaStateNotices::DecodeBazaar(*this, reader, data, sub);
    case CHS_COMPANY_ID:
    case CHS_COMPANY_NAME:
        return CharaStateNotices::DecodeCompany(*this, reader, data, sub);
    case CHS_TRACE_ID:
    case CHS_TRACE:
        return CharaStateNotices::DecodeTrace(*this, reader, data, sub);
    case CHS_NPC_EMOTION:
    case CHS_FORTUNE:
    case CHS_ITEM_DB:
    case CHS_USER_88:
    case CHS_USER_89:
    case CHS_HISTORICAL_EVENT:
    case CHS_STAGE_BENEFIT:
    case CHS_ATLAS_LAND_FLAG:
    case CHS_ATK_DEF_PLUS:
        return CharaStateNotices::DecodeValueNotice(*this, reader, data, sub);
    default:
        return kMsgShort;
    }
}
