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

// The item data table read from its own data file: per item id the look id
// (the model part number) of the item and a second value.
class CItemDataTable {
public:
    struct SRecord {
        DWORD itemId;
        WORD lookId;
        WORD extra;
    };

    CItemDataTable() : m_loaded(FALSE) {}
    // TRUE when the file was read; the records are those that lie wholly in it.
    BOOL Load(LPCSTR path);
    void Clear();
    BOOL IsLoaded() const { return m_loaded; }
    // The record of an item id, or NULL.
    const SRecord* Find(DWORD itemId) const;
    // The item's look id; FALSE (0) when the table does not know the item.
    BOOL FindLookId(DWORD itemId, WORD& lookId) const;
    void AddRecord(DWORD itemId, WORD lookId, WORD extra);

private:
    BOOL m_loaded;
    CMap<DWORD, DWORD, SRecord, const SRecord&> m_records;
};

// Scene states that stop world input.
BOOL IsBlackoutShown();
BOOL IsWarpInFieldUnderway();

// The shortcut table of the scenes, zeroed for a new login.
void ClearShortcutTable();
