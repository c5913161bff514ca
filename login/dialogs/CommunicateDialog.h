// The small waiting box of the login scenes: one message text, the box sized
// and centred to it, a wave of colour running across the text while shown.
// It takes no input and sends no commands.
#pragma once

#include "ui/MvBaseWindow.h"

class CImageFont;

class CCommunicateDialog : public CMvBaseWindow
{
public:
    enum {
        kWindowId = 10006,
        kStyle = 0x80,
        kMinWidth = 64,
        kMinHeight = 32,
        kTextTag = 0x80000000,
        kWaveStartDeg = 180,
        kWaveStepDeg = 6,
    };

    CCommunicateDialog();

    // Top-level, empty, 64 x 32 centred on the parent.
    BOOL Create(CDxWindow* parent);
    // -1 only forgets the id (the caller hides the box); the id already shown
    // does nothing; any other id sets its text, sizes and centres the box and
    // restarts the wave.
    void SetText(int textId);

    void Update(DWORD elapsedMs) override;
    void OnCreate() override;
    void CreateFrameBrush() override;

    int GetTextId() const { return m_nTextId; }
    int GetPhase() const { return m_nPhase; }
    CImageFont* GetTextPrimitive() const { return m_pText; }

    // The two colours of the wave at a phase in degrees.
    static DWORD WaveColorA(int phaseDeg);
    static DWORD WaveColorB(int phaseDeg);

private:
    int m_nTextId;
    CStringW m_text;
    CImageFont* m_pText;
    int m_nPhase;
};
