// Message objects of the character replies about sailing, actions, skills,
// items, quick slots, appeal comments and wanted persons.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/objects/MessageObjects.h"

class CSailShipResultObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CSailShipResultObj)
public:
    CSailShipResultObj() : m_value(0) {}
    CSailShipResultObj(const CSailShipResultObj& other) : CResultNotifyObj() { *this = other; }
    CSailShipResultObj& operator=(const CSailShipResultObj& other);

    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t v) { m_value = v; }

private:
    uint32_t m_value;
};

class CActionResultNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CActionResultNotifyObj)
public:
    CActionResultNotifyObj() : m_value(0), m_byte(0) {}
    CActionResultNotifyObj(const CActionResultNotifyObj& other) : CResultNotifyObj() { *this = other; }
    CActionResultNotifyObj& operator=(const CActionResultNotifyObj& other);

    uint32_t GetValue() const { return m_value; }
    uint8_t GetByte() const { return m_byte; }
    void SetValue(uint32_t v) { m_value = v; }
    void SetByte(uint8_t v) { m_byte = v; }

private:
    uint32_t m_value;
    uint8_t m_byte;
};

class CTownActionResultNotify : public CResultNotifyObj {
    DECLARE_DYNAMIC(CTownActionResultNotify)
public:
    CTownActionResultNotify() : m_value(0) {}
    CTownActionResultNotify(const CTownActionResultNotify& other) : CResultNotifyObj() { *this = other; }
    CTownActionResultNotify& operator=(const CTownActionResultNotify& other);

    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t v) { m_value = v; }

private:
    uint32_t m_value;
};

// The actions a character offers: entries of an action id and a value.
class CCharaDoActionNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CCharaDoActionNotifyObj)
public:
    struct SEntry {
        uint32_t actionId;
        int32_t value;
        uint32_t extra;
    };
    static constexpr uint32_t kDefaultKind = 2;

    CCharaDoActionNotifyObj() : m_kind(kDefaultKind) {}
    CCharaDoActionNotifyObj(const CCharaDoActionNotifyObj& other) : CResultNotifyObj(), m_kind(kDefaultKind) { *this = other; }
    CCharaDoActionNotifyObj& operator=(const CCharaDoActionNotifyObj& other);

    uint32_t GetKind() const { return m_kind; }
    void SetKind(uint32_t v) { m_kind = v; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }
    // The block of entries; null when there are none.
    const SEntry* GetEntries() const { return m_entries.empty() ? nullptr : m_entries.data(); }
    // Null out of range.
    const SEntry* GetEntry(int index) const;
    // A new block of count zeroed entries (none for 0).
    void Allocate(uint32_t count);
    void SetEntry(int index, uint32_t actionId, int32_t value);

private:
    uint32_t m_kind;
    std::vector<SEntry> m_entries;
};

// The skills of the player's character.
class CCharaSkillNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CCharaSkillNotifyObj)
public:
    struct SSkillEntry {
        int32_t id;
        int32_t value;
        uint32_t byte1;
        uint32_t byte2;
        uint32_t extra;
    };
    static constexpr int kMaxSkills = 200;

    CCharaSkillNotifyObj();
    CCharaSkillNotifyObj(const CCharaSkillNotifyObj& other) : CResultNotifyObj() { *this = other; }
    CCharaSkillNotifyObj& operator=(const CCharaSkillNotifyObj& other);

    uint16_t GetWord1() const { return m_word1; }
    uint16_t GetWord2() const { return m_word2; }
    void SetWords(uint16_t w1, uint16_t w2) { m_word1 = w1; m_word2 = w2; }
    uint32_t GetCount() const { return m_count; }
    // The entry at index; null at or beyond the count (or the 200 entries).
    const SSkillEntry* GetEntry(int index) const;
    // Appends one entry; false (nothing stored) when the 200 are full.
    bool AddEntry(const SSkillEntry& entry);

private:
    uint16_t m_word1;
    uint16_t m_word2;
    uint32_t m_count;
    SSkillEntry m_entries[kMaxSkills];
};

// Charge items of the player, also held by the item windows.
class CCharaChargeItemNotifyObj : public CObject {
    DECLARE_DYNAMIC(CCharaChargeItemNotifyObj)
public:
    // Charge values A, B, C, D, G, F, E, H, I.
    struct SChargeItem {
        uint32_t values[9];
    };
    typedef CList<SChargeItem, const SChargeItem&> CChargeItemList;

    CCharaChargeItemNotifyObj() : m_value(-1) {}
    CCharaChargeItemNotifyObj(const CCharaChargeItemNotifyObj& other) : CObject(), m_value(-1) { *this = other; }
    CCharaChargeItemNotifyObj& operator=(const CCharaChargeItemNotifyObj& other);

    const CChargeItemList& GetItems() const { return m_items; }
    CChargeItemList& GetItems() { return m_items; }
    int32_t GetValue() const { return m_value; }
    void SetValue(int32_t v) { m_value = v; }

private:
    CChargeItemList m_items;
    int32_t m_value;
};

// Items and charge items of the player.
class CCharaItemNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CCharaItemNotifyObj)
public:
    // Item values A, B, C, F, E, G, D and H (signed).
    struct SItem {
        uint32_t values[8];
    };
    typedef CList<SItem, const SItem&> CItemList;

    CCharaItemNotifyObj() : m_byte1(0), m_byte2(0) {}
    CCharaItemNotifyObj(const CCharaItemNotifyObj& other) : CResultNotifyObj() { *this = other; }
    CCharaItemNotifyObj& operator=(const CCharaItemNotifyObj& other);

    const CItemList& GetItems() const { return m_items; }
    CItemList& GetItems() { return m_items; }
    const CCharaChargeItemNotifyObj& GetChargeItems() const { return m_chargeItems; }
    CCharaChargeItemNotifyObj& GetChargeItems() { return m_chargeItems; }
    uint8_t GetByte1() const { return m_byte1; }
    uint8_t GetByte2() const { return m_byte2; }
    void SetBytes(uint8_t b1, uint8_t b2) { m_byte1 = b1; m_byte2 = b2; }

private:
    CItemList m_items;
    CCharaChargeItemNotifyObj m_chargeItems;
    uint8_t m_byte1;
    uint8_t m_byte2;
};

// The quick-slot contents: the list of entries and the 24 slots.
class CQuickSlotNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CQuickSlotNotifyObj)
public:
    static constexpr int kSlotCount = 24;
    struct CItem {
        CItem() : id(0), kind(0), word(0) {}
        uint32_t id;
        uint32_t kind;
        uint32_t word;
    };
    typedef CArray<CItem, const CItem&> CItemArray;

    CQuickSlotNotifyObj() {}
    CQuickSlotNotifyObj(const CQuickSlotNotifyObj& other) : CResultNotifyObj() { *this = other; }
    CQuickSlotNotifyObj& operator=(const CQuickSlotNotifyObj& other);

    const CItemArray& GetList() const { return m_list; }
    CItemArray& GetList() { return m_list; }
    const CItemArray& GetSlots() const { return m_slots; }
    CItemArray& GetSlots() { return m_slots; }
    // 1 when an element of the list has this id and kind, else 0.
    int Find(uint32_t id, uint32_t kind) const;

private:
    CItemArray m_list;
    CItemArray m_slots;
};

// The quick-slot assignment: 24 slots and 4 extra slots.
class CQuickSlotUseNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CQuickSlotUseNotifyObj)
public:
    static constexpr int kSlotCount = 24;
    static constexpr int kExtraSlotCount = 4;
    struct CItem {
        CItem() : slotId(0), kind(0), word1(0), word2(0), byte1(0), byte2(0), byte3(0), byte4(-1), word3(0) {}
        uint32_t slotId;
        uint32_t kind;
        uint32_t word1;
        uint32_t word2;
        uint32_t byte1;
        uint32_t byte2;
        uint32_t byte3;
        int32_t byte4;
        uint32_t word3;
    };
    typedef CArray<CItem, const CItem&> CItemArray;

    CQuickSlotUseNotifyObj() : m_word1(0), m_word2(0) {}
    CQuickSlotUseNotifyObj(const CQuickSlotUseNotifyObj& other) : CResultNotifyObj() { *this = other; }
    CQuickSlotUseNotifyObj& operator=(const CQuickSlotUseNotifyObj& other);

    uint16_t GetWord1() const { return m_word1; }
    uint16_t GetWord2() const { return m_word2; }
    void SetWords(uint16_t w1, uint16_t w2) { m_word1 = w1; m_word2 = w2; }
    const CItemArray& GetSlots() const { return m_slots; }
    CItemArray& GetSlots() { return m_slots; }
    const CItemArray& GetExtraSlots() const { return m_extraSlots; }
    CItemArray& GetExtraSlots() { return m_extraSlots; }

private:
    uint16_t m_word1;
    uint16_t m_word2;
    CItemArray m_slots;
    CItemArray m_extraSlots;
};

class CCharaAppealCommentNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaAppealCommentNotifyObj)
public:
    CCharaAppealCommentNotifyObj() {}
    CCharaAppealCommentNotifyObj(const CCharaAppealCommentNotifyObj& other) : CCharaNotifyBaseObj() { *this = other; }
    CCharaAppealCommentNotifyObj& operator=(const CCharaAppealCommentNotifyObj& other);

    const CStringW& GetComment() const { return m_comment; }
    void SetComment(const wchar_t* text) { m_comment = text ? text : L""; }

private:
    CStringW m_comment;
};

// Up to five wanted persons: entry i is the i-th id, name and wanted byte.
class CCharaWantedPersonNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaWantedPersonNotifyObj)
public:
    static constexpr int kMaxPersons = 5;

    CCharaWantedPersonNotifyObj();
    CCharaWantedPersonNotifyObj(const CCharaWantedPersonNotifyObj& other) : CCharaNotifyBaseObj() { *this = other; }
    CCharaWantedPersonNotifyObj& operator=(const CCharaWantedPersonNotifyObj& other);

    uint8_t GetCount() const { return m_count; }
    void SetCount(uint8_t count) { m_count = count > kMaxPersons ? kMaxPersons : count; }
    // Outside 0..4: 0 and empty text.
    uint32_t GetPersonId(int index) const { return Valid(index) ? m_ids[index] : 0; }
    CStringW GetPersonName(int index) const { return Valid(index) ? m_names[index] : CStringW(); }
    uint8_t GetWantedValue(int index) const { return Valid(index) ? m_values[index] : 0; }
    // Outside 0..4 stores nothing.
    void SetPerson(int index, uint32_t id, const wchar_t* name, uint8_t value);

private:
    static bool Valid(int index) { return index >= 0 && index < kMaxPersons; }

    uint8_t m_count;
    uint32_t m_ids[kMaxPersons];
    CStringW m_names[kMaxPersons];
    uint8_t m_values[kMaxPersons];
};
