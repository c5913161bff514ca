// Character state channel: status updates. Sub-command 10 carries any subset
// of nineteen values chosen by a mask, packed little-endian into a block of
// its own; the others carry fixed big-endian fields.
#include <cstdint>

#include "data/mempack/MemPack.h"
#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaStateObjects.h"

namespace CharaStateStatus {

const int kBodyOffset = 2;
const uint16_t kMaxStatusBlockBytes = 127;
// The mask's bits that name values; the higher ones take no bytes.
const int kStatusBitCount = 19;
const int kFirstWordBit = 1;
const int kLastWordBit = 10;
const int kSplitBit = 11;
const int kDirectionBit1 = 12;
const int kByteBit1 = 13;
const int kDirectionBit2 = 14;
const int kByteBit2a = 15;
const int kByteBit2b = 16;
const int kPackedBit = 17;
const int kValue18Bit = 18;

// One value of the status block into the object; false when the block ends
// before the value does.
bool ReadStatusBlockValue(CMemPack& block, int bit, CCharaStatusNotifyObj& object)
{
    D3DXVECTOR4 direction;
    if (bit == 0) {
        object.SetValue0(static_cast<uint32_t>(block.ReadInt()));
    } else if (bit >= kFirstWordBit && bit <= kLastWordBit) {
        object.SetValues16(bit - kFirstWordBit, static_cast<uint16_t>(block.ReadShort()));
    } else if (bit == kSplitBit) {
        const uint32_t value = static_cast<uint32_t>(block.ReadInt());
        object.SetHalves(0, static_cast<uint16_t>(value & 0xFFFF));
        object.SetHalves(1, static_cast<uint16_t>(value >> 16));
    } else if (bit == kDirectionBit1 || bit == kDirectionBit2) {
        const int8_t code = static_cast<int8_t>(block.ReadByte());
        DirectionFromByte(&direction, code);
        if (bit == kDirectionBit1)
            object.SetDirection1(direction);
        else
            object.SetDirection2(direction);
    } else if (bit == kByteBit1) {
        object.SetStatusByte1(block.ReadByte());
    } else if (bit == kByteBit2a || bit == kByteBit2b) {
        object.SetStatusBytes2(bit - kByteBit2a, block.ReadByte());
    } else if (bit == kPackedBit) {
        object.SetPacked(static_cast<uint32_t>(block.ReadInt()));
    } else if (bit == kValue18Bit) {
        object.SetValue18(static_cast<uint16_t>(block.ReadShort()));
    }
    return !block.IsFailed();
}

int DecodeMaskedStatus(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    uint32_t id = 0;
    uint32_t mask = 0;
    uint16_t blockBytes = 0;
    uint8_t block[kMaxStatusBlockBytes];
    if (!reader.U32(id) || !reader.U32(mask) || !reader.U16(blockBytes) ||
        !reader.Bounded(blockBytes, kMaxStatusBlockBytes) || !reader.Bytes(block, blockBytes))
        return reader.Error();
    CCharaStatusNotifyObj object;
    object.SetId(id);
    object.SetHead(0, mask);
    CMemPack values(block, blockBytes);
    for (int bit = 0; bit < kStatusBitCount; ++bit) {
        // A mask naming more values than its block holds is refused.
        if ((mask & (1u << bit)) != 0 && !ReadStatusBlockValue(values, bit, object))
            return kMsgShort;
    }
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

int DecodeFixedStatus(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    CCharaStatusNotifyObj object;
    switch (sub) {
    case CHS_STATUS_VALUE: {
        uint32_t value = 0;
        if (!reader.U32(value))
            return reader.Error();
        object.SetItem17(0, value);
        break;
    }
    case CHS_STATUS_ARRAY5: {
        uint32_t first = 0;
        uint8_t second = 0;
        uint32_t rest[3] = {0, 0, 0};
        if (!reader.U32(first) || !reader.U8(second) || !reader.U32(rest[0]) || !reader.U32(rest[1]) ||
            !reader.U32(rest[2]))
            return reader.Error();
        object.SetStatusArray5(0, first);
        object.SetStatusArray5(1, second);
        for (int i = 0; i < 3; ++i)
            object.SetStatusArray5(i + 2, rest[i]);
        break;
    }
    case CHS_STATUS_ARRAY4: {
        uint32_t values[4] = {0, 0, 0, 0};
        for (uint32_t& value : values)
            if (!reader.U32(value))
                return reader.Error();
        for (int i = 0; i < 4; ++i)
            object.SetStatusArray4(i, values[i]);
        break;
    }
    case CHS_STATUS_POSE: {
        uint32_t pose = 0;
        uint8_t poseByte1 = 0;
        uint8_t poseByte2 = 0;
        int8_t code = 0;
        uint8_t statusByte = 0;
        uint32_t packed = 0;
        if (!reader.U32(pose) || !reader.U8(poseByte1) || !reader.U8(poseByte2) || !reader.I8(code) ||
            !reader.U8(statusByte) || !reader.U32(packed))
            return reader.Error();
        D3DXVECTOR4 direction;
        DirectionFromByte(&direction, code);
        object.SetPoseValue(pose);
        object.SetPoseBytes(0, poseByte1);
        object.SetPoseBytes(1, poseByte2);
        object.SetDirection1(direction);
        object.SetStatusByte1(statusByte);
        object.SetPacked(packed);
        break;
    }
    case CHS_STATUS_EXTRA: {
        uint8_t byteA = 0;
        uint32_t value = 0;
        uint8_t byteB = 0;
        uint8_t byteC = 0;
        if (!reader.U8(byteA) || !reader.U32(value) || !reader.U8(byteB) || !reader.U8(byteC))
            return reader.Error();
        object.SetPoseBytes(2, byteA);
        object.SetExtraValue(value);
        object.SetExtraBytes(0, byteB);
        object.SetExtraBytes(1, byteC);
        break;
    }
    default:
        return kMsgShort;
    }
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

} // namespace CharaStateStatus

int CMvSocket::DecodeCharaStateStatus(const char* data, int length, int sub)
{
    CMsgReader reader(data, length);
    if (!reader.Seek(CharaStateStatus::kBodyOffset))
        return kMsgShort;
    if (sub == CHS_STATUS)
        return CharaStateStatus::DecodeMaskedStatus(*this, reader, data, sub);
    return CharaStateStatus::DecodeFixedStatus(*this, reader, data, sub);
}
