// The push button of every game window: the engine button's press, check
// and keyboard logic with everything seen and heard added: a draw link of its
// own with a button brush for the face and a caption, the click sound, a
// tooltip while the pointer rests on it and the shared focus cursor.
#pragma once

#include "ui/DxButton.h"

class CDrawPrimitive;
class CMvButtonBrush;
class CMvDrawLink;
class CSideMenuCursor;

class CMvButton : public CDxButton
{
    DECLARE_DYNAMIC(CMvButton)

public:
    enum EMvButtonStyle
    {
        kStyleCaptionLeft = 0x40000,
        kStyleCaptionRight = 0x80000,
        kStyleSoundAlt1 = 0x2000000,
        kStyleSoundAlt2 = 0x4000000,
    };
    enum
    {
        kClickSound = 1536,
        kClickSoundAlt1 = 1557,
        kClickSoundAlt2 = 1556,
        kCaptionMargin = 8,
    };

    CMvButton();
    ~CMvButton() override;

    BOOL Create(LPCWSTR text, const RECT* rect, DWORD style, UINT id, CDxWindow* parent);
    BOOL CreateColored(LPCWSTR text, const RECT* rect, DWORD style, UINT id, CDxWindow* parent, DWORD argb);
    using CDxButton::Create;

    void SetText(LPCWSTR text);
    const CStringW& GetText() const { return m_caption; }
    void SetHelpText(LPCWSTR text);
    const CStringW& GetHelpText() const { return m_helpText; }
    DWORD GetTextColor() const { return m_textColor; }
    DWORD GetDisabledTextColor() const { return m_disabledTextColor; }
    void SetFocusCursorMode(int mode) { m_focusCursorMode = mode; }
    void SetClickSound(BOOL on) { m_bClickSound = on; }
    void ResetBrushState();

    CMvDrawLink* GetDrawLink() const { return m_pLink; }
    CMvButtonBrush* GetBrush() const { return m_pBrush; }
    CDrawPrimitive* GetCaption() const { return m_pCaption; }
    BOOL IsHovering() const { return m_bHover; }

    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    void Draw() override;
    void OnEnable(BOOL enabled) override;
    void OnParentPosChanged(BOOL moved, BOOL sized) override;
    void OnActivateApp(BOOL active) override;
    BOOL OnMouseEnter() override;
    BOOL OnMouseLeave() override;
    BOOL OnHighlight() override;
    BOOL OnUnhighlight() override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnKillFocus() override;
    void OnSetFocus() override;
    void OnPush() override;
    void OnPushMove() override;
    void OnRelease() override;
    void OnCheck() override;
    void OnUncheck() override;

    virtual void ShowFocusCursor();
    virtual void HideFocusCursor();
    virtual void ReleaseFocusCursor();
    virtual void CreateBrush();
    virtual void CreateCaption();
    virtual void ReleasePrimitives();
    virtual void LayoutCaption();

protected:
    // Not linked into the tree, or effectively disabled.
    BOOL IsShownDisabled() const;
    // The client rectangle in screen coordinates.
    RECT ClientScreenRect() const;
    int ClientWidth() const { return m_rcClient.right - m_rcClient.left; }
    int ClientHeight() const { return m_rcClient.bottom - m_rcClient.top; }
    // Adds the link's reference to a primitive made by this button and puts
    // it on the layer.
    void AddOwnPrimitive(CDrawPrimitive* primitive, UINT layer);
    void SetBrushBit(DWORD bit, BOOL on);
    // The tooltip of the help text beside the button, for this frame.
    void ShowHelpTip();

    CMvDrawLink* m_pLink;
    CMvButtonBrush* m_pBrush;
    CDrawPrimitive* m_pCaption;
    CStringW m_caption;
    CStringW m_helpText;
    DWORD m_textColor;
    DWORD m_disabledTextColor;
    BOOL m_bHover;
    BOOL m_bClickSound;
    CSideMenuCursor* m_pFocusCursor;
    int m_focusCursorMode;
};

// The disabled caption colour of a text colour: alpha kept, each of red,
// green and blue halved.
inline DWORD DisabledTextColor(DWORD argb) { return (argb & 0xFF000000) | ((argb >> 1) & 0x7F7F7F); }
