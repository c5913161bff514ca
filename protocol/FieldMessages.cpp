#include "protocol/FieldMessages.h"

#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaStateObjects.h"

namespace field_messages {

const int kFieldTextCapacity = 73;
const int kMaxFieldValues = 4096;
const int kFieldValueBytes = 4;
// Kind 11 may close with Y1, Y2, Y3, Y4 and Y5: all six bytes or none.
const int kKind11BlockBytes = 6;
const int kFieldObjectOptionalAt = 34;
const int kInfoRequestBytes = 4;
const int kObjectRequestBytes = 8;

enum EFieldKind {
    kKindSea = 0,
    kKindTown = 1,
    kKindTown2 = 2,
    kKindNamed = 4,
    kKindPort = 6,
    kKindInstance = 11,
    kKindPair = 13,
    kKindPairState = 21,
    kKindPairStateSigned = 24,
};

// The kind-dependent part of a field reply, at offset 11.
bool ReadFieldKindPart(CMsgReader& reader, int kind, CFieldNotifyObj& field)
{
    uint8_t a = 0, b = 0, c = 0;
    int8_t s = 0;
    uint32_t value = 0;
    CStringW text;
    switch (kind) {
    case kKindSea:
        if (!reader.U8(a) || !reader.U32(value) || !reader.U8(b))
            return false;
        for (int bit = 0; bit < 4; ++bit)
            field.SetSix(bit, (a >> bit) & 1u);
        field.SetSix(4, value);
        field.SetByte4(b);
        return true;
    case kKindTown:
    case kKindTown2:
    case kKindPort:
        if (!reader.U8(a) || !reader.U8(b) || !reader.U8(c) || !reader.I8(s))
            return false;
        field.SetByte1(a);
        field.SetByte2(b);
        field.SetByte3(c);
        field.SetValue6(static_cast<uint32_t>(static_cast<int32_t>(s)));
        if (!reader.U8(a))
            return false;
        field.SetByte4(a);
        return true;
    case kKindNamed:
        if (!reader.String(kFieldTextCapacity, text))
            return false;
        field.SetText(text);
        return true;
    case kKindInstance:
        if (!reader.U32(value) || !reader.String(kFieldTextCapacity, text))
            return false;
        field.SetValue4(value);
        field.SetText(text);
        return true;
    case kKindPair:
    case kKindPairState:
    case kKindPairStateSigned:
        if (!reader.U8(a) || !reader.U8(b))
            return false;
        field.SetFlag(a);
        field.SetByte7(b);
        if (kind == kKindPair)
            return true;
        if (!reader.U8(c))
            return false;
        field.SetByte4(c);
        if (kind == kKindPairState)
            return true;
        if (!reader.I8(s))
            return false;
        field.SetSigned(s);
        return true;
    default:
        return true;
    }
}

// The body of a successful field reply, from offset 6; 0, -1 or -3.
int ReadFieldInfo(CMsgReader& reader, CFieldNotifyObj& field)
{
    uint32_t id = 0, b = 0, d = 0;
    int8_t kind = 0;
    uint8_t a = 0, c = 0;
    uint16_t count = 0;
    if (!reader.U32(id) || !reader.I8(kind))
        return kMsgShort;
    field.SetValue1(id);
    field.SetValue2(static_cast<uint32_t>(static_cast<int32_t>(kind)));
    if (!ReadFieldKindPart(reader, kind, field) || !reader.U8(a) || !reader.U32(b) || !reader.U8(c) ||
        !reader.U32(d) || !reader.U16(count))
        return kMsgShort;
    field.SetByte5(a);
    field.SetSix(5, b);
    field.SetByte6(c);
    field.SetValue3(d);
    // The bound first, then the bytes, and only then the array's size.
    if (!reader.Bounded(count, kMaxFieldValues))
        return reader.Error();
    if (reader.Remaining() / kFieldValueBytes < count)
        return kMsgShort;
    CArray<int, int>& values = field.GetValues();
    values.SetSize(count);
    for (int i = 0; i < count; ++i) {
        uint32_t value = 0;
        reader.U32(value);
        values[i] = static_cast<int>(value);
    }
    if (kind == kKindInstance && reader.Remaining() > 0) {
        int8_t y1 = 0, y5 = 0;
        uint8_t y2 = 0, y3 = 0;
        uint16_t y4 = 0;
        if (reader.Remaining() < kKind11BlockBytes)
            return kMsgShort;
        reader.I8(y1);
        reader.U8(y2);
        reader.U8(y3);
        reader.U16(y4);
        reader.I8(y5);
        field.SetValue5(static_cast<uint32_t>(static_cast<int32_t>(y1)));
        field.SetByte9(y2);
        field.SetByte10(y3);
        field.SetShort(y4);
        field.SetValue7(static_cast<uint32_t>(static_cast<int32_t>(y5)));
    }
    uint8_t e = 0;
    if (reader.Remaining() > 0)
        reader.U8(e);
    field.SetByte11(e);
    return kMsgOk;
}

// The body of a field-object reply, from offset 6.
bool ReadFieldObjectData(CMsgReader& reader, CFieldObjectNotifyObj& object)
{
    uint32_t id = 0, height = 0, value = 0;
    int32_t x = 0, z = 0, scalar1 = 0, scalar2 = 0;
    int8_t direction = 0, small = 0;
    uint8_t flag1 = 0, flag2 = 0;
    if (!reader.U32(id) || !reader.Pos24(x) || !reader.Pos24(z) || !reader.Pos24(scalar1) ||
        !reader.Pos24(scalar2) || !reader.U32(height) || !reader.I8(direction) || !reader.I8(small) ||
        !reader.U32(value) || !reader.U8(flag1) || !reader.U8(flag2))
        return false;
    object.SetObjectId(id);
    D3DXVECTOR4 vector;
    MapToWorldPosition3D(&vector, x, static_cast<int32_t>(height), z);
    object.SetPosition(vector);
    DirectionFromByte(&vector, direction);
    object.SetFacing(vector);
    float scalar = 0.0f;
    MapToWorldScalar(&scalar, scalar1);
    object.SetScalar1(scalar);
    MapToWorldScalar(&scalar, scalar2);
    object.SetScalar2(scalar);
    object.SetValue(small);
    object.SetValue2(value);
    object.SetFlag1(flag1 == 1 ? 1u : 0u);
    object.SetFlag2(flag2 == 1 ? 1u : 0u);
    int8_t number = 0;
    if (reader.Offset() == kFieldObjectOptionalAt && reader.Remaining() > 0)
        reader.I8(number);
    object.SetValue3(number);
    return true;
}

} // namespace field_messages

int CMvSocket::DecodeField(const char* data, int length)
{
    using namespace field_messages;
    CMsgReader reader(data, length);
    SMsgHeader header;
    if (ReadReplyHeader(reader, header) != kMsgOk)
        return kMsgShort;
    const int kind = NotifyKindForResult(header.result);
    switch (header.sub) {
    case FIELD_INFO: {
        CFieldNotifyObj field;
        field.SetResult(static_cast<uint16_t>(header.result));
        field.SetSequence(header.sequence);
        if (header.result == kResultSuccess) {
            const int read = ReadFieldInfo(reader, field);
            if (read != kMsgOk)
                return read;
        }
        NotifyEvent(kind, header.category, header.sub, header.result, &field);
        return kMsgOk;
    }
    case FIELD_OBJECT: {
        CFieldObjectNotifyObj object;
        if (!ReadFieldObjectData(reader, object))
            return kMsgShort;
        NotifyEvent(kind, header.category, header.sub, header.result, &object);
        return kMsgOk;
    }
    default:
        return kMsgShort;
    }
}

int CMvSocket::DecodeFieldObject(const char* data, int length)
{
    CMsgReader reader(data, length);
    SMsgHeader header;
    uint32_t id = 0;
    if (ReadPushHeader(reader, header) != kMsgOk || header.sub != FIELD_OBJECT_CHANGED || !reader.U32(id))
        return kMsgShort;
    CFieldObjectNotifyObj object;
    object.SetObjectId(id);
    NotifyEvent(kNotifyMessage, header.category, header.sub, 0, &object);
    return kMsgOk;
}

int SendField1(CMvSocket& socket)
{
    char buffer[field_messages::kInfoRequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_FIELD, FIELD_INFO, static_cast<uint16_t>(socket.NextSequence()));
    socket.StampRequestTime();
    return socket.Send(writer.Data(), writer.Length()) ? 1 : 0;
}

int SendField2(CMvSocket& socket, uint32_t fieldObjectId)
{
    char buffer[field_messages::kObjectRequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_FIELD, FIELD_OBJECT, static_cast<uint16_t>(socket.NextSequence()));
    writer.U32(fieldObjectId);
    socket.StampRequestTime();
    if (!socket.Send(writer.Data(), writer.Length()))
        return 0;
    socket.SetBundling(TRUE);
    return 1;
}
