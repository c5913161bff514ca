// Services of the battle, targeting and name-plate code that the world state
// relies on. Built above the world state; until it lands the world state
// carries minimal versions here (they tell a service-call observer what they are asked).
#pragma once

#include "world/services/AppServices.h"
#include "world/services/ServiceCallObserver.h"

class CMvCharacter;

// The sea-battle state of the game core.
class CSeaBattleInfo {
public:
    CSeaBattleInfo() : m_inBattle(FALSE), m_type(0), m_range(0.0f), m_counter(0) {}
    BOOL IsInBattle() const { return m_inBattle; }
    BOOL IsParticipant(const CMvCharacter* character) const;
    int GetBattleType() const { return m_type; }
    float GetRange() const { return m_range; }
    BOOL HasCounter() const { return m_counter > 0; }
    void Reset();

    BOOL m_inBattle;
    int m_type;
    float m_range;
    int m_counter;
    CArray<DWORD, DWORD> m_participants;
    int m_musicId = 0;  // the battle's music, played by the field music choice
};

// The land-battle state of the game core.
class CLandBattleInfo {
public:
    CLandBattleInfo() : m_active(FALSE) {}
    BOOL IsActive() const { return m_active; }
    // Also resets the fall record and removes the land-battle panels.
    void FullReset() {
        m_active = FALSE;
        NotifyServiceCall("LandBattle::FullReset");
    }
    void ResetMemberTables() { NotifyServiceCall("LandBattle::ResetMemberTables"); }
    BOOL m_active;
    BOOL m_bRunning = FALSE;  // the land-battle music plays while set
};

// State of the land-battle fall record; 0 when nothing is pending.
int GetLandBattleFallState();

void ClearLandBattleDelayedCommands();
// In a sea battle: the quick command of the index (0 to 6).
void UseSeaBattleCommand(int index);
void ResetSeaBattleBookkeeping();

// A field object of the world.
class CFieldObject : public CGameObject {
    DECLARE_DYNCREATE(CFieldObject)
public:
    enum { kStateNeedsInfo = 1, kStateAsked = 2, kStateArrived = 4 };

    CFieldObject() : m_state(0), m_pendingWord(0) {}
    BOOL CanDelete() const override { return TRUE; }
    // Asks for the object's information when it needs it; returns the cost.
    int RequestInfo();

    // What the server last gave of the object.
    struct SData {
        short state;
        float position[4];
        float facing[4];
        float sizes[2];
        DWORD value;
        DWORD further[2];  // taken only in the states that use them
    };

    DWORD m_state;
    SData m_data = {};
    // Set by an event of value 5 at sea; the next update there clears it.
    DWORD m_pendingWord;
};
