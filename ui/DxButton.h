// The engine's push button: turns mouse presses and the Enter key into a
// click notification to its parent, optionally keeps a checked state and
// reports the pointer entering, hovering and leaving. It draws nothing; the
// game buttons derive from it and redraw from the calls it makes.
#pragma once

#include "ui/DxWindow.h"

class CDxButton : public CDxWindow
{
    DECLARE_DYNAMIC(CDxButton)

public:
    enum EButtonStyle
    {
        kStyleToggle = 0x10000,
        kStyleStayChecked = 0x20000,
        kStyleStayCheckedAlt = 0x400000,
        kStyleNoFocus = 0x100000,
        kStyleHoverNotices = 0x200000,
    };

    enum EButtonState
    {
        kChecked = 0x1,
        kPushed = 0x10000,
        kPressedLook = 0x20000,
        kHover = 0x40000,
    };

    enum ENotice { kNoticeClick = 0, kNoticeEnter = 1, kNoticeHover = 2, kNoticeLeave = 3 };

    CDxButton() : m_dwButtonState(0), m_bKeyPushed(FALSE) {}

    virtual BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent);
    using CDxWindow::Create;

    BOOL GetCheck() const { return (m_dwButtonState & kChecked) != 0; }
    // Calls OnCheck or OnUncheck also when the bit does not change.
    void SetCheck(BOOL check);
    DWORD GetButtonState() const { return m_dwButtonState; }
    BOOL IsKeyPushed() const { return m_bKeyPushed; }

    virtual void OnPush();
    virtual void OnPushMove();
    virtual void OnRelease();
    virtual void OnCheck() {}
    virtual void OnUncheck() {}

    const SDxFrame* GetFrame() override;
    void OnActivate(BOOL active) override;
    void OnActivateApp(BOOL active) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    BOOL OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
    BOOL OnMouseEnter() override;
    void OnHoverUpdate(BOOL underMouse) override;
    BOOL OnMouseLeave() override;
    BOOL OnHighlight() override { return TRUE; }
    BOOL OnUnhighlight() override { return TRUE; }

protected:
    // For buttons that take over the hover handlers.
    void SetButtonStateBit(DWORD bit, BOOL on) { m_dwButtonState = on ? (m_dwButtonState | bit) : (m_dwButtonState & ~bit); }

private:
    BOOL IsStayChecked() const { return (m_dwStyle & (kStyleStayChecked | kStyleStayCheckedAlt)) != 0; }
    BOOL IsPushed() const { return (m_dwButtonState & kPushed) != 0; }
    void EndPush();
    // The checked bit after a click: a toggle flips, a stay-checked button checks.
    void ApplyClickCheck();
    void KeyClick();
    void Notify(UINT code, UINT param);

    DWORD m_dwButtonState;
    BOOL m_bKeyPushed;
};
