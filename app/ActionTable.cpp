#include "platform/pch.h"

#include "app/ActionTable.h"

#include "scenes/KeyBindings.h"

namespace
{
// The action table: flags, hidden, name (text id, or menu command id with the
// top bit), dialog order.

const int kMenu = kActionNameIsMenuCommand;

struct SMenuAction
{
    BYTE action;
    WORD command;
};

// Actions that open windows through a menu command.
const SMenuAction kMenuActions[] = {
    {SHORTCUT_MENU_15, 15},
    {SHORTCUT_MENU_16, 16},
    {SHORTCUT_MENU_17, 17},
    {SHORTCUT_MENU_18, 18},
    {SHORTCUT_MENU_24, 24},
    {SHORTCUT_MENU_25, 25},
    {SHORTCUT_MENU_26, 26},
    {SHORTCUT_MENU_27, 27},
    {SHORTCUT_MENU_28, 28},
    {SHORTCUT_MENU_29, 29},
    {SHORTCUT_MENU_32, 32},
    {SHORTCUT_MENU_33, 33},
    {SHORTCUT_MENU_34, 34},
    {SHORTCUT_MENU_35, 35},
    {SHORTCUT_MENU_36, 36},
    {SHORTCUT_MENU_38, 38},
    {SHORTCUT_MENU_39, 39},
    {SHORTCUT_MENU_40, 40},
    {SHORTCUT_MENU_41, 41},
    {SHORTCUT_MENU_42, 42},
    {SHORTCUT_MENU_43, 43},
    {SHORTCUT_MENU_44, 44},
    {SHORTCUT_MENU_48, 48},
    {SHORTCUT_MENU_19, 19},
    {SHORTCUT_MENU_20, 20},
    {SHORTCUT_MENU_170, 170},
    {SHORTCUT_MENU_30, 30},
    {SHORTCUT_MENU_31, 31},
    {SHORTCUT_MENU_37, 37},
    {SHORTCUT_MENU_23, 23},
    {SHORTCUT_MENU_47, 47},
    {SHORTCUT_MENU_221, 221},
    {SHORTCUT_MENU_235, 235},
    {SHORTCUT_MENU_22, 22},
    {SHORTCUT_MENU_236, 236},
    {SHORTCUT_MENU_286, 286},
    {SHORTCUT_MENU_475, 475},
    {SHORTCUT_MENU_278, 278},
    {SHORTCUT_MENU_312, 312},
    {SHORTCUT_MENU_321, 321},
    {SHORTCUT_MENU_329, 329},
    {SHORTCUT_MENU_323, 323},
    {SHORTCUT_MENU_297, 297},
    {SHORTCUT_MENU_346, 346},
    {SHORTCUT_MENU_370, 370},
    {SHORTCUT_MENU_340, 340},
    {SHORTCUT_MENU_234, 234},
    {SHORTCUT_MENU_219, 219},
    {SHORTCUT_MENU_468, 468},
};

struct SNamedAction
{
    BYTE action;
    BYTE hidden;
    int name;
    UINT order;
};

const SNamedAction kNamedActions[] = {
    // Actions named by a message text.
    {SHORTCUT_SKILL_PANEL_MESSAGE_1, 0, 373, 1},
    {SHORTCUT_SKILL_PANEL_MESSAGE_2, 0, 721, 2},
    {SHORTCUT_SKILL_PANEL_MESSAGE_0, 0, 1394, 3},
    {SHORTCUT_CHAT_ENTER, 0, 434, 8},
    {SHORTCUT_PENDING_ENTRY_1, 0, 478, 4},
    {SHORTCUT_PENDING_ENTRY_2, 0, 479, 5},
    {SHORTCUT_PENDING_ENTRY_3, 0, 480, 6},
    {SHORTCUT_PENDING_ENTRY_4, 0, 481, 7},
    {SHORTCUT_STOP_PHONOGRAPH, 0, 34009, 9},
    {SHORTCUT_PLAYER_ACTION199, 0, 1546, 10},
    {SHORTCUT_REQUEST_CHARACTER71, 0, 15709, 508},
    {SHORTCUT_REQUEST_CHARACTER74, 0, 1515, 509},
    {SHORTCUT_SHIP_HORN, 0, 49002, 514},
    {SHORTCUT_MENU_340, 0, 41927, 515},
    {SHORTCUT_ANCHOR, 0, 16224, 516},
    {SHORTCUT_COMMAND450, 0, 8990, 517},
    {SHORTCUT_LAND_BATTLE_COMMAND9, 0, 20809, 518},
    {SHORTCUT_MENU_234, 0, 482, 519},
    {SHORTCUT_MENU_219, 0, 22104, 520},
    // Actions named by their menu command.
    {SHORTCUT_MENU_15, 0, kMenu | 15, 100},
    {SHORTCUT_MENU_16, 0, kMenu | 16, 101},
    {SHORTCUT_MENU_235, 0, kMenu | 235, 102},
    {SHORTCUT_MENU_17, 0, kMenu | 17, 103},
    {SHORTCUT_MENU_18, 0, kMenu | 18, 104},
    {SHORTCUT_MENU_19, 0, kMenu | 19, 105},
    {SHORTCUT_MENU_20, 0, kMenu | 20, 106},
    {SHORTCUT_MENU_23, 0, kMenu | 23, 107},
    {SHORTCUT_MENU_24, 0, kMenu | 24, 200},
    {SHORTCUT_MENU_25, 0, kMenu | 25, 201},
    {SHORTCUT_MENU_26, 0, kMenu | 26, 202},
    {SHORTCUT_MENU_22, 0, kMenu | 22, 203},
    {SHORTCUT_MENU_27, 0, kMenu | 27, 300},
    {SHORTCUT_MENU_221, 0, kMenu | 221, 301},
    {SHORTCUT_MENU_28, 0, kMenu | 28, 302},
    {SHORTCUT_MENU_286, 0, kMenu | 286, 303},
    {SHORTCUT_MENU_475, 0, kMenu | 475, 304},
    {SHORTCUT_MENU_29, 0, kMenu | 29, 305},
    {SHORTCUT_MENU_30, 0, kMenu | 30, 306},
    {SHORTCUT_MENU_31, 0, kMenu | 31, 307},
    {SHORTCUT_MENU_312, 0, kMenu | 312, 308},
    {SHORTCUT_MENU_32, 0, kMenu | 32, 309},
    {SHORTCUT_MENU_236, 0, kMenu | 236, 310},
    {SHORTCUT_MENU_321, 0, kMenu | 321, 311},
    {SHORTCUT_MENU_329, 0, kMenu | 329, 312},
    {SHORTCUT_MENU_323, 0, kMenu | 323, 313},
    {SHORTCUT_MENU_346, 0, kMenu | 346, 314},
    {SHORTCUT_MENU_468, 0, kMenu | 468, 315},
    {SHORTCUT_MENU_34, 0, kMenu | 34, 400},
    {SHORTCUT_MENU_35, 0, kMenu | 35, 401},
    {SHORTCUT_MENU_36, 0, kMenu | 36, 402},
    {SHORTCUT_MENU_37, 0, kMenu | 37, 403},
    {SHORTCUT_MENU_38, 0, kMenu | 38, 404},
    {SHORTCUT_MENU_39, 0, kMenu | 39, 406},
    {SHORTCUT_MENU_40, 0, kMenu | 40, 407},
    {SHORTCUT_MENU_33, 0, kMenu | 33, 408},
    {SHORTCUT_MENU_278, 0, kMenu | 278, 409},
    {SHORTCUT_MENU_297, 0, kMenu | 297, 410},
    {SHORTCUT_MENU_42, 0, kMenu | 42, 501},
    {SHORTCUT_MENU_43, 0, kMenu | 43, 502},
    {SHORTCUT_MENU_44, 0, kMenu | 44, 503},
    {SHORTCUT_MENU_170, 0, kMenu | 170, 505},
    {SHORTCUT_MENU_370, 0, kMenu | 370, 507},
    {SHORTCUT_MENU_47, 0, kMenu | 47, 512},
    {SHORTCUT_MENU_48, 0, kMenu | 48, 513},
    // Hidden actions that still carry a name.
    {SHORTCUT_MENU_41, 1, kMenu | 41, 500},
    {SHORTCUT_MENU_45, 1, kMenu | 45, 504},
    {SHORTCUT_MENU_46, 1, kMenu | 46, 510},
    {SHORTCUT_MENU_269, 1, kMenu | 269, 405},
};

struct SActionTable
{
    SActionInfo entries[kActionTableSize];

    SActionTable()
    {
        for (int i = 0; i < kActionTableSize; ++i) {
            entries[i].flags = GetActionFlags(static_cast<DWORD>(i));
            entries[i].hidden = 1;
            entries[i].name = 0;
            entries[i].order = 0;
        }
        for (const SNamedAction& named : kNamedActions) {
            SActionInfo& entry = entries[named.action];
            entry.hidden = named.hidden;
            entry.name = named.name;
            entry.order = named.order;
        }
    }
};

}  // namespace

const SActionInfo* GetActionInfo(DWORD action)
{
    static const SActionTable table;
    return action < static_cast<DWORD>(kActionTableSize) ? &table.entries[action] : NULL;
}

int MenuCommandOf(DWORD action)
{
    for (const SMenuAction& entry : kMenuActions) {
        if (entry.action == action)
            return entry.command;
    }
    return 0;
}
