#include "battle/AccessoryManager.h"

#include "world/services/ServiceCallObserver.h"

void CAccessoryManager::Init()
{
    NotifyServiceCall("AccessoryManager::Init");
    m_bStarted = TRUE;
}

void CAccessoryManager::Release()
{
    NotifyServiceCall("AccessoryManager::Release");
    m_bStarted = FALSE;
}

void CAccessoryManager::Draw(CDX3DDevice* device)
{
    (void)device;
    NotifyServiceCall("AccessoryManager::Draw");
}

CAccessoryManager& GetAccessoryManager()
{
    static CAccessoryManager manager;
    return manager;
}
