#include <gtest/gtest.h>

#include "scenes/KeyBindings.h"

namespace
{
enum EState
{
    CTRL = 1, SHIFT = 2, ALT = 4, RESTRICTED = 8, SKILL2 = 16, SEA = 32, LAND = 64, FLOW = 128,
};

SKeyLookupState State(int bits)
{
    SKeyLookupState s;
    s.ctrl = (bits & CTRL) != 0;
    s.shift = (bits & SHIFT) != 0;
    s.alt = (bits & ALT) != 0;
    s.restricted = (bits & RESTRICTED) != 0;
    s.skillPanelState2 = (bits & SKILL2) != 0;
    s.seaBattle = (bits & SEA) != 0;
    s.landBattle = (bits & LAND) != 0;
    s.flowLocked = (bits & FLOW) != 0;
    return s;
}

class CFixedContext : public IKeyLookupContext
{
public:
    void GetState(SKeyLookupState* state) override { *state = m_state; }
    SKeyLookupState m_state;
};
}

TEST(KeyBindingsTest, KeyAndModifiersToAction)
{
    CShortcutTable& slots = GetShortcutTable();
    slots.Clear();
    slots.Set(0, 20);    // F1
    slots.Set(12, 33);   // Ctrl+F1
    slots.Set(11, 129);  // F12

    struct Row { UINT key; int state; DWORD down; DWORD up; } rows[] = {
        {'C', 0, 18, 0},
        {'C', RESTRICTED, 0, 0},
        {'C', ALT, 0, 0},
        {'C', SKILL2, 18, 0},            // no skill-panel action: the first candidate
        {'C', FLOW, 0, 0},
        {'F', CTRL | RESTRICTED, 71, 0}, // any state
        {'F', 0, 58, 0},
        {VK_OEM_3, 0, 16, 0},
        {VK_ESCAPE, 0, 95, 0},
        {'1', 0, 48, 0},
        {'1', LAND, 96, 0},
        {'1', SKILL2, 48, 0},
        {'1', SKILL2 | LAND, 48, 0},
        {'8', LAND, 103, 0},
        {'1', CTRL, 62, 0},
        {'1', CTRL | RESTRICTED, 0, 0},
        {VK_NUMPAD1, CTRL | RESTRICTED, 62, 0},
        {VK_F1, 0, 20, 0},               // the player's slot comes first
        {VK_F1, SEA, 41, 0},             // in a sea battle the sea-battle action wins
        {VK_F1, RESTRICTED, 20, 0},      // slots are not fixed entries
        {VK_F1, SHIFT, 0, 0},
        {VK_F1, CTRL, 33, 0},
        {VK_F2, CTRL, 0, 0},
        {VK_F2, 0, 42, 0},
        {VK_F8, 0, 0, 0},
        {VK_F12, 0, 129, 0},
        {VK_OEM_COMMA, CTRL | RESTRICTED, 108, 0},
        {VK_TAB, CTRL, 56, 0},
        {VK_RETURN, CTRL, 70, 0},
        {'O', CTRL, 0, 11},
        {'O', CTRL | FLOW, 0, 11},
        {'I', CTRL | FLOW, 0, 12},
        {'P', CTRL | RESTRICTED, 0, 0},
        {VK_SNAPSHOT, CTRL | RESTRICTED, 0, 13},
        {'O', 0, 21, 0},
        {'O', SHIFT | CTRL, 0, 0},
    };
    for (const Row& row : rows)
    {
        const SKeyLookupState state = State(row.state);
        EXPECT_EQ(row.down, GetKeyDownAction(row.key, state)) << row.key << " state " << row.state;
        EXPECT_EQ(row.up, GetKeyUpAction(row.key, state)) << row.key << " state " << row.state;
    }

    CFixedContext context;
    context.m_state = State(LAND);
    SetKeyLookupContext(&context);
    EXPECT_EQ(97u, GetKeyDownAction('2'));
    SetKeyLookupContext(NULL);
    slots.Clear();
}

TEST(KeyBindingsTest, FixedTablesAndActionFlags)
{
    int downs = 0, ups = 0;
    const SShortcutEntry* down = GetFixedKeyDownEntries(&downs);
    GetFixedKeyUpEntries(&ups);
    EXPECT_EQ(63, downs);
    EXPECT_EQ(4, ups);
    for (int i = 0; i < downs; ++i)
    {
        EXPECT_TRUE(down[i].flags & kShortcutInUse) << down[i].action;
        EXPECT_GE(down[i].action, 11u);
        EXPECT_LE(down[i].action, 136u);
    }
    struct Row { DWORD action; WORD flags; } rows[] = {
        {41, kActionSeaBattle}, {47, kActionSeaBattle}, {48, kActionSkillPanel}, {55, kActionSkillPanel},
        {108, kActionSkillPanel}, {95, kActionLandBattle}, {103, kActionLandBattle}, {18, 0}, {104, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.flags, GetActionFlags(row.action)) << row.action;
}

TEST(KeyBindingsTest, HeldKeys)
{
    InitKeyBindings();
    EXPECT_FALSE(IsShiftTabBackward(TRUE));
    PressKey(VK_SHIFT);
    PressKey('A');
    EXPECT_TRUE(IsKeyHeld('A'));
    EXPECT_TRUE(IsShiftTabBackward(TRUE));
    EXPECT_FALSE(IsShiftTabBackward(FALSE));
    ReleaseKey(VK_SHIFT);
    EXPECT_FALSE(IsShiftTabBackward(TRUE));
    EXPECT_TRUE(IsKeyHeld('A'));
    ClearHeldKeys();
    EXPECT_FALSE(IsKeyHeld('A'));
    ReleaseKeyBindings();
}
