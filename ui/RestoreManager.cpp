#include "ui/RestoreManager.h"

#include "world/services/ServiceCallObserver.h"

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

void CRestoreManager::DrawLinks()
{
    NotifyServiceCall("RestoreManager::DrawLinks");
}

void CRestoreManager::OnLostDevice(CDX3DDevice* device) { (void)device; }

BOOL CRestoreManager::OnResetDevice(CDX3DDevice* device)
{
    (void)device;
    return TRUE;
}

void CRestoreManager::OnDestroyDevice(CDX3DDevice* device) { (void)device; }

CRestoreManager* GetRestoreManager() { return g_pRestoreManager; }
