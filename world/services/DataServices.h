// Services of the data layer that the world state relies on and that the data
// layer does not provide yet. Minimal versions: they keep what the world state
// reads or writes and record what they are asked.
#pragma once

#include "world/services/ServiceCallObserver.h"

class CMvCharacter;

// Music of an instance field by its mode (mode 5 by the instance-dungeon level).
DWORD GetInstanceModeBgm(BYTE mode);

// Executors of the event and value affairs.
void ExecuteEventAffair(CMvCharacter* character, WORD affairId, BYTE flag);
void ExecuteValueAffair(CMvCharacter* character, WORD affairId, DWORD value, BYTE flag);

// The party of the player.
class CMvParty {
public:
    void RemoveAll() { m_members.RemoveAll(); }
    BOOL IsMember(DWORD id) const;
    CArray<DWORD, DWORD> m_members;
};

// The member group (session) of the player.
class CMvSession {
public:
    void RemoveAll() { NotifyServiceCall("Session::RemoveAll"); }
};

// The arena-battle state.
class CArenaBattleInfo {
public:
    CArenaBattleInfo() : m_running(FALSE) {}
    BOOL IsRunning() const { return m_running; }
    void Reset() { m_running = FALSE; }
    BOOL m_running;
};

// Per-login records of the data layer that the game core only empties.
class CRecipeManager {
public:
    void RemoveAll() { NotifyServiceCall("Recipes::RemoveAll"); }
};

class CAlchemyRecipeManager {
public:
    void RemoveAll() { NotifyServiceCall("AlchemyRecipes::RemoveAll"); }
};

class CSlotInfoArray {
public:
    void RemoveAll() { NotifyServiceCall("SlotInfo::RemoveAll"); }
};

class CQuestOutline {
public:
    void Clear() { NotifyServiceCall("QuestOutline::Clear"); }
};

// The word beside the function-level window map; commands open only while it is 0.
DWORD& FunctionWindowMapWord();
