#include "platform/pch.h"

#include "ui/command/CommandBaseWindow.h"

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/StillCache.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"
#include "world/services/FeatureServices.h"

namespace {

const DWORD kWhite = 0xFFFFFFFF;
const DWORD kPlainStripColor = 0xFFB0B0B0;
const int kButtonStillSet = 5;
const int kPlainFrameStyle = 8;
const int kBrushInsetRight = 4;
const int kBrushInsetBottom = 30;
const int kStripLead = 88;       // the strip reaches this far left of the buttons
const int kStripHeight = 32;
const int kRowRightMargin = 16;
const int kLegacyRowRightMargin = 40;
const int kLegacyRowHeight = 52;
const int kLegacyPlainRowHeight = 88;
const int kButtonTopInset = 4;
const int kStillSetSlots = 15;

// The five faces of a command button from its image: normal, the two images
// after it, normal twice.
SButtonImages CommandButtonImages(int image)
{
    SButtonImages images;
    const int ids[SButtonImages::kFaceCount] = {image, image + 1, image + 2, image, image};
    for (int i = 0; i < SButtonImages::kFaceCount; ++i)
        images.ids[i] = ids[i];
    return images;
}

SIZE ButtonSize(int image)
{
    SIZE size = {0, 0};
    CommandButtonImages(image).GetSize(&size);
    return size;
}

int ClientWidthOf(const RECT& r) { return r.right - r.left; }
int ClientHeightOf(const RECT& r) { return r.bottom - r.top; }

}  // namespace

// ---------------------------------------------------------------------------
// CMvCmdBaseWindow: the side-menu hooks (no side menu is given rows yet)

void CMvCmdBaseWindow::OnSideMenuSelect(const SSideMenuEntry* entry)
{
    if (entry != NULL)
        OnSideMenuCommand(entry->commandId);
}

void CMvCmdBaseWindow::OnSideMenuHover(const SSideMenuEntry* entry)
{
    if (entry != NULL && !IsRectEmpty(&entry->rect))
        IsSideMenuItemActive(1, entry->targetWindowId);
}

void CMvCmdBaseWindow::UpdateSideMenuHover()
{
    if (const SSideMenuEntry* entry = m_sideMenu.GetHoverEntry())
        OnSideMenuHover(entry);
}

BOOL CMvCmdBaseWindow::HasSideMenu(int) { return TRUE; }

void* CMvCmdBaseWindow::GetSideMenuStates(int* count)
{
    *count = 0;
    return NULL;
}

const SSideMenuEntry* CMvCmdBaseWindow::GetSideMenuItems(int* count)
{
    *count = 0;
    return NULL;
}

void CMvCmdBaseWindow::OnSideMenuCommand(int) {}

BOOL CMvCmdBaseWindow::IsSideMenuItemActive(int, UINT windowId)
{
    CDxWindow* window = CDxWindowManager::FindWindow(windowId);
    return window != NULL && window->IsWindowVisible();
}

void CMvCmdBaseWindow::ActivateUnlessModal()
{
    if (CDxWindowManager::GetModalWindow() == NULL)
        Activate();
}

void CMvCmdBaseWindow::OnCommand(UINT, UINT, UINT) {}

// ---------------------------------------------------------------------------
// CCommandBaseWindow

CCommandBaseWindow::CCommandBaseWindow()
    : m_pButtonBack(NULL),
      m_pendingRequest(kNoRequest),
      m_waitedMs(0),
      m_requestResult(FALSE),
      m_netWait(kNetWaitTextId)
{
}

CCommandBaseWindow::~CCommandBaseWindow() { DestroyWindow(); }

void CCommandBaseWindow::CenterCommandRect(RECT* rect)
{
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
    rect->left = (ClientWidthOf(screen) - width) / 2;
    rect->top = (ClientHeightOf(screen) - kBottomBarHeight - height) / 2;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
}

void CCommandBaseWindow::CreateFrameBrush()
{
    if (m_pFrameBrush != NULL || m_pFrameLink == NULL)
        return;
    const RECT rc = {0, 0, ClientWidthOf(m_rcWindow) - kBrushInsetRight,
                     ClientHeightOf(m_rcWindow) - kBrushInsetBottom};
    if (m_dwStyle & kPlainStyle) {
        CWindowBrush* brush = new CWindowBrush;
        brush->SetAutoSize(FALSE);
        brush->AddRef();  // the link's reference
        m_pFrameLink->AddPrimitive(brush, 0);
        brush->SetStyle(kPlainFrameStyle, &rc, kWhite);
        m_pFrameBrush = brush;
    } else {
        CCommandWindowBrush* brush = new CCommandWindowBrush;
        brush->SetAutoSize(FALSE);
        brush->AddRef();
        m_pFrameLink->AddPrimitive(brush, 0);
        brush->SetRectColor(&rc, kWhite);
        m_pFrameBrush = brush;
    }
}

void CCommandBaseWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    ClearRequest();
}

void CCommandBaseWindow::CreateButtonRow(const SCommandButtonDef* defs, int count, int)
{
    if (defs == NULL || count <= 0)
        return;
    int total = 0;
    for (int i = 0; i < count; ++i)
        total += ButtonSize(defs[i].imageId).cx;
    const int w = ClientWidthOf(m_rcClient), h = ClientHeightOf(m_rcClient);

    if (m_pFrameLink != NULL) {
        if (m_pButtonBack != NULL)
            m_pFrameLink->Remove(m_pButtonBack, TRUE);
        m_pButtonBack = new CCommandButtonBackBrush;
        m_pButtonBack->AddRef();  // the link's reference
        m_pButtonBack->SetStyleVariant(GetStyleVariant());
        m_pFrameLink->AddPrimitive(m_pButtonBack, 0);
        const RECT strip = {w - total - kStripLead, h - kStripHeight, w, h};
        m_pButtonBack->SetRectColor(&strip, (m_dwStyle & kPlainStyle) ? kPlainStripColor : kWhite);
    }

    int x = w - kRowRightMargin;
    int rowTop = h - kStripHeight;
    if (GetStyleVariant() == 1) {
        x = w - kLegacyRowRightMargin;
        rowTop = h - ((m_dwStyle & kPlainStyle) ? kLegacyPlainRowHeight : kLegacyRowHeight);
    }
    m_rowLayout.present = TRUE;
    SetRect(&m_rowLayout.rowRect, w - total - kStripLead, rowTop, w, h);
    m_rowLayout.buttons.clear();

    // The last record is the rightmost, so the row reads in table order.
    for (int i = count - 1; i >= 0; --i) {
        const SButtonImages images = CommandButtonImages(defs[i].imageId);
        SIZE size = {0, 0};
        images.GetSize(&size);
        const POINT at = {x - size.cx, rowTop + kButtonTopInset};
        AddTextureCacheButton(&at, kButtonStyle, defs[i].commandId, this, &images, 0);
        const SResize::SButton placed = {defs[i].commandId, w - at.x, h - at.y, size.cx, size.cy};
        m_rowLayout.buttons.push_back(placed);
        x -= size.cx;
    }
}

void CCommandBaseWindow::PlaceButtons(const SButtonPlace* defs, int count, DWORD style, CStillCache* cache, int skin)
{
    for (int i = count - 1; i >= 0; --i) {
        const SButtonPlace& def = defs[i];
        SIZE size = {0, 0};
        CTextureCacheButton* button = new CTextureCacheButton;
        if (cache != NULL)
            cache->GetImageSize(&size, (UINT)skin, (UINT)def.imageId);
        else
            size = ButtonSize(def.imageId);
        const int left = def.alignRight ? def.x - size.cx : def.x;
        const RECT rc = {left, def.y, left + size.cx, def.y + size.cy};
        if (cache != NULL) {
            SButtonStillImages stills;
            const SButtonImages ids = CommandButtonImages(def.imageId);
            stills.SetWithSkin(skin, def.imageId);
            for (int f = 0; f < SButtonStillImages::kFaceCount; ++f)
                stills.numbers[f] = ids.ids[f];
            button->CreateWithCache(&rc, style, def.commandId, this, cache, &stills);
        } else {
            const SButtonImages images = CommandButtonImages(def.imageId);
            button->Create(&rc, style, def.commandId, this, &images);
        }
        button->ShowWindow(0);
        AdoptButton(button);
    }
}

void CCommandBaseWindow::CreateButtons(const SButtonPlace* defs, int count, DWORD style)
{
    if (defs != NULL && count > 0)
        PlaceButtons(defs, count, style, NULL, 0);
}

void CCommandBaseWindow::CreateButtonsEx(const SButtonPlace* defs, int count, DWORD style, int)
{
    CreateButtons(defs, count, style);
}

void CCommandBaseWindow::CreateSkinButtons(const SButtonPlace* defs, int count, int set, int skin, DWORD style,
                                           int)
{
    if (defs == NULL || count <= 0 || set < 0 || set >= kStillSetSlots)
        return;
    CStillCache* cache = GetStillSets()[set];
    if (cache != NULL)
        PlaceButtons(defs, count, style, cache, skin);
}

void CCommandBaseWindow::CreateButtonsAt(const SCommandButtonDef* defs, UINT count, const POINT* origin,
                                         DWORD style, int)
{
    if (defs == NULL || origin == NULL)
        return;
    POINT at = *origin;
    for (UINT i = 0; i < count; ++i) {
        const SButtonImages images = CommandButtonImages(defs[i].imageId);
        SIZE size = {0, 0};
        images.GetSize(&size);
        AddTextureCacheButton(&at, style, defs[i].commandId, this, &images, 0);
        at.x += size.cx;
    }
}

void CCommandBaseWindow::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    const int w = ClientWidthOf(m_rcClient), h = ClientHeightOf(m_rcClient);
    if (m_pFrameBrush != NULL) {
        const RECT rc = {0, 0, w - kBrushInsetRight, h - kBrushInsetBottom};
        m_pFrameBrush->SetRect(&rc);
    }
    if (!m_rowLayout.present || m_pButtonBack == NULL)
        return;
    RECT strip = m_pButtonBack->GetContentRect();
    OffsetRect(&strip, w - strip.right, h - strip.bottom);
    m_pButtonBack->SetRect(&strip);
    for (const SResize::SButton& b : m_rowLayout.buttons) {
        CDxWindow* button = FindChild(b.commandId);
        if (button != NULL)
            button->MoveWindowTo(w - b.fromRight, h - b.fromBottom, b.width, b.height);
    }
}

void CCommandBaseWindow::OnDestroy()
{
    CMvBaseWindow::OnDestroy();
    m_rowLayout.Clear();
}

void CCommandBaseWindow::ReleaseDrawLinks()
{
    m_pButtonBack = NULL;
    CMvBaseWindow::ReleaseDrawLinks();
}

BOOL CCommandBaseWindow::BeginRequest(UINT requestId)
{
    m_pendingRequest = requestId;
    m_waitedMs = 0;
    m_requestResult = FALSE;
    return TRUE;
}

void CCommandBaseWindow::EndRequest(BOOL result)
{
    m_requestResult = result;
    m_pendingRequest = kNoRequest;
    m_waitedMs = 0;
}

void CCommandBaseWindow::ClearRequest()
{
    m_pendingRequest = kNoRequest;
    m_waitedMs = 0;
    m_requestResult = FALSE;
}

BOOL CCommandBaseWindow::CheckRequestTimeout()
{
    if (!HasPendingRequest() || m_waitedMs <= kRequestTimeoutMs)
        return FALSE;
    ShowErrorMessage(GetMessageText(kNoReplyTextId));
    return TRUE;
}

BOOL CCommandBaseWindow::OnRequestResult(int result, UINT requestId)
{
    if (requestId != m_pendingRequest)
        return TRUE;
    if (result != 1)
        ShowErrorMessage(GetMessageText(kRequestFailedTextId));
    m_pendingRequest = kNoRequest;
    m_waitedMs = 0;
    m_requestResult = result == 1;
    return TRUE;
}

void CCommandBaseWindow::ShowErrorMessage(LPCWSTR text)
{
    if (IsConfirmOpen())
        return;
    if (m_confirm.Create(kErrorBoxId, this, text, kErrorBoxMode))
        m_confirm.ShowWindow(0);
    EnableWindow(FALSE);
}

void CCommandBaseWindow::ShowNetWait(int x, int y)
{
    if (!m_netWait.IsCreated()) {
        const POINT at = {x, y};
        if (m_netWait.Create(&at, kNetWaitId, this))
            m_netWait.ShowWindow(0);
        return;
    }
    const RECT& r = m_netWait.GetWindowRect();
    if (r.left != x || r.top != y)
        m_netWait.MoveWindowTo(x, y, r.right - r.left, r.bottom - r.top);
}

void CCommandBaseWindow::HideNetWait()
{
    if (!m_netWait.IsCreated())
        return;
    m_netWait.DestroyWindow();
    Activate();
}

void CCommandBaseWindow::Update(DWORD elapsedMs)
{
    if (!IsConfirmOpen() && !m_requestResult && HasPendingRequest())
        m_waitedMs += (int)elapsedMs;
    CMvCmdBaseWindow::Update(elapsedMs);
}

void CCommandBaseWindow::OnCommand(UINT id, UINT code, UINT param)
{
    if (!IsCreated())
        return;
    if (id != kErrorBoxId) {
        CMvCmdBaseWindow::OnCommand(id, code, param);
        return;
    }
    if (code != 0)
        return;
    // An error always ends the command window.
    m_confirm.DestroyWindow();
    EnableWindow(TRUE);
    Close(0);
}

// ---------------------------------------------------------------------------
// CCommandLegacyBaseWindow

CCommandLegacyBaseWindow::CCommandLegacyBaseWindow() { SetStyleVariant(1); }

BOOL CCommandLegacyBaseWindow::Create(const RECT*, int, DWORD, UINT id, CDxWindow* parent)
{
    RECT rc = {0, 0, kWidth, kHeight};
    CenterCommandRect(&rc);
    return CDxWindow::Create(&rc, kTopLevel, kStyle, id, parent);
}

BOOL CCommandLegacyBaseWindow::CreateCentered(UINT id, CDxWindow* parent) { return Create(NULL, 0, 0, id, parent); }

void CCommandLegacyBaseWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    ClearRequest();
    if ((m_dwStyle & kPlainStyle) || m_pClientLink == NULL)
        return;
    for (int n = 1; n <= kTileCount; ++n) {
        const int x = ((n - 1) % kTileColumns) * kTileSize;
        const int y = kTileTop + ((n - 1) / kTileColumns) * kTileSize;
        m_pClientLink->AddStillSprite(kTileStillSet, kTileGroup, n, x, y, 2, kWhite, 0.0f, 0, 0);
    }
}

void CCommandLegacyBaseWindow::CreateFrameBrush()
{
    if (m_dwStyle & kPlainStyle)
        CCommandBaseWindow::CreateFrameBrush();
}

// ---------------------------------------------------------------------------
// CCommandYesNoWindow

BOOL CCommandYesNoWindow::Create(CDxWindow* parent, LPCWSTR text, DWORD a, WORD b, WORD c, DWORD d,
                                 int defaultButton)
{
    m_a = a;
    m_b = b;
    m_c = c;
    m_d = d;
    SetDefaultButton(defaultButton);
    return CreateSized(kWindowId, parent, text, kButtonRowHeight, kMinWidth, kStyle);
}

BOOL CCommandYesNoWindow::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound, 0);
    GetCommandController().AnswerYesNo(FALSE);
    return TRUE;
}

BOOL CCommandYesNoWindow::OnKeyDown(UINT vk, UINT, UINT)
{
    if (vk != VK_RETURN)
        return FALSE;
    PlaySoundEffect(kConfirmSound, 0);
    GetCommandController().AnswerYesNo(TRUE);
    return TRUE;
}

void CCommandYesNoWindow::OnCommand(UINT id, UINT code, UINT)
{
    if (id == kNoButtonId)
        Close(0);
    else if (id == kYesButtonId && code == CDxButton::kNoticeClick)
        GetCommandController().AnswerYesNo(TRUE);
}

// ---------------------------------------------------------------------------
// CCommandBaseNetFlowWindow

CCommandBaseNetFlowWindow::CCommandBaseNetFlowWindow(int messageId) : m_messageId(messageId), m_netWait(messageId) {}

CCommandBaseNetFlowWindow::~CCommandBaseNetFlowWindow() { DestroyWindow(); }

BOOL CCommandBaseNetFlowWindow::Create(UINT id, CDxWindow* parent)
{
    RECT rc = {0, 0, 0, 0};
    CalcTextRect(GetMessageText((UINT)m_messageId), &rc, -1, 0, 0);
    SetRect(&rc, 0, 0, rc.right + 2 * kMargin, rc.bottom + 2 * kMargin);
    CenterRectIn(&rc, FALSE, parent);
    return CDxWindow::Create(&rc, kTopLevel, kStyleModal, id, parent);
}

void CCommandBaseNetFlowWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    const POINT at = {kMargin, kMargin};
    if (m_netWait.Create(&at, kNetWaitId, this))
        m_netWait.ShowWindow(0);
}
