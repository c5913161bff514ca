#include "platform/pch.h"

#include "ui/MvButton.h"

#include "data/SoundEffects.h"
#include "ui/ButtonBrush.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/RestoreManager.h"
#include "ui/SideMenuCursor.h"
#include "ui/command/TipText.h"

IMPLEMENT_DYNAMIC(CMvButton, CDxButton)

namespace
{
const UINT kBrushLayer = 0;
const UINT kCaptionLayer = 1;
const int kCaptionLineSpacing = -1;

}  // namespace

CMvButton::CMvButton()
    : m_pLink(NULL),
      m_pBrush(NULL),
      m_pCaption(NULL),
      m_textColor(0xFFFFFFFF),
      m_disabledTextColor(0),
      m_bHover(FALSE),
      m_bClickSound(TRUE),
      m_pFocusCursor(NULL),
      m_focusCursorMode(1)
{
}

CMvButton::~CMvButton() { ReleasePrimitives(); }

BOOL CMvButton::Create(LPCWSTR text, const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    return CreateColored(text, rect, style, id, parent, 0xFFFFFFFF);
}

BOOL CMvButton::CreateColored(LPCWSTR text, const RECT* rect, DWORD style, UINT id, CDxWindow* parent, DWORD argb)
{
    m_caption.Empty();
    if (text != NULL)
        m_caption = text;
    m_textColor = argb;
    m_disabledTextColor = DisabledTextColor(argb);
    m_bHover = FALSE;
    return CDxButton::Create(rect, style, id, parent);
}

void CMvButton::SetText(LPCWSTR text)
{
    // The text may be the caption itself (OnEnable rebuilds from a copy).
    CStringW copy(text != NULL ? text : L"");
    m_caption = copy;
    if (m_pCaption != NULL && m_pLink != NULL)
        m_pLink->Remove(m_pCaption, TRUE);
    m_pCaption = NULL;
    CreateCaption();
}

void CMvButton::SetHelpText(LPCWSTR text)
{
    if (text != NULL)
        m_helpText = text;
    else
        m_helpText.Empty();
}

void CMvButton::ResetBrushState()
{
    if (m_pBrush != NULL)
        m_pBrush->SetState(0);
}

BOOL CMvButton::IsShownDisabled() const
{
    const BOOL linked = m_pParent != NULL || m_pListOwner != NULL;
    return !linked || (m_dwState & kStateDisabled) != 0;
}

RECT CMvButton::ClientScreenRect() const
{
    RECT r;
    GetClientScreenRect(&r);
    return r;
}

void CMvButton::AddOwnPrimitive(CDrawPrimitive* primitive, UINT layer)
{
    primitive->AddRef();
    m_pLink->AddPrimitive(primitive, layer);
}

void CMvButton::SetBrushBit(DWORD bit, BOOL on)
{
    if (m_pBrush != NULL)
        m_pBrush->SetStateBit(bit, on);
}

void CMvButton::OnCreate()
{
    const RECT screen = ClientScreenRect();
    m_pLink = new CMvDrawLink;
    m_pLink->SetRect(&screen);
    m_pLink->SetOffsetXY(0, 0);
    CRestoreManager::AddLink(m_pLink);
    CreateBrush();
    CreateCaption();
    m_pFocusCursor = GetSideMenuCursor();
}

void CMvButton::CreateBrush()
{
    if (m_pBrush != NULL || m_pLink == NULL)
        return;
    CMvButtonBrush* brush = new CMvButtonBrush;
    AddOwnPrimitive(brush, kBrushLayer);
    RECT face = {0, 0, ClientWidth(), ClientHeight()};
    brush->Setup(&face);
    m_pBrush = brush;
}

void CMvButton::CreateCaption()
{
    if (m_pCaption != NULL || m_caption.IsEmpty() || m_pLink == NULL)
        return;
    m_pCaption = m_pLink->AddText(m_caption, 0, 0, kCaptionLayer, IsShownDisabled() ? m_disabledTextColor : m_textColor,
                                  kCaptionLineSpacing);
    LayoutCaption();
}

void CMvButton::LayoutCaption()
{
    if (m_pCaption == NULL)
        return;
    const RECT& own = m_pCaption->GetContentRect();
    const int w = own.right - own.left, h = own.bottom - own.top;
    const int W = ClientWidth(), H = ClientHeight();
    const int top = ((H - h) * 4) / 10;
    int left;
    if (m_dwStyle & kStyleCaptionRight)
        left = W - w - kCaptionMargin;
    else if (m_dwStyle & kStyleCaptionLeft)
        left = kCaptionMargin;
    else
        left = (W - w) / 2;
    RECT r = {left, top, left + w, top + h};
    if (IsRectEmpty(&r))
        return;
    m_pCaption->SetRect(&r);
}

void CMvButton::ReleasePrimitives()
{
    if (m_pLink != NULL)
    {
        m_pLink->RemoveAll(TRUE);
        CRestoreManager::RemoveLink(m_pLink);
        delete m_pLink;
    }
    m_pLink = NULL;
    m_pBrush = NULL;
    m_pCaption = NULL;
}

void CMvButton::OnDestroy()
{
    CDxWindow::OnDestroy();
    ReleasePrimitives();
    HideFocusCursor();
}

void CMvButton::Update(DWORD elapsedMs)
{
    CDxButton::Update(elapsedMs);
    if (m_bHover && !m_helpText.IsEmpty())
        ShowHelpTip();
}

void CMvButton::ShowHelpTip()
{
    RECT r;
    GetWindowScreenRect(&r);
    ShowTipText(&r, m_helpText);
}

void CMvButton::Draw()
{
    if (m_pLink != NULL)
        m_pLink->Draw();
}

void CMvButton::OnEnable(BOOL enabled)
{
    (void)enabled;
    if (m_pBrush == NULL)
        return;
    m_pBrush->SetStateBit(CMvButtonBrush::kDisabledBit, IsShownDisabled());
    SetText(CStringW(m_caption));
}

void CMvButton::OnParentPosChanged(BOOL, BOOL)
{
    if (m_pLink == NULL)
        return;
    CDxWindow* top = GetTopLevelParent(this);
    if (m_pParent != NULL && m_pParent->GetKind() == kTopLevel)
        top = m_pParent;
    if (top != NULL)
    {
        RECT clip;
        top->GetClientScreenRect(&clip);
        m_pLink->SetClipRect(&clip);
    }
    const RECT screen = ClientScreenRect();
    m_pLink->SetRect(&screen);
    if (m_pFocusCursor != NULL && m_pFocusCursor->IsAttachedToWindow(this))
        ShowFocusCursor();
}

void CMvButton::OnActivateApp(BOOL active)
{
    if (!active)
        m_bHover = FALSE;
    CDxButton::OnActivateApp(active);
}

BOOL CMvButton::OnMouseEnter()
{
    SetBrushBit(CMvButtonBrush::kHoverBit, TRUE);
    m_bHover = TRUE;
    SetButtonStateBit(kHover, TRUE);
    if ((m_dwStyle & kStyleHoverNotices) && m_pParent != NULL)
        m_pParent->PostCommand(m_nId, kNoticeEnter, 0);
    return TRUE;
}

BOOL CMvButton::OnMouseLeave()
{
    SetBrushBit(CMvButtonBrush::kHoverBit, FALSE);
    m_bHover = FALSE;
    SetButtonStateBit(kHover, FALSE);
    if ((m_dwStyle & kStyleHoverNotices) && m_pParent != NULL)
        m_pParent->PostCommand(m_nId, kNoticeLeave, 0);
    return TRUE;
}

BOOL CMvButton::OnHighlight()
{
    if (m_pBrush != NULL)
        m_pBrush->SetHighlight(TRUE);
    return TRUE;
}

BOOL CMvButton::OnUnhighlight()
{
    if (m_pBrush != NULL)
        m_pBrush->SetHighlight(FALSE);
    return TRUE;
}

void CMvButton::OnWindowPosChanged(BOOL, BOOL sized)
{
    if (m_pLink == NULL)
        return;
    const RECT screen = ClientScreenRect();
    m_pLink->SetRect(&screen);
    if (sized)
        LayoutCaption();
    if (m_pFocusCursor != NULL && m_pFocusCursor->IsAttachedToWindow(this))
        ShowFocusCursor();
}

void CMvButton::OnKillFocus()
{
    if (m_pBrush != NULL)
        m_pBrush->SetHighlight(FALSE);
    HideFocusCursor();
}

void CMvButton::OnSetFocus()
{
    if (m_pBrush != NULL)
        m_pBrush->SetHighlight(TRUE);
    ShowFocusCursor();
}

void CMvButton::OnPush()
{
    CDxButton::OnPush();
    if (!m_bClickSound)
        return;
    WORD sound = kClickSound;
    if (m_dwStyle & kStyleSoundAlt1)
        sound = kClickSoundAlt1;
    else if (m_dwStyle & kStyleSoundAlt2)
        sound = kClickSoundAlt2;
    PlaySoundEffect(sound, 0);
}

void CMvButton::OnPushMove()
{
    CDxButton::OnPushMove();
    if (m_pBrush != NULL)
        m_pBrush->SetFaceIndex(CMvButtonBrush::kFacePressed);
    LayoutCaption();
}

void CMvButton::OnRelease()
{
    CDxButton::OnRelease();
    if (m_pBrush != NULL)
        m_pBrush->SetFaceIndex(CMvButtonBrush::kFaceNormal);
    LayoutCaption();
}

void CMvButton::OnCheck()
{
    SetBrushBit(CMvButtonBrush::kCheckedBit, TRUE);
    LayoutCaption();
}

void CMvButton::OnUncheck()
{
    SetBrushBit(CMvButtonBrush::kCheckedBit, FALSE);
    LayoutCaption();
}

void CMvButton::ShowFocusCursor()
{
    if (m_pFocusCursor != NULL)
        m_pFocusCursor->AttachToWindow(this, m_focusCursorMode);
}

void CMvButton::HideFocusCursor()
{
    if (m_pFocusCursor != NULL)
        m_pFocusCursor->DetachWindow(this);
}

void CMvButton::ReleaseFocusCursor()
{
    HideFocusCursor();
    m_pFocusCursor = NULL;
}
