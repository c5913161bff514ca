#include "ui/FontCache.h"

#include "world/services/ServiceCallObserver.h"

BOOL CFontCache::Init()
{
    char call[32];
    _snprintf(call, sizeof(call) - 1, "FontCache%d::Init", m_nNumber);
    call[sizeof(call) - 1] = 0;
    NotifyServiceCall("%s", call);
    m_bStarted = AnswerServiceQuery(call, TRUE);
    return m_bStarted;
}

void CFontCache::Flush()
{
    NotifyServiceCall("FontCache%d::Flush", m_nNumber);
}

void CFontCache::Release()
{
    NotifyServiceCall("FontCache%d::Release", m_nNumber);
    m_bStarted = FALSE;
}

CFontCache& GetFontCache1()
{
    static CFontCache cache(1);
    return cache;
}

CFontCache& GetFontCache2()
{
    static CFontCache cache(2);
    return cache;
}
