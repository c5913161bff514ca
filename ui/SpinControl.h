// The spin control: an up/down counter of 0 .. maximum, the scroll bar
// reduced to its two arrows. A held button steps once on the first frame
// after the press and then every fourth frame; the parent hears of each
// change made by the player through OnVScroll with the spin's id. The
// control shows no number: the owner draws the value beside it.
#pragma once

#include "ui/ScrollBar.h"

// Draws as the scroll-bar arrow; its disabled face at 60 % brightness.
class CCtrlSpin : public CScrollSpin
{
public:
    DWORD GetDisabledColor() const override;
};

// The record of Create.
struct SSpinState
{
    int maximum;
    int value;
};

class CMvSpin : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CMvSpin)

public:
    enum { kButtonHeight = 16, kRepeatFrames = 4 };

    CMvSpin();
    ~CMvSpin() override;

    BOOL Create(const RECT* rect, UINT id, const SSpinState* init, CDxWindow* parent);
    void SetMax(int maximum);
    int StepBy(int delta);
    void UpdateButtons();

    int GetMax() const { return m_nMax; }
    int GetValue() const { return m_nValue; }
    const SScrollRepeat* GetRepeat() const { return m_pRepeat; }
    CCtrlSpin* GetUpButton() const { return m_pUp; }
    CCtrlSpin* GetDownButton() const { return m_pDown; }

    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    void OnActivate(BOOL active) override;
    void OnEnable(BOOL enabled) override;
    void OnActivateApp(BOOL active) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void CreateFrameBrush() override {}
    void ReleaseDrawLinks() override;

    virtual void NotifyParent();

private:
    void EndPress();
    void Layout();

    int m_nMax;
    int m_nValue;
    CCtrlSpin* m_pUp;
    CCtrlSpin* m_pDown;
    SScrollRepeat* m_pRepeat;
    int m_nRepeat;
};
