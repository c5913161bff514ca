// The glyph and font renderer of the interface, as far as the application
// starts and releases it; the glyph drawing plugs in behind the same calls.
#pragma once

class CTextRenderer
{
public:
    CTextRenderer() : m_bStarted(FALSE) {}

    // FALSE when the fonts cannot be prepared.
    BOOL Init();
    void Release();
    BOOL IsStarted() const { return m_bStarted; }

    BOOL m_bStarted;
};

// The one renderer, built on first use.
CTextRenderer& GetTextRenderer();
