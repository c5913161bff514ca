#include "handlers/MessageHandlerFrame.h"

namespace
{
// The category table. A category whose handler comes with a later part of
// the client keeps its name and the empty handler, so that its row is where
// the real one goes.
const SMessageHandlerRow kHandlers[] = {
    {1, "HandleLoginMessage", HandleLoginMessage},
    {2, "HandleLogin2Message", HandleLogin2Message},
    {4, "HandleLauncherLoginMessage", HandleLauncherLoginMessage},
    {10, "HandleCharacterMessage", HandleCharacterMessage},
    {11, "HandleChatMessage", HandleUnbuiltCategory},
    {12, "HandlePartyMessage", HandleUnbuiltCategory},
    {13, "HandleSeaBattleMessage", HandleUnbuiltCategory},
    {14, "HandleFieldMessage", HandleFieldMessage},
    {15, "HandleMailMessage", HandleUnbuiltCategory},
    {16, "HandleTradeMessage", HandleUnbuiltCategory},
    {17, "HandleCommandMessage", HandleUnbuiltCategory},
    {18, "HandleLandBattleCommandMessage", HandleUnbuiltCategory},
    {19, "HandleFriendMessage", HandleUnbuiltCategory},
    {20, "HandleCompanyMessage", HandleUnbuiltCategory},
    {21, "HandleEventMessage", HandleUnbuiltCategory},
    {22, "HandleCardPokerCommandMessage", HandleUnbuiltCategory},
    {23, "HandleDiscoveryCardMessage", HandleUnbuiltCategory},
    {24, "HandleSchoolMessage", HandleUnbuiltCategory},
    {25, "HandleSessionMessage", HandleUnbuiltCategory},
    {27, "HandleArenaCommandMessage", HandleUnbuiltCategory},
    {60, "HandleGameMasterMessage", HandleUnbuiltCategory},
    {80, "HandlePreloginMessage", HandlePreloginMessage},
    {101, "HandleCharaStateMessage", HandleCharaStateMessage},
    {103, "HandleFieldObjectMessage", HandleFieldObjectMessage},
    {104, "HandleChatLineMessage", HandleUnbuiltCategory},
    {105, "HandlePartyStateMessage", HandleUnbuiltCategory},
    {106, "HandleBattleFieldMessage", HandleUnbuiltCategory},
    {107, "HandleGameMasterPushMessage", HandleUnbuiltCategory},
    {108, "HandleReplyMessage", HandleUnbuiltCategory},
    {109, "HandleUiRecordMessage", HandleUnbuiltCategory},
    {111, "HandleUserMessage", HandleUserMessage},
    {112, "HandleEventNpcMessage", HandleUnbuiltCategory},
    {113, "HandleMasterPupilMessage", HandleUnbuiltCategory},
    {114, "HandleLandBattleMessage", HandleUnbuiltCategory},
    {115, "HandleCategory115Message", HandleUnbuiltCategory},
    {116, "HandleCardPokerMessage", HandleUnbuiltCategory},
    {117, "HandleCompanyMemberNamesMessage", HandleUnbuiltCategory},
    {118, "HandleCardBattleMessage", HandleUnbuiltCategory},
    {119, "HandleSchool2Message", HandleUnbuiltCategory},
    {120, "HandleSessionStateMessage", HandleUnbuiltCategory},
    {121, "HandleChat2Message", HandleChat2Message},
    {122, "HandleDeckBattleMessage", HandleUnbuiltCategory},
    {123, "HandleArenaMessage", HandleUnbuiltCategory},
    {124, "HandleGanadorMessage", HandleUnbuiltCategory},
    {125, "HandleFantasySeaMessage", HandleUnbuiltCategory},
};
}  // namespace

int HandleUnbuiltCategory(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)record;
    (void)category;
    (void)subCommand;
    (void)result;
    (void)object;
    return 0;
}

const SMessageHandlerRow* FindMessageHandler(int category)
{
    for (const SMessageHandlerRow& row : kHandlers)
        if (row.category == category)
            return &row;
    return NULL;
}

int CallMessageHandler(const SMessageHandlerRow& row, SGameMessageRecord* record)
{
    return row.handler(record, record->category, record->subCommand, record->result, record->object);
}

BOOL DispatchGameMessage(int eventKind, int category, int subCommand, int result, void* object)
{
    const SMessageHandlerRow* row = FindMessageHandler(category);
    if (row == NULL)
        return FALSE;
    SGameMessageRecord record = {eventKind, category, subCommand, result, object};
    CallMessageHandler(*row, &record);
    return TRUE;
}
