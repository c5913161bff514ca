// The action table of the keyboard shortcuts: what each action code is
// called, its flags, its name in the assignment dialog and its place there.
// The key lookup (scenes/KeyBindings.h) turns keys into these codes; the main
// frame carries them out (CMainFrame::DispatchAction).
#pragma once

// The action codes (11..136). Codes without a name here (85..94, 107) do
// nothing of their own: the key goes on to the windows and the scene.
enum EShortcutID
{
    SHORTCUT_NONE = 0,
    // Ctrl+O (release): screenshot with the interface
    SHORTCUT_SCREENSHOT = 11,
    // Ctrl+I (release): screenshot without the interface
    SHORTCUT_SCREENSHOT_NO_INTERFACE = 12,
    // Ctrl+P, Ctrl+Print Screen (release): as SHORTCUT_SCREENSHOT
    SHORTCUT_SCREENSHOT_PRINT = 13,
    // skill panel messages 1, 2 and 0
    SHORTCUT_SKILL_PANEL_MESSAGE_1 = 14,
    SHORTCUT_SKILL_PANEL_MESSAGE_2 = 15,
    SHORTCUT_SKILL_PANEL_MESSAGE_0 = 16,
    // the chat window's enter command
    SHORTCUT_CHAT_ENTER = 17,
    // menu commands (the number is the command id)
    SHORTCUT_MENU_15 = 18,
    SHORTCUT_MENU_16 = 19,
    SHORTCUT_MENU_17 = 20,
    SHORTCUT_MENU_18 = 21,
    SHORTCUT_MENU_24 = 22,
    SHORTCUT_MENU_25 = 23,
    SHORTCUT_MENU_26 = 24,
    SHORTCUT_MENU_27 = 25,
    SHORTCUT_MENU_28 = 26,
    SHORTCUT_MENU_29 = 27,
    SHORTCUT_MENU_32 = 28,
    SHORTCUT_MENU_33 = 29,
    SHORTCUT_MENU_34 = 30,
    SHORTCUT_MENU_35 = 31,
    SHORTCUT_MENU_36 = 32,
    SHORTCUT_MENU_38 = 33,
    SHORTCUT_MENU_39 = 34,
    SHORTCUT_MENU_40 = 35,
    SHORTCUT_MENU_41 = 36,
    SHORTCUT_MENU_42 = 37,
    SHORTCUT_MENU_43 = 38,
    SHORTCUT_MENU_44 = 39,
    SHORTCUT_MENU_48 = 40,
    // F1..F7 in a sea battle: sea-battle commands 0..6
    SHORTCUT_SEA_BATTLE_COMMAND_1 = 41,
    SHORTCUT_SEA_BATTLE_COMMAND_2 = 42,
    SHORTCUT_SEA_BATTLE_COMMAND_3 = 43,
    SHORTCUT_SEA_BATTLE_COMMAND_4 = 44,
    SHORTCUT_SEA_BATTLE_COMMAND_5 = 45,
    SHORTCUT_SEA_BATTLE_COMMAND_6 = 46,
    SHORTCUT_SEA_BATTLE_COMMAND_7 = 47,
    // 1..8 while the skill panel is in state 2
    SHORTCUT_SKILL_SLOT_1 = 48,
    SHORTCUT_SKILL_SLOT_2 = 49,
    SHORTCUT_SKILL_SLOT_3 = 50,
    SHORTCUT_SKILL_SLOT_4 = 51,
    SHORTCUT_SKILL_SLOT_5 = 52,
    SHORTCUT_SKILL_SLOT_6 = 53,
    SHORTCUT_SKILL_SLOT_7 = 54,
    SHORTCUT_SKILL_SLOT_8 = 55,
    // chat channels and names
    SHORTCUT_CHAT_CHANNEL_NEXT = 56,
    SHORTCUT_CHAT_CHANNEL_PREVIOUS = 57,
    SHORTCUT_CHAT_CHANNEL_0 = 58,
    SHORTCUT_CHAT_SHOUT = 59,
    SHORTCUT_CHAT_NSHOUT = 60,
    SHORTCUT_CHAT_CHANNEL_1 = 61,
    SHORTCUT_CHAT_ROOM_1 = 62,
    SHORTCUT_CHAT_ROOM_2 = 63,
    SHORTCUT_CHAT_ROOM_3 = 64,
    SHORTCUT_CHAT_COMPANY = 65,
    SHORTCUT_CHAT_TARGET_NAME = 66,
    SHORTCUT_CHAT_RECENT_NAME_1 = 67,
    SHORTCUT_CHAT_RECENT_NAME_2 = 68,
    SHORTCUT_CHAT_RECENT_NAME_3 = 69,
    SHORTCUT_CHAT_FOCUS = 70,
    // Ctrl+F: sit down
    SHORTCUT_SIT = 71,
    SHORTCUT_MENU_19 = 72,
    SHORTCUT_MENU_20 = 73,
    SHORTCUT_MENU_170 = 74,
    SHORTCUT_MENU_30 = 75,
    SHORTCUT_MENU_31 = 76,
    SHORTCUT_MENU_37 = 77,
    SHORTCUT_CHAT_SCHOOL = 78,
    SHORTCUT_MENU_45 = 79,
    SHORTCUT_MENU_23 = 80,
    SHORTCUT_MENU_46 = 81,
    // Ctrl+B: use an item
    SHORTCUT_USE_ITEM = 82,
    SHORTCUT_MENU_47 = 83,
    SHORTCUT_MENU_221 = 84,
    // Esc in a land battle (never consumed)
    SHORTCUT_LAND_BATTLE_ESCAPE = 95,
    // 1..8 in a land battle
    SHORTCUT_LAND_BATTLE_KEY_1 = 96,
    SHORTCUT_LAND_BATTLE_KEY_2 = 97,
    SHORTCUT_LAND_BATTLE_KEY_3 = 98,
    SHORTCUT_LAND_BATTLE_KEY_4 = 99,
    SHORTCUT_LAND_BATTLE_KEY_5 = 100,
    SHORTCUT_LAND_BATTLE_KEY_6 = 101,
    SHORTCUT_LAND_BATTLE_KEY_7 = 102,
    SHORTCUT_LAND_BATTLE_KEY_8 = 103,
    SHORTCUT_MENU_235 = 104,
    SHORTCUT_MENU_22 = 105,
    SHORTCUT_MENU_236 = 106,
    // skill panel message 5, index 0 and 1
    SHORTCUT_SKILL_PANEL_CTRL_COMMA = 108,
    SHORTCUT_SKILL_PANEL_CTRL_PERIOD = 109,
    SHORTCUT_MENU_269 = 110,
    SHORTCUT_MENU_286 = 111,
    SHORTCUT_MENU_475 = 112,
    SHORTCUT_MENU_278 = 113,
    SHORTCUT_MENU_312 = 114,
    SHORTCUT_MENU_321 = 115,
    SHORTCUT_MENU_329 = 116,
    SHORTCUT_MENU_323 = 117,
    SHORTCUT_MENU_297 = 118,
    SHORTCUT_MENU_346 = 119,
    SHORTCUT_MENU_370 = 120,
    // requests and player actions
    SHORTCUT_REQUEST_CHARACTER71 = 121,
    SHORTCUT_REQUEST_CHARACTER74 = 122,
    SHORTCUT_PENDING_ENTRY_1 = 123,
    SHORTCUT_PENDING_ENTRY_2 = 124,
    SHORTCUT_PENDING_ENTRY_3 = 125,
    SHORTCUT_PENDING_ENTRY_4 = 126,
    SHORTCUT_SHIP_HORN = 127,
    SHORTCUT_MENU_340 = 128,
    SHORTCUT_STOP_PHONOGRAPH = 129,
    SHORTCUT_PLAYER_ACTION199 = 130,
    SHORTCUT_ANCHOR = 131,
    SHORTCUT_COMMAND450 = 132,
    SHORTCUT_LAND_BATTLE_COMMAND9 = 133,
    SHORTCUT_MENU_234 = 134,
    SHORTCUT_MENU_219 = 135,
    SHORTCUT_MENU_468 = 136,
};

// One entry of the action table (codes 11..136; 0..10 unused).
struct SActionInfo
{
    WORD flags;   // 1 skill panel, 2 sea battle, 4 land battle
    WORD hidden;  // 1: not offered in the assignment dialog
    int name;     // text id; top bit set: menu command id; 0: none
    UINT order;   // position in the assignment dialog
};

const SActionInfo* GetActionInfo(DWORD action);  // NULL outside 0..136
const int kActionNameIsMenuCommand = static_cast<int>(0x80000000u);

// The menu command an action opens its window through; 0 for the actions
// that do something else.
int MenuCommandOf(DWORD action);
