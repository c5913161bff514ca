#include "platform/pch.h"

#include "ui/ImeManager.h"

#include "world/services/ServiceCallObserver.h"

int CImeManager::FilterMessage(UINT message, WPARAM, LPARAM&)
{
    // The composition handling is not built: nothing is consumed unless an
    // observer names a message that is.
    const UINT consumed = static_cast<UINT>(AnswerServiceQuery("Ime.ConsumedMessage", 0));
    return message != 0 && message == consumed ? 0 : 1;
}

void CImeManager::OnActivateApp(BOOL active)
{
    m_bActive = active;
    NotifyServiceCall("Ime.OnActivateApp(%d)", active ? 1 : 0);
}

CImeManager& GetImeManager()
{
    static CImeManager manager;
    return manager;
}
