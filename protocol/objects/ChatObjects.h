// The chat line object: chat lines of other players, chat replies and the
// server's texts outside the chat channels.
#pragma once

#include "protocol/objects/ObjectFields.h"

class CChatNotifyObj : public CObject {
    DECLARE_DYNAMIC(CChatNotifyObj)
public:
    CChatNotifyObj() {}
    CChatNotifyObj(const CChatNotifyObj& other) = default;
    CChatNotifyObj& operator=(const CChatNotifyObj& other) = default;

    MSG_FIELD(uint32_t, Result, 0)
    MSG_FIELD(uint32_t, ChatType, 0)
    MSG_FIELD(uint32_t, ChatMask, 0)
    MSG_FIELD(uint32_t, ChatWord, 0)
    MSG_FIELD(uint32_t, ChatValue1, 0)
    MSG_FIELD(uint32_t, ChatValue2, 0)
    MSG_FIELD(uint32_t, ChatValue3, 0)
    MSG_FIELD(uint32_t, ChatValue4, 0)
    MSG_TEXT(Name1)
    MSG_TEXT(Name2)
    MSG_TEXT(Text)
    MSG_TEXT(Name3)
};
