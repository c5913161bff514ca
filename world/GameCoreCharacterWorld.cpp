#include "platform/pch.h"

#include "world/GameCoreCharacterWorld.h"

#include "world/GameCore.h"

CMvCharacter* CGameCoreCharacterWorld::GetPlayerCharacter() { return &m_core.GetPlayer(); }

CMvCharacter* CGameCoreCharacterWorld::FindCharacter(DWORD id) { return m_core.FindCharacter(id); }

int CGameCoreCharacterWorld::GetFieldKind() { return m_core.GetMap().GetFieldKind(); }

int CGameCoreCharacterWorld::GetFieldLevel() { return (int)m_core.GetMap().GetFieldMode(); }

DWORD CGameCoreCharacterWorld::GetFieldId() { return (DWORD)m_core.GetMap().GetCurrentFieldId(); }

BOOL CGameCoreCharacterWorld::TestGameOptionFlag(DWORD mask) { return GetGameOptions().TestFlag(mask); }

DWORD CGameCoreCharacterWorld::GetGameOptionValue(int index) { return GetGameOptions().GetWorldValue(index); }

BOOL CGameCoreCharacterWorld::IsLandBattleRunning() { return m_core.GetLandBattle().m_bRunning; }

BOOL CGameCoreCharacterWorld::IsSeaBattleRunning() { return m_core.GetSeaBattle().IsInBattle(); }

BOOL CGameCoreCharacterWorld::IsSeaBattleParticipant(const CMvCharacter* character) {
    return m_core.GetSeaBattle().IsParticipant(character);
}

int CGameCoreCharacterWorld::GetPartyCount() { return (int)m_core.GetParty().m_members.GetSize(); }

DWORD CGameCoreCharacterWorld::GetPartyMemberId(int index) {
    const CArray<DWORD, DWORD>& members = m_core.GetParty().m_members;
    return index >= 0 && index < members.GetSize() ? members[index] : 0;
}

BOOL CGameCoreCharacterWorld::IsPartyMember(DWORD id) { return m_core.GetParty().IsMember(id); }

DWORD CGameCoreCharacterWorld::GetWeatherWord() { return m_core.GetCellWeatherWord(); }
