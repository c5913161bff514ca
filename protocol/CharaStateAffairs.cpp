// Character state pushes of affairs to run, values of the current field, load
// values and objects placed in the world. Offsets count from the message's
// first byte; the body starts at 2.
#include "platform/text/TextEncoding.h"
#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/BattleFieldObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"

namespace CharaStateAffairs {

const int kBodyOffset = 2;
const int kStrAffairTextCapacity = 641;
// Field flags of sub-command 76: bits 0 to 3, one u32 each.
const int kFieldFlagCount = 4;
// The field value of sub-command 52 goes into the last of the six u32.
const int kFieldValueSlot = 5;

// A map pair (x then z, 3 bytes each) as a world position on the ground.
bool ReadAffairGroundPosition(CMsgReader& reader, D3DXVECTOR4& out)
{
    int32_t x = 0, z = 0;
    if (!reader.Pos24(x) || !reader.Pos24(z))
        return false;
    MapToWorldPosition3D(&out, x, 0, z);
    return true;
}

int DecodeAffair(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t id = 0;
    uint16_t affairId = 0;
    uint8_t size = 0;
    CCharaAffairNotifyObj object;
    if (!reader.U32(id) || !reader.U16(affairId) || !reader.U8(size) || !reader.Bytes(object.EditArguments(), size))
        return reader.Error();
    uint8_t flag = 0;
    if (reader.Remaining() > 0)
        reader.U8(flag);
    object.SetId(id);
    object.SetAffairId(affairId);
    object.SetFlag(flag);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeStrAffair(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t id = 0;
    uint16_t affairId = 0;
    uint8_t size = 0;
    CCharaStrAffairNotifyObj object;
    CStringW text;
    if (!reader.U32(id) || !reader.U16(affairId) || !reader.U8(size) || !reader.Bytes(object.EditArguments(), size) ||
        !reader.String(kStrAffairTextCapacity, text))
        return reader.Error();
    object.SetId(id);
    object.SetAffairId(affairId);
    object.SetArgumentSize(size);
    object.SetText(text);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeFieldValue(CMvSocket& socket, CMsgReader& reader, int sub)
{
    CFieldNotifyObj object;
    uint32_t value = 0;
    if (!reader.U32(value))
        return reader.Error();
    switch (sub) {
    case CHS_FIELD_CODE:
    case CHS_FIELD_FLAGS: {
        int8_t code = 0;
        if (!reader.I8(code))
            return reader.Error();
        object.SetValue1(value);
        object.SetValue2(static_cast<uint32_t>(static_cast<int32_t>(code)));
        if (sub == CHS_FIELD_FLAGS) {
            uint8_t flags = 0;
            if (!reader.U8(flags))
                return reader.Error();
            for (int bit = 0; bit < kFieldFlagCount; ++bit)
                object.SetSix(bit, (flags >> bit) & 1u);
        }
        break;
    }
    case CHS_FIELD_VALUE: {
        uint8_t byte = 0;
        if (!reader.U8(byte))
            return reader.Error();
        object.SetSix(kFieldValueSlot, value);
        object.SetByte5(byte);
        break;
    }
    default: {   // CHS_FIELD_STATE
        uint16_t word = 0;
        uint8_t first = 0, second = 0;
        if (!reader.U16(word) || !reader.U8(first) || !reader.U8(second))
            return reader.Error();
        object.SetValue1(value);
        object.SetValue4(word);
        object.SetByte9(first);
        object.SetByte10(second);
        break;
    }
    }
    return socket.RaiseCharaState(sub, &object);
}

int DecodeLoadValues(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t values[CLoadNotifyObj::kLoadValueCount] = {};
    for (uint32_t& value : values)
        if (!reader.U32(value))
            return reader.Error();
    CLoadNotifyObj object;
    for (int i = 0; i < CLoadNotifyObj::kLoadValueCount; ++i)
        object.SetLoadValue(i, values[i]);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeObservation(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t value = 0;
    D3DXVECTOR4 position = DefaultPosition();
    if (!reader.U32(value) || !ReadAffairGroundPosition(reader, position))
        return reader.Error();
    CObservationNotifyObj object;
    object.SetValue(value);
    object.SetPosition(position);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeCreature(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t value = 0;
    if (!reader.U32(value))
        return reader.Error();
    CCreatureNotifyObj object;
    object.SetValue(value);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeFishing(CMvSocket& socket, CMsgReader& reader, int sub)
{
    CFishingDataNotifyObj object;
    uint32_t first = 0;
    if (!reader.U32(first))
        return reader.Error();
    object.SetValue1(first);
    if (sub == CHS_FISHING_43) {
        uint8_t flag = 0;
        if (!reader.U8(flag))
            return reader.Error();
        object.SetFlag(flag);
    } else {
        uint32_t second = 0;
        uint8_t byte1 = 0, byte2 = 0;
        if (!reader.U32(second) || !reader.U8(byte1) || !reader.U8(byte2))
            return reader.Error();
        object.SetValue2(second);
        object.SetByte1(byte1);
        object.SetByte2(byte2);
    }
    return socket.RaiseCharaState(sub, &object);
}

int DecodeMagic(CMvSocket& socket, CMsgReader& reader, int sub)
{
    CBFMagicNotifyObj object;
    uint32_t value = 0;
    uint16_t first = 0;
    if (!reader.U32(value) || !reader.U16(first))
        return reader.Error();
    object.SetValue(value);
    object.SetShort1(first);
    if (sub == CHS_BF_MAGIC_LIST) {
        int8_t second = 0, count = 0;
        if (!reader.I8(second) || !reader.I8(count))
            return reader.Error();
        object.SetShort2(static_cast<uint16_t>(static_cast<int16_t>(second)));
        // At most 127 values; every one must be there before the array is sized.
        if (count > 0) {
            if (count * 4 > reader.Remaining()) {
                reader.Skip(count * 4);
                return reader.Error();
            }
            CBFMagicNotifyObj::CTargetArray& targets = object.GetTargets();
            targets.SetSize(count);
            for (int i = 0; i < count; ++i) {
                CBFMagicNotifyObj::STarget target = {};
                reader.U32(target.id);
                targets[i] = target;
            }
        }
    }
    return socket.RaiseCharaState(sub, &object);
}

int DecodeSalvage(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t value = 0;
    uint8_t flag = 0;
    if (!reader.U32(value) || !reader.U8(flag))
        return reader.Error();
    CSalvageNotifyObj object;
    object.SetValue(value);
    object.SetFlagFromByte(flag);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeEffect(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t id = 0, value = 0;
    uint8_t byte = 0;
    D3DXVECTOR4 position = DefaultPosition();
    if (!reader.U32(id) || !ReadAffairGroundPosition(reader, position) || !reader.U8(byte) || !reader.U32(value))
        return reader.Error();
    CEffectNotifyObj object;
    object.SetId(id);
    object.SetPosition(position);
    object.SetByteValue(byte);
    object.SetValue(value);
    return socket.RaiseCharaState(sub, &object);
}

// One side of a battle between others: a count byte and that many ids.
bool ReadBattleSide(CMsgReader& reader, CNotifyOtherBattle::CParticipant& side)
{
    uint8_t count = 0;
    if (!reader.U8(count) || !reader.Bounded(count, CNotifyOtherBattle::kMaxParticipantIds))
        return false;
    if (count * 4 > reader.Remaining())
        return reader.Skip(count * 4);
    side.SetSize(count);
    for (int i = 0; i < count; ++i) {
        int32_t id = 0;
        reader.I32(id);
        side[i] = id;
    }
    return true;
}

int DecodeOtherBattle(CMvSocket& socket, CMsgReader& reader, int sub)
{
    CNotifyOtherBattle object;
    uint32_t first = 0, second = 0;
    D3DXVECTOR4 centre = DefaultPosition();
    int32_t extentX = 0, extentZ = 0;
    if (!reader.U32(first) || !ReadBattleSide(reader, *object.EditParticipant(0)) ||
        !ReadBattleSide(reader, *object.EditParticipant(1)) || !reader.U32(second) ||
        !ReadAffairGroundPosition(reader, centre) || !reader.Pos24(extentX) || !reader.Pos24(extentZ))
        return reader.Error();
    object.SetValue1(first);
    object.SetValue2(second);
    object.SetVector(centre);
    float scaled = 0.0f;
    MapToWorldScalar(&scaled, extentX);
    object.SetScalar1(scaled);
    MapToWorldScalar(&scaled, extentZ);
    object.SetScalar2(scaled);
    return socket.RaiseCharaState(sub, &object);
}

int DecodePlacedFieldObject(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t id = 0, value = 0;
    int32_t x = 0, z = 0, sizeX = 0, sizeZ = 0, height = 0;
    int8_t direction = 0, small = 0;
    if (!reader.U32(id) || !reader.Pos24(x) || !reader.Pos24(z) || !reader.Pos24(sizeX) || !reader.Pos24(sizeZ) ||
        !reader.I32(height) || !reader.I8(direction) || !reader.I8(small) || !reader.U32(value))
        return reader.Error();
    int8_t trailing = 0;
    if (reader.Remaining() > 0)
        reader.I8(trailing);

    CFieldObjectNotifyObj object;
    object.SetObjectId(id);
    object.SetValue(small);
    D3DXVECTOR4 vector;
    MapToWorldPosition3D(&vector, x, height, z);
    object.SetPosition(vector);
    DirectionFromByte(&vector, direction);
    object.SetFacing(vector);
    float scaled = 0.0f;
    MapToWorldScalar(&scaled, sizeX);
    object.SetScalar1(scaled);
    MapToWorldScalar(&scaled, sizeZ);
    object.SetScalar2(scaled);
    object.SetValue2(value);
    object.SetValue3(trailing);
    return socket.RaiseCharaState(sub, &object);
}

} // namespace CharaStateAffairs

int CMvSocket::DecodeCharaStateAffair(const char* data, int length, int sub)
{
    namespace A = CharaStateAffairs;
    CMsgReader reader(data, length);
    if (!reader.Seek(A::kBodyOffset))
        return reader.Error();
    switch (sub) {
    case CHS_AFFAIR: return A::DecodeAffair(*this, reader, sub);
    case CHS_STR_AFFAIR: return A::DecodeStrAffair(*this, reader, sub);
    case CHS_FIELD_CODE:
    case CHS_FIELD_VALUE:
    case CHS_FIELD_FLAGS:
    case CHS_FIELD_STATE: return A::DecodeFieldValue(*this, reader, sub);
    case CHS_LOAD: return A::DecodeLoadValues(*this, reader, sub);
    case CHS_OBSERVATION: return A::DecodeObservation(*this, reader, sub);
    case CHS_CREATURE: return A::DecodeCreature(*this, reader, sub);
    case CHS_FISHING_43:
    case CHS_FISHING_44: return A::DecodeFishing(*this, reader, sub);
    case CHS_BF_MAGIC:
    case CHS_BF_MAGIC_LIST: return A::DecodeMagic(*this, reader, sub);
    case CHS_SALVAGE: return A::DecodeSalvage(*this, reader, sub);
    case CHS_EFFECT: return A::DecodeEffect(*this, reader, sub);
    case CHS_OTHER_BATTLE: return A::DecodeOtherBattle(*this, reader, sub);
    case CHS_FIELD_OBJECT: return A::DecodePlacedFieldObject(*this, reader, sub);
    default: return kMsgShort;
    }
}
