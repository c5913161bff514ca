#include "scenes/KeyBindings.h"

namespace
{
const WORD kUsed = kShortcutInUse;
const WORD kAny = kShortcutInUse | kShortcutAnyState;
const WORD kCtrl = kKeyCtrl;

// Default key presses, by action; where a digit has two entries the skill
// panel's comes first.
const SShortcutEntry kKeyDownEntries[] = {
    {16, kUsed, VK_OEM_3},
    {18, kUsed, 'C'}, {19, kUsed, 'X'}, {20, kUsed, 'I'}, {21, kUsed, 'O'},
    {22, kUsed, 'V'}, {23, kUsed, 'B'}, {24, kUsed, 'N'}, {25, kUsed, 'M'},
    {26, kUsed, 'Q'}, {27, kUsed, 'T'}, {28, kUsed, 'E'}, {30, kUsed, 'Z'},
    {31, kUsed, 'L'}, {33, kUsed, 'P'},
    {41, kUsed, VK_F1}, {42, kUsed, VK_F2}, {43, kUsed, VK_F3}, {44, kUsed, VK_F4},
    {45, kUsed, VK_F5}, {46, kUsed, VK_F6}, {47, kUsed, VK_F7},
    {48, kUsed, '1'}, {96, kUsed, '1'}, {49, kUsed, '2'}, {97, kUsed, '2'},
    {50, kUsed, '3'}, {98, kUsed, '3'}, {51, kUsed, '4'}, {99, kUsed, '4'},
    {52, kUsed, '5'}, {100, kUsed, '5'}, {53, kUsed, '6'}, {101, kUsed, '6'},
    {54, kUsed, '7'}, {102, kUsed, '7'}, {55, kUsed, '8'}, {103, kUsed, '8'},
    {56, kUsed, static_cast<WORD>(kCtrl | VK_TAB)},
    {58, kUsed, 'F'}, {59, kUsed, 'H'}, {60, kUsed, static_cast<WORD>(kCtrl | 'H')}, {61, kUsed, 'J'},
    {62, kUsed, static_cast<WORD>(kCtrl | '1')}, {63, kUsed, static_cast<WORD>(kCtrl | '2')},
    {64, kUsed, static_cast<WORD>(kCtrl | '3')},
    {62, kAny, static_cast<WORD>(kCtrl | VK_NUMPAD1)}, {63, kAny, static_cast<WORD>(kCtrl | VK_NUMPAD2)},
    {64, kAny, static_cast<WORD>(kCtrl | VK_NUMPAD3)},
    {65, kUsed, 'G'}, {66, kUsed, 'Y'}, {67, kUsed, 'R'}, {68, kUsed, static_cast<WORD>(kCtrl | 'Y')},
    {69, kUsed, 'U'}, {70, kUsed, static_cast<WORD>(kCtrl | VK_RETURN)},
    {71, kAny, static_cast<WORD>(kCtrl | 'F')}, {82, kAny, static_cast<WORD>(kCtrl | 'B')},
    {83, kAny, static_cast<WORD>(kCtrl | 'J')}, {84, kAny, static_cast<WORD>(kCtrl | 'G')},
    {95, kUsed, VK_ESCAPE},
    {108, kAny, static_cast<WORD>(kCtrl | VK_OEM_COMMA)}, {109, kAny, static_cast<WORD>(kCtrl | VK_OEM_PERIOD)},
    {116, kAny, static_cast<WORD>(kCtrl | 'K')},
};
static_assert(sizeof(kKeyDownEntries) / sizeof(kKeyDownEntries[0]) == 63, "63 default key presses");

// Default key releases: the screenshots.
const SShortcutEntry kKeyUpEntries[] = {
    {11, kUsed, static_cast<WORD>(kCtrl | 'O')},
    {12, kUsed, static_cast<WORD>(kCtrl | 'I')},
    {13, kUsed, static_cast<WORD>(kCtrl | 'P')},
    {13, kAny, static_cast<WORD>(kCtrl | VK_SNAPSHOT)},
};

const int kMaxCandidates = kShortcutSlotCount + 64;
const int kFunctionKeySlots = 12;

IKeyLookupContext* g_pContext = NULL;
SHORT g_heldKeys[256];

WORD KeyWord(UINT key, const SKeyLookupState& state)
{
    WORD word = static_cast<WORD>(key & 0xFF);
    if (state.ctrl)
        word |= kKeyCtrl;
    if (state.shift)
        word |= kKeyShift;
    if (state.alt)
        word |= kKeyAlt;
    return word;
}

int CollectFixed(const SShortcutEntry* table, int count, WORD keyWord, const SKeyLookupState& state,
                 DWORD* out, int n)
{
    for (int i = 0; i < count && n < kMaxCandidates; ++i)
    {
        const SShortcutEntry& e = table[i];
        if (!(e.flags & kShortcutInUse) || e.key != keyWord)
            continue;
        if (state.restricted && !(e.flags & kShortcutAnyState))
            continue;
        out[n++] = e.action;
    }
    return n;
}

DWORD FirstWithFlag(const DWORD* candidates, int n, WORD flag)
{
    for (int i = 0; i < n; ++i)
        if (GetActionFlags(candidates[i]) & flag)
            return candidates[i];
    return 0;
}

// The state's preferred kind of action when there is one, else the first.
DWORD Choose(const DWORD* candidates, int n, const SKeyLookupState& state)
{
    if (n == 0)
        return 0;
    DWORD action = 0;
    if (state.skillPanelState2)
        action = FirstWithFlag(candidates, n, kActionSkillPanel);
    else if (state.seaBattle)
        action = FirstWithFlag(candidates, n, kActionSeaBattle);
    else if (state.landBattle)
        action = FirstWithFlag(candidates, n, kActionLandBattle);
    if (action == 0)
        action = candidates[0];
    if (state.flowLocked && action != 11 && action != 12 && action != 13)
        return 0;
    return action;
}

void CurrentState(SKeyLookupState* state)
{
    ZeroMemory(state, sizeof(*state));
    if (g_pContext)
    {
        g_pContext->GetState(state);
        return;
    }
    state->ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    state->shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    state->alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
}
}

CShortcutTable& GetShortcutTable()
{
    static CShortcutTable s_table;
    return s_table;
}

WORD GetActionFlags(DWORD action)
{
    if (action >= 41 && action <= 47)
        return kActionSeaBattle;
    if ((action >= 48 && action <= 55) || action == 108 || action == 109)
        return kActionSkillPanel;
    if (action >= 95 && action <= 103)
        return kActionLandBattle;
    return 0;
}

const SShortcutEntry* GetFixedKeyDownEntries(int* count)
{
    *count = static_cast<int>(sizeof(kKeyDownEntries) / sizeof(kKeyDownEntries[0]));
    return kKeyDownEntries;
}

const SShortcutEntry* GetFixedKeyUpEntries(int* count)
{
    *count = static_cast<int>(sizeof(kKeyUpEntries) / sizeof(kKeyUpEntries[0]));
    return kKeyUpEntries;
}

void SetKeyLookupContext(IKeyLookupContext* context)
{
    g_pContext = context;
}

DWORD GetKeyDownAction(UINT key, const SKeyLookupState& state)
{
    DWORD candidates[kMaxCandidates];
    int n = 0;
    if (key >= VK_F1 && key < VK_F1 + kFunctionKeySlots && !state.shift && !state.alt)
    {
        const int slot = static_cast<int>(key - VK_F1) + (state.ctrl ? kFunctionKeySlots : 0);
        const DWORD action = GetShortcutTable().Get(slot);
        if (action != 0)
            candidates[n++] = action;
    }
    int count;
    const SShortcutEntry* table = GetFixedKeyDownEntries(&count);
    n = CollectFixed(table, count, KeyWord(key, state), state, candidates, n);
    return Choose(candidates, n, state);
}

DWORD GetKeyUpAction(UINT key, const SKeyLookupState& state)
{
    DWORD candidates[kMaxCandidates];
    int count;
    const SShortcutEntry* table = GetFixedKeyUpEntries(&count);
    const int n = CollectFixed(table, count, KeyWord(key, state), state, candidates, 0);
    return Choose(candidates, n, state);
}

DWORD GetKeyDownAction(UINT key)
{
    SKeyLookupState state;
    CurrentState(&state);
    return GetKeyDownAction(key, state);
}

DWORD GetKeyUpAction(UINT key)
{
    SKeyLookupState state;
    CurrentState(&state);
    return GetKeyUpAction(key, state);
}

BOOL InitKeyBindings()
{
    ClearHeldKeys();
    return TRUE;
}

void UpdateKeyBindings() {}

void ReleaseKeyBindings()
{
    ClearHeldKeys();
}

void PressKey(UINT key)
{
    g_heldKeys[key & 0xFF] = static_cast<SHORT>(0x8000);
}

void ReleaseKey(UINT key)
{
    g_heldKeys[key & 0xFF] = 0;
}

void ClearHeldKeys()
{
    ZeroMemory(g_heldKeys, sizeof(g_heldKeys));
}

BOOL IsKeyHeld(UINT key)
{
    return (g_heldKeys[key & 0xFF] & 0x8000) != 0;
}

BOOL IsShiftTabBackward(BOOL frameHasFocus)
{
    return frameHasFocus && IsKeyHeld(VK_SHIFT);
}
