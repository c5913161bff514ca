// The character being made: the one record the creation wizard edits, the
// previews draw and the character select scene turns into the create
// request; and the entries copied out of the creation data for it.
#pragma once

#include "models/character/CharaLook.h"

// Section 10: one body style.
struct CCharaMakeStyle
{
    BYTE bodyType;
    BYTE bodyModel;
};

// Sections 14 and 15: two colours, each 0x00RRGGBB.
struct CCharaMakeColor
{
    DWORD color1;
    DWORD color2;
};

struct CCharaMakeSkill
{
    DWORD skillId;
    DWORD level;
};

// Section 23: where a body style stands in the body choice view and which way
// it faces (position w 1, direction w 0).
struct CCharaMakePos
{
    int place;
    float pos[4];
    float dir[4];
};

class CCharaMakeParam
{
public:
    enum
    {
        kJobValues = 3,
        kNationSkills = 10,
        kJobSkills = 5,
        kEquipFields = 5,
        kLookBytes = 17,
    };
    // Equipment fields: the items of classes 0, 1, 3 and 2, then the fixed
    // starting item.
    enum EEquipField
    {
        EQUIP_CLASS0 = 0,
        EQUIP_CLASS1 = 1,
        EQUIP_CLASS3 = 2,
        EQUIP_CLASS2 = 3,
        EQUIP_FIXED = 4,
    };
    // An item's class is its id divided by this.
    static const DWORD kItemClassDivisor = 100000;

    CCharaMakeParam();

    const CStringW& GetName() const { return m_name; }
    void SetName(LPCWSTR name) { m_name = name != NULL ? name : L""; }
    WORD GetNation() const { return m_nation; }
    void SetNation(WORD nation) { m_nation = nation; }
    WORD GetJob() const { return m_job; }
    void SetJob(WORD job) { m_job = job; }
    // 0 outside 0-2.
    WORD GetJobValue(int index) const;
    void SetJobValue(int index, WORD value);

    // Pairs by place (0 outside the field); the setters ignore a bad place.
    CCharaMakeSkill GetNationSkill(int index) const;
    void SetNationSkill(int index, DWORD skillId, DWORD level);
    CCharaMakeSkill GetJobSkill(int index) const;
    void SetJobSkill(int index, DWORD skillId, DWORD level);

    // The equipment fields by EEquipField (0 outside them).
    DWORD GetEquipItem(int field) const;
    void SetEquipItem(int field, DWORD itemId);
    // The field an item of this class sits in: classes 0 to 3; -1 otherwise.
    static int GetEquipFieldOfClass(DWORD itemClass);
    static DWORD GetItemClass(DWORD itemId) { return itemId / kItemClassDivisor; }

    BYTE GetStyleIndex() const { return m_styleIndex; }
    void SetStyleIndex(BYTE index) { m_styleIndex = index; }
    BYTE GetPartBIndex() const { return m_partBIndex; }
    void SetPartBIndex(BYTE index) { m_partBIndex = index; }
    BYTE GetPartATypeIndex() const { return m_partATypeIndex; }
    void SetPartATypeIndex(BYTE index) { m_partATypeIndex = index; }
    BYTE GetPartAVariantIndex() const { return m_partAVariantIndex; }
    void SetPartAVariantIndex(BYTE index) { m_partAVariantIndex = index; }
    BYTE GetColorAIndex() const { return m_colorAIndex; }
    void SetColorAIndex(BYTE index) { m_colorAIndex = index; }
    BYTE GetColorBIndex() const { return m_colorBIndex; }
    void SetColorBIndex(BYTE index) { m_colorBIndex = index; }

    // The 17-byte packed look of the record's choices (from the store's
    // creation data).
    void GetPackedLook(BYTE* packed) const;
    // The look the models take: body, part A and part B.
    void GetLook(SCharaLook& look) const;
    // The equipment as the models take it: each item's look id from the item
    // look table; an item the table does not know leaves its entry empty.
    void GetEquipLook(SCharaEquipLook& look) const;

    // The pairs whose skill id and level are both set, in field order; all
    // skills are the job's, then the nation's. Each empties the list first.
    void GetNationSkills(CList<CCharaMakeSkill>& out) const;
    void GetJobSkills(CList<CCharaMakeSkill>& out) const;
    void GetAllSkills(CList<CCharaMakeSkill>& out) const;

private:
    CStringW m_name;
    WORD m_nation;
    WORD m_job;
    WORD m_jobValues[kJobValues];
    CCharaMakeSkill m_nationSkills[kNationSkills];
    CCharaMakeSkill m_jobSkills[kJobSkills];
    DWORD m_equipment[kEquipFields];
    BYTE m_styleIndex;
    BYTE m_partBIndex;
    BYTE m_partATypeIndex;
    BYTE m_partAVariantIndex;
    BYTE m_colorAIndex;
    BYTE m_colorBIndex;
};

// The look id of an item in the application's item look table (data file
// 65); FALSE when the table does not know the item. The equipment page lists
// only the candidates this knows.
BOOL FindItemLookId(DWORD itemId, WORD& lookId);
