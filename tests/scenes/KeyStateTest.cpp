// Shortcut resolution, the shortcut table and list, and the key state.
#include <gtest/gtest.h>

#include <set>

#include "scenes/KeyBindings.h"

namespace
{
SKeyLookupState KeyState(BOOL ctrl, BOOL shift, BOOL skill, BOOL sea, BOOL land, BOOL restrictedFlow)
{
    SKeyLookupState s = {};
    s.ctrl = ctrl;
    s.shift = shift;
    s.skillPanelState2 = skill;
    s.seaBattle = sea;
    s.landBattle = land;
    s.flowLocked = restrictedFlow;
    return s;
}

std::set<UINT> g_keyStateDown;
BOOL KeyStateTestDown(UINT key)
{
    return g_keyStateDown.count(key) != 0;
}
}  // namespace

TEST(KeyStateTest, ResolutionRows)
{
    CShortcutTable& slots = GetShortcutTable();
    slots.Clear();
    SetQuickSlot(0, 20);   // F1: a shortcut without battle flags
    SetQuickSlot(12, 33);  // Ctrl+F1
    struct Row
    {
        const char* what;
        UINT key;
        SKeyLookupState state;
        BOOL system;
        DWORD id;
    };
    const Row rows[] = {
        {"F1", VK_F1, KeyState(0, 0, 0, 0, 0, 0), FALSE, 20},
        {"Ctrl+F1: slot 12", VK_F1, KeyState(1, 0, 0, 0, 0, 0), FALSE, 33},
        {"Shift+F1: neither slot", VK_F1, KeyState(0, 1, 0, 0, 0, 0), FALSE, 0},
        {"1", '1', KeyState(0, 0, 0, 0, 0, 0), FALSE, 48},
        {"1 in a land battle", '1', KeyState(0, 0, 0, 0, 1, 0), FALSE, 96},
        {"F1 in a sea battle", VK_F1, KeyState(0, 0, 0, 1, 0, 0), FALSE, 41},
        // The skill panel's preference finds nothing for F1 and passes on.
        {"F1, skill panel and sea battle", VK_F1, KeyState(0, 0, 1, 1, 0, 0), FALSE, 41},
        {"8, skill panel and land battle", '8', KeyState(0, 0, 1, 0, 1, 0), FALSE, 55},
        {"restricted: Ctrl+O", 'O', KeyState(1, 0, 0, 0, 0, 1), TRUE, 11},
        {"restricted: C", 'C', KeyState(0, 0, 0, 0, 0, 1), FALSE, 0},
        {"restricted: F1", VK_F1, KeyState(0, 0, 0, 0, 0, 1), FALSE, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.id, r.system ? GetKeyUpAction(r.key, r.state) : GetKeyDownAction(r.key, r.state)) << r.what;
    ClearQuickSlots();
    EXPECT_EQ(0u, GetQuickSlot(0));
    EXPECT_EQ(0u, GetQuickSlot(24));  // outside the slots
}

TEST(KeyStateTest, ShortcutTableAndList)
{
    EXPECT_EQ(&GetShortcutRow(0), &GetShortcutRow(137));  // ids are taken modulo 137
    EXPECT_EQ(kActionSkillPanel, GetShortcutRow(108).battleFlags);
    EXPECT_EQ(kActionSeaBattle, GetShortcutRow(41).battleFlags);
    EXPECT_EQ(kActionLandBattle, GetShortcutRow(95).battleFlags);
    EXPECT_EQ(1, GetShortcutRow(36).listFlags);
    EXPECT_EQ(500u, GetShortcutRow(36).order);
    EXPECT_EQ(405u, GetShortcutRow(110).order);
    EXPECT_EQ(373, GetShortcutRow(14).name);
    EXPECT_LT(GetShortcutRow(18).name, 0);  // a name record

    CList<DWORD, DWORD> list;
    list.AddTail(999);
    ASSERT_EQ(64, BuildShortcutList(list));
    ASSERT_EQ(64, list.GetCount());
    const DWORD first[] = {14, 15, 16, 123, 124, 125, 126, 17, 129, 130, 18, 19, 104};
    POSITION pos = list.GetHeadPosition();
    for (DWORD id : first)
        EXPECT_EQ(id, list.GetNext(pos));
    EXPECT_EQ(135u, list.GetTail());
    for (POSITION p = list.GetHeadPosition(); p != NULL;)
        EXPECT_EQ(0, GetShortcutRow(list.GetNext(p)).listFlags & 1);

    const DWORD candidates[] = {20, 96, 41};
    EXPECT_EQ(41u, FindShortcutWithFlag(candidates, 3, kActionSeaBattle));
    EXPECT_EQ(96u, FindShortcutWithFlag(candidates, 3, kActionLandBattle));
    EXPECT_EQ(0u, FindShortcutWithFlag(candidates, 3, kActionSkillPanel));
    EXPECT_TRUE(IsAlwaysAllowedShortcut(13));
    EXPECT_FALSE(IsAlwaysAllowedShortcut(14));
}

TEST(KeyStateTest, NewlyPressedKeysBecomeHeldAndReleasedOnesDrop)
{
    SetKeyDownQuery(KeyStateTestDown);
    ASSERT_TRUE(InitKeyState());
    EXPECT_EQ((UINT)'A', GetKeyKindCode(KEY_KIND_A));
    EXPECT_EQ(0x7Bu, GetKeyKindCode((EKeyKind)57));  // F12
    EXPECT_EQ(0xBEu, GetKeyKindCode(KEY_KIND_PERIOD));

    g_keyStateDown = {'A', VK_UP};
    OnKeyDown('A');
    OnKeyDown(VK_UP);
    EXPECT_TRUE(IsKeyJustPressed(KEY_KIND_A));
    EXPECT_EQ(kKeyNewlyPressed, GetHeldKeyState('A'));
    UpdateKeyState();
    EXPECT_EQ(0x8001, GetHeldKeyState('A'));
    OnKeyDown('A');  // already held: unchanged
    EXPECT_EQ(0x8001, GetHeldKeyState('A'));
    UpdateKeyState();
    EXPECT_EQ(kKeyHeld, GetHeldKeyState('A'));
    EXPECT_TRUE(IsKeyHeld(KEY_KIND_A));
    EXPECT_FALSE(IsKeyJustPressed(KEY_KIND_A));
    EXPECT_TRUE(IsKeyHeld(KEY_KIND_UP));

    // Pressed and released between two updates: dropped at the next one.
    OnKeyDown('B');
    UpdateKeyState();
    EXPECT_FALSE(IsKeyHeld((EKeyKind)(KEY_KIND_A + 1)));
    OnKeyUp(VK_UP);
    EXPECT_FALSE(IsKeyHeld(KEY_KIND_UP));
    ResetHeldKeys();
    EXPECT_FALSE(IsKeyHeld(KEY_KIND_A));
    ClearKeyState();
    OnKeyDown('A');
    EXPECT_FALSE(IsKeyHeld(KEY_KIND_A));  // no kind table
    ClearHeldKeys();
    SetKeyDownQuery(NULL);
    InitKeyState();
}
