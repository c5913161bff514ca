// Small text windows the window bases embed: a one-line ticker that scrolls
// a text too wide for its strip, the wait indicator whose characters glow in
// a travelling colour wave while a server request is pending, and the same
// glowing text in a modal box.
#pragma once

#include "ui/MvBaseWindow.h"

class CImageFont;

class CNeonWindow : public CMvBaseWindow
{
public:
    enum
    {
        kStyle = kStyleClipToParent,
        kLoopSpace = 0x3000,  // between the text and its repeat
        kSpeedPxPer10s = 160,
    };

    CNeonWindow();

    BOOL Create(const RECT* rect, UINT id, CDxWindow* parent, LPCWSTR text, DWORD color, DWORD shadowColor);
    using CDxWindow::Create;
    // NULL counts as empty.
    void SetText(LPCWSTR text);

    const CStringW& GetDisplayText() const { return m_displayText; }
    int GetTextX() const { return m_x; }
    int GetTextY() const { return m_y; }
    int GetTextWidth() const { return m_textWidth; }
    CImageFont* GetLabel() const { return m_pLabel; }

    void Update(DWORD elapsedMs) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void CreateFrameBrush() override {}

private:
    void Rebuild();

    CStringW m_text;
    CStringW m_displayText;
    int m_x;
    int m_y;
    int m_textWidth;
    int m_textHeight;
    DWORD m_color;
    DWORD m_shadowColor;
    CImageFont* m_pLabel;
};

// A window of one white text whose characters glow in a colour wave: each
// character a horizontal gradient of the wave from the phase, the phase
// stepped back once a frame whatever the frame time.
class CGlowTextWindow : public CMvBaseWindow
{
public:
    enum { kStepDegrees = 6, kPeriodDegrees = 180 };

    CGlowTextWindow() : m_phase(0), m_pLabel(NULL) {}

    // 0xFF00F0F0 with the red channel trunc(240 sin(degrees)).
    static DWORD ColorAt(int degrees);
    CImageFont* GetLabel() const { return m_pLabel; }
    int GetPhase() const { return m_phase; }

    void Update(DWORD elapsedMs) override;
    void ReleaseDrawLinks() override;

protected:
    // The text on the client link at (x, y); the wave starts again.
    void AddGlowText(LPCWSTR text, int x, int y);

private:
    int m_phase;
    CImageFont* m_pLabel;
};

class CMvNetWaitWindow : public CGlowTextWindow
{
public:
    explicit CMvNetWaitWindow(int messageId);
    ~CMvNetWaitWindow() override;

    // A child the size of the text at pos.
    BOOL Create(const POINT* pos, UINT id, CDxWindow* parent);
    using CDxWindow::Create;

    const CStringW& GetText() const { return m_text; }

    void OnCreate() override;
    void CreateFrameBrush() override {}

private:
    int m_messageId;
    CStringW m_text;
    RECT m_textRect;
};

class CMvPopupNeonWindow : public CGlowTextWindow
{
public:
    enum { kMargin = 16 };

    CMvPopupNeonWindow();
    ~CMvPopupNeonWindow() override;

    // A modal box of the text with a 16-pixel margin, centred on the parent.
    BOOL Create(LPCWSTR text, UINT id, CDxWindow* parent);
    using CDxWindow::Create;

    const SDxFrame* GetFrame() override;
    void OnCreate() override;

private:
    CStringW m_text;
    RECT m_textRect;
};
