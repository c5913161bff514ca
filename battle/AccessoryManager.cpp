#include "battle/AccessoryManager.h"

#include "world/services/StandInLog.h"

void CAccessoryManager::Init()
{
    StandInLogAdd("AccessoryManager::Init");
    m_bStarted = TRUE;
}

void CAccessoryManager::Release()
{
    StandInLogAdd("AccessoryManager::Release");
    m_bStarted = FALSE;
}

void CAccessoryManager::Draw(CDX3DDevice* device)
{
    (void)device;
    StandInLogAdd("AccessoryManager::Draw");
}

CAccessoryManager& GetAccessoryManager()
{
    static CAccessoryManager manager;
    return manager;
}
