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
    m_pScene = NULL;
    m_kindMask = 0;
}

void CAccessoryManager::Draw(CDX3DDevice* device)
{
    (void)device;
    NotifyServiceCall("AccessoryManager::Draw");
}

void CAccessoryManager::AttachScene(CGameScene* scene, DWORD kindMask)
{
    m_pScene = scene;
    m_kindMask = kindMask;
}

void CAccessoryManager::DetachScene(CGameScene* scene)
{
    if (scene == NULL || scene != m_pScene) return;
    m_pScene = NULL;
    m_kindMask = 0;
}

CAccessoryManager& GetAccessoryManager()
{
    static CAccessoryManager manager;
    return manager;
}
