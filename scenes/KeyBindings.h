// Keyboard shortcuts: the player's 24 quick-key slots, the fixed default
// keys, and the lookup from a virtual key with Ctrl, Shift and Alt to an
// action code (11..136, 0 for none). Also the set of keys held down.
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

// Held keys, as the frame sees them pressed and released.
void PressKey(UINT key);
void ReleaseKey(UINT key);
void ClearHeldKeys();
BOOL IsKeyHeld(UINT key);
// Shift+Tab moves the focus backwards: the frame has the focus and Shift is held.
BOOL IsShiftTabBackward(BOOL frameHasFocus);
