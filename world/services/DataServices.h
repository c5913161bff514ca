// Services of the data layer that the world state relies on and that the data
// layer does not provide yet. Minimal versions: they keep what the world state
// reads or writes and record what they are asked (StandInLog).
#pragma once

class CMvCharacter;

// Music of an instance field by its mode (mode 5 by the instance-dungeon level).
DWORD GetInstanceModeBgm(BYTE mode);

// Executors of the event and value affairs.
void ExecuteEventAffair(CMvCharacter* character, WORD affairId, BYTE flag);
void ExecuteValueAffair(CMvCharacter* character, WORD affairId, DWORD value, BYTE flag);

// The party of the player.
class CMvParty {
public:
    CMvParty() : m_clears(0) {}
    void RemoveAll() { m_members.RemoveAll(); ++m_clears; }
    BOOL IsMember(DWORD id) const;
    CArray<DWORD, DWORD> m_members;
    int m_clears;
};

// The member group (session) of the player.
class CMvSession {
public:
    CMvSession() : m_clears(0) {}
    void RemoveAll() { ++m_clears; }
    int m_clears;
};

// The arena-battle state.
class CArenaBattleInfo {
public:
    CArenaBattleInfo() : m_running(FALSE), m_resets(0) {}
    BOOL IsRunning() const { return m_running; }
    void Reset() { m_running = FALSE; ++m_resets; }
    BOOL m_running;
    int m_resets;
};

// Per-login records of the data layer that the game core only empties.
class CRecipeManager {
public:
    CRecipeManager() : m_clears(0) {}
    void RemoveAll() { ++m_clears; }
    int m_clears;
};

class CAlchemyRecipeManager {
public:
    CAlchemyRecipeManager() : m_clears(0) {}
    void RemoveAll() { ++m_clears; }
    int m_clears;
};

class CSlotInfoArray {
public:
    CSlotInfoArray() : m_clears(0) {}
    void RemoveAll() { ++m_clears; }
    int m_clears;
};

class CQuestOutline {
public:
    CQuestOutline() : m_clears(0) {}
    void Clear() { ++m_clears; }
    int m_clears;
};

// The word beside the function-level window map; commands open only while it is 0.
DWORD& FunctionWindowMapWord();
