#include "platform/pch.h"

#include "login/select/CharaMakeParam.h"

#include "login/select/CharaSelectData.h"
#include "world/GameCore.h"

namespace {

void PutColor(BYTE* out, DWORD color)
{
    out[0] = (BYTE)((color >> 16) & 0xFF);
    out[1] = (BYTE)((color >> 8) & 0xFF);
    out[2] = (BYTE)(color & 0xFF);
}

void ListPairs(const CCharaMakeSkill* pairs, int count, CList<CCharaMakeSkill>& out)
{
    for (int i = 0; i < count; ++i)
        if (pairs[i].skillId != 0 && pairs[i].level != 0)
            out.AddTail(pairs[i]);
}

}  // namespace

CCharaMakeParam::CCharaMakeParam()
    : m_nation(1), m_job(1), m_styleIndex(0), m_partBIndex(0), m_partATypeIndex(0), m_partAVariantIndex(0),
      m_colorAIndex(0), m_colorBIndex(0)
{
    memset(m_jobValues, 0, sizeof m_jobValues);
    memset(m_nationSkills, 0, sizeof m_nationSkills);
    memset(m_jobSkills, 0, sizeof m_jobSkills);
    memset(m_equipment, 0, sizeof m_equipment);
}

WORD CCharaMakeParam::GetJobValue(int index) const
{
    return index >= 0 && index < kJobValues ? m_jobValues[index] : 0;
}

void CCharaMakeParam::SetJobValue(int index, WORD value)
{
    if (index >= 0 && index < kJobValues)
        m_jobValues[index] = value;
}

CCharaMakeSkill CCharaMakeParam::GetNationSkill(int index) const
{
    CCharaMakeSkill none = {0, 0};
    return index >= 0 && index < kNationSkills ? m_nationSkills[index] : none;
}

void CCharaMakeParam::SetNationSkill(int index, DWORD skillId, DWORD level)
{
    if (index < 0 || index >= kNationSkills)
        return;
    m_nationSkills[index].skillId = skillId;
    m_nationSkills[index].level = level;
}

CCharaMakeSkill CCharaMakeParam::GetJobSkill(int index) const
{
    CCharaMakeSkill none = {0, 0};
    return index >= 0 && index < kJobSkills ? m_jobSkills[index] : none;
}

void CCharaMakeParam::SetJobSkill(int index, DWORD skillId, DWORD level)
{
    if (index < 0 || index >= kJobSkills)
        return;
    m_jobSkills[index].skillId = skillId;
    m_jobSkills[index].level = level;
}

DWORD CCharaMakeParam::GetEquipItem(int field) const
{
    return field >= 0 && field < kEquipFields ? m_equipment[field] : 0;
}

void CCharaMakeParam::SetEquipItem(int field, DWORD itemId)
{
    if (field >= 0 && field < kEquipFields)
        m_equipment[field] = itemId;
}

int CCharaMakeParam::GetEquipFieldOfClass(DWORD itemClass)
{
    switch (itemClass)
    {
    case 0: return EQUIP_CLASS0;
    case 1: return EQUIP_CLASS1;
    case 2: return EQUIP_CLASS2;
    case 3: return EQUIP_CLASS3;
    default: return -1;
    }
}

void CCharaMakeParam::GetPackedLook(BYTE* packed) const
{
    const CCharaSelectData& store = GetCharaSelectData();
    memset(packed, 0, kLookBytes);
    const CCharaMakeColor a = store.GetColorA(*this);
    const CCharaMakeColor b = store.GetColorB(*this);
    packed[0] = store.GetBodyModel(*this);
    PutColor(packed + 1, a.color1);
    PutColor(packed + 4, a.color2);
    packed[7] = (BYTE)store.GetPartAType(*this);
    packed[8] = (BYTE)store.GetPartAVariant(*this);
    packed[9] = (BYTE)store.GetPartB(*this);
    PutColor(packed + 10, b.color1);
    PutColor(packed + 13, b.color2);
    packed[16] = 0;
}

void CCharaMakeParam::GetLook(SCharaLook& look) const
{
    BYTE packed[kLookBytes];
    GetPackedLook(packed);
    look.SetFromPacked(packed);
}

void CCharaMakeParam::GetEquipLook(SCharaEquipLook& look) const
{
    look.Clear();
    // Entries 0 to 3 by the item's class, 4 the fixed item.
    static const int kEntryOfField[kEquipFields] = {0, 1, 3, 2, 4};
    for (int field = 0; field < kEquipFields; ++field)
    {
        WORD lookId = 0;
        if (m_equipment[field] != 0 && FindItemLookId(m_equipment[field], lookId))
            look.entries[kEntryOfField[field]].index = lookId;
    }
}

void CCharaMakeParam::GetNationSkills(CList<CCharaMakeSkill>& out) const
{
    out.RemoveAll();
    ListPairs(m_nationSkills, kNationSkills, out);
}

void CCharaMakeParam::GetJobSkills(CList<CCharaMakeSkill>& out) const
{
    out.RemoveAll();
    ListPairs(m_jobSkills, kJobSkills, out);
}

void CCharaMakeParam::GetAllSkills(CList<CCharaMakeSkill>& out) const
{
    out.RemoveAll();
    ListPairs(m_jobSkills, kJobSkills, out);
    ListPairs(m_nationSkills, kNationSkills, out);
}

BOOL FindItemLookId(DWORD itemId, WORD& lookId)
{
    lookId = 0;
    CGameCore* core = GetGameCore();
    if (core == NULL)
        return FALSE;
    const IItemAppearanceTable* table = core->GetItemAppearances();
    const SItemAppearance* record = table != NULL ? table->FindItemAppearance(itemId) : NULL;
    if (record == NULL)
        return FALSE;
    lookId = record->appearance;
    return TRUE;
}
