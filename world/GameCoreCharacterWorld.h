// The game core as the characters see it: the world state's answers to the
// questions the character code asks through its own interface.
#pragma once

#include "models/character/CharacterWorld.h"

class CGameCore;

class CGameCoreCharacterWorld : public IMvCharacterWorld {
public:
    explicit CGameCoreCharacterWorld(CGameCore& core) : m_core(core), m_socket(NULL) {}

    // The application hands over its game socket (NULL: requests fail).
    void SetGameSocket(CMvSocket* socket) { m_socket = socket; }

    CMvCharacter* GetPlayerCharacter() override;
    CMvCharacter* FindCharacter(DWORD id) override;
    int GetFieldKind() override;
    int GetFieldLevel() override;
    DWORD GetFieldId() override;
    BOOL TestGameOptionFlag(DWORD mask) override;
    DWORD GetGameOptionValue(int index) override;
    DWORD GetWeatherWord() override;
    CMvSocket* GetGameSocket() override { return m_socket; }
    BOOL IsLandBattleRunning() override;
    BOOL IsSeaBattleRunning() override;
    BOOL IsSeaBattleParticipant(const CMvCharacter* character) override;
    int GetPartyCount() override;
    DWORD GetPartyMemberId(int index) override;
    BOOL IsPartyMember(DWORD id) override;

private:
    CGameCore& m_core;
    CMvSocket* m_socket;
};
