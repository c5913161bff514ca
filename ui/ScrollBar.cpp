#include "platform/pch.h"

#include "ui/ScrollBar.h"

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"
#include "ui/command/StyleVariantMap.h"

IMPLEMENT_DYNAMIC(CMvScroll, CMvBaseWindow)
IMPLEMENT_DYNAMIC(CMvScrollV, CMvScroll)
IMPLEMENT_DYNAMIC(CMvScrollH, CMvScroll)

namespace
{
const UINT kVerticesPerQuad = 6;
const int kCap = 8;

// Images of the pieces: first arrow, second arrow, thumb, track strip.
const int kVImages[4] = {840, 843, 852, 864};
const int kHImages[4] = {846, 849, 858, 865};
}

// ---------------------------------------------------------------------------
// Pieces

void CScrollDecoration::SetPressed(BOOL on)
{
    const DWORD old = m_state;
    m_state = on ? (m_state | kPressed) : (m_state & ~static_cast<DWORD>(kPressed));
    if (old != m_state)
        Invalidate(TRUE);
}

void CScrollDecoration::SetDisabled(BOOL on)
{
    const DWORD old = m_state;
    m_state = on ? (m_state | kDisabled) : (m_state & ~static_cast<DWORD>(kDisabled));
    if (old != m_state)
        Invalidate(TRUE);
}

void CScrollDecoration::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    RECT s;
    GetRect(&s);
    CGraphicManager* gm = GetCurrentGraphicManager();
    SQuad quads[kMaxQuads];
    const int count = BuildQuads(static_cast<float>(s.left), static_cast<float>(s.top),
                                 static_cast<float>(s.right), static_cast<float>(s.bottom), quads);
    if (!m_vb.HasBuffer()) {
        m_vb.Create(NULL, 2 * kMaxQuads * kVerticesPerQuad * sizeof(STexturedVertex), kFvfTexturedVertex,
                    sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    int written = 0;
    if (m_vb.Lock(&bits, kMaxQuads * kVerticesPerQuad * sizeof(STexturedVertex))) {
        STexturedVertex* v = static_cast<STexturedVertex*>(bits);
        for (int q = 0; q < count; ++q) {
            // An image the manager does not know is left out.
            const float* uv = gm != NULL && quads[q].image >= 0
                                  ? gm->GetImageElement(static_cast<DWORD>(quads[q].image))
                                  : NULL;
            if (uv == NULL)
                continue;
            const float l = quads[q].x, t = quads[q].y, r = l + quads[q].w, b = t + quads[q].h;
            const DWORD c = quads[q].color;
            const STexturedVertex corners[6] = {{l, t, 1, 1, c, uv[0], uv[1]}, {r, t, 1, 1, c, uv[2], uv[1]},
                                                {l, b, 1, 1, c, uv[0], uv[3]}, {r, t, 1, 1, c, uv[2], uv[1]},
                                                {l, b, 1, 1, c, uv[0], uv[3]}, {r, b, 1, 1, c, uv[2], uv[3]}};
            memcpy(v, corners, sizeof(corners));
            v += kVerticesPerQuad;
            ++written;
        }
        m_vb.Unlock();
    }
    m_quads = written;
    Invalidate(FALSE);
}

BOOL CScrollDecoration::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    CGraphicManager* gm = GetCurrentGraphicManager();
    if (d == NULL || gm == NULL || !m_vb.HasBuffer() || m_quads == 0 || !MeetsOwnerLink(linkRect))
        return FALSE;
    ApplyBlend(d);
    SetClampAddressing(d);
    SetPointOrLinearFilter(d, HasFlags(DPF_SCALED));
    d->SetVertexFormat(kFvfTexturedVertex);
    m_vb.SetStreamSource(0);
    d->SetTexture(0, gm->GetImageTexture(static_cast<DWORD>(m_imageId)));
    d->DrawPrimitive(D3DPT_TRIANGLELIST, m_vb.GetStartVertex(), 2 * m_quads);
    UnbindTextureAndStream(d);
    return TRUE;
}

int CScrollSpin::BuildQuads(float l, float t, float r, float b, SQuad* out) const
{
    // The pressed face when only the pressed bit is set, else the disabled one.
    const BOOL pressed = (m_state & 0x7FFFFFFF) == kPressed;
    const BOOL disabled = !pressed && (m_state & kDisabled) != 0;
    out[0] = {l, t, r - l, b - t, m_imageId + (pressed ? 1 : (disabled ? 2 : 0)),
              disabled ? GetDisabledColor() : m_colors[0]};
    return 1;
}

void CScrollDrag::SetEnds(BOOL atStart, BOOL atEnd)
{
    if (atStart != m_bAtStart || atEnd != m_bAtEnd)
        Invalidate(TRUE);
    m_bAtStart = atStart;
    m_bAtEnd = atEnd;
}

int CScrollVDrag::BuildQuads(float l, float t, float r, float b, SQuad* out) const
{
    const float w = r - l;
    out[0] = {l, t + kCap, w, b - t - 2 * kCap, m_imageId + 1, m_colors[0]};
    out[1] = {l, t, w, static_cast<float>(kCap), m_imageId + (m_bAtStart ? 3 : 0), m_colors[0]};
    out[2] = {l, b - kCap, w, static_cast<float>(kCap), m_imageId + (m_bAtEnd ? 4 : 2), m_colors[0]};
    return 3;
}

int CScrollHDrag::BuildQuads(float l, float t, float r, float b, SQuad* out) const
{
    const float h = b - t;
    out[0] = {l + kCap, t, r - l - 2 * kCap, h, m_imageId + 1, m_colors[0]};
    out[1] = {l, t, static_cast<float>(kCap), h, m_imageId + (m_bAtStart ? 3 : 0), m_colors[0]};
    out[2] = {r - kCap, t, static_cast<float>(kCap), h, m_imageId + (m_bAtEnd ? 4 : 2), m_colors[0]};
    return 3;
}

// ---------------------------------------------------------------------------
// The bar

CMvScroll::CMvScroll()
    : m_nRange(0),
      m_nPage(0),
      m_nPos(0),
      m_nLineStep(1),
      m_pFirstArrow(NULL),
      m_pSecondArrow(NULL),
      m_pThumb(NULL),
      m_pTrack(NULL),
      m_pRepeat(NULL),
      m_nLineRepeat(1),
      m_nPageRepeat(1)
{
}

CMvScroll::~CMvScroll()
{
    delete m_pRepeat;
    m_pRepeat = NULL;
}

BOOL CMvScroll::Create(const RECT* rect, UINT id, const SScrollRange* init, CDxWindow* parent)
{
    if (init != NULL) {
        m_nRange = init->range;
        m_nPage = init->page;
        m_nPos = init->position;
        m_nLineStep = init->lineStep;
    } else {
        m_nRange = m_nPage = m_nPos = 0;
    }
    const BOOL ok = CDxWindow::Create(rect, kChild, kStyleClipToParent, id, parent);
    UpdateThumb();
    return ok;
}

void CMvScroll::SetScrollInfo(const SScrollRange* info)
{
    if (info == NULL)
        return;
    m_nRange = info->range;
    m_nPage = info->page;
    m_nPos = info->position;
    m_nLineStep = info->lineStep < 1 ? 1 : info->lineStep;
    UpdateThumb();
}

void CMvScroll::SetRange(int range, int page)
{
    m_nRange = range;
    m_nPage = page;
    if (m_nPos + m_nPage > m_nRange)
        m_nPos = m_nRange - m_nPage > 0 ? m_nRange - m_nPage : 0;
    UpdateThumb();
}

int CMvScroll::Clamp(int pos) const
{
    const int top = m_nRange - m_nPage;
    pos = pos < top ? pos : top;
    return pos > 0 ? pos : 0;
}

void CMvScroll::SetPos(int pos)
{
    m_nPos = Clamp(pos);
    UpdateThumb();
}

int CMvScroll::ScrollBy(int delta)
{
    const int old = m_nPos;
    m_nPos = Clamp(m_nPos + delta);
    UpdateThumb();
    return m_nPos - old;
}

void CMvScroll::SetRepeatIntervals(int lineFrames, int pageFrames)
{
    m_nLineRepeat = lineFrames < 1 ? 1 : lineFrames;
    m_nPageRepeat = pageFrames < 1 ? 1 : pageFrames;
}

void CMvScroll::UpdateThumb()
{
    if (m_pFirstArrow != NULL)
        m_pFirstArrow->SetDisabled(m_nPos < 1);
    if (m_pSecondArrow != NULL)
        m_pSecondArrow->SetDisabled(m_nPos + m_nPage >= m_nRange);
}

void CMvScroll::SetPressActive(BOOL active)
{
    if (m_pRepeat == NULL)
        return;
    m_pRepeat->active = active;
    if (m_pRepeat->piece != NULL)
        m_pRepeat->piece->SetPressed(active);
}

void CMvScroll::EndPress()
{
    if (m_pRepeat == NULL)
        return;
    if (m_pRepeat->piece != NULL)
        m_pRepeat->piece->SetPressed(FALSE);
    delete m_pRepeat;
    m_pRepeat = NULL;
    ReleaseCapture();
}

void CMvScroll::OnDestroy()
{
    EndPress();
    CMvBaseWindow::OnDestroy();
}

void CMvScroll::OnActivate(BOOL active)
{
    if (!active)
        EndPress();
}

void CMvScroll::OnActivateApp(BOOL active)
{
    if (!active)
        EndPress();
}

void CMvScroll::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    m_pFirstArrow = m_pSecondArrow = NULL;
    m_pThumb = NULL;
    m_pTrack = NULL;
    if (m_pRepeat != NULL)
        m_pRepeat->piece = NULL;
}

BOOL CMvScroll::OnLButtonDown(UINT, const POINT* pt)
{
    // The pieces lie side by side; their own hit tests find the pressed one.
    POINT content = *pt;
    if (m_pClientLink != NULL)
        m_pClientLink->ClientToContent(&content);
    int part;
    CScrollDecoration* piece = NULL;
    if (m_pThumb != NULL && m_pThumb->HitTest(&content)) {
        part = SScrollRepeat::kThumb;
        piece = m_pThumb;
    } else if (m_pFirstArrow != NULL && m_pFirstArrow->HitTest(&content)) {
        part = SScrollRepeat::kFirstArrow;
        piece = m_pFirstArrow;
    } else if (m_pSecondArrow != NULL && m_pSecondArrow->HitTest(&content)) {
        part = SScrollRepeat::kSecondArrow;
        piece = m_pSecondArrow;
    } else {
        part = HitTestPart(pt);
    }
    if (part >= SScrollRepeat::kNone)
        return TRUE;
    if (m_pRepeat == NULL) {
        m_pRepeat = new SScrollRepeat{part, piece, TRUE, 0, *pt};
        if (piece != NULL)
            piece->SetPressed(TRUE);
    }
    SetCapture();
    return TRUE;
}

BOOL CMvScroll::OnLButtonUp(UINT, const POINT*)
{
    EndPress();
    return TRUE;
}

void CMvScroll::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    if (m_pRepeat == NULL)
        return;
    const int part = m_pRepeat->part;
    if (m_pRepeat->active) {
        if (part == SScrollRepeat::kFirstArrow || part == SScrollRepeat::kSecondArrow) {
            if (m_pRepeat->ticks % m_nLineRepeat == 0 && m_nPage < m_nRange) {
                const int step = part == SScrollRepeat::kFirstArrow ? -m_nLineStep : m_nLineStep;
                if (ScrollBy(step) != 0)
                    NotifyParent();
            }
        } else if (part == SScrollRepeat::kTrackBefore || part == SScrollRepeat::kTrackAfter) {
            if (m_pRepeat->ticks % m_nPageRepeat == 0 && m_nPage < m_nRange) {
                const int step = part == SScrollRepeat::kTrackBefore ? -m_nPage : m_nPage;
                if (ScrollBy(step) != 0)
                    NotifyParent();
            }
            // NotifyParent may have ended the press (the parent destroyed the bar).
            if (m_pRepeat != NULL && HitTestPart(&m_pRepeat->point) != part)
                SetPressActive(FALSE);
        }
    }
    if (m_pRepeat != NULL)
        ++m_pRepeat->ticks;
}

BOOL CMvScroll::OnMouseMove(UINT, const POINT* pt)
{
    if (m_pRepeat == NULL)
        return TRUE;
    switch (m_pRepeat->part) {
    case SScrollRepeat::kFirstArrow:
    case SScrollRepeat::kSecondArrow: {
        POINT content = *pt;
        if (m_pClientLink != NULL)
            m_pClientLink->ClientToContent(&content);
        SetPressActive(m_pRepeat->piece != NULL && m_pRepeat->piece->HitTest(&content));
        break;
    }
    case SScrollRepeat::kThumb:
        OnThumbDrag(pt);
        break;
    default: {
        const int part = m_pRepeat->part;
        SetPressActive(PtInRect(&m_rcClient, *pt) && HitTestPart(pt) == part);
        break;
    }
    }
    return TRUE;
}

BOOL CMvScroll::OnMouseWheel(UINT, short delta, const POINT*)
{
    if (m_nPage >= m_nRange)
        return FALSE;
    const int n = -(delta / 120);
    if (n == 0)
        return TRUE;
    const int old = m_nPos;
    m_nPos = Clamp(m_nPos + n * m_nLineStep);
    UpdateThumb();
    if (m_nPos != old)
        NotifyParent();
    return TRUE;
}

int CMvScroll::PixelToUnits(int pixels, int trackLength) const
{
    if (trackLength < 1)
        return 0;
    const int whole = m_nRange > m_nPage ? m_nRange : m_nPage;
    return static_cast<int>(static_cast<long long>(whole) * pixels / trackLength);
}

void CMvScroll::OnThumbDragAlong(const POINT* pt, BOOL vertical)
{
    if (m_pRepeat == NULL || m_nPage >= m_nRange)
        return;
    const int now = vertical ? pt->y : pt->x;
    const int stored = vertical ? m_pRepeat->point.y : m_pRepeat->point.x;
    if (now == stored)
        return;
    const int length = (vertical ? m_rcClient.bottom : m_rcClient.right) - 2 * kArrowLength;
    const int s = SafeStep();
    const int oldUnits = ((PixelToUnits(stored, length) + s - 1) / s) * s;
    const int newUnits = ((PixelToUnits(now, length) + s - 1) / s) * s;
    if (oldUnits == newUnits)
        return;
    if (ScrollBy(newUnits - oldUnits) != 0) {
        m_pRepeat->point = *pt;
        NotifyParent();
    }
}

int CMvScroll::HitTestPartAlong(const POINT* pt, BOOL vertical) const
{
    if (m_pThumb == NULL)
        return SScrollRepeat::kNone;
    const RECT& r = m_pThumb->GetContentRect();
    const int at = vertical ? pt->y : pt->x;
    if (at < (vertical ? r.top : r.left))
        return SScrollRepeat::kTrackBefore;
    if (at >= (vertical ? r.bottom : r.right))
        return SScrollRepeat::kTrackAfter;
    return SScrollRepeat::kNone;
}

void CMvScroll::AddPieces(int firstArrow, int secondArrow, int thumbImage, int stripImage, CScrollDrag* thumb)
{
    if (m_pClientLink == NULL) {
        delete thumb;
        return;
    }
    m_pTrack = m_pClientLink->AddSprite(stripImage, 0, 0, 0, 0xFFFFFFFF);
    CScrollSpin* arrows[2] = {new CScrollSpin, new CScrollSpin};
    const int images[2] = {firstArrow, secondArrow};
    for (int i = 0; i < 2; ++i) {
        arrows[i]->AddRef();
        m_pClientLink->AddPrimitive(arrows[i], 2);
        arrows[i]->SetImage(images[i], 0, 0, 0xFFFFFFFF);
        arrows[i]->SetHitTestable(TRUE);
    }
    m_pFirstArrow = arrows[0];
    m_pSecondArrow = arrows[1];
    thumb->AddRef();
    m_pClientLink->AddPrimitive(thumb, 1);
    thumb->SetImage(thumbImage, 0, 0, 0xFFFFFFFF);
    thumb->SetHitTestable(TRUE);
    m_pThumb = thumb;
}

void CMvScroll::Layout(BOOL vertical)
{
    const int W = m_rcClient.right - m_rcClient.left;
    const int H = m_rcClient.bottom - m_rcClient.top;
    // Along is the bar's length, across its thickness.
    const int along = vertical ? H : W;
    const int across = vertical ? W : H;
    auto place = [vertical](CDrawPrimitive* p, int a, int c, int lenA, int lenC) {
        if (p != NULL) {
            if (vertical)
                p->SetRectXYWH(c, a, lenC, lenA);
            else
                p->SetRectXYWH(a, c, lenA, lenC);
        }
    };
    place(m_pFirstArrow, 0, 0, kArrowLength, across);
    place(m_pSecondArrow, along - kArrowLength, 0, kArrowLength, across);
    place(m_pTrack, kArrowLength, (across - kStripWidth) / 2, along - 2 * kArrowLength, kStripWidth);
    if (m_pThumb == NULL)
        return;
    const int L = along - 2 * kArrowLength;
    const int A = L - kMinThumb;
    int start = kArrowLength, end = along - kArrowLength;
    if (m_nRange != 0 && m_nPage < m_nRange) {
        const int o = static_cast<int>(static_cast<long long>(m_nPos) * A / m_nRange);
        const int e = static_cast<int>(static_cast<long long>(A) * m_nPage / m_nRange);
        start = kArrowLength + o;
        end = m_nPage + m_nPos < m_nRange ? 2 * kArrowLength + o + e : kArrowLength + L;
    }
    place(m_pThumb, start, 0, end - start, across);
    m_pThumb->SetEnds(m_nPos < 1, m_nRange <= m_nPage + m_nPos);
}

// ---------------------------------------------------------------------------
// Vertical and horizontal

void CMvScrollV::OnCreate()
{
    CMvScroll::OnCreate();
    const BYTE v = GetStyleVariant();
    AddPieces(MapScrollArrowImage(v, kVImages[0]), MapScrollArrowImage2(v, kVImages[1]),
              MapScrollBarImage(v, kVImages[2]), MapScrollThumbImage(v, kVImages[3]), new CScrollVDrag);
    Layout(TRUE);
}

void CMvScrollV::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvScroll::OnWindowPosChanged(moved, sized);
    Layout(TRUE);
}

void CMvScrollV::UpdateThumb()
{
    CMvScroll::UpdateThumb();
    Layout(TRUE);
}

void CMvScrollV::NotifyParent()
{
    Layout(TRUE);
    if (m_pParent != NULL && IsCreated())
        m_pParent->OnVScroll(static_cast<int>(m_nId));
}

void CMvScrollH::OnCreate()
{
    CMvScroll::OnCreate();
    AddPieces(kHImages[0], kHImages[1], kHImages[2], kHImages[3], new CScrollHDrag);
    Layout(FALSE);
}

void CMvScrollH::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvScroll::OnWindowPosChanged(moved, sized);
    Layout(FALSE);
}

void CMvScrollH::UpdateThumb()
{
    CMvScroll::UpdateThumb();
    Layout(FALSE);
}

void CMvScrollH::NotifyParent()
{
    Layout(FALSE);
    if (m_pParent != NULL && IsCreated())
        m_pParent->OnHScroll(static_cast<int>(m_nId));
}
