// Category bytes of the game messages that the game socket itself dispatches
// or sends, beside those of MessageConventions.h.
#pragma once

enum EMvCategory {
    CAT_LOGIN = 1,
    CAT_LOGIN2 = 2,
    CAT_PING = 3,
    CAT_LOGIN_NM = 4,
    CAT_PARTY = 12,
    CAT_MAIL = 15,
    CAT_TRADE = 16,
    CAT_COMMAND = 17,
    CAT_LAND_BATTLE_CMD = 18,
    CAT_SCHOOL = 24,
    CAT_DECK_BATTLE_CMD = 26,   // sent by the client only; never received
    CAT_PRELOGIN = 80,
    CAT_BUNDLE = 99,
    CAT_PARTY_STATE = 105,
    CAT_REPLY = 108,
    CAT_UI_RECORD = 109,
    CAT_USER = 111,
    CAT_115 = 115,
    CAT_SCHOOL2 = 119,
    CAT_CHAT2 = 121,
    CAT_FANTASY_SEA = 125,
    CAT_CHATSV_INFO = 201,
    CAT_NOTICE = 255,
};
