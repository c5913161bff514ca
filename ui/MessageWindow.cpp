#include "platform/pch.h"

#include "ui/MessageWindow.h"

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/LineBreaker.h"
#include "ui/TextRenderer.h"
#include "ui/command/StyleVariantMap.h"

namespace {

const SDxFrame kBoxFrame = {0, 8, 8, 0, 0};
const SDxFrame kErrorBoxFrame = {16, 8, 8, 0, 0};

const UINT kTextLayer = 2;
const DWORD kTextColor = 0xFFFFFFFF;
const DWORD kShadowColor = 0xFF000000;
const DWORD kLegacyTextColor = 0xFF000000;
const DWORD kButtonStyle = CDxButton::kStyleNoFocus;

const int kConfirmImages[] = {139, 4, 13};
const int kYesImage = 139;
const int kNoImage = 142;
const int kYesNoFrameStyle = 8;

// Every box answers the same way to these.
BOOL IsEnter(UINT vk) { return vk == VK_RETURN; }

}  // namespace

// ---------------------------------------------------------------------------
// CMessageWindow

CMessageWindow::CMessageWindow()
    : m_textRect(),
      m_frameStyle(kDefaultFrameStyle),
      m_wrapWidth(kDefaultWrapWidth),
      m_subTextRect(),
      m_subWrapWidth(kDefaultWrapWidth),
      m_hasSubText(FALSE),
      m_subTextColor(0xFFFFFFFF)
{
}

CMessageWindow::~CMessageWindow() {}

const SDxFrame* CMessageWindow::GetFrame() { return &kBoxFrame; }

void CMessageWindow::BreakText(CStringW& out, RECT* rect, LPCWSTR text, int wrapWidth) const
{
    CReviseLineList::Build(out, text != NULL ? text : L"", wrapWidth);
    CalcTextRect(out, rect, -1, 0, kTextLineGap);
}

void CMessageWindow::SetMessage(LPCWSTR text) { BreakText(m_text, &m_textRect, text, m_wrapWidth); }

void CMessageWindow::SetMessage2(LPCWSTR text, LPCWSTR subText)
{
    SetMessage(text);
    BreakText(m_subText, &m_subTextRect, subText, m_subWrapWidth);
    m_hasSubText = TRUE;
}

RECT* CMessageWindow::CalcWindowRect(RECT* out) const
{
    int width = std::max<int>(m_textRect.right, kMinTextWidth);
    int height = m_textRect.bottom;
    if (m_hasSubText) {
        width = std::max<int>(width, std::max<int>(m_subTextRect.right, kMinTextWidth));
        height += m_subTextRect.bottom;
    }
    SetRect(out, 0, 0, width + kMargin, height + kMargin);
    return out;
}

int CMessageWindow::GetButtonRowHeight()
{
    return GetStyleVariant() == 1 ? kLegacyButtonRowHeight : kButtonRowHeight;
}

BOOL CMessageWindow::CreateSized(UINT id, CDxWindow* parent, LPCWSTR text, int rowHeight, int minWidth,
                                 DWORD style)
{
    SetMessage(text);
    RECT rc;
    CalcWindowRect(&rc);
    rc.bottom += rowHeight;
    if (rc.right < minWidth)
        rc.right = minWidth;
    CenterRectIn(&rc, FALSE, parent);
    return CDxWindow::Create(&rc, kTopLevel, style, id, parent);
}

BOOL CMessageWindow::Create(UINT id, CDxWindow* parent, LPCWSTR text)
{
    return CreateSized(id, parent, text, 0, 0, kStyle);
}

void CMessageWindow::CreateFrameBrush()
{
    m_frameStyle = MapFrameStyle(GetStyleVariant(), m_frameStyle);
    CreateFrameBrushStyle(m_frameStyle, 0xFFFFFFFF);
}

void CMessageWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pClientLink == NULL)
        return;
    const int clientWidth = m_rcClient.right - m_rcClient.left;
    const int x = (clientWidth - (int)m_textRect.right) / 2;
    if (GetStyleVariant() == 1) {
        m_pClientLink->AddText(m_text, x, kTextTop, kTextLayer, kLegacyTextColor, kTextLineGap);
        if (m_hasSubText)
            m_pClientLink->AddText(m_subText, x, m_textRect.bottom + kTextTop, kTextLayer, m_subTextColor,
                                   kTextLineGap);
        return;
    }
    m_pClientLink->AddTextShadow(m_text, x, kTextTop, kTextLayer, kTextColor, kShadowColor, kTextLineGap);
    if (m_hasSubText)
        m_pClientLink->AddTextShadow(m_subText, x, m_textRect.bottom + kTextTop, kTextLayer, m_subTextColor,
                                     kShadowColor, kTextLineGap);
}

SIZE CMessageWindow::GetRowButtonSize(int baseImage)
{
    SButtonImages images;
    images.SetAll(MapSkinImage(GetStyleVariant(), baseImage));
    SIZE size = {0, 0};
    images.GetSize(&size);
    return size;
}

BOOL CMessageWindow::CreateRowButton(int index, const RECT* rect, UINT id, int baseImage)
{
    const int image = MapSkinImage(GetStyleVariant(), baseImage);
    SButtonImages images;
    images.SetAll(image);
    images.ids[CMvButtonBrush::kFaceHover] = image + 1;
    images.ids[CMvButtonBrush::kFacePressed] = image + 2;
    if (!m_buttons[index].Create(rect, kButtonStyle, id, this, &images))
        return FALSE;
    m_buttons[index].ShowWindow(0);
    return TRUE;
}

void CMessageWindow::NotifyOwner(UINT code)
{
    if (m_pParent != NULL)
        m_pParent->PostCommand(m_nId, code, 0);
}

BOOL CMessageWindow::Close(int code)
{
    if (m_pParent == NULL)
        return TRUE;
    if (code != 0)
        PlaySoundEffect(kCloseSound, 0);
    NotifyOwner(0);
    return TRUE;
}

BOOL CMessageWindow::CloseIfButtonless()
{
    if (!m_buttons[0].IsCreated())
        Close(FALSE);
    return TRUE;
}

BOOL CMessageWindow::OnLButtonDblClk(UINT, const POINT*) { return CloseIfButtonless(); }
BOOL CMessageWindow::OnLButtonDown(UINT, const POINT*) { return CloseIfButtonless(); }
BOOL CMessageWindow::OnRButtonDblClk(UINT, const POINT*) { return CloseIfButtonless(); }
BOOL CMessageWindow::OnRButtonDown(UINT, const POINT*) { return CloseIfButtonless(); }
BOOL CMessageWindow::OnKeyDown(UINT, UINT, UINT) { return CloseIfButtonless(); }
BOOL CMessageWindow::OnSysKeyDown(UINT, UINT, UINT) { return CloseIfButtonless(); }

// ---------------------------------------------------------------------------
// CConfirmWindow

BOOL CConfirmWindow::Create(UINT id, CDxWindow* parent, LPCWSTR text, int mode)
{
    m_mode = (UINT)mode > 2 ? 2 : mode;
    return CreateSized(id, parent, text, GetButtonRowHeight(), 0, kStyle);
}

void CConfirmWindow::OnCreate()
{
    const int image = kConfirmImages[m_mode];
    const SIZE size = GetRowButtonSize(image);
    const int w = m_rcClient.right - m_rcClient.left, h = m_rcClient.bottom - m_rcClient.top;
    RECT rc;
    rc.left = (w - size.cx) / 2;
    rc.top = h - size.cy;
    rc.right = rc.left + size.cx;
    rc.bottom = h;
    CreateRowButton(0, &rc, kOkButtonId, image);
    CMessageWindow::OnCreate();
    CDxWindow* button = FindChild(kOkButtonId);
    if (button != NULL)
        button->SetFocus();
}

BOOL CConfirmWindow::OnKeyDown(UINT vk, UINT, UINT)
{
    if (IsEnter(vk)) {
        PlaySoundEffect(kConfirmSound, 0);
        Close(FALSE);
    }
    return TRUE;
}

void CConfirmWindow::OnCommand(UINT id, UINT code, UINT)
{
    if (id == kOkButtonId && code == CDxButton::kNoticeClick)
        Close(FALSE);
}

// ---------------------------------------------------------------------------
// CYesNoWindow

BOOL CYesNoWindow::CreateWithRow(UINT id, CDxWindow* parent, LPCWSTR text)
{
    return CreateSized(id, parent, text, GetButtonRowHeight(), kMinWidth, kStyle);
}

BOOL CYesNoWindow::Create(UINT id, CDxWindow* parent, LPCWSTR text, int defaultButton)
{
    m_defaultButton = defaultButton;
    return CreateWithRow(id, parent, text);
}

BOOL CYesNoWindow::CreateWithSubText(UINT id, CDxWindow* parent, LPCWSTR text, LPCWSTR subText,
                                     DWORD subTextColor, int defaultButton)
{
    SetMessage2(text, subText);
    SetSubTextColor(subTextColor);
    return Create(id, parent, text, defaultButton);
}

void CYesNoWindow::CreateFrameBrush() { CreateFrameBrushStyle(kYesNoFrameStyle, 0xFFFFFFFF); }

void CYesNoWindow::OnCreate()
{
    const SIZE yes = GetRowButtonSize(kYesImage);
    const SIZE no = GetRowButtonSize(kNoImage);
    const int w = m_rcClient.right - m_rcClient.left, h = m_rcClient.bottom - m_rcClient.top;
    const int x = (w - yes.cx - no.cx) / 2;
    const int top = h - yes.cy;
    const RECT yesRect = {x, top, x + yes.cx, top + yes.cy};
    const RECT noRect = {x + yes.cx, top, x + yes.cx + no.cx, top + no.cy};
    CreateRowButton(0, &yesRect, kYesButtonId, kYesImage);
    CreateRowButton(1, &noRect, kNoButtonId, kNoImage);
    CMessageWindow::OnCreate();
    // The buttons cannot take the focus, so the box keeps it and Enter
    // answers yes whatever the default button.
    CDxWindow* button = FindChild(m_defaultButton != 0 ? kYesButtonId : kNoButtonId);
    if (button != NULL)
        button->SetFocus();
}

BOOL CYesNoWindow::OnKeyDown(UINT vk, UINT, UINT)
{
    if (!IsEnter(vk))
        return FALSE;
    if (m_pParent != NULL) {
        PlaySoundEffect(kConfirmSound, 0);
        NotifyOwner(0);
    }
    return TRUE;
}

BOOL CYesNoWindow::Close(int code)
{
    if (m_pParent == NULL)
        return TRUE;
    if (code != 0)
        PlaySoundEffect(kCloseSound, 0);
    NotifyOwner(1);
    return TRUE;
}

void CYesNoWindow::OnCommand(UINT id, UINT code, UINT)
{
    if (code != CDxButton::kNoticeClick)
        return;
    if (id == kYesButtonId)
        NotifyOwner(0);
    else if (id == kNoButtonId)
        Close(FALSE);
}

// ---------------------------------------------------------------------------
// CYesWindow

BOOL CYesWindow::Create(UINT id, CDxWindow* parent, LPCWSTR text) { return CreateWithRow(id, parent, text); }

void CYesWindow::OnCreate()
{
    const SIZE size = GetRowButtonSize(kYesImage);
    const int w = m_rcClient.right - m_rcClient.left, h = m_rcClient.bottom - m_rcClient.top;
    RECT rc;
    rc.left = (w - size.cx) / 2;
    rc.top = h - size.cy;
    rc.right = rc.left + size.cx;
    rc.bottom = h;
    CreateRowButton(0, &rc, kYesButtonId, kYesImage);
    CMessageWindow::OnCreate();
    CDxWindow* button = FindChild(kYesButtonId);
    if (button != NULL)
        button->SetFocus();
}

void CYesWindow::OnCommand(UINT id, UINT code, UINT)
{
    if (id == kYesButtonId && code == CDxButton::kNoticeClick)
        NotifyOwner(0);
}

// ---------------------------------------------------------------------------
// CMessageSceneWindow

BOOL CMessageSceneWindow::Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_CLOSED callback, void* context)
{
    m_callback = callback;
    m_context = context;
    return CMessageWindow::Create(kWindowId, parent, text);
}

// The callback may create the box again, so it is read before it is called.
void CMessageSceneWindow::DestroyAndCall()
{
    const PFN_SCENE_BOX_CLOSED callback = m_callback;
    void* const context = m_context;
    DestroyWindow();
    if (callback != NULL)
        callback(context);
}

BOOL CMessageSceneWindow::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound, 0);
    if (!IsCreated())
        return TRUE;
    DestroyAndCall();
    return TRUE;
}

BOOL CMessageSceneWindow::OnLButtonDblClk(UINT flags, const POINT* pt) { return CMessageWindow::OnLButtonDblClk(flags, pt); }
BOOL CMessageSceneWindow::OnLButtonDown(UINT flags, const POINT* pt) { return CMessageWindow::OnLButtonDown(flags, pt); }
BOOL CMessageSceneWindow::OnRButtonDblClk(UINT flags, const POINT* pt) { return CMessageWindow::OnRButtonDblClk(flags, pt); }
BOOL CMessageSceneWindow::OnRButtonDown(UINT flags, const POINT* pt) { return CMessageWindow::OnRButtonDown(flags, pt); }
BOOL CMessageSceneWindow::OnKeyDown(UINT vk, UINT repeat, UINT flags) { return CMessageWindow::OnKeyDown(vk, repeat, flags); }
BOOL CMessageSceneWindow::OnSysKeyDown(UINT vk, UINT repeat, UINT flags) { return CMessageWindow::OnSysKeyDown(vk, repeat, flags); }

// ---------------------------------------------------------------------------
// CConfirmSceneWindow and CErrorSceneWindow

BOOL CConfirmSceneWindow::Create(CDxWindow* parent, LPCWSTR text, int mode, PFN_SCENE_BOX_CLOSED callback,
                                 void* context)
{
    m_callback = callback;
    m_context = context;
    return CConfirmWindow::Create(kWindowId, parent, text, mode);
}

void CConfirmSceneWindow::DestroyAndCall()
{
    const PFN_SCENE_BOX_CLOSED callback = m_callback;
    void* const context = m_context;
    DestroyWindow();
    if (callback != NULL)
        callback(context);
}

BOOL CConfirmSceneWindow::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound, 0);
    DestroyAndCall();
    return TRUE;
}

BOOL CConfirmSceneWindow::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    return CConfirmWindow::OnKeyDown(vk, repeat, flags);
}

void CConfirmSceneWindow::OnCommand(UINT id, UINT code, UINT param) { CConfirmWindow::OnCommand(id, code, param); }

const SDxFrame* CErrorSceneWindow::GetFrame() { return &kErrorBoxFrame; }

BOOL CErrorSceneWindow::Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_CLOSED callback, void* context)
{
    m_callback = callback;
    m_context = context;
    m_mode = 0;
    SetMessage(text);
    RECT rc;
    CalcWindowRect(&rc);
    rc.bottom += kExtraHeight + kCaptionHeight - kMargin;
    CenterRectIn(&rc, FALSE, parent);
    return CDxWindow::Create(&rc, kTopLevel, kStyle, kWindowId, parent);
}

// ---------------------------------------------------------------------------
// CYesNoSceneWindow

BOOL CYesNoSceneWindow::Create(CDxWindow* parent, LPCWSTR text, PFN_SCENE_BOX_ANSWER callback, void* context,
                               int defaultButton)
{
    m_callback = callback;
    m_context = context;
    return CYesNoWindow::Create(kWindowId, parent, text, defaultButton);
}

void CYesNoSceneWindow::DestroyAndAnswer(BOOL yes)
{
    const PFN_SCENE_BOX_ANSWER callback = m_callback;
    void* const context = m_context;
    DestroyWindow();
    if (callback != NULL)
        callback(yes, context);
}

BOOL CYesNoSceneWindow::OnKeyDown(UINT vk, UINT, UINT)
{
    if (!IsEnter(vk))
        return FALSE;
    if (m_callback != NULL)
        PlaySoundEffect(kConfirmSound, 0);
    DestroyAndAnswer(TRUE);
    return FALSE;
}

BOOL CYesNoSceneWindow::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound, 0);
    if (!IsCreated())
        return TRUE;
    DestroyAndAnswer(FALSE);
    return TRUE;
}

void CYesNoSceneWindow::OnCommand(UINT id, UINT code, UINT)
{
    if (code != CDxButton::kNoticeClick)
        return;
    if (id == kYesButtonId)
        DestroyAndAnswer(TRUE);
    else if (id == kNoButtonId)
        Close(FALSE);
}
