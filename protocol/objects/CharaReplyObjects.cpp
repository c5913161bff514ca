#include "protocol/objects/CharaReplyObjects.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CSailShipResultObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CActionResultNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CTownActionResultNotify, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CCharaDoActionNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CCharaSkillNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CCharaChargeItemNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CCharaItemNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CQuickSlotNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CQuickSlotUseNotifyObj, CResultNotifyObj)
IMPLEMENT_DYNAMIC(CCharaAppealCommentNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CCharaWantedPersonNotifyObj, CCharaNotifyBaseObj)

CSailShipResultObj& CSailShipResultObj::operator=(const CSailShipResultObj& other)
{
    CResultNotifyObj::operator=(other);
    m_value = other.m_value;
    return *this;
}

CActionResultNotifyObj& CActionResultNotifyObj::operator=(const CActionResultNotifyObj& other)
{
    CResultNotifyObj::operator=(other);
    m_value = other.m_value;
    m_byte = other.m_byte;
    return *this;
}

CTownActionResultNotify& CTownActionResultNotify::operator=(const CTownActionResultNotify& other)
{
    CResultNotifyObj::operator=(other);
    m_value = other.m_value;
    return *this;
}

CCharaDoActionNotifyObj& CCharaDoActionNotifyObj::operator=(const CCharaDoActionNotifyObj& other)
{
    if (this == &other)
        return *this;
    CResultNotifyObj::operator=(other);
    m_kind = other.m_kind;
    std::vector<SEntry> copy(other.m_entries);
    m_entries.swap(copy);
    return *this;
}

const CCharaDoActionNotifyObj::SEntry* CCharaDoActionNotifyObj::GetEntry(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    return &m_entries[static_cast<size_t>(index)];
}

void CCharaDoActionNotifyObj::Allocate(uint32_t count)
{
    std::vector<SEntry> block(count, SEntry{0, 0, 0});
    m_entries.swap(block);
}

void CCharaDoActionNotifyObj::SetEntry(int index, uint32_t actionId, int32_t value)
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return;
    m_entries[static_cast<size_t>(index)].actionId = actionId;
    m_entries[static_cast<size_t>(index)].value = value;
}

CCharaSkillNotifyObj::CCharaSkillNotifyObj() : m_word1(0), m_word2(0), m_count(0)
{
    memset(m_entries, 0, sizeof m_entries);
}

CCharaSkillNotifyObj& CCharaSkillNotifyObj::operator=(const CCharaSkillNotifyObj& other)
{
    if (this == &other)
        return *this;
    CResultNotifyObj::operator=(other);
    m_word1 = other.m_word1;
    m_word2 = other.m_word2;
    m_count = other.m_count;
    memcpy(m_entries, other.m_entries, sizeof m_entries);
    return *this;
}

const CCharaSkillNotifyObj::SSkillEntry* CCharaSkillNotifyObj::GetEntry(int index) const
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_count || index >= kMaxSkills)
        return nullptr;
    return &m_entries[index];
}

bool CCharaSkillNotifyObj::AddEntry(const SSkillEntry& entry)
{
    if (m_count >= static_cast<uint32_t>(kMaxSkills))
        return false;
    m_entries[m_count++] = entry;
    return true;
}

CCharaChargeItemNotifyObj& CCharaChargeItemNotifyObj::operator=(const CCharaChargeItemNotifyObj& other)
{
    if (this == &other)
        return *this;
    m_items = other.m_items;
    m_value = other.m_value;
    return *this;
}

CCharaItemNotifyObj& CCharaItemNotifyObj::operator=(const CCharaItemNotifyObj& other)
{
    if (this == &other)
        return *this;
    CResultNotifyObj::operator=(other);
    m_items = other.m_items;
    m_chargeItems = other.m_chargeItems;
    m_byte1 = other.m_byte1;
    m_byte2 = other.m_byte2;
    return *this;
}

CQuickSlotNotifyObj& CQuickSlotNotifyObj::operator=(const CQuickSlotNotifyObj& other)
{
    CResultNotifyObj::operator=(other);
    m_list.Copy(other.m_list);
    m_slots.Copy(other.m_slots);
    return *this;
}

int CQuickSlotNotifyObj::Find(uint32_t id, uint32_t kind) const
{
    for (INT_PTR i = 0; i < m_list.GetSize(); ++i)
        if (m_list[i].id == id && m_list[i].kind == kind)
            return 1;
    return 0;
}

CQuickSlotUseNotifyObj& CQuickSlotUseNotifyObj::operator=(const CQuickSlotUseNotifyObj& other)
{
    CResultNotifyObj::operator=(other);
    m_word1 = other.m_word1;
    m_word2 = other.m_word2;
    m_slots.Copy(other.m_slots);
    m_extraSlots.Copy(other.m_extraSlots);
    return *this;
}

CCharaAppealCommentNotifyObj& CCharaAppealCommentNotifyObj::operator=(const CCharaAppealCommentNotifyObj& other)
{
    CCharaNotifyBaseObj::operator=(other);
    m_comment = other.m_comment;
    return *this;
}

CCharaWantedPersonNotifyObj::CCharaWantedPersonNotifyObj() : m_count(0)
{
    memset(m_ids, 0, sizeof m_ids);
    memset(m_values, 0, sizeof m_values);
}

CCharaWantedPersonNotifyObj& CCharaWantedPersonNotifyObj::operator=(const CCharaWantedPersonNotifyObj& other)
{
    CCharaNotifyBaseObj::operator=(other);
    m_count = other.m_count;
    for (int i = 0; i < kMaxPersons; ++i) {
        m_ids[i] = other.m_ids[i];
        m_names[i] = other.m_names[i];
        m_values[i] = other.m_values[i];
    }
    return *this;
}

void CCharaWantedPersonNotifyObj::SetPerson(int index, uint32_t id, const wchar_t* name, uint8_t value)
{
    if (!Valid(index))
        return;
    m_ids[index] = id;
    m_names[index] = name ? name : L"";
    m_values[index] = value;
}
