// The world around the characters of the movement, state and facing tests:
// a game core with a player, a field, battles, tables and a party whose
// answers are public fields; the command controller, land battle target and
// field objects of the character's move world; and a land controller that
// logs what the character asks of it. Both worlds install themselves for
// their lifetime.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "models/character/CharaController.h"
#include "models/character/CharacterMoveWorld.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"

class CTestCharacterWorld : public IMvCharacterWorld {
public:
    CTestCharacterWorld()
        : player(NULL), fieldKind(1), fieldLevel(0), landBattle(FALSE), movementLocked(FALSE), eventPlaying(FALSE) {
        timedStates[0] = timedStates[1] = FALSE;
        SetCharacterWorld(this);
    }
    ~CTestCharacterWorld() override { SetCharacterWorld(NULL); }

    CMvCharacter* GetPlayerCharacter() override { return player; }
    CMvCharacter* FindCharacter(DWORD id) override {
        auto it = characters.find(id);
        return it != characters.end() ? it->second : NULL;
    }
    int GetFieldKind() override { return fieldKind; }
    int GetFieldLevel() override { return fieldLevel; }
    BOOL IsTimedStateActive(int which) override { return which == 0 || which == 1 ? timedStates[which] : FALSE; }
    const SItemLookRecord* FindItemLook(DWORD itemId) override {
        auto it = itemLooks.find(itemId);
        return it != itemLooks.end() ? &it->second : NULL;
    }
    const SMarkRecord* FindMark(BYTE mark) override {
        auto it = marks.find(mark);
        return it != marks.end() ? &it->second : NULL;
    }
    BOOL IsItemBoundAction(int action) override { return itemBound.count(action) != 0; }
    BOOL IsMovementLocked() override { return movementLocked; }
    BOOL IsLandBattleRunning() override { return landBattle; }
    BOOL IsLandBattleMember(DWORD id) override { return landBattle && members.count(id) != 0; }
    int GetLandBattleMemberState(DWORD id) override {
        auto it = members.find(id);
        return it != members.end() ? it->second : 0;
    }
    int GetPartyCount() override { return (int)party.size(); }
    DWORD GetPartyMemberId(int index) override { return index >= 0 && index < (int)party.size() ? party[index] : 0; }
    BOOL IsPartyMember(DWORD id) override {
        for (DWORD member : party)
            if (member == id) return TRUE;
        return FALSE;
    }
    BOOL IsEventPlaying() override { return eventPlaying; }

    // A character the game core keeps; the player is kept as well.
    void Add(CMvCharacter* character) { characters[(DWORD)character->GetID()] = character; }

    CMvCharacter* player;
    std::map<DWORD, CMvCharacter*> characters;
    int fieldKind;
    int fieldLevel;
    BOOL timedStates[2];
    std::map<DWORD, SItemLookRecord> itemLooks;
    std::map<BYTE, SMarkRecord> marks;
    std::set<int> itemBound;
    BOOL landBattle;
    std::map<DWORD, int> members;  // id -> member state
    BOOL movementLocked;
    std::vector<DWORD> party;
    BOOL eventPlaying;
};

class CTestMoveWorld : public IMvCharacterMoveWorld {
public:
    CTestMoveWorld() : commandTarget(0), landBattleTarget(0), serverEvent(FALSE), touched(0), counter(0) {
        SetCharacterMoveWorld(this);
    }
    ~CTestMoveWorld() override { SetCharacterMoveWorld(NULL); }

    BOOL IsCommandTargetCharacter(DWORD id) override { return commandTarget != 0 && id == commandTarget; }
    DWORD GetCommandTargetCharacterId() override { return commandTarget; }
    BOOL RequestPersonCommandsAgain(DWORD id) override {
        requests.push_back(id);
        return TRUE;
    }
    DWORD GetLandBattleTargetId() override { return landBattleTarget; }
    BOOL IsServerEventActive() override { return serverEvent; }
    DWORD FindTouchedFieldObject(const D3DXVECTOR4&, const D3DXVECTOR4&) override { return touched; }
    WORD GetGameCoreCounter() override { return counter; }
    void QueueMessageAffair(LPCWSTR text) override { messages.push_back(text != NULL ? text : L""); }

    DWORD commandTarget;
    DWORD landBattleTarget;
    BOOL serverEvent;
    DWORD touched;
    WORD counter;
    std::vector<DWORD> requests;
    std::vector<std::wstring> messages;
};

// A land controller that logs each call as one line: "DoAction(20)",
// "StartAction(5)", "StopAndSendPosition", "ResumeWalk",
// "ReportStep(x,z,speed)", "SendPositionWhenDue".
class CRecordingLandController : public CCharaControllerLand {
public:
    explicit CRecordingLandController(CMvCharacter* owner) : CCharaControllerLand(owner) {}

    void DoAction(int action) override { Log("DoAction(" + std::to_string(action) + ")"); }
    void StartAction(int action) override { Log("StartAction(" + std::to_string(action) + ")"); }
    void StopAndSendPosition() override { Log("StopAndSendPosition"); }
    void ResumeWalk() override { Log("ResumeWalk"); }
    BOOL ReportStep(const D3DXVECTOR4& position, const D3DXVECTOR4&, float speed) override {
        char line[96];
        snprintf(line, sizeof(line), "ReportStep(%.1f,%.1f,%.1f)", position.x, position.z, speed);
        Log(line);
        return TRUE;
    }
    void SendPositionWhenDue() override { Log("SendPositionWhenDue"); }

    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& c : calls)
            if (c == line) ++n;
        return n;
    }

    std::vector<std::string> calls;

private:
    void Log(const std::string& line) { calls.push_back(line); }
};
