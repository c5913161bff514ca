#include "ui/FontCache.h"

#include "world/services/StandInLog.h"

BOOL CFontCache::Init()
{
    StandInLogAdd("FontCache%d::Init", m_nNumber);
    m_bStarted = !m_bFailInit;
    return m_bStarted;
}

void CFontCache::Flush()
{
    StandInLogAdd("FontCache%d::Flush", m_nNumber);
}

void CFontCache::Release()
{
    StandInLogAdd("FontCache%d::Release", m_nNumber);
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
