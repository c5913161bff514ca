// Services of the scenes that the world state relies on. The scenes are built
// above the world state; until they land the world state carries minimal
// versions here, which keep what it reads or writes and record what they are
// asked.
#pragma once

#include <d3dx9math.h>

#include "world/scene/WorldSceneLink.h"
#include "world/services/ServiceCallObserver.h"

class CMvCharacter;
struct SSceneParamRecord;

// The instance-dungeon state of the game core.
class CInstanceDungeonInfo {
public:
    CInstanceDungeonInfo() { Clear(); }
    void Reset();
    void SetFieldId(DWORD fieldId) { m_fieldId = fieldId; }
    DWORD GetMode() const { return m_mode; }
    DWORD GetSecondFlag() const { return m_secondFlag; }
    void SetFlagA(DWORD value) { m_flagA = value; }
    void SetFlagB(DWORD value) { m_flagB = value; }

    DWORD m_mode;
    DWORD m_secondFlag;
    DWORD m_level;
    DWORD m_fieldId;
    DWORD m_flagA;
    DWORD m_flagB;
    BYTE m_areas[5][12];
    BYTE m_marks[6][8];
    float m_timer;

private:
    void Clear();
};

// Scene states that stop world input.
BOOL IsBlackoutShown();
BOOL IsWarpInFieldUnderway();

// The shortcut table of the scenes, zeroed for a new login.
void ClearShortcutTable();
