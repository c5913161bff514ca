// Message objects of the sea battle field and the harbor battle field: the
// field's information, the ships on it, attacks, damage, conditions, magic,
// mines, defeated and joining ships, reconnection snapshots, harbor-battle
// attacks and effects, sailor items and battle-map targets. Positions are
// world positions; ship and item ids already carry their class.
#pragma once

#include <cstdint>

#include "protocol/objects/MessageObjects.h"
#include "protocol/objects/ObjectFields.h"

// The field's information; also the sea-battle part of a character's status.
class CBFInfoNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFInfoNotifyObj)
public:
    static constexpr int kTableEntries = 30;
    struct SEntry {
        uint32_t key;
        uint32_t value;
    };

    CBFInfoNotifyObj() {}
    CBFInfoNotifyObj(const CBFInfoNotifyObj& other) = default;
    CBFInfoNotifyObj& operator=(const CBFInfoNotifyObj& other) = default;

    // The value of the first of the used entries whose key matches, -1 when
    // none does. The stored count comes from the message: at most the 30
    // entries the table holds are searched whatever it says.
    int32_t Lookup(uint32_t key) const;
    const SEntry* GetTable() const { return m_table; }
    void SetEntry(int index, uint32_t key, uint32_t value);

    MSG_FIELD(uint32_t, Id, 0)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(float, Scalar1, 0.0f)
    MSG_FIELD(float, Scalar2, 0.0f)
    MSG_FIELD(uint32_t, EntryCount, 0)
    MSG_VECTOR(Position, DefaultPosition())
    MSG_ARRAY(uint32_t, Pair, 2)
private:
    SEntry m_table[kTableEntries] = {};
    MSG_ARRAY(uint32_t, Values, 5)
    MSG_ARRAY(uint8_t, Bytes, 2)
};

class CBFCharaNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFCharaNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint32_t, Value3, 0)
};

class CBFDerectionNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFDerectionNotifyObj)
public:
    // One (p, q) pair of the message; only pairs with both nonzero are kept.
    struct SType {
        uint32_t p;
        uint32_t q;
    };
    typedef CList<SType, const SType&> CTypeList;

    const CTypeList& GetTypes() const { return m_types; }
    CTypeList& GetTypes() { return m_types; }

    MSG_FIELD(uint32_t, Id, 0)
    MSG_VECTOR(Position, DefaultPosition())
    MSG_TEXT(Name)
private:
    CTypeList m_types;
};

// An item slot of a ship's detail: a value, the item id and a byte.
struct SBFItemSlot {
    uint32_t value;
    uint32_t itemId;
    uint8_t flag;
};

// One of the two detail records of a ship.
struct SBFDetailRecord {
    uint32_t value1;
    uint32_t value2;
    uint16_t short1;
    uint16_t short2;
    uint8_t bytes[5];
};

// The item slots that the detail message and the reconnection snapshot share.
struct SBFItemSlots {
    static constexpr int kMainSlots = 7;
    static constexpr int kExtraSlots = 2;
    SBFItemSlot main[kMainSlots];
    SBFItemSlot extra[kExtraSlots];
};

class CBFCharaDetailNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFCharaDetailNotifyObj)
public:
    static constexpr int kRecords = 2;

    const SBFItemSlot* GetMainSlots() const { return m_slots.main; }
    const SBFItemSlot* GetExtraSlots() const { return m_slots.extra; }
    SBFItemSlots& EditSlots() { return m_slots; }
    // Null outside the two records.
    const SBFDetailRecord* GetRecord(int index) const { return index >= 0 && index < kRecords ? &m_records[index] : nullptr; }
    SBFDetailRecord* EditRecord(int index) { return index >= 0 && index < kRecords ? &m_records[index] : nullptr; }

    MSG_ARRAY(uint32_t, Values, 7)
    MSG_FIELD(uint16_t, Short, 0)
    MSG_FIELD(uint32_t, Value8, 0)
    MSG_FIELD(uint8_t, Byte, 0)
private:
    SBFItemSlots m_slots = {};
    SBFDetailRecord m_records[kRecords] = {};
    MSG_FIELD(uint8_t, LastByte, 0)
};

// The fields shared by the sea and harbor attack objects, with the derived
// strength a - (b + c), never below 0.
class CBFAttackFields {
public:
    uint32_t GetRemaining() const;

    MSG_FIELD(uint32_t, Attacker, 0)
    MSG_FIELD(uint32_t, Target, 0)
    MSG_FIELD(uint8_t, A, 0)
    MSG_FIELD(uint8_t, B, 0)
    MSG_FIELD(uint8_t, C, 0)
    MSG_FIELD(uint32_t, Value6, 0)
    MSG_FIELD(uint32_t, Value7, 0)
    MSG_FIELD(uint32_t, Value8, 0)
    MSG_FIELD(uint8_t, Byte9, 0)
    MSG_FIELD(uint32_t, Value10, 0)
    MSG_FIELD(uint32_t, Value11, 0)
    MSG_FIELD(uint32_t, Value12, 0)
    MSG_FIELD(uint32_t, Value13, 0)
};

class CBFAttackDataNotifyObj : public CObject, public CBFAttackFields {
    DECLARE_DYNAMIC(CBFAttackDataNotifyObj)
};

class CBFDamageDataNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFDamageDataNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint16_t, Short1, 0)
    MSG_FIELD(uint16_t, Short2, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CBFShootResultNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFShootResultNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint16_t, Short1, 0)
    MSG_FIELD(uint16_t, Short2, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CBFCrashNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFCrashNotifyObj)
public:
    struct SShip {
        uint32_t id;
        uint16_t value;
    };
    static constexpr int kShips = 2;
    const SShip* GetShips() const { return m_ships; }
    SShip* EditShips() { return m_ships; }

private:
    SShip m_ships[kShips] = {};
};

class CBFConditionStartNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFConditionStartNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

class CBFSIConditionStartNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFSIConditionStartNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

class CBFCombatStartNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFCombatStartNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_ARRAY(uint32_t, Pair, 2)
};

class CBFCombatNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFCombatNotifyObj)
public:
    struct SCombat {
        uint32_t value1;
        uint16_t short1;
        uint8_t byte1, byte2;
        uint16_t short2;
        uint32_t value2;
        uint16_t short3;
        uint8_t byte3, byte4;
        uint16_t short4;
    };
    const SCombat* GetCombat() const { return &m_combat; }
    SCombat& EditCombat() { return m_combat; }

private:
    SCombat m_combat = {};
};

class CBFMagicNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFMagicNotifyObj)
public:
    struct STarget {
        uint32_t id;
        uint16_t value1;
        uint16_t value2;
        uint16_t value3;
    };
    typedef CArray<STarget, const STarget&> CTargetArray;

    const CTargetArray& GetTargets() const { return m_targets; }
    CTargetArray& GetTargets() { return m_targets; }

    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint16_t, Short1, 0)
    MSG_FIELD(uint16_t, Short2, 0)
private:
    CTargetArray m_targets;
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
};

class CBFMineNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFMineNotifyObj)
public:
    CBFMineNotifyObj() {}
    CBFMineNotifyObj(const CBFMineNotifyObj& other) = default;
    CBFMineNotifyObj& operator=(const CBFMineNotifyObj& other) = default;

    MSG_ARRAY(uint32_t, Values, 6)
    MSG_VECTOR(Position, DefaultPosition())
};

class CBFMineExplodeNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFMineExplodeNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_VECTOR(Position, DefaultPosition())
};

class CBFMineDamageNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFMineDamageNotifyObj)
    MSG_ARRAY(uint32_t, Values, 5)
};

class CBFDefeatShipNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFDefeatShipNotifyObj)
    MSG_ARRAY(uint32_t, Values, 4)
};

class CBFNewShipNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFNewShipNotifyObj)
    MSG_ARRAY(uint32_t, Values, 10)
};

class CBRReinforceAssistantNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBRReinforceAssistantNotifyObj)
public:
    CBRReinforceAssistantNotifyObj() {}
    CBRReinforceAssistantNotifyObj(const CBRReinforceAssistantNotifyObj& other) = default;
    CBRReinforceAssistantNotifyObj& operator=(const CBRReinforceAssistantNotifyObj& other) = default;

    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint16_t, Short1, 0)
    MSG_FIELD(uint16_t, Short2, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CBFSummonEffectNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFSummonEffectNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint16_t, Short, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CBFReinforceNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFReinforceNotifyObj)
public:
    const wchar_t* GetText() const { return m_text; }
    void SetText(const wchar_t* text) { m_text = text ? text : L""; }

private:
    CStringW m_text;
};

// The full snapshot of a running battle that a reconnecting player receives.
class CBFReconnectionNotifyObj : public CObject {
    DECLARE_DYNAMIC(CBFReconnectionNotifyObj)
public:
    static constexpr int kShipEntries = 30;
    static constexpr int kBlockBytes = 8;
    struct SShipEntry {
        uint32_t id;
        uint16_t shorts[5];
        uint32_t nibble;   // the top four bits of a message byte
        uint32_t value1;
        uint32_t byte1;
        uint32_t byte2;
        uint8_t flags[4];  // bits 0 to 3 of a message byte
    };
    typedef CList<CBFMineNotifyObj, const CBFMineNotifyObj&> CMineList;

    // The four-bit value of the first of the used entries with the id, -1
    // when none has it; at most the 30 stored entries are searched whatever
    // the stored count says.
    int32_t Lookup(uint32_t shipId) const;
    const SShipEntry* GetShips() const { return m_ships; }
    SShipEntry* EditShip(int index) { return index >= 0 && index < kShipEntries ? &m_ships[index] : nullptr; }
    const uint8_t* GetBlock() const { return m_block; }
    uint8_t* EditBlock() { return m_block; }
    const SBFItemSlot* GetMainSlots() const { return m_slots.main; }
    const SBFItemSlot* GetExtraSlots() const { return m_slots.extra; }
    SBFItemSlots& EditSlots() { return m_slots; }
    const CMineList& GetMines() const { return m_mines; }
    CMineList& GetMines() { return m_mines; }
    const CBRReinforceAssistantNotifyObj& GetAssistant() const { return m_assistant; }
    CBRReinforceAssistantNotifyObj& GetAssistant() { return m_assistant; }

    MSG_FIELD(uint32_t, Value, 0)
    MSG_VECTOR(Position, DefaultPosition())
    MSG_FIELD(float, Scalar1, 0.0f)
    MSG_FIELD(float, Scalar2, 0.0f)
    MSG_FIELD(uint32_t, ShipCount, 0)
private:
    uint8_t m_block[kBlockBytes] = {};
    MSG_ARRAY(uint8_t, Bytes, 2)
private:
    SShipEntry m_ships[kShipEntries] = {};
    MSG_FIELD(uint32_t, Value4a, 0)
    MSG_FIELD(uint32_t, Value4b, 0)
    MSG_FIELD(uint32_t, Value4c, 0)
    MSG_FIELD(uint16_t, Short4, 0)
    MSG_FIELD(uint32_t, Value4d, 0)
    MSG_FIELD(uint8_t, Byte4, 0)
    MSG_FIELD(uint32_t, Value4e, 0)
private:
    SBFItemSlots m_slots = {};
    CMineList m_mines;
    CBRReinforceAssistantNotifyObj m_assistant;
};

// Harbor battle field.
class CHBFAttackDataNotifyObj : public CObject, public CBFAttackFields {
    DECLARE_DYNAMIC(CHBFAttackDataNotifyObj)
    MSG_FIELD(uint32_t, Value14, 0)
};

class CHBFEffectDataNotifyObj : public CObject {
    DECLARE_DYNAMIC(CHBFEffectDataNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint8_t, Byte, 0)
    MSG_FIELD(uint16_t, Short, 0)
    MSG_FIELD(uint32_t, Value2, 0)
};

class CHBFEffectDataSelfNotifyObj : public CObject {
    DECLARE_DYNAMIC(CHBFEffectDataSelfNotifyObj)
public:
    static constexpr int kMaxEntries = 10;
    struct SEntry {
        uint8_t kind;
        uint16_t value;
    };
    const SEntry* GetEntries() const { return m_entries; }
    SEntry* EditEntries() { return m_entries; }

    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Count, 0)
private:
    SEntry m_entries[kMaxEntries] = {};
};

class CHBFTownInfoNotifyObj : public CObject {
    DECLARE_DYNAMIC(CHBFTownInfoNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
    MSG_FIELD(uint16_t, Short, 0)
    MSG_FIELD(uint8_t, Byte3, 0)
};

class CHBFStartStopNotifyObj : public CObject {
    DECLARE_DYNAMIC(CHBFStartStopNotifyObj)
public:
    bool IsStarted() const { return m_Flag != 0; }
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Flag, 0)
};

class CGanadorEffectDataNotifyObj : public CObject {
    DECLARE_DYNAMIC(CGanadorEffectDataNotifyObj)
public:
    static constexpr int kValues = 5;
    // An index above 4 changes nothing.
    void SetEffectValue(uint32_t value, int index) { SetElement(m_values, index, value); }
    const uint32_t* GetEffectValues() const { return m_values; }
    // A new reference to the text.
    CStringW GetText() const { return m_text; }
    void SetText(const wchar_t* text) { m_text = text ? text : L""; }

    MSG_FIELD(uint32_t, Value, 0)
private:
    uint32_t m_values[kValues] = {};
    MSG_FIELD(uint8_t, Byte1, 0)
    MSG_FIELD(uint8_t, Byte2, 0)
    MSG_FIELD(uint8_t, Byte3, 0)
private:
    CStringW m_text;
};

// Sailor items and battle-map targets.
class CCharNotifyParamObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharNotifyParamObj)
    MSG_FIELD(uint32_t, Value, 0)
};

class CSailorItemBattleNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CSailorItemBattleNotifyObj)
    MSG_FIELD(uint32_t, Value1, 0)
    MSG_FIELD(uint8_t, Byte, 0)
    MSG_FIELD(uint32_t, Value2, 0)
    MSG_FIELD(uint32_t, Value3, 0)
    MSG_FIELD(uint32_t, Value4, 0)
};

class CSailorItemEffectNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CSailorItemEffectNotifyObj)
    MSG_FIELD(uint32_t, Value, 0)
    MSG_FIELD(uint8_t, Byte, 0)
};

class CBattleMapTargetNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CBattleMapTargetNotifyObj)
public:
    uint32_t value = 0;
    uint8_t kind = 0;
};

class CBattleMapTargetAllNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CBattleMapTargetAllNotifyObj)
public:
    static constexpr int kTargets = 15;
    uint32_t targets[kTargets] = {};
};
