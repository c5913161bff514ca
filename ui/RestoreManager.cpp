#include "ui/RestoreManager.h"

#include "ui/DrawPrimitive.h"

namespace
{
CRestoreManager* g_pRestoreManager = NULL;
}

CRestoreManager::CRestoreManager() { g_pRestoreManager = this; }

CRestoreManager::~CRestoreManager()
{
    if (g_pRestoreManager == this)
        g_pRestoreManager = NULL;
}

void CRestoreManager::AddLink(CDrawPrimitiveLink* link)
{
    if (link && g_pRestoreManager)
        g_pRestoreManager->m_links[link] = link;
}

void CRestoreManager::RemoveLink(CDrawPrimitiveLink* link)
{
    if (g_pRestoreManager)
        g_pRestoreManager->m_links.erase(link);
}

void CRestoreManager::RefreshLinks()
{
    for (auto& entry : m_links)
        entry.second->DeviceReset(FALSE);
}

void CRestoreManager::OnLostDevice(CDX3DDevice*)
{
    for (auto& entry : m_links)
    {
        entry.second->InvalidateAll();
        entry.second->ReleaseDeviceData();
    }
}

BOOL CRestoreManager::OnResetDevice(CDX3DDevice*)
{
    for (auto& entry : m_links)
    {
        entry.second->InvalidateAll();
        entry.second->DeviceReset(TRUE);
    }
    return TRUE;
}

void CRestoreManager::OnDestroyDevice(CDX3DDevice* device) { OnLostDevice(device); }

CRestoreManager* GetRestoreManager() { return g_pRestoreManager; }
