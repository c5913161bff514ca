#include "platform/pch.h"

#include "world/services/ChatServices.h"

#include "world/services/StandInLog.h"

BOOL CChatLogStore::EnsureBuffer() {
    if (m_failAllocation) return FALSE;
    m_hasBuffer = TRUE;
    return TRUE;
}

CChatLogStore& GetChatLogStore() {
    static CChatLogStore store;
    return store;
}

void ResetChatRoomManager() { StandInLogAdd("ResetChatRoomManager"); }
void ResetMailManager() { StandInLogAdd("ResetMailManager"); }
void ClearChatWindow() { StandInLogAdd("ClearChatWindow"); }
