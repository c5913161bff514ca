#include "protocol/objects/CharaStateObjects.h"

#include "protocol/MapCoordinates.h"

IMPLEMENT_DYNAMIC(CCharaStatusNotifyObj, CCharaBaseInfoNotifyObj)
IMPLEMENT_DYNAMIC(CCharaOutlineNotifyObj, CCharaBaseInfoNotifyObj)
IMPLEMENT_DYNAMIC(CCharaActionNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CShipNotifyObj, CCharaActionNotifyObj)
IMPLEMENT_DYNAMIC(CShipSailrateNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CShipFollowNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CSkillUseNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CSkillAttentionNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CObservationNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CEffectNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CSalvageNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCreatureNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaCommandExecNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaTroubleNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaShipTroubleNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaConditionNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaOtherNameNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaStageBenefitNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaUserStateNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaAppealNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaBlackoutNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaAffairNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaStrAffairNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaBazaarNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CNPCEmotionNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CFortuneNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CHistoricalEventNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CFishingDataNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CCharaCompanyNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CCharaNotifyTraceObj, CObject)
IMPLEMENT_DYNAMIC(CNotifyItemDB, CObject)
IMPLEMENT_DYNAMIC(CNotifyOtherBattle, CObject)
IMPLEMENT_DYNAMIC(CFieldObjectNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CFieldNotifyObj, CResultNotifyObj)

// Outline record payloads are little-endian, unlike the messages; the
// layout lives in its own namespace so no other source sees its names.
namespace OutlineRecordLayout {

uint16_t RecordU16(const uint8_t* record, int offset)
{
    return static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8));
}

uint32_t RecordU32(const uint8_t* record, int offset)
{
    return static_cast<uint32_t>(record[offset]) | (static_cast<uint32_t>(record[offset + 1]) << 8) |
           (static_cast<uint32_t>(record[offset + 2]) << 16) | (static_cast<uint32_t>(record[offset + 3]) << 24);
}

// Offsets of the three record kinds.
const int kLookOffset = 2;
const int kEquipOffset = 20;
const int kCharaTrailingOffset = 32;
const int kShipTypeOffset = 2;
const int kShipBytesOffset = 4;
const int kShipFirstIdOffset = 12;
const int kShipSecondIdOffset = 14;
const int kShipValueOffset = 16;
const int kPosXOffset = 2;
const int kPosYOffset = 6;
const int kPosZOffset = 10;
const int kPosValue1Offset = 14;
const int kPosDirectionOffset = 15;
const int kPosScalar1Offset = 16;
const int kPosScalar2Offset = 18;
const int kPosValue2Offset = 20;
// A second coordinate of this value means the record carries no position.
const uint32_t kNoPositionCoordinate = 0x80000000u;

} // namespace OutlineRecordLayout

CCharaOutlineNotifyObj::CCharaOutlineNotifyObj()
{
    m_position.value1 = 0;
    m_position.value2 = 0;
    m_position.scalar1 = 0.0f;
    m_position.scalar2 = 0.0f;
    m_position.position = DefaultPosition();
    m_position.direction = DefaultDirection();
    m_position.noPosition = 0;
}

void CCharaOutlineNotifyObj::SetFromRecord(uint32_t id, const uint8_t (&record)[kRecordBytes])
{
    using namespace OutlineRecordLayout;
    SetId(id);
    m_Kind = record[0];
    switch (m_Kind) {
    case kCharacter:
        memcpy(m_packedLook, record + kLookOffset, sizeof m_packedLook);
        for (int slot = 0; slot < kEquipSlots; ++slot)
            m_EquipId[slot] = RecordU16(record, kEquipOffset + 2 * slot);
        for (int i = 0; i < 3; ++i)
            m_Trailing[i] = record[kCharaTrailingOffset + i];
        break;
    case kShip:
        m_shipLook.shipType = RecordU16(record, kShipTypeOffset);
        memcpy(m_shipLook.bytes, record + kShipBytesOffset, SOutlineShipLook::kLookBytes);
        m_shipLook.firstId = SetIdClass(SOutlineShipLook::kFirstIdClass,
                                        static_cast<uint32_t>(static_cast<int16_t>(RecordU16(record, kShipFirstIdOffset))));
        m_shipLook.secondId = SetIdClass(SOutlineShipLook::kSecondIdClass,
                                         static_cast<uint32_t>(static_cast<int16_t>(RecordU16(record, kShipSecondIdOffset))));
        m_shipLook.value = RecordU16(record, kShipValueOffset);
        break;
    case kPosition: {
        const uint32_t y = RecordU32(record, kPosYOffset);
        MapToWorldPosition3D(&m_position.position, static_cast<int32_t>(RecordU32(record, kPosXOffset)),
                             static_cast<int32_t>(y), static_cast<int32_t>(RecordU32(record, kPosZOffset)));
        DirectionFromByte(&m_position.direction, static_cast<int8_t>(record[kPosDirectionOffset]));
        MapToWorldScalar(&m_position.scalar1, static_cast<int16_t>(RecordU16(record, kPosScalar1Offset)));
        MapToWorldScalar(&m_position.scalar2, static_cast<int16_t>(RecordU16(record, kPosScalar2Offset)));
        m_position.value1 = record[kPosValue1Offset];
        m_position.value2 = static_cast<int16_t>(RecordU16(record, kPosValue2Offset));
        m_position.noPosition = y == kNoPositionCoordinate ? 1 : 0;
        break;
    }
    default:
        break;
    }
}

CShipNotifyObj::CShipNotifyObj()
{
    for (D3DXVECTOR4& point : m_points)
        point = DefaultPosition();
}

int CCharaBazaarNotifyObj::CopyOut(void* out) const
{
    memcpy(out, &m_record, kRecordBytes);
    return kRecordBytes;
}

int CCharaBazaarNotifyObj::CopyIn(const void* in)
{
    memcpy(&m_record, in, kRecordBytes);
    return kRecordBytes;
}
