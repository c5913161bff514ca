// The application's handlers of received server messages: one function per
// message category, called synchronously from the game-message slot while the
// decoded message object still exists. Handlers read the object, never keep it.
#pragma once

// The five values the game-message slot is called with, in this order.
struct SGameMessageRecord
{
    int eventKind;   // 4 success (or no result), 5 a failed reply
    int category;
    int subCommand;  // 0 for categories without one
    int result;      // 0 where the decoder passes none
    void* object;    // the decoded message object, NULL where none is built
};

// Every handler: the record, then the same values again. The return value is
// not read by any caller.
typedef int (*PFN_GAME_MESSAGE_HANDLER)(SGameMessageRecord* record, int category, int subCommand,
                                        int result, void* object);

struct SMessageHandlerRow
{
    int category;
    const char* name;
    PFN_GAME_MESSAGE_HANDLER handler;
};

// The row of a category; NULL for a category that has none (ignored).
const SMessageHandlerRow* FindMessageHandler(int category);
// Calls the row's handler with a record of the five values.
int CallMessageHandler(const SMessageHandlerRow& row, SGameMessageRecord* record);
// Finds and calls the handler of the record's category; FALSE when none has a row.
BOOL DispatchGameMessage(int eventKind, int category, int subCommand, int result, void* object);

// The handler of every category whose handling is not built yet: it reads
// nothing and returns 0.
int HandleUnbuiltCategory(SGameMessageRecord* record, int category, int subCommand, int result, void* object);

// Login, character selection and user notices.
int HandleLoginMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
int HandleLogin2Message(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
int HandleLauncherLoginMessage(SGameMessageRecord* record, int category, int subCommand, int result,
                               void* object);
int HandleCharacterMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
int HandlePreloginMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
int HandleUserMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
int HandleChat2Message(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
// The world: the character state channel, the field and field objects.
int HandleCharaStateMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
int HandleFieldMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
int HandleFieldObjectMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object);
