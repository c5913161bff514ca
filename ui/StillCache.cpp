#include "ui/StillCache.h"

#include <new>

#include "world/services/ServiceCallObserver.h"

void CStillCacheHolder::Init()
{
    NotifyServiceCall("StillCache::Init");
    Release();
    m_pCache = new (std::nothrow) CStillCache;
    if (m_pCache != NULL)
        m_pCache->Start();
}

void CStillCacheHolder::Release()
{
    if (m_pCache == NULL)
        return;
    NotifyServiceCall("StillCache::Release");
    m_pCache->Stop();
    delete m_pCache;
    m_pCache = NULL;
}

CStillCacheHolder& GetStillCacheHolder()
{
    static CStillCacheHolder holder;
    return holder;
}
