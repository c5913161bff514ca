// A cache of rendered glyphs that the interface draws text from; two exist.
// Flushed once a frame after the scene is prepared.
#pragma once

class CFontCache
{
public:
    explicit CFontCache(int number) : m_nNumber(number), m_bStarted(FALSE) {}

    BOOL Init();
    void Flush();
    void Release();
    BOOL IsStarted() const { return m_bStarted; }

    int m_nNumber;
    BOOL m_bStarted;
};

CFontCache& GetFontCache1();
CFontCache& GetFontCache2();
