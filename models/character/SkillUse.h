// The skills each character has in use, up to four at once, in one table for
// all characters keyed by character id, so that the entries outlive the
// characters' own resets.
//
// A slot word holds a random 12-bit value in bits 20 to 31 (drawn anew at each
// write), 65535 minus the skill id in bits 4 to 19 (an empty slot reads as
// skill 0), the second mark in bit 1 and the first mark in bit 0.
#pragma once

struct SUseSkill {
    static const int kSlots = 4;
    DWORD slots[kSlots];
};

// Writing skill 0 where the character has no entry creates none; clearing the
// last used slot removes the entry.
void SetUseSkill(DWORD charId, int slot, int skillId, BOOL firstMark);
void MarkUseSkillSecond(DWORD charId, int skillId, BOOL on);
void MarkUseSkillFirst(DWORD charId, int skillId);
BOOL HasUseSkill(DWORD charId, int skillId);
// 0 without an entry (or for a slot outside 0 to 3).
int GetUseSkillId(DWORD charId, int slot);
BOOL GetUseSkillMark(DWORD charId, int slot);
BOOL IsUseSkillMarked(DWORD charId, int skillId);
void RemoveUseSkills(DWORD charId);
// Empties the table (the world state's reset).
void ClearUseSkills();
// The slot word as stored (0 without an entry).
DWORD GetUseSkillWord(DWORD charId, int slot);
// The number of characters with an entry.
int GetUseSkillCount();
