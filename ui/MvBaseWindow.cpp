#include "platform/pch.h"

#include "ui/MvBaseWindow.h"

#include "detailinfo/DetailPanel.h"
#include "ui/ButtonSubclasses.h"
#include "ui/DxButton.h"
#include "ui/GraphicManager.h"
#include "ui/SideMenuCursor.h"
#include "ui/WindowManager.h"

// The window's looks live in the 2D draw layer; until it is part of the
// build a window keeps no links and draws nothing.
#if __has_include("ui/DrawPrimitive.h")
#define MRV_HAVE_DRAW_LAYER 1
#include "ui/DrawPrimitive.h"
#include "ui/RestoreManager.h"
#include "ui/WindowBrush.h"
#else
#define MRV_HAVE_DRAW_LAYER 0
#endif

IMPLEMENT_DYNAMIC(CMvBaseWindow, CDxWindow)

namespace {

const int kFrameBrushStyle = 6;
const int kFocusCursorDx = -24;
const int kFocusCursorDy = 16;

}  // namespace

CMvBaseWindow::CMvBaseWindow()
    : m_pClientLink(NULL),
      m_pFrameLink(NULL),
      m_pClientBrush(NULL),
      m_pFrameBrush(NULL),
      m_styleVariant(0),
      m_pButtons(NULL),
      m_pFocusCursor(NULL)
{
}

CMvBaseWindow::~CMvBaseWindow()
{
    ReleaseDrawLinks();
    m_styleVariant = 0;
    if (m_pButtons != NULL) {
        for (CDxButton* b : *m_pButtons)
            delete b;
        delete m_pButtons;
    }
}

void CMvBaseWindow::HideFocusCursor()
{
    if (m_pFocusCursor != NULL)
        m_pFocusCursor->DetachWindow(this);
}

void CMvBaseWindow::ReleaseFocusCursor()
{
    HideFocusCursor();
    m_pFocusCursor = NULL;
}

void CMvBaseWindow::ShowFocusCursor()
{
    if (m_pFocusCursor == NULL || CDxWindowManager::GetFocus() != this)
        return;
    m_pFocusCursor->PlaceAtWindow(this, kFocusCursorDx, kFocusCursorDy);
    m_pFocusCursor->AttachToWindow(this, 0);
    m_pFocusCursor->SetStyleVariant(m_styleVariant);
}

void CMvBaseWindow::CreateFrameBrush()
{
    CreateFrameBrushStyle(kFrameBrushStyle, 0xFFFFFFFF);
}

void CMvBaseWindow::CreateWindowBrush(int style, const RECT* rect, DWORD argb)
{
#if MRV_HAVE_DRAW_LAYER
    if (m_pFrameBrush != NULL || m_pFrameLink == NULL)
        return;
    CWindowBrush* brush = new CWindowBrush;
    brush->AddRef();  // the link's reference: freed with the link
    m_pFrameLink->AddPrimitive(brush, 0);
    brush->SetStyle(style, rect, argb);
    m_pFrameBrush = brush;
#else
    (void)style, (void)rect, (void)argb;
#endif
}

void CMvBaseWindow::CreateFrameBrushStyle(int style, DWORD argb)
{
    RECT rc = {0, 0, m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    CreateWindowBrush(style, &rc, argb);
}

void CMvBaseWindow::ReleaseDrawLinks()
{
#if MRV_HAVE_DRAW_LAYER
    CMvDrawLink** links[] = {&m_pClientLink, &m_pFrameLink};
    for (CMvDrawLink** link : links) {
        if (*link == NULL)
            continue;
        (*link)->RemoveAll(TRUE);
        CRestoreManager::RemoveLink(*link);
        delete *link;
        *link = NULL;
    }
#endif
    m_pClientBrush = NULL;
    m_pFrameBrush = NULL;
}

void CMvBaseWindow::CreateDrawLinks()
{
#if MRV_HAVE_DRAW_LAYER
    RECT client, window;
    GetClientScreenRect(&client);
    GetWindowScreenRect(&window);
    const RECT* rects[] = {&client, &window};
    CMvDrawLink** links[] = {&m_pClientLink, &m_pFrameLink};
    for (int i = 0; i < 2; ++i) {
        CMvDrawLink* link = new CMvDrawLink;
        link->SetRect(rects[i]);
        link->SetOffset(NULL);
        CRestoreManager::AddLink(link);
        link->SetStyleVariant(GetStyleVariant());
        *links[i] = link;
    }
#endif
}

void CMvBaseWindow::PlaceDrawLinks(BOOL resetFrameOffset)
{
#if MRV_HAVE_DRAW_LAYER
    RECT rc;
    if (m_pFrameLink != NULL) {
        GetWindowScreenRect(&rc);
        m_pFrameLink->SetRect(&rc);
        if (resetFrameOffset)
            m_pFrameLink->SetOffsetXY(0, 0);
    }
    if (m_pClientLink != NULL) {
        // The client link keeps its offset: scrolled contents stay scrolled.
        GetClientScreenRect(&rc);
        m_pClientLink->SetRect(&rc);
    }
#else
    (void)resetFrameOffset;
#endif
}

void CMvBaseWindow::SyncDrawLinksToParent()
{
    if (!(m_dwStyle & kStyleClipToParent) || m_pParent == NULL)
        return;
#if MRV_HAVE_DRAW_LAYER
    RECT clip;
    m_pParent->GetClientScreenRect(&clip);
    if (m_pClientLink != NULL)
        m_pClientLink->SetClipRect(&clip);
    if (m_pFrameLink != NULL)
        m_pFrameLink->SetClipRect(&clip);
#endif
}

void CMvBaseWindow::OnCreate()
{
    m_detailOwnerKey.Assign();
    CreateDrawLinks();
    CreateFrameBrush();
}

void CMvBaseWindow::OnWindowPosChanged(BOOL, BOOL)
{
    PlaceDrawLinks(TRUE);
    if (m_pFocusCursor != NULL && m_pFocusCursor->IsAttachedToWindow(this))
        ShowFocusCursor();
}

void CMvBaseWindow::OnParentPosChanged(BOOL, BOOL)
{
    SyncDrawLinksToParent();
    PlaceDrawLinks(FALSE);
    if (m_pFocusCursor != NULL && m_pFocusCursor->IsAttachedToWindow(this))
        ShowFocusCursor();
}

void CMvBaseWindow::Draw()
{
#if MRV_HAVE_DRAW_LAYER
    // Frame and background first, contents on top.
    if (m_pFrameLink != NULL)
        m_pFrameLink->Draw();
    if (m_pClientLink != NULL)
        m_pClientLink->Draw();
#endif
}

void CMvBaseWindow::OnShowWindow(int cmd)
{
    if (cmd == 1)
        HideFocusCursor();
}

void CMvBaseWindow::OnSetFocus() { ShowFocusCursor(); }
void CMvBaseWindow::OnKillFocus() { HideFocusCursor(); }

void CMvBaseWindow::OnDestroy()
{
    ReleaseDetailInfoIfOwner(GetDetailInfoHolder(), &m_detailOwnerKey);
    m_detailOwnerKey.Clear();
    CDxWindow::OnDestroy();
    ReleaseDrawLinks();
    // The buttons were destroyed with the subtree already; now they go.
    if (m_pButtons != NULL) {
        for (CDxButton* b : *m_pButtons)
            delete b;
        delete m_pButtons;
        m_pButtons = NULL;
    }
    HideFocusCursor();
}

void CMvBaseWindow::AdoptButton(CDxButton* button)
{
    if (m_pButtons == NULL)
        m_pButtons = new std::list<CDxButton*>;
    m_pButtons->push_back(button);
}

CDxButton* CMvBaseWindow::ShowAndAdopt(CDxButton* button)
{
    button->ShowWindow(0);
    AdoptButton(button);
    return button;
}

CDxButton* CMvBaseWindow::AddTextureButton(const POINT* pos, DWORD style, UINT id, CDxWindow* parent,
                                           const SButtonImages* images, int)
{
    SIZE size = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&size, static_cast<DWORD>(images->ids[0]));
    RECT r = {pos->x, pos->y, pos->x + size.cx, pos->y + size.cy};
    CTextureButton* button = new CTextureButton;
    button->Create(&r, style, id, parent, images);
    return ShowAndAdopt(button);
}

CDxButton* CMvBaseWindow::AddTextureCacheButton(const POINT* pos, DWORD style, UINT id, CDxWindow* parent,
                                                const SButtonImages* images, int)
{
    SIZE size = {0, 0};
    images->GetSize(&size);
    RECT r = {pos->x, pos->y, pos->x + size.cx, pos->y + size.cy};
    CTextureCacheButton* button = new CTextureCacheButton;
    button->Create(&r, style, id, parent, images);
    return ShowAndAdopt(button);
}

namespace {

// The screen without a reference window, else its client rectangle at
// (0, 0) or its screen rectangle.
RECT ReferenceArea(BOOL inClient, CDxWindow* ref)
{
    RECT area;
    if (ref == NULL)
        CDxWindowManager::GetScreenRect(&area);
    else if (inClient)
        area = ref->GetClientRect();
    else
        ref->GetWindowScreenRect(&area);
    return area;
}

}  // namespace

void CMvBaseWindow::CenterRectIn(RECT* rect, BOOL inClient, CDxWindow* ref)
{
    const RECT area = ReferenceArea(inClient, ref);
    const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
    rect->left = area.left + ((area.right - area.left) - width) / 2;
    rect->top = area.top + ((area.bottom - area.top) - height) / 2;
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    if (!inClient)
        ClampRectToScreen(rect);
}

void CMvBaseWindow::AlignRectBottomLeft(RECT* rect, BOOL inClient, CDxWindow* ref)
{
    const RECT area = ReferenceArea(inClient, ref);
    const LONG width = rect->right - rect->left, height = rect->bottom - rect->top;
    rect->left = 0;
    rect->right = width;
    rect->bottom = area.bottom - area.top;
    rect->top = rect->bottom - height;
    if (!inClient)
        ClampRectToScreen(rect);
}

void CMvBaseWindow::ClampRectToScreen(RECT* rect)
{
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    ClampRectToArea(rect, &screen);
}

void CMvBaseWindow::ClampRectToArea(RECT* rect, const RECT* area)
{
    if (area->right - area->left > rect->right - rect->left) {
        LONG dx = 0;
        if (rect->right > area->right)
            dx = area->right - rect->right;
        else if (rect->left < area->left)
            dx = area->left - rect->left;
        rect->left += dx;
        rect->right += dx;
    }
    if (area->bottom - area->top > rect->bottom - rect->top) {
        LONG dy = 0;
        if (rect->bottom > area->bottom)
            dy = area->bottom - rect->bottom;
        else if (rect->top < area->top)
            dy = area->top - rect->top;
        rect->top += dy;
        rect->bottom += dy;
    }
}

void CMvBaseWindow::CalcWindowRect(RECT* out, const RECT* client, DWORD style)
{
    // A game window reserves no frame of its own (its frame is drawn).
    CMvBaseWindow probe;
    const SDxFrame* frame = probe.GetFrame();
    *out = *client;
    if (style & (kStyleResizable | kStyleBorder)) {
        out->right += 2 * frame->borderWidth;
        out->bottom += 2 * frame->borderHeight;
    }
    if (style & (kStyleMovable | kStyleCaption))
        out->bottom += frame->captionHeight;
}
