#include "platform/pch.h"

#include "chat/ChatRoomManager.h"

CChatRoomManager::CChatRoomManager() {}

DWORD CChatRoomManager::GetRoomId(int index) const
{
    return index >= 0 && index < kRoomSlotCount ? m_rooms[index].m_dwId : 0;
}

CChatRoom* CChatRoomManager::FindRoom(DWORD id)
{
    if (id == 0)
        return NULL;
    for (int i = 0; i < kRoomSlotCount; ++i) {
        if (m_rooms[i].m_dwId == id)
            return &m_rooms[i];
    }
    return NULL;
}

void CChatRoomManager::SetRoom(int index, DWORD id, LPCWSTR name)
{
    if (index < 0 || index >= kRoomSlotCount)
        return;
    m_rooms[index].m_dwId = id;
    m_rooms[index].m_strName = name != NULL ? name : L"";
}

void CChatRoomManager::Reset()
{
    for (int i = 0; i < kRoomSlotCount; ++i)
        SetRoom(i, 0, NULL);
    for (int i = 0; i < 3; ++i)
        m_recent[i].Clear();
}

CChatRoomManager& GetChatRoomManager()
{
    static CChatRoomManager manager;
    return manager;
}
