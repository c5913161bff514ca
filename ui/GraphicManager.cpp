#include "ui/GraphicManager.h"

#include "world/services/ServiceCallObserver.h"

CMvGraphicManager::CMvGraphicManager() : m_bStarted(FALSE) { ZeroMemory(m_settings, sizeof(m_settings)); }

CMvGraphicManager::~CMvGraphicManager() { m_bStarted = FALSE; }

BOOL CMvGraphicManager::Start()
{
    NotifyServiceCall("GraphicManager::Start");
    m_bStarted = AnswerServiceQuery("GraphicManager::Start", TRUE);
    return m_bStarted;
}

void CMvGraphicManager::Release()
{
    NotifyServiceCall("GraphicManager::Release");
    m_bStarted = FALSE;
}

void CMvGraphicManager::SetDrawSetSettings(int set, int value1, int value2)
{
    if (set < 0 || set >= kDrawSetCount)
        return;
    m_settings[set][0] = value1;
    m_settings[set][1] = value2;
}

void CMvGraphicManager::OnLostDevice(CDX3DDevice* device) { (void)device; }

BOOL CMvGraphicManager::OnResetDevice(CDX3DDevice* device)
{
    (void)device;
    return TRUE;
}

void CMvGraphicManager::OnDestroyDevice(CDX3DDevice* device) { (void)device; }
