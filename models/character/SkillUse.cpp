#include "models/character/SkillUse.h"

#include "models/character/MvCharacter.h"

namespace {

const UINT kTableBuckets = 17;
const DWORD kSkillShift = 4;
const DWORD kSkillMask = 0xFFFFu << kSkillShift;
const DWORD kRandomShift = 20;
const DWORD kFirstMark = 0x1;
const DWORD kSecondMark = 0x2;
const int kRandomLimit = 4095;

typedef CMap<unsigned int, unsigned int, SUseSkill, SUseSkill&> CUseSkillMap;

// Created on first use; emptied when the program ends.
CUseSkillMap& Table()
{
    static CUseSkillMap table;
    static bool sized = false;
    if (!sized) {
        table.InitHashTable(kTableBuckets, FALSE);
        sized = true;
    }
    return table;
}

int RandomBelow(int n) { return (int)((long long)rand() * (n + 1) / 32768); }

DWORD MakeSlot(int skillId, BOOL firstMark)
{
    const DWORD skillBits = (DWORD)(65535 - (skillId & 0xFFFF)) & 0xFFFF;
    return ((DWORD)RandomBelow(kRandomLimit) << kRandomShift) | (skillBits << kSkillShift) |
           (firstMark ? kFirstMark : 0);
}

int SlotSkill(DWORD slot) { return 65535 - (int)((slot & kSkillMask) >> kSkillShift); }

SUseSkill EmptyEntry()
{
    SUseSkill entry;
    for (DWORD& slot : entry.slots)
        slot = MakeSlot(0, FALSE);
    return entry;
}

SUseSkill* Find(DWORD charId)
{
    CUseSkillMap::CPair* pair = Table().PLookup(charId);
    return pair != NULL ? &pair->value : NULL;
}

int FindSlot(const SUseSkill& entry, int skillId)
{
    for (int i = 0; i < SUseSkill::kSlots; ++i)
        if (SlotSkill(entry.slots[i]) == skillId)
            return i;
    return -1;
}

BOOL HasAnyOf(DWORD charId, std::initializer_list<int> skills)
{
    for (int skill : skills)
        if (HasUseSkill(charId, skill))
            return TRUE;
    return FALSE;
}

} // namespace

void SetUseSkill(DWORD charId, int slot, int skillId, BOOL firstMark)
{
    if (slot < 0 || slot >= SUseSkill::kSlots)
        return;
    SUseSkill* entry = Find(charId);
    if (entry == NULL) {
        if (skillId == 0)
            return;
        SUseSkill empty = EmptyEntry();
        Table().SetAt(charId, empty);
        entry = Find(charId);
    }
    entry->slots[slot] = MakeSlot(skillId, firstMark);
    if (skillId != 0)
        return;
    for (DWORD word : entry->slots)
        if (SlotSkill(word) != 0)
            return;
    Table().RemoveKey(charId);
}

void MarkUseSkillSecond(DWORD charId, int skillId, BOOL on)
{
    SUseSkill* entry = Find(charId);
    if (!on || entry == NULL)
        return;
    const int slot = FindSlot(*entry, skillId);
    if (slot >= 0)
        entry->slots[slot] |= kSecondMark;
}

void MarkUseSkillFirst(DWORD charId, int skillId)
{
    SUseSkill* entry = Find(charId);
    if (entry == NULL)
        return;
    const int slot = FindSlot(*entry, skillId);
    if (slot >= 0)
        entry->slots[slot] |= kFirstMark;
}

BOOL HasUseSkill(DWORD charId, int skillId)
{
    const SUseSkill* entry = Find(charId);
    return entry != NULL && FindSlot(*entry, skillId) >= 0;
}

int GetUseSkillId(DWORD charId, int slot)
{
    const SUseSkill* entry = Find(charId);
    if (entry == NULL || slot < 0 || slot >= SUseSkill::kSlots)
        return 0;
    return SlotSkill(entry->slots[slot]);
}

BOOL GetUseSkillMark(DWORD charId, int slot)
{
    const SUseSkill* entry = Find(charId);
    if (entry == NULL || slot < 0 || slot >= SUseSkill::kSlots)
        return FALSE;
    return (entry->slots[slot] & kFirstMark) != 0;
}

BOOL IsUseSkillMarked(DWORD charId, int skillId)
{
    const SUseSkill* entry = Find(charId);
    if (entry == NULL)
        return FALSE;
    const int slot = FindSlot(*entry, skillId);
    return slot >= 0 && (entry->slots[slot] & kSecondMark) != 0;
}

void RemoveUseSkills(DWORD charId) { Table().RemoveKey(charId); }

void ClearUseSkills() { Table().RemoveAll(); }

DWORD GetUseSkillWord(DWORD charId, int slot)
{
    const SUseSkill* entry = Find(charId);
    return entry != NULL && slot >= 0 && slot < SUseSkill::kSlots ? entry->slots[slot] : 0;
}

int GetUseSkillCount() { return (int)Table().GetCount(); }

void CMvCharacter::GetUseSkill(SUseSkillSlot& out, int slot) const
{
    out.skillId = (DWORD)GetUseSkillId((DWORD)m_nID, slot) & 0xFFFF;
    out.firstMark = GetUseSkillMark((DWORD)m_nID, slot) ? 1 : 0;
}

void CMvCharacter::SetUseSkill(int slot, int skillId, BOOL firstMark)
{
    ::SetUseSkill((DWORD)m_nID, slot, skillId, firstMark);
}

BOOL CMvCharacter::HasUseSkill(int skillId) const { return ::HasUseSkill((DWORD)m_nID, skillId); }
void CMvCharacter::MarkUseSkillFirst(int skillId) { ::MarkUseSkillFirst((DWORD)m_nID, skillId); }
void CMvCharacter::MarkUseSkillSecond(int skillId, BOOL on) { ::MarkUseSkillSecond((DWORD)m_nID, skillId, on); }
BOOL CMvCharacter::IsUseSkillMarked(int skillId) const { return ::IsUseSkillMarked((DWORD)m_nID, skillId); }

BOOL CMvCharacter::HasSkill12() const { return HasUseSkill(12); }
BOOL CMvCharacter::HasSkillGroupA() const { return HasAnyOf((DWORD)m_nID, {16, 20, 17, 10, 11}); }

BOOL CMvCharacter::HasSkillGroupB() const
{
    for (int skill = 600; skill <= 615; ++skill)
        if (skill != 610 && HasUseSkill(skill))
            return TRUE;
    return HasAnyOf((DWORD)m_nID, {36, 37, 38, 39});
}

BOOL CMvCharacter::HasSkillGroupC() const { return HasAnyOf((DWORD)m_nID, {610, 658}); }
