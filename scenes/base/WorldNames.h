// The world names of the united server group (the player's own world and
// the names of the others, filled from a character message) and the
// countdown of the current special field.
#pragma once

#include <list>

#include "world/QuestRecords.h"  // CUnitedWorld: id, name, text (the second name)

class CWorldNameTable
{
public:
    CWorldNameTable() : m_ownWorldId(0), m_secondWorldId(0) {}

    BYTE GetOwnWorldId() const { return m_ownWorldId; }
    void SetOwnWorldId(BYTE id) { m_ownWorldId = id; }
    BYTE GetSecondWorldId() const { return m_secondWorldId; }
    void SetSecondWorldId(BYTE id) { m_secondWorldId = id; }
    // An id already in the list is appended again; look-ups find the first.
    void AddWorld(BYTE id, const wchar_t* name, const wchar_t* name2);
    const CUnitedWorld* FindWorld(BYTE id) const;
    // Empty texts when no entry has the id.
    CStringW GetName(BYTE id) const;
    CStringW GetName2(BYTE id) const;
    // 0 when no entry's name equals the text exactly.
    BYTE FindWorldIdByName(const wchar_t* text) const;
    void Reset();

private:
    BYTE m_ownWorldId;
    BYTE m_secondWorldId;
    std::list<CUnitedWorld> m_worlds;
};

CWorldNameTable& GetWorldNameTable();

// The time limit of the current special field.
class CFieldTimeLimit
{
public:
    CFieldTimeLimit() : fieldGroupId(0), fieldId(0), secondsLeft(0.0) {}

    void SetSeconds(double n) { secondsLeft = n; }
    // Whole minutes, rounded up: 60.0 s is 1, 60.1 s is 2.
    int GetMinutesLeft() const;
    // What the countdown reads of the current field: its kind (-1 without
    // one) and its group id.
    struct SFieldView
    {
        int kind;
        int groupId;
    };
    // Elapsed seconds, every frame; counts only in the countdown's field.
    // The second form tells the caller whether the minutes shown changed.
    void Update(float dt);
    BOOL Update(float dt, const SFieldView& field);
    // The background music of the world tick.
    int GetFieldBgm() const;
    int GetFieldBgm(const SFieldView& field) const;
    // The current field as the game core sees it. The map keeps no group id
    // of its fields yet: until it does the group id reads 0, which matches
    // no countdown.
    static SFieldView GetCurrentFieldView();

    int fieldGroupId;  // 0: none
    int fieldId;
    double secondsLeft;

private:
    BOOL IsInCountdownField(const SFieldView& field) const;
};

CFieldTimeLimit& GetFieldTimeLimit();
