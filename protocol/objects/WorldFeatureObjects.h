// Message objects of the game's later features, pushed by the character state
// category: private land, the companion dolphin, fireworks, instance
// dungeons, assistants, new-town objects, map markers and the world atlas,
// phenomena, the pirates' war, monsters, lore and rescue, ship state, sailor
// items and a few character flags. Unnamed numbers keep the meaning of the
// message fields they are filled from, in the same order.
//
// The first group has accessors; the later group (from the gold-rush markers
// on) keeps public fields and a constructor only.
#pragma once

#include <cstdint>
#include <cstring>

#include "protocol/objects/MessageObjects.h"
#include "protocol/objects/ObjectFields.h"

// ---------------------------------------------------------------------------
// Accessor style

class CPrivateLandNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPrivateLandNotifyObj)
    MSG_FIELD(uint8_t, Byte, 0)
};

// The companion dolphin. With the present flag 0 only the first value and the
// flag are filled; the look stays packed (17 bytes, zero beyond what the
// message gives) for the character model to unpack.
class CDolphinNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CDolphinNotifyObj)
public:
    static constexpr int kPackedLookBytes = 17;

    const uint8_t* GetPackedLook() const { return m_packedLook; }
    uint8_t* EditPackedLook() { return m_packedLook; }
    bool IsPresent() const { return m_Flag != 0; }

    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint8_t, Flag, 0)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
private:
    uint8_t m_packedLook[kPackedLookBytes] = {};
    MSG_FIELD(uint32_t, Value2, 0)
};

class CDolphinActionNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CDolphinActionNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CFireworksItemNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CFireworksItemNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint16_t, Short, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

// One fireworks event: state 0 when pushed alone, 1 as an element of the
// event array.
class CFireworksEventNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CFireworksEventNotifyObj)
public:
    bool IsStateZero() const { return m_State == 0; }
    bool IsStateOne() const { return m_State == 1; }

    MSG_FIELD(uint16_t, Short, 0)
    MSG_FIELD(uint8_t, Byte, 0)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint32_t, Value3, 0)
    MSG_FIELD(uint8_t, State, 0)
};

class CInstanceDungeonProductionNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CInstanceDungeonProductionNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
};

class CInstanceDungeonTimeNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CInstanceDungeonTimeNotifyObj)
    MSG_FIELD(uint8_t, Byte, 0)
    MSG_FIELD(uint32_t, Value, 0)
};

class CInstanceDungeonCautionNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CInstanceDungeonCautionNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
};

class CInstanceDungeonKeyFlagNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CInstanceDungeonKeyFlagNotifyObj)
    MSG_FIELD(uint8_t, KeyFlag, 0)
};

class CInstanceDungeonGimmickChangeNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CInstanceDungeonGimmickChangeNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

class CInstanceDungeonHpNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CInstanceDungeonHpNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Byte, 0)
    MSG_FIELD(uint16_t, Short1, 0)
    MSG_FIELD(uint16_t, Short2, 0)
};

class CAssistantShipExchangeNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CAssistantShipExchangeNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint16_t, Short1, 0)
    MSG_FIELD(uint16_t, Short2, 0)
    MSG_FIELD(uint16_t, Short3, 0)
    MSG_FIELD(uint16_t, Short4, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CAssistantActionPowerNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CAssistantActionPowerNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint16_t, ActionPower, 0)
};

class CQuickSlotUseSuccessNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CQuickSlotUseSuccessNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
};

// Objects built in a new town: a count (signed on the wire, kept as sent) and
// up to 50 entries.
class CNewTownObjectBuildNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CNewTownObjectBuildNotifyObj)
public:
    static constexpr int kEntries = 50;
    struct SEntry {
        uint16_t objectId;
        uint8_t value1;
        uint8_t value2;
        uint8_t value3;
        uint8_t pair[2];
        uint8_t last;
    };

    // Copies entry i into out and returns 1; 0 (out untouched) outside 0 to 49.
    int GetEntry(int index, SEntry& out) const { return CopyElement(m_entries, index, out) ? 1 : 0; }
    void SetEntry(int index, const SEntry& entry) { SetElement(m_entries, index, entry); }

    MSG_FIELD(uint32_t, Count, 0)
private:
    SEntry m_entries[kEntries] = {};
};

// ---------------------------------------------------------------------------
// Public-field style

class CGoldRushMapMarkerNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CGoldRushMapMarkerNotifyObj)
public:
    static constexpr int kPositions = 15;
    CGoldRushMapMarkerNotifyObj();

    uint8_t count;
    D3DXVECTOR4 positions[kPositions];
};

class CWorldAtlasTriangleNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CWorldAtlasTriangleNotifyObj)
public:
    static constexpr int kCorners = 3;
    CWorldAtlasTriangleNotifyObj();

    D3DXVECTOR4 corners[kCorners];
};

class CAtlantisPositionNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CAtlantisPositionNotifyObj)
public:
    CAtlantisPositionNotifyObj();

    uint8_t byte1;
    uint32_t value;
    D3DXVECTOR4 position;
};

class CCharaAtlasLandFlagNotifyObj : public CObject {
    DECLARE_DYNAMIC(CCharaAtlasLandFlagNotifyObj)
public:
    CCharaAtlasLandFlagNotifyObj();

    uint8_t flag1;
    uint8_t flag2;
};

class CPhenomenaNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPhenomenaNotifyObj)
public:
    CPhenomenaNotifyObj();

    uint8_t byte1;
    uint32_t value1;
    D3DXVECTOR4 position;
    uint32_t value2;
    uint8_t byte2;
};

class CPhenomenaHintNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPhenomenaHintNotifyObj)
public:
    CPhenomenaHintNotifyObj();

    uint32_t value;
};

class CPetSkillSurveyNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPetSkillSurveyNotifyObj)
public:
    static constexpr int kPositions = 64;
    CPetSkillSurveyNotifyObj();

    uint32_t count;
    D3DXVECTOR4 positions[kPositions];
};

class CJASkillStatusNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CJASkillStatusNotifyObj)
public:
    CJASkillStatusNotifyObj();

    uint32_t flag1;
    uint32_t flag2;
    uint8_t byte1;
};

class CArcticPermitNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CArcticPermitNotifyObj)
public:
    CArcticPermitNotifyObj();

    uint32_t permit;
};

class CAutoNavigationNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CAutoNavigationNotifyObj)
public:
    CAutoNavigationNotifyObj();

    uint32_t routeId;
    uint8_t state;
};

// Range values are plain integers on the wire, turned into floats unscaled.
class CPiratesWarRangeNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPiratesWarRangeNotifyObj)
public:
    CPiratesWarRangeNotifyObj();

    uint32_t rangeKind;
    int32_t a;
    D3DXVECTOR4 rangeVector;   // B, C, D, 1.0
    float e;
    float f;
};

class CPiratesWarActionFlagNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPiratesWarActionFlagNotifyObj)
public:
    CPiratesWarActionFlagNotifyObj();

    uint32_t value1;
    uint32_t value2;
};

// Everything after byte1 is carried only in mode 3.
class CPiratesWarParamNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPiratesWarParamNotifyObj)
public:
    static constexpr uint8_t kFullMode = 3;
    CPiratesWarParamNotifyObj();

    uint8_t mode;
    uint32_t value1;
    uint8_t byte1;
    uint16_t shorts[3];
    uint16_t short4;
    uint8_t byte2;
    uint32_t value2;
    uint8_t byte3;
    uint8_t byte4;
    uint8_t byte5;
    uint32_t values[4];
};

class CMonsterRangeNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CMonsterRangeNotifyObj)
public:
    CMonsterRangeNotifyObj();

    uint8_t monsterKind;
    uint32_t monsterByte;
    int32_t a;
    D3DXVECTOR4 rangeVector;   // B, C, D, 1.0
    float e;
    float f;
    int32_t g;
    float h;
};

class CMonsterParamNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CMonsterParamNotifyObj)
public:
    static constexpr int kValues = 8;
    CMonsterParamNotifyObj();

    uint8_t kind;
    uint32_t charaId;
    uint32_t value;
    uint8_t byte1;
    uint32_t values[kValues];
};

class CGunPowderParamNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CGunPowderParamNotifyObj)
public:
    CGunPowderParamNotifyObj();

    uint8_t byte1;
    uint32_t values[4];
};

// The login notice keeps its two texts as the UTF-8 bytes received,
// zero-terminated within their buffers.
class CLoginNoticeNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CLoginNoticeNotifyObj)
public:
    static constexpr int kText1Bytes = 92;
    static constexpr int kText2Bytes = 182;
    CLoginNoticeNotifyObj();

    uint8_t byte1;
    char text1[kText1Bytes];
    char text2[kText2Bytes];
    uint32_t value;
    uint8_t byte2;
};

class CLoreNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CLoreNotifyObj)
public:
    CLoreNotifyObj();

    uint16_t short1;
    uint32_t value;
    D3DXVECTOR4 position;
    uint8_t byte1;
};

class CReliefRescueParamNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CReliefRescueParamNotifyObj)
public:
    CReliefRescueParamNotifyObj();

    uint8_t byte1;
    uint32_t value1;
    uint32_t value2;
};

class CShipStateNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CShipStateNotifyObj)
public:
    static constexpr int kSlots = 4;
    CShipStateNotifyObj();

    uint32_t value;
    uint8_t flags;
    uint16_t short1;
    uint16_t short2;
    uint32_t slotIndex;
    uint16_t slots[kSlots];
};

class CFantasySeaInfoNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CFantasySeaInfoNotifyObj)
public:
    CFantasySeaInfoNotifyObj();

    uint8_t halves[2];   // the 16-bit value as its two bytes, first half first
    uint32_t value;
    D3DXVECTOR4 position;
    uint8_t byte1;
};

// The four message bytes read little-endian; 0xFF000000 until filled.
class CSailorItemNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CSailorItemNotifyObj)
public:
    static constexpr uint32_t kDefaultValue = 0xFF000000u;
    CSailorItemNotifyObj();

    uint32_t value;
};

class CPursuitProductionMpdelNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CPursuitProductionMpdelNotifyObj)
public:
    CPursuitProductionMpdelNotifyObj();

    uint32_t value;
    uint8_t byte1;
    uint16_t short1;
    int32_t value2;   // -1 until filled
    int32_t value3;   // -1 until filled
    uint8_t byte2;    // 0xFF until filled
    uint8_t flag;
};

class CCharaAtkDefPlusNotifyObj : public CObject {
    DECLARE_DYNAMIC(CCharaAtkDefPlusNotifyObj)
public:
    CCharaAtkDefPlusNotifyObj();

    uint8_t byte1;
    uint8_t byte2;
};

// ---------------------------------------------------------------------------
// The notice record of the character state category: a plain record passed
// by address, not an object of the family.
class SCharaStateNotice {
public:
    SCharaStateNotice() : m_kind(0), m_flag1(0), m_flag2(0), m_value(0) {}
    ~SCharaStateNotice() {}

    uint8_t GetKind() const { return m_kind; }
    void SetKind(uint8_t kind) { m_kind = kind; }
    const CStringW& GetName() const { return m_name; }
    // A null text stores empty text.
    void SetName(const wchar_t* name) { m_name = name ? name : L""; }
    uint32_t GetFlag1() const { return m_flag1; }
    void SetFlag1(uint32_t flag) { m_flag1 = flag; }
    uint32_t GetFlag2() const { return m_flag2; }
    void SetFlag2(uint32_t flag) { m_flag2 = flag; }
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }
    const CStringW& GetText() const { return m_text; }
    void SetText(const wchar_t* text) { m_text = text ? text : L""; }

private:
    uint8_t m_kind;
    CStringW m_name;
    uint32_t m_flag1;
    uint32_t m_flag2;
    uint32_t m_value;
    CStringW m_text;
};

// ---------------------------------------------------------------------------
// The three containers of the category: the class library's list or array
// and nothing more. They carry no run-time class of their own and report
// that of CObject.

// Ids of characters that went out of the player's sight, in message order.
class CCharaOutsightNotifyObj : public CList<int, int&> {
public:
    static constexpr uint32_t kMaxIds = 64;
};

// Seal ids of a shop, in message order.
class CHongShopSealNotifyObj : public CList<int, int&> {
public:
    static constexpr uint32_t kMaxIds = 100;
};

// A list of fireworks events, each handled like one pushed alone.
class CFireworksEventNotifyArray : public CArray<CFireworksEventNotifyObj, CFireworksEventNotifyObj&> {
};
