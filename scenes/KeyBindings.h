// Keyboard shortcuts: the shortcut table (names, list order and battle
// preferences of the 137 shortcut ids), the player's 24 quick-key slots, the
// fixed default keys, and the lookup from a virtual key with Ctrl, Shift and
// Alt to a shortcut id (11..136, 0 for none). Also the keys held down, by
// virtual key and by key kind.
#pragma once

const int kShortcutSlotCount = 24;
const int kFirstActionCode = 11;
const int kActionTableSize = 137;

// Modifier bits of a fixed entry's key word.
const WORD kKeyCtrl = 0x100;
const WORD kKeyShift = 0x200;
const WORD kKeyAlt = 0x400;

// Fixed entry flags.
const WORD kShortcutAnyState = 1;  // applies even in the restricted states
const WORD kShortcutInUse = 2;

// Action flags: the lookup prefers these actions in those states.
const WORD kActionSkillPanel = 1;
const WORD kActionSeaBattle = 2;
const WORD kActionLandBattle = 4;

struct SShortcutEntry
{
    DWORD action;
    WORD flags;
    WORD key;  // virtual key | modifier bits
};

// The player's quick-key slots: 0..11 answer F1..F12, 12..23 Ctrl+F1..F12.
class CShortcutTable
{
public:
    CShortcutTable() { Clear(); }
    DWORD Get(int n) const { return m_slots[n]; }
    void Set(int n, DWORD action) { m_slots[n] = action; }
    void Clear() { ZeroMemory(m_slots, sizeof(m_slots)); }

private:
    DWORD m_slots[kShortcutSlotCount];
};

CShortcutTable& GetShortcutTable();
void SetQuickSlot(int i, DWORD id);
DWORD GetQuickSlot(int i);
void ClearQuickSlots();
// The 24 slots, each cut to its low byte, to the server; FALSE without a
// connected game socket.
BOOL SendQuickSlots();

// One row of the shortcut table; ids are taken modulo 137.
struct SShortcutTableRow
{
    WORD battleFlags;  // kActionSkillPanel, kActionSeaBattle, kActionLandBattle
    BYTE listFlags;    // bit 0: not shown in the shortcut list
    BYTE spare;
    int name;          // >= 0 a message text id (0 none); top bit set: a name record
    DWORD order;       // position in the shortcut list
};
const SShortcutTableRow& GetShortcutRow(DWORD id);
// The listed shortcut ids in list order; the count.
int BuildShortcutList(CList<DWORD, DWORD>& out);
CStringW GetShortcutName(DWORD id);
// The first candidate whose battle flags contain the mask, else 0.
DWORD FindShortcutWithFlag(const DWORD* candidates, int count, WORD mask);
// The screenshots: allowed even while shortcuts are restricted.
BOOL IsAlwaysAllowedShortcut(DWORD id);

// What the lookup needs to know of the moment.
struct SKeyLookupState
{
    BOOL ctrl, shift, alt;
    // A modal window is open, no in-world scene is current, a command window
    // is open, the chat input has the focus or a window other than the chat
    // window is active: only any-state entries apply.
    BOOL restricted;
    BOOL skillPanelState2;  // operation panel 2 exists and is in state 2
    BOOL seaBattle;
    BOOL landBattle;
    BOOL flowLocked;        // the in-world scene's flow notice holds the input
};

// Supplies the state to GetKeyDownAction and GetKeyUpAction; the main frame
// installs one. Without one, the modifiers come from GetKeyState and the
// game states are all clear.
class IKeyLookupContext
{
public:
    virtual ~IKeyLookupContext() {}
    virtual void GetState(SKeyLookupState* state) = 0;
};
void SetKeyLookupContext(IKeyLookupContext* context);

DWORD GetKeyDownAction(UINT key);
DWORD GetKeyUpAction(UINT key);
DWORD GetKeyDownAction(UINT key, const SKeyLookupState& state);
DWORD GetKeyUpAction(UINT key, const SKeyLookupState& state);

WORD GetActionFlags(DWORD action);
// The fixed tables (for the assignment dialog and tests).
const SShortcutEntry* GetFixedKeyDownEntries(int* count);
const SShortcutEntry* GetFixedKeyUpEntries(int* count);

BOOL InitKeyBindings();
void UpdateKeyBindings();
void ReleaseKeyBindings();

// The frame's key handlers: the main bindings with the quick slots, and the
// system bindings (the screenshots).
DWORD ResolveMainShortcut(UINT key);
DWORD ResolveSystemShortcut(UINT key);

// Held keys, as the frame sees them pressed and released. A key pressed is
// newly pressed (0x8000, counting the updates since in bits 0-11) and held
// (0x4000) from its second update on; the update drops keys the keyboard
// no longer reports down.
enum EKeyKind
{
    KEY_KIND_UP, KEY_KIND_DOWN, KEY_KIND_LEFT, KEY_KIND_RIGHT, KEY_KIND_ESC,
    KEY_KIND_LCTRL, KEY_KIND_RCTRL, KEY_KIND_LSHIFT, KEY_KIND_RSHIFT, KEY_KIND_TAB,
    KEY_KIND_SPACE, KEY_KIND_PRIOR, KEY_KIND_NEXT, KEY_KIND_END, KEY_KIND_HOME,
    KEY_KIND_INSERT, KEY_KIND_DELETE, KEY_KIND_ENTER, KEY_KIND_ENTER2, KEY_KIND_BACK,
    KEY_KIND_NUMLOCK,
    KEY_KIND_0 = 21,
    KEY_KIND_PAD0 = 31,
    KEY_KIND_PAD_ADD = 41, KEY_KIND_PAD_SUBTRACT, KEY_KIND_PAD_MULTIPLY, KEY_KIND_PAD_DIVIDE, KEY_KIND_PAD_DECIMAL,
    KEY_KIND_F1 = 46,
    KEY_KIND_A = 58,
    KEY_KIND_SLASH = 84, KEY_KIND_SLASH2, KEY_KIND_COMMA, KEY_KIND_PERIOD,
    KEY_KIND_COUNT = 88
};
const WORD kKeyNewlyPressed = 0x8000;
const WORD kKeyHeld = 0x4000;

BOOL InitKeyState();
void ClearKeyState();
void ResetHeldKeys();
void OnKeyDown(UINT key);
void OnKeyUp(UINT key);
void UpdateKeyState();
UINT GetKeyKindCode(EKeyKind kind);
BOOL IsKeyHeld(EKeyKind kind);
BOOL IsKeyJustPressed(EKeyKind kind);
// The state word of a held key, 0 when it is not held.
WORD GetHeldKeyState(UINT key);
// Only while the window with the keyboard focus is the main window.
BOOL IsCtrlDown();
BOOL IsShiftDown();
// How the update asks whether a key is down (GetKeyState by default) and
// which window the focus test compares with.
void SetKeyDownQuery(BOOL (*query)(UINT key));
void SetKeyStateMainWindow(HWND hwnd);

void PressKey(UINT key);
void ReleaseKey(UINT key);
void ClearHeldKeys();
BOOL IsKeyHeld(UINT key);
// Shift+Tab moves the focus backwards: the frame has the focus and Shift is held.
BOOL IsShiftTabBackward(BOOL frameHasFocus);
