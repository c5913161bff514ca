// The still-image cache: the sets of still pictures the interface draws from.
// The holder creates and starts one at the engine start and stops and deletes
// it at exit.
#pragma once

class CStillCache
{
public:
    CStillCache() : m_bStarted(FALSE) {}
    void Start() { m_bStarted = TRUE; }
    void Stop() { m_bStarted = FALSE; }
    BOOL IsStarted() const { return m_bStarted; }

private:
    BOOL m_bStarted;
};

class CStillCacheHolder
{
public:
    CStillCacheHolder() : m_pCache(NULL) {}
    ~CStillCacheHolder() { delete m_pCache; }

    void Init();
    // Nothing when no cache was made.
    void Release();
    CStillCache* Get() const { return m_pCache; }

private:
    CStillCache* m_pCache;
};

CStillCacheHolder& GetStillCacheHolder();
