// A scriptable world for the character tests: the player, the characters by
// id, the field kind, the options, the look cache, the battle and party
// records and the socket are what a test sets; executed affairs are recorded.
#pragma once

#include <map>
#include <vector>

#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"

class CCharacterWorldDouble : public IMvCharacterWorld {
public:
    struct SCachedLook {
        WORD stamp;
        BYTE record[CMvCharacter::kLookRecordBytes];
    };

    CCharacterWorldDouble() { SetCharacterWorld(this); }
    ~CCharacterWorldDouble() override { SetCharacterWorld(NULL); }

    CMvCharacter* GetPlayerCharacter() override { return player; }
    CMvCharacter* FindCharacter(DWORD id) override
    {
        auto it = characters.find(id);
        return it != characters.end() ? it->second : NULL;
    }
    int GetFieldKind() override { return fieldKind; }
    int GetFieldLevel() override { return fieldLevel; }
    BOOL TestGameOptionFlag(DWORD mask) override { return (optionFlags & mask) != 0; }
    DWORD GetGameOptionValue(int index) override { return index >= 0 && index < 20 ? optionValues[index] : 0; }
    BOOL IsTimedStateActive(int which) override { return which == 1 && timedState1; }
    void ExecuteAffair(CMvCharacter* object, int affairId) override
    {
        affairs.push_back(std::make_pair(object, affairId));
    }
    CMvSocket* GetGameSocket() override { return socket; }
    BOOL GetCachedLandLook(DWORD id, WORD& stamp, BYTE* record) override { return Cached(landLooks, id, stamp, record); }
    BOOL GetCachedSeaLook(DWORD id, WORD& stamp, BYTE* record) override { return Cached(seaLooks, id, stamp, record); }
    BOOL IsScreenFadeCovered() override { return fadeCovered; }
    DWORD GetFieldModeValue() override { return fieldMode; }
    BOOL IsLandBattleRunning() override { return landBattle; }
    BOOL IsLandBattleMember(DWORD id) override { return landMembers.count(id) != 0; }
    int GetLandBattleMemberValue(DWORD id, int which) override
    {
        auto it = landMembers.find(id);
        return it == landMembers.end() ? (which == 1 ? -1 : 0) : it->second[which];
    }
    int GetLandBattleMemberState(DWORD id) override
    {
        auto it = landMembers.find(id);
        return it == landMembers.end() ? 0 : it->second[3];
    }
    BOOL IsSeaBattleRunning() override { return seaBattle; }
    DWORD GetSeaBattleId() override { return seaBattleId; }
    BOOL IsSeaBattleParticipant(const CMvCharacter* c) override { return seaParticipants.count(c->GetID()) != 0; }
    int GetPartyCount() override { return (int)party.size(); }
    DWORD GetPartyMemberId(int index) override
    {
        return index >= 0 && index < (int)party.size() ? party[(size_t)index] : 0;
    }
    BOOL IsPartyMember(DWORD id) override
    {
        for (DWORD member : party)
            if (member == id)
                return TRUE;
        return FALSE;
    }
    BOOL IsEventPlaying() override { return eventPlaying; }
    BOOL GetEventExclusion(int which) override { return which >= 0 && which < 2 && exclusion[which]; }

    CMvCharacter* player = NULL;
    std::map<DWORD, CMvCharacter*> characters;
    int fieldKind = 2;  // a town: land
    int fieldLevel = 0;
    DWORD optionFlags = 0;
    DWORD optionValues[20] = {};
    BOOL timedState1 = FALSE;
    std::vector<std::pair<CMvCharacter*, int>> affairs;
    CMvSocket* socket = NULL;
    std::map<DWORD, SCachedLook> landLooks, seaLooks;
    BOOL fadeCovered = FALSE;
    DWORD fieldMode = 0;
    BOOL landBattle = FALSE;
    std::map<DWORD, std::vector<int>> landMembers;  // first, second, third value, state
    BOOL seaBattle = FALSE;
    DWORD seaBattleId = 0;
    std::map<int, BOOL> seaParticipants;
    std::vector<DWORD> party;
    BOOL eventPlaying = FALSE;
    BOOL exclusion[2] = {FALSE, FALSE};

private:
    static BOOL Cached(const std::map<DWORD, SCachedLook>& looks, DWORD id, WORD& stamp, BYTE* record)
    {
        auto it = looks.find(id);
        if (it == looks.end())
            return FALSE;
        stamp = it->second.stamp;
        memcpy(record, it->second.record, sizeof it->second.record);
        return TRUE;
    }
};
