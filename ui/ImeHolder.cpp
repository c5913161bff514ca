#include "ui/ImeHolder.h"

#include "world/services/ServiceCallObserver.h"

void CImeHolder::Init()
{
    NotifyServiceCall("ImeHolder::Init");
    m_bEnabled = TRUE;
    m_nHeldKey = 0;
}

void CImeHolder::Release()
{
    NotifyServiceCall("ImeHolder::Release");
    m_bEnabled = FALSE;
    m_nHeldKey = 0;
}

void CImeHolder::RememberKey(UINT key)
{
    if (!m_bEnabled)
        return;
    switch (key) {
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_UP:
    case VK_DOWN:
        m_nHeldKey = key;
        break;
    default:
        m_nHeldKey = 0;
        break;
    }
}

CImeHolder& GetImeHolder()
{
    static CImeHolder holder;
    return holder;
}
