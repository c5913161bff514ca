#include "platform/pch.h"

#include "ui/ImeManager.h"

#include "world/services/StandInLog.h"

int CImeManager::FilterMessage(UINT message, WPARAM, LPARAM&)
{
    ++m_nFiltered;
    return message != 0 && message == m_nConsume ? 0 : 1;
}

void CImeManager::OnActivateApp(BOOL active)
{
    m_bActive = active;
    StandInLogAdd("Ime.OnActivateApp(%d)", active ? 1 : 0);
}

CImeManager& GetImeManager()
{
    static CImeManager manager;
    return manager;
}
