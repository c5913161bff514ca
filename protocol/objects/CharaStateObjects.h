// Message objects of character, ship and field state: the status and outline
// of a character, actions and ship courses, skills, effects, troubles,
// affairs, and field objects and the field. Most are pushed by the character
// state category; unnamed numbers keep the meaning of the message fields
// they are filled from, in the same order.
#pragma once

#include <cstdint>

#include "protocol/objects/BattleFieldObjects.h"
#include "protocol/objects/MessageObjects.h"
#include "protocol/objects/ObjectFields.h"

// Ship name and appearance as an outline record gives it. The name is shared
// on copy.
struct SOutlineShipLook {
    static constexpr int kLookBytes = 8;
    // Classes of the two ids an outline record carries.
    static constexpr uint32_t kFirstIdClass = 10;
    static constexpr uint32_t kSecondIdClass = 11;

    SOutlineShipLook() : shipType(0), firstId(0), secondId(0), value(0) { memset(bytes, 0, sizeof bytes); }

    CStringW name;
    uint16_t shipType;
    uint8_t bytes[kLookBytes];
    uint32_t firstId;    // class 10
    uint32_t secondId;   // class 11
    uint16_t value;
};

class CCharaStatusNotifyObj : public CCharaBaseInfoNotifyObj {
    DECLARE_DYNAMIC(CCharaStatusNotifyObj)
public:
    // Bits 12 to 14 of the packed value.
    uint32_t GetPackedBits() const { return (m_Packed >> 12) & 0x7; }
    // The fifth value of item 17: low 7 bits a number, bit 7 a flag.
    uint32_t GetItem17Number() const { return m_Item17[4] & 0x7F; }
    bool GetItem17Flag() const { return (m_Item17[4] & 0x80) != 0; }
    const CBFInfoNotifyObj& GetBattleInfo() const { return m_battleInfo; }
    CBFInfoNotifyObj& GetBattleInfo() { return m_battleInfo; }

    MSG_ARRAY(uint32_t, Head, 4)         // [0]: the status mask
    MSG_ARRAY(uint16_t, Halves, 2)       // a 32-bit value split low, high
    MSG_FIELD(uint32_t, Value0, 0)
    MSG_ARRAY(uint16_t, Values16, 10)
    MSG_VECTOR(Direction1, DefaultDirection())
    MSG_FIELD(uint8_t, StatusByte1, 0)
    MSG_VECTOR(Direction2, DefaultDirection())
    MSG_ARRAY(uint8_t, StatusBytes2, 2)
    MSG_FIELD(uint32_t, Packed, 0)
    MSG_FIELD(uint32_t, PoseValue, 0)
    MSG_ARRAY(uint8_t, PoseBytes, 3)     // two pose bytes, extra byte A
    MSG_FIELD(uint32_t, ExtraValue, 0)
    MSG_ARRAY(uint8_t, ExtraBytes, 2)
    MSG_FIELD(uint16_t, Value18, 0)
    MSG_FIELD(uint8_t, Item14, 0)
    MSG_FIELD(uint32_t, Item15Value1, 0)
    MSG_FIELD(uint8_t, Item15Byte1, 0)
    MSG_FIELD(uint32_t, Item15Value2, 0)
    MSG_FIELD(uint8_t, Item15Byte2, 0)
    MSG_ARRAY(uint32_t, Item16, 5)
    MSG_FIELD(uint16_t, Item16Short, 0)
    MSG_ARRAY(uint32_t, Item17, 5)
    MSG_ARRAY(uint32_t, Item18, 3)
    MSG_ARRAY(uint32_t, StatusArray5, 5)
    MSG_ARRAY(uint32_t, StatusArray4, 4)
private:
    CBFInfoNotifyObj m_battleInfo;
    MSG_FIELD(uint16_t, Item21Short, 0)
    MSG_FIELD(uint32_t, Item21Value, 0)
    MSG_FIELD(uint8_t, Item21Byte, 0)
    MSG_ARRAY(uint32_t, Item22, 9)
    MSG_FIELD(uint8_t, Item22Byte, 0)
    MSG_FIELD(uint32_t, Item22Value, 0)
    MSG_ARRAY(uint8_t, ThreeBytes, 3)
    MSG_FIELD(uint8_t, Item23Byte1, 0)
    MSG_FIELD(uint8_t, Item23Byte2, 0)
    MSG_FIELD(uint32_t, Item24Value, 0)
    MSG_FIELD(uint8_t, Item24Byte1, 0)
    MSG_FIELD(uint8_t, Item24Byte2, 0)
};

// The outline of a character, a ship or a bare position, filled from a
// message or from an outline record.
class CCharaOutlineNotifyObj : public CCharaBaseInfoNotifyObj {
    DECLARE_DYNAMIC(CCharaOutlineNotifyObj)
public:
    enum EKind { kCharacter = 0, kShip = 1, kPosition = 2 };
    // An outline record: u8 kind, u8 payload length, 255 payload bytes whose
    // multi-byte numbers are little-endian.
    static constexpr int kRecordBytes = 257;
    // The packed appearance of a character outline (the character model
    // unpacks it) and its six equipment ids.
    static constexpr int kPackedLookBytes = 17;
    static constexpr int kEquipSlots = 6;

    struct SPosition {
        uint8_t value1;
        int32_t value2;
        float scalar1;
        float scalar2;
        D3DXVECTOR4 position;
        D3DXVECTOR4 direction;
        uint32_t noPosition;
    };

    CCharaOutlineNotifyObj();

    // Takes the id and the record's kind and fills the part the kind names.
    void SetFromRecord(uint32_t id, const uint8_t (&record)[kRecordBytes]);

    bool IsCharacter() const { return m_Kind == kCharacter; }
    bool IsShip() const { return m_Kind == kShip; }
    bool IsPosition() const { return m_Kind == kPosition; }
    const uint8_t* GetPackedLook() const { return m_packedLook; }
    uint8_t* EditPackedLook() { return m_packedLook; }
    const SOutlineShipLook& GetShipLook() const { return m_shipLook; }
    SOutlineShipLook& GetShipLook() { return m_shipLook; }
    const SPosition& GetPositionRecord() const { return m_position; }
    SPosition& GetPositionRecord() { return m_position; }

    MSG_FIELD(uint8_t, Kind, kCharacter)
private:
    uint8_t m_packedLook[kPackedLookBytes] = {};
    MSG_ARRAY(uint16_t, EquipId, kEquipSlots)
private:
    SOutlineShipLook m_shipLook;
    SPosition m_position;
    MSG_ARRAY(uint8_t, Trailing, 3)
};

class CCharaActionNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaActionNotifyObj)
public:
    static constexpr int kEntries = 3;
    struct SEntry {
        uint32_t value;
        uint16_t shortValue;
    };
    // Copies entry i out; false (out untouched) outside the three.
    bool GetEntry(int index, SEntry& out) const { return CopyElement(m_entries, index, out); }
    void SetEntry(int index, const SEntry& entry) { SetElement(m_entries, index, entry); }

    MSG_VECTOR(Position, DefaultPosition())
    MSG_VECTOR(Direction, DefaultDirection())
    MSG_FIELD(uint32_t, ActionCode, 0)
    MSG_FIELD(uint32_t, Value4, 0)
    MSG_FIELD(uint8_t, Byte5, 0)
    MSG_FIELD(uint8_t, Byte6, 0)
    MSG_FIELD(uint32_t, Value7, 0)
    MSG_FIELD(uint8_t, Byte8, 0)
    MSG_FIELD(uint32_t, ActionValue, 0)
    MSG_FIELD(uint8_t, Byte10, 0)
    MSG_FIELD(uint16_t, Short11, 0)
    MSG_FIELD(uint32_t, Value12, 0)
    MSG_FIELD(uint16_t, Short13, 0)
    MSG_FIELD(uint8_t, Byte14, 0)
    MSG_FIELD(float, Speed, 0.0f)
    MSG_FIELD(uint32_t, Value16, 0)
    MSG_FIELD(uint32_t, Value17, 0)
    MSG_TEXT(Text)
    MSG_FIELD(uint32_t, Value19, 0)
    MSG_FIELD(uint8_t, ActionByte1, 0)
    MSG_FIELD(uint8_t, ActionByte2, 0)
    MSG_FIELD(uint32_t, Value22, 0)
    MSG_FIELD(uint8_t, ActionState, 0)
    MSG_FIELD(uint8_t, Byte24, 0)
    MSG_FIELD(uint16_t, Short25, 0)
    MSG_FIELD(uint16_t, Short26, 0)
    MSG_FIELD(uint8_t, Byte27, 0)
    MSG_FIELD(uint32_t, MoveValue, 0)
private:
    SEntry m_entries[kEntries] = {};
    MSG_FIELD(uint8_t, WalkFlag, 0)
};

class CShipNotifyObj : public CCharaActionNotifyObj {
    DECLARE_DYNAMIC(CShipNotifyObj)
public:
    static constexpr int kCoursePoints = 3;
    CShipNotifyObj();

    // Copies point i out; false (out untouched) outside the three.
    bool GetCoursePoint(int index, D3DXVECTOR4& out) const { return CopyElement(m_points, index, out); }
    void SetCoursePoint(int index, const D3DXVECTOR4& point) { SetElement(m_points, index, point); }
    // Low 7 bits of the packed extra value, and bit 7.
    uint32_t GetExtraNumber() const { return m_PackedExtra & 0x7F; }
    bool GetExtraFlag() const { return (m_PackedExtra & 0x80) != 0; }

private:
    D3DXVECTOR4 m_points[kCoursePoints];
    MSG_ARRAY(float, Heading, kCoursePoints)   // radians
    MSG_FIELD(uint32_t, CourseKind, 0)
    MSG_FIELD(float, Duration, 0.0f)           // seconds
    MSG_ARRAY(uint32_t, State, 3)
    MSG_FIELD(uint32_t, PackedExtra, 0)
    MSG_FIELD(uint32_t, ExtraPresent, 0)
};

class CShipSailrateNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CShipSailrateNotifyObj)
    MSG_FIELD(uint8_t, SailRate, 0)
};

class CShipFollowNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CShipFollowNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_TEXT(Text1)
    MSG_TEXT(Text2)
};

class CSkillUseNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CSkillUseNotifyObj)
public:
    static constexpr int kTargets = 4;
    struct STarget {
        uint16_t number;
        uint16_t kind;
        uint8_t value;
    };
    const STarget* GetTargets() const { return m_targets; }
    STarget* EditTargets() { return m_targets; }

    MSG_FIELD(uint16_t, Skill, 0)
private:
    STarget m_targets[kTargets] = {};
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

class CSkillAttentionNotifyObj : public CObject {
    DECLARE_DYNAMIC(CSkillAttentionNotifyObj)
public:
    const CWordArray& GetValues() const { return m_values; }
    CWordArray& GetValues() { return m_values; }

private:
    CWordArray m_values;
};

class CObservationNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CObservationNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_VECTOR(Position, DefaultPosition())
};

class CEffectNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CEffectNotifyObj)
public:
    static constexpr uint32_t kDefaultEffectId = 1148;

    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint32_t, EffectId, kDefaultEffectId)
    MSG_VECTOR(Position, DefaultPosition())
    MSG_FIELD(uint32_t, ByteValue, 0)
};

class CSalvageNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CSalvageNotifyObj)
public:
    // The message's flag byte is signed: only a value above 0 sets the flag.
    void SetFlagFromByte(uint8_t flagByte) { m_Flag = static_cast<int8_t>(flagByte) > 0 ? 1 : 0; }

    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint32_t, Flag, 0)
};

class CCreatureNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCreatureNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
};

class CCharaCommandExecNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaCommandExecNotifyObj)
    MSG_FIELD(uint8_t, Command, 0)
};

class CCharaTroubleNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaTroubleNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CCharaShipTroubleNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaShipTroubleNotifyObj)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
};

class CCharaConditionNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaConditionNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint16_t, Short, 0)
};

class CCharaOtherNameNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaOtherNameNotifyObj)
    MSG_FIELD(uint16_t, Short1, 0)
    MSG_FIELD(uint16_t, Short2, 0)
};

class CCharaStageBenefitNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaStageBenefitNotifyObj)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
};

class CCharaUserStateNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaUserStateNotifyObj)
    MSG_FIELD(uint16_t, UserState, 0)
};

class CCharaAppealNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaAppealNotifyObj)
    MSG_FIELD(uint8_t, Appeal, 0)
};

class CCharaBlackoutNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaBlackoutNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

// The argument bytes an affair carries.
static constexpr int kAffairArgumentBytes = 256;

class CCharaAffairNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaAffairNotifyObj)
public:
    const uint8_t* GetArguments() const { return m_arguments; }
    uint8_t* EditArguments() { return m_arguments; }

    MSG_FIELD(uint16_t, AffairId, 0)
    MSG_FIELD(uint32_t, Flag, 0)
private:
    uint8_t m_arguments[kAffairArgumentBytes] = {};
};

class CCharaStrAffairNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaStrAffairNotifyObj)
public:
    const uint8_t* GetArguments() const { return m_arguments; }
    uint8_t* EditArguments() { return m_arguments; }

    MSG_FIELD(uint32_t, ArgumentSize, 0)
    MSG_FIELD(uint16_t, AffairId, 0)
private:
    uint8_t m_arguments[kAffairArgumentBytes] = {};
    MSG_TEXT(Text)
};

// A bazaar notice: one 220-byte record that the affair queue stores and
// rebuilds the object from.
class CCharaBazaarNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaBazaarNotifyObj)
public:
    static constexpr int kRecordBytes = 220;
    struct SRecord {
        uint32_t value1;
        uint32_t value2;
        uint32_t value3;
        uint8_t block1[144];   // begins with the UTF-16 name
        uint8_t block2[64];
    };
    static_assert(sizeof(SRecord) == kRecordBytes, "the bazaar record is 220 bytes");

    CCharaBazaarNotifyObj() { memset(&m_record, 0, sizeof m_record); }
    // Both copy the whole record and return its length.
    int CopyOut(void* out) const;
    int CopyIn(const void* in);
    const SRecord& GetRecord() const { return m_record; }
    uint32_t GetFirstValue() const { return m_record.value1; }
    const wchar_t* GetNameAddress() const { return reinterpret_cast<const wchar_t*>(m_record.block1); }

private:
    SRecord m_record;
};

class CNPCEmotionNotifyObj : public CObject {
    DECLARE_DYNAMIC(CNPCEmotionNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

class CFortuneNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CFortuneNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

class CHistoricalEventNotifyObj : public CObject {
    DECLARE_DYNAMIC(CHistoricalEventNotifyObj)
    MSG_ARRAY(uint8_t, Bytes, 3)
};

class CFishingDataNotifyObj : public CObject {
    DECLARE_DYNAMIC(CFishingDataNotifyObj)
public:
    bool IsFlagSet() const { return m_Flag != 0; }
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
    MSG_FIELD(uint8_t, Flag, 0)
};

class CCharaCompanyNotifyObj : public CObject {
    DECLARE_DYNAMIC(CCharaCompanyNotifyObj)
    MSG_FIELD(uint32_t, CompanyId, 0)
    MSG_TEXT(CompanyName)
};

class CCharaNotifyTraceObj : public CObject {
    DECLARE_DYNAMIC(CCharaNotifyTraceObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_TEXT(Text1)
    MSG_TEXT(Text2)
};

class CNotifyItemDB : public CObject {
    DECLARE_DYNAMIC(CNotifyItemDB)
    MSG_FIELD(uint32_t, Value1, 1)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint32_t, Value3, 0)
};

class CNotifyOtherBattle : public CObject {
    DECLARE_DYNAMIC(CNotifyOtherBattle)
public:
    static constexpr int kParticipants = 2;
    // A side holds the ids of its characters; the message carries at most 15.
    static constexpr int kMaxParticipantIds = 15;
    typedef CArray<int, int> CParticipant;
    // Null outside the two records.
    const CParticipant* GetParticipant(int index) const { return index >= 0 && index < kParticipants ? &m_participants[index] : nullptr; }
    CParticipant* EditParticipant(int index) { return index >= 0 && index < kParticipants ? &m_participants[index] : nullptr; }

    MSG_FIELD(uint32_t, Value1, 0)
private:
    CParticipant m_participants[kParticipants];
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_VECTOR(Vector, DefaultPosition())
    MSG_FIELD(float, Scalar1, 0.0f)
    MSG_FIELD(float, Scalar2, 0.0f)
};

// A field object; the world state keeps whole copies of these.
class CFieldObjectNotifyObj : public CObject {
    DECLARE_DYNAMIC(CFieldObjectNotifyObj)
public:
    CFieldObjectNotifyObj() {}
    CFieldObjectNotifyObj(const CFieldObjectNotifyObj& other) = default;
    CFieldObjectNotifyObj& operator=(const CFieldObjectNotifyObj& other) = default;

    MSG_FIELD(uint32_t, ObjectId, 0)
    MSG_FIELD(int16_t, Value, 0)
    MSG_VECTOR(Position, DefaultPosition())
    MSG_VECTOR(Facing, DefaultDirection())
    MSG_FIELD(float, Scalar1, 0.0f)
    MSG_FIELD(float, Scalar2, 0.0f)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(int32_t, Value3, 0)
    MSG_FIELD(uint32_t, Flag1, 0)
    MSG_FIELD(uint32_t, Flag2, 0)
};

// The field the player is in.
class CFieldNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CFieldNotifyObj)
public:
    static constexpr uint8_t kDefaultByte2 = 7;

    bool IsFlagSet() const { return m_Flag != 0; }
    // A new reference to the shared text.
    CStringW GetText() const { return m_text; }
    void SetText(const wchar_t* text) { m_text = text ? text : L""; }
    const CArray<int, int>& GetValues() const { return m_values; }
    CArray<int, int>& GetValues() { return m_values; }

    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, kDefaultByte2)
    MSG_FIELD(uint8_t, Byte3, 0)
    MSG_FIELD(uint8_t, Byte4, 0)
    MSG_ARRAY(uint32_t, Six, 6)
    MSG_FIELD(uint8_t, Byte5, 0)
    MSG_FIELD(uint32_t, Value3, 0)
    MSG_FIELD(uint8_t, Byte6, 0)
    MSG_FIELD(uint8_t, Flag, 0)
    MSG_FIELD(uint8_t, Byte7, 0)
    MSG_FIELD(uint8_t, Byte8, 0)
    MSG_FIELD(uint32_t, Value4, 0)
private:
    CStringW m_text;
    MSG_FIELD(uint32_t, Value5, 0)
    MSG_FIELD(uint8_t, Byte9, 0)
    MSG_FIELD(uint8_t, Byte10, 0)
    MSG_FIELD(uint16_t, Short, 0)
    MSG_FIELD(uint8_t, Byte11, 0)
    MSG_FIELD(uint32_t, Value6, 0)
    MSG_FIELD(uint32_t, Value7, 0)
    MSG_FIELD(int32_t, Signed, -1)
private:
    CArray<int, int> m_values;
};
