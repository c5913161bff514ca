#include "ui/command/TipText.h"

#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/RestoreManager.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"

namespace
{
CMvDrawLink* g_pTipLink = NULL;

// Space between the text and the frame on each side, and between the box and
// the anchor or the screen's edge.
const int kTipPadding = 4;
const int kTipMargin = 4;
const int kTipLineGap = 2;
const int kTipFrameStyle = 7;
const DWORD kTipColor = 0xFFFFFFFF;
const UINT kTipFrameLayer = 0;
const UINT kTipTextLayer = 1;

// The box round a measured text, placed under the anchor, or above it when
// it would reach below the screen, and pulled left when it passes the right edge.
RECT PlaceTipBox(const RECT& anchor, const RECT& measured, const RECT& screen)
{
    const int width = measured.right - measured.left + 2 * kTipPadding;
    const int height = measured.bottom - measured.top + 2 * kTipPadding;
    RECT box = {anchor.left, anchor.bottom, anchor.left + width, anchor.bottom + height};
    RECT limit = screen;
    InflateRect(&limit, -kTipMargin, -kTipMargin);
    if (box.bottom > limit.bottom)
    {
        box.top = anchor.top - height - kTipMargin;
        box.bottom = box.top + height;
    }
    else
        OffsetRect(&box, 0, kTipMargin);
    if (box.right > limit.right)
        OffsetRect(&box, limit.right - box.right, 0);
    return box;
}
}

// The tip's text, white with the tip's line gap.
void AddTipTextLine(CMvDrawLink* link, LPCWSTR text, int x, int y)
{
    CImageFont* font = new CImageFont;
    font->AddRef();
    link->AddPrimitive(font, kTipTextLayer);
    font->SetText(text, x, y, kTipColor, kTipLineGap);
}

CMvDrawLink* GetTipTextLink() { return g_pTipLink; }

void InitTipText()
{
    g_pTipLink = NULL;
    ResetTipText();
}

void ResetTipText()
{
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    if (g_pTipLink == NULL)
    {
        g_pTipLink = new CMvDrawLink;
        g_pTipLink->SetRect(&screen);
        g_pTipLink->SetOffset(NULL);
        CRestoreManager::AddLink(g_pTipLink);
        return;
    }
    g_pTipLink->SetRect(&screen);
    g_pTipLink->RemoveAll(TRUE);
}

void DrawTipText()
{
    if (g_pTipLink != NULL)
        g_pTipLink->Draw();
}

void ExitTipText()
{
    if (g_pTipLink == NULL)
        return;
    g_pTipLink->RemoveAll(TRUE);
    CRestoreManager::RemoveLink(g_pTipLink);
    delete g_pTipLink;
    g_pTipLink = NULL;
}

BOOL ShowTipText(const RECT* anchor, LPCWSTR text)
{
    if (g_pTipLink == NULL)
        return FALSE;
    g_pTipLink->RemoveAll(TRUE);
    if (anchor == NULL || text == NULL || text[0] == 0)
        return FALSE;
    RECT measured = {0, 0, 0, 0};
    CalcTextRect(text, &measured, -1, 0, kTipLineGap);
    if (IsRectEmpty(&measured))
        return FALSE;
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const RECT box = PlaceTipBox(*anchor, measured, screen);

    AddWindowBrushRect(g_pTipLink, kTipFrameStyle, &box, kTipFrameLayer, kTipColor)->SetAutoSize(FALSE);
    AddTipTextLine(g_pTipLink, text, box.left + kTipPadding, box.top + kTipPadding);
    return TRUE;
}
