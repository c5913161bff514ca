#include "scenes/KeyBindings.h"

#include <algorithm>
#include <map>
#include <vector>

#include "data/MessageText.h"
#include "protocol/MvSocket.h"
#include "world/services/NetServices.h"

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
std::map<UINT, WORD> g_heldKeys;
std::map<int, UINT> g_keyBindingsKinds;
BOOL (*g_pfnKeyDown)(UINT key) = NULL;
HWND g_keyStateMainWindow = NULL;

const UINT kKeyKindCodes[KEY_KIND_COUNT] = {
    0x26, 0x28, 0x25, 0x27, 0x1B, 0xA2, 0xA3, 0xA0, 0xA1, 0x09, 0x20, 0x21, 0x22, 0x23, 0x24, 0x2D, 0x2E,
    0x0D, 0x0D, 0x08, 0x90,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6B, 0x6D, 0x6A, 0x6F, 0x6E,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M',
    'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z',
    0xBF, 0xBF, 0xBC, 0xBE,
};

// Rows of the shortcut list: id, name (negative: name record), in list order.
struct SListedShortcut
{
    DWORD id;
    int name;
};
const int kShortcutNameRecord = INT_MIN;
const SListedShortcut kListedShortcuts[] = {
    {14, 373}, {15, 721}, {16, 1394}, {123, 478}, {124, 479}, {125, 480}, {126, 481}, {17, 434},
    {129, 34009}, {130, 1546}, {18, kShortcutNameRecord | 15}, {19, kShortcutNameRecord | 16}, {104, kShortcutNameRecord | 235},
    {20, kShortcutNameRecord | 17}, {21, kShortcutNameRecord | 18}, {72, kShortcutNameRecord | 19}, {73, kShortcutNameRecord | 20}, {80, kShortcutNameRecord | 23},
    {22, kShortcutNameRecord | 24}, {23, kShortcutNameRecord | 25}, {24, kShortcutNameRecord | 26}, {105, kShortcutNameRecord | 22}, {25, kShortcutNameRecord | 27},
    {84, kShortcutNameRecord | 221}, {26, kShortcutNameRecord | 28}, {111, kShortcutNameRecord | 286}, {112, kShortcutNameRecord | 475}, {27, kShortcutNameRecord | 29},
    {75, kShortcutNameRecord | 30}, {76, kShortcutNameRecord | 31}, {114, kShortcutNameRecord | 312}, {28, kShortcutNameRecord | 32}, {106, kShortcutNameRecord | 236},
    {115, kShortcutNameRecord | 321}, {116, kShortcutNameRecord | 329}, {117, kShortcutNameRecord | 323}, {119, kShortcutNameRecord | 346},
    {136, kShortcutNameRecord | 468}, {30, kShortcutNameRecord | 34}, {31, kShortcutNameRecord | 35}, {32, kShortcutNameRecord | 36}, {77, kShortcutNameRecord | 37},
    {33, kShortcutNameRecord | 38}, {34, kShortcutNameRecord | 39}, {35, kShortcutNameRecord | 40}, {29, kShortcutNameRecord | 33}, {113, kShortcutNameRecord | 278},
    {118, kShortcutNameRecord | 297}, {37, kShortcutNameRecord | 42}, {38, kShortcutNameRecord | 43}, {39, kShortcutNameRecord | 44}, {74, kShortcutNameRecord | 170},
    {120, kShortcutNameRecord | 370}, {121, 15709}, {122, 1515}, {83, kShortcutNameRecord | 47}, {40, kShortcutNameRecord | 48},
    {127, 49002}, {128, 41927}, {131, 16224}, {132, 8990}, {133, 20809}, {134, 482}, {135, 22104},
};
const int kShortcutListedCount = (int)(sizeof(kListedShortcuts) / sizeof(kListedShortcuts[0]));
static_assert(sizeof(kListedShortcuts) / sizeof(kListedShortcuts[0]) == 64, "64 listed shortcuts");

// Orders of the listed rows, in the same sequence.
DWORD ShortcutListOrder(int i)
{
    static const DWORD kFirst[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (i < 10)
        return kFirst[i];
    i -= 10;
    if (i < 8)
        return 100 + i;
    i -= 8;
    if (i < 4)
        return 200 + i;
    i -= 4;
    if (i < 16)
        return 300 + i;
    i -= 16;
    if (i < 11)
        return 400 + i;
    i -= 11;
    static const DWORD kLast[] = {501, 502, 503, 505, 507, 508, 509, 512, 513, 514, 515, 516, 517, 518, 519, 520};
    return kLast[i];
}

BOOL IsHiddenShortcut(DWORD id)
{
    return id <= 13 || id == 36 || (id >= 41 && id <= 71) || id == 78 || id == 79 || id == 81 || id == 82 ||
           (id >= 85 && id <= 103) || (id >= 107 && id <= 110);
}

struct SShortcutRowTable
{
    SShortcutTableRow rows[kActionTableSize];

    SShortcutRowTable()
    {
        ZeroMemory(rows, sizeof(rows));
        for (DWORD id = 0; id < (DWORD)kActionTableSize; ++id)
        {
            rows[id].battleFlags = GetActionFlags(id);
            rows[id].listFlags = IsHiddenShortcut(id) ? 1 : 0;
        }
        for (int i = 0; i < kShortcutListedCount; ++i)
        {
            rows[kListedShortcuts[i].id].name = kListedShortcuts[i].name;
            rows[kListedShortcuts[i].id].order = ShortcutListOrder(i);
        }
        rows[36].order = 500;
        rows[79].order = 504;
        rows[81].order = 510;
        rows[110].order = 405;
    }
};

BOOL KeyBindingsKeyDown(UINT key)
{
    return (GetKeyState((int)key) & 0x8000) != 0;
}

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
    // A preference whose state holds but finds no candidate passes on to
    // the next.
    DWORD action = 0;
    if (state.skillPanelState2)
        action = FirstWithFlag(candidates, n, kActionSkillPanel);
    if (action == 0 && state.seaBattle)
        action = FirstWithFlag(candidates, n, kActionSeaBattle);
    if (action == 0 && state.landBattle)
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
    return InitKeyState();
}

void UpdateKeyBindings()
{
    UpdateKeyState();
}

void ReleaseKeyBindings()
{
    ClearKeyState();
}

void PressKey(UINT key)
{
    OnKeyDown(key);
}

void ReleaseKey(UINT key)
{
    OnKeyUp(key);
}

void ClearHeldKeys()
{
    ResetHeldKeys();
}

BOOL IsKeyHeld(UINT key)
{
    return g_heldKeys.find(key & 0xFF) != g_heldKeys.end();
}

void SetQuickSlot(int i, DWORD id)
{
    if (i >= 0 && i < kShortcutSlotCount)
        GetShortcutTable().Set(i, id);
}

DWORD GetQuickSlot(int i)
{
    return i >= 0 && i < kShortcutSlotCount ? GetShortcutTable().Get(i) : 0;
}

void ClearQuickSlots()
{
    GetShortcutTable().Clear();
}

BOOL SendQuickSlots()
{
    CMvSocket* socket = GetConnectedGameSocket();
    if (socket == NULL)
        return FALSE;
    uint8_t body[kShortcutSlotCount];
    for (int i = 0; i < kShortcutSlotCount; ++i)
        body[i] = (uint8_t)(GetShortcutTable().Get(i) & 0xFF);
    return socket->SendCharacter84(body) >= 0;
}

const SShortcutTableRow& GetShortcutRow(DWORD id)
{
    static const SShortcutRowTable table;
    return table.rows[id % kActionTableSize];
}

int BuildShortcutList(CList<DWORD, DWORD>& out)
{
    std::vector<std::pair<DWORD, DWORD> > sorted;  // order, id
    for (DWORD id = 0; id < (DWORD)kActionTableSize; ++id)
        if (!(GetShortcutRow(id).listFlags & 1))
            sorted.push_back(std::make_pair(GetShortcutRow(id).order, id));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::pair<DWORD, DWORD>& a, const std::pair<DWORD, DWORD>& b) { return a.first < b.first; });
    out.RemoveAll();
    for (const std::pair<DWORD, DWORD>& entry : sorted)
        out.AddTail(entry.second);
    return (int)sorted.size();
}

CStringW GetShortcutName(DWORD id)
{
    const int name = GetShortcutRow(id).name;
    if (name > 0)
        return CStringW(GetMessageText((UINT)name));
    // Name records live in the application's name table, which the client
    // does not read yet: no name.
    return CStringW();
}

DWORD FindShortcutWithFlag(const DWORD* candidates, int count, WORD mask)
{
    for (int i = 0; i < count; ++i)
        if (GetShortcutRow(candidates[i]).battleFlags & mask)
            return candidates[i];
    return 0;
}

BOOL IsAlwaysAllowedShortcut(DWORD id)
{
    return id == 11 || id == 12 || id == 13;
}

DWORD ResolveMainShortcut(UINT key)
{
    return GetKeyDownAction(key);
}

DWORD ResolveSystemShortcut(UINT key)
{
    return GetKeyUpAction(key);
}

BOOL InitKeyState()
{
    g_keyBindingsKinds.clear();
    for (int i = 0; i < KEY_KIND_COUNT; ++i)
        g_keyBindingsKinds[i] = kKeyKindCodes[i];
    g_heldKeys.clear();
    return TRUE;
}

void ClearKeyState()
{
    g_keyBindingsKinds.clear();
    g_heldKeys.clear();
}

void ResetHeldKeys()
{
    g_heldKeys.clear();
}

void OnKeyDown(UINT key)
{
    key &= 0xFF;
    if (g_heldKeys.find(key) == g_heldKeys.end())
        g_heldKeys[key] = kKeyNewlyPressed;
}

void OnKeyUp(UINT key)
{
    g_heldKeys.erase(key & 0xFF);
}

void UpdateKeyState()
{
    BOOL (*down)(UINT) = g_pfnKeyDown != NULL ? g_pfnKeyDown : KeyBindingsKeyDown;
    std::vector<UINT> released;
    for (std::map<UINT, WORD>::iterator it = g_heldKeys.begin(); it != g_heldKeys.end(); ++it)
    {
        if (!down(it->first))
        {
            released.push_back(it->first);
            continue;
        }
        if (it->second & kKeyNewlyPressed)
            it->second = (it->second & 0x0FFF) >= 1 ? kKeyHeld : (WORD)(it->second + 1);
    }
    for (UINT key : released)
        g_heldKeys.erase(key);
}

UINT GetKeyKindCode(EKeyKind kind)
{
    std::map<int, UINT>::const_iterator it = g_keyBindingsKinds.find((int)kind);
    return it != g_keyBindingsKinds.end() ? it->second : 0;
}

WORD GetHeldKeyState(UINT key)
{
    std::map<UINT, WORD>::const_iterator it = g_heldKeys.find(key & 0xFF);
    return it != g_heldKeys.end() ? it->second : 0;
}

BOOL IsKeyHeld(EKeyKind kind)
{
    const UINT code = GetKeyKindCode(kind);
    return code != 0 && IsKeyHeld(code);
}

BOOL IsKeyJustPressed(EKeyKind kind)
{
    const UINT code = GetKeyKindCode(kind);
    return code != 0 && (GetHeldKeyState(code) & kKeyNewlyPressed) != 0;
}

BOOL IsCtrlDown()
{
    if (::GetFocus() != g_keyStateMainWindow)
        return FALSE;
    BOOL (*down)(UINT) = g_pfnKeyDown != NULL ? g_pfnKeyDown : KeyBindingsKeyDown;
    return down(VK_CONTROL);
}

BOOL IsShiftDown()
{
    if (::GetFocus() != g_keyStateMainWindow)
        return FALSE;
    BOOL (*down)(UINT) = g_pfnKeyDown != NULL ? g_pfnKeyDown : KeyBindingsKeyDown;
    return down(VK_SHIFT);
}

void SetKeyDownQuery(BOOL (*query)(UINT key))
{
    g_pfnKeyDown = query;
}

void SetKeyStateMainWindow(HWND hwnd)
{
    g_keyStateMainWindow = hwnd;
}

BOOL IsShiftTabBackward(BOOL frameHasFocus)
{
    return frameHasFocus && IsKeyHeld(VK_SHIFT);
}
