#include "ui/GaugeBar.h"

#include <algorithm>

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"

namespace
{
const UINT kVerticesPerQuad = 6;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kInstallFill = 0xFF00FFFF;
const DWORD kCargoColorA = 0xFF00FFFF;
const DWORD kCargoColorB = 0xFFFF8080;
const DWORD kPointColorA = 0xFFFFBF80;
const DWORD kPointColorB = 0xFFFF8080;

const float* ImageUV(int image)
{
    CGraphicManager* gm = GetCurrentGraphicManager();
    return gm && image >= 0 ? gm->GetImageElement(static_cast<DWORD>(image)) : NULL;
}

UINT Min(UINT a, UINT b) { return a < b ? a : b; }

// W x v / m where a value above 0 shows at least a pixel and one below the
// maximum never a full bar.
int ClampedFill(int w, UINT value, UINT maximum)
{
    int f = static_cast<int>(CMvBarBase::ScaleWidth(w, value, maximum));
    if (value != 0 && w >= 1 && f <= 0)
        f = 1;
    else if (value < maximum && w > 0 && f >= w)
        f = w - 1;
    return f;
}

RECT Inner(const RECT& r, int by)
{
    RECT inner = r;
    InflateRect(&inner, -by, -by);
    return inner;
}
}

// ---------------------------------------------------------------------------
// Shared gauge base

CMvBarBase::CMvBarBase()
    : m_quadCount(0), m_additiveCount(0), m_frameImage(kDefaultFrameImage), m_fillImage(kDefaultFillImage)
{
}

UINT CMvBarBase::ScaleWidth(int width, UINT64 value, UINT64 maximum)
{
    if (maximum == 0 || width <= 0)
        return 0;
    return static_cast<UINT>(static_cast<UINT64>(width) * value / maximum);
}

void CMvBarBase::SetImages(int frameImage, int fillImage)
{
    m_frameImage = frameImage;
    m_fillImage = fillImage;
    Invalidate(TRUE);
}

void CMvBarBase::SetFrameRect(int x, int y, int width, int height)
{
    RECT r = {x, y, x + width, y + height};
    m_rect = r;
    Invalidate(TRUE);
}

void CMvBarBase::AddFrame(const RECT& r, DWORD color)
{
    const SGaugeQuad caps[3] = {{{r.left, r.top, r.left + kCapWidth, r.bottom}, m_frameImage, color, FALSE},
                                {{r.left + kCapWidth, r.top, r.right - kCapWidth, r.bottom}, m_frameImage + 1, color,
                                 FALSE},
                                {{r.right - kCapWidth, r.top, r.right, r.bottom}, m_frameImage + 2, color, FALSE}};
    m_layout.insert(m_layout.end(), caps, caps + 3);
}

void CMvBarBase::AddSegment(int left, int top, int right, int bottom, DWORD color, BOOL additive)
{
    if (right <= left || bottom <= top)
        return;
    SGaugeQuad q = {{left, top, right, bottom}, m_fillImage, color, additive};
    m_layout.push_back(q);
}

int CMvBarBase::AddLeadSegment(const RECT& in, UINT value, UINT maximum, DWORD color)
{
    int a = static_cast<int>(ScaleWidth(in.right - in.left, Min(value, maximum), maximum));
    if (a == 0 && value != 0)
        a = 1;
    if (a > 0)
        AddSegment(in.left, in.top, in.left + a, in.bottom, color);
    return a;
}

void CMvBarBase::AddAppendedSegment(const RECT& in, int a, UINT lead, UINT value, UINT maximum, DWORD color)
{
    const int c = static_cast<int>(ScaleWidth(in.right - in.left, Min(value, maximum), maximum));
    if (c > 0 && lead < maximum)
        AddSegment(in.left + a, in.top, std::min(static_cast<int>(in.left) + a + c, static_cast<int>(in.right)),
                   in.bottom, color);
}

void CMvBarBase::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    m_layout.clear();
    Layout(GetScreenRect());
    // Normal quads first: the additive ones are drawn after them.
    std::stable_partition(m_layout.begin(), m_layout.end(), [](const SGaugeQuad& q) { return !q.additive; });
    m_quadCount = m_additiveCount = 0;
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, 2 * GetMaxQuads() * kVerticesPerQuad * sizeof(STexturedVertex), kFvfTexturedVertex,
                    sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    const UINT quads = Min(static_cast<UINT>(m_layout.size()), GetMaxQuads());
    if (quads > 0 && m_vb.Lock(&bits, quads * kVerticesPerQuad * sizeof(STexturedVertex)))
    {
        STexturedVertex* v = static_cast<STexturedVertex*>(bits);
        for (UINT i = 0; i < quads; ++i)
        {
            const SGaugeQuad& q = m_layout[i];
            // A quad whose image is unknown is left out of the draw.
            const float* uv = ImageUV(q.image);
            if (uv == NULL)
                continue;
            const float l = static_cast<float>(q.rect.left), t = static_cast<float>(q.rect.top);
            const float r = static_cast<float>(q.rect.right), b = static_cast<float>(q.rect.bottom);
            const STexturedVertex corners[6] = {
                {l, t, 1.0f, 1.0f, q.color, uv[0], uv[1]}, {r, t, 1.0f, 1.0f, q.color, uv[2], uv[1]},
                {l, b, 1.0f, 1.0f, q.color, uv[0], uv[3]}, {r, t, 1.0f, 1.0f, q.color, uv[2], uv[1]},
                {l, b, 1.0f, 1.0f, q.color, uv[0], uv[3]}, {r, b, 1.0f, 1.0f, q.color, uv[2], uv[3]}};
            memcpy(v, corners, sizeof(corners));
            v += kVerticesPerQuad;
            ++(q.additive ? m_additiveCount : m_quadCount);
        }
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CMvBarBase::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    CGraphicManager* gm = GetCurrentGraphicManager();
    if (!m_vb.HasBuffer() || d == NULL || gm == NULL || m_quadCount + m_additiveCount == 0)
        return FALSE;
    const RECT r = GetScreenRect();
    RECT hit;
    if (!IntersectRect(&hit, &r, linkRect))
        return FALSE;
    SetPointOrLinearFilter(d, TRUE);
    SetClampAddressing(d);
    d->SetVertexFormat(kFvfTexturedVertex);
    d->SetTexture(0, gm->GetImageTexture(static_cast<DWORD>(m_fillImage)));
    m_vb.SetStreamSource(0);
    const UINT start = m_vb.GetStartVertex();
    if (m_quadCount > 0)
    {
        ApplyBlend(d);
        d->DrawPrimitive(D3DPT_TRIANGLELIST, start, 2 * m_quadCount);
    }
    if (m_additiveCount > 0)
    {
        SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        ApplyBlend(d);
        d->DrawPrimitive(D3DPT_TRIANGLELIST, start + m_quadCount * kVerticesPerQuad, 2 * m_additiveCount);
        SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    }
    UnbindTextureAndStream(d);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Plain bar

CMvBar::CMvBar()
{
    const CBarInfo defaults = {0, 0, 2, 6, 1, 0, kWhite, kWhite, 1, 0};
    m_values = defaults;
}

void CMvBar::SetValues(const CBarInfo* values)
{
    m_values = *values;
    m_values.clampedMaximum = m_values.maximum ? m_values.maximum : 1;
    m_values.clampedValue = Min(m_values.value, m_values.clampedMaximum);
    SetFrameRect(m_values.x, m_values.y, std::max(m_values.width, 2), std::max(m_values.height, 2));
}

void CMvBar::SetFillAlpha(int alpha)
{
    m_values.fillColor = (m_values.fillColor & 0x00FFFFFF) | (static_cast<DWORD>(alpha & 0xFF) << 24);
    Invalidate(TRUE);
}

void CMvBar::Layout(const RECT& r)
{
    // Under additive blending a black frame adds nothing: only the fill shows.
    DWORD frame = m_values.frameColor;
    if (m_srcBlend == D3DBLEND_SRCALPHA && m_destBlend == D3DBLEND_ONE)
        frame &= 0xFF000000;
    AddFrame(r, frame);
    const RECT in = Inner(r, 1);
    const int w = in.right - in.left;
    const int f = ClampedFill(w, m_values.clampedValue, m_values.clampedMaximum);
    AddSegment(in.left, in.top, in.left + f, in.bottom, m_values.fillColor);
}

// ---------------------------------------------------------------------------
// Fatigue and installation bars

CMvLassitudeBar::CMvLassitudeBar()
{
    const SLassitudeBarValues defaults = {0, 0, 0, 4, 0, 0, 0xFFFF8000};
    m_values = defaults;
    SetImages(112, 115);
}

void CMvLassitudeBar::SetValues(const SLassitudeBarValues* values)
{
    m_values = *values;
    SetFrameRect(m_values.x, m_values.y, std::max(m_values.width, 2), m_values.height);
}

void CMvLassitudeBar::Layout(const RECT& r)
{
    AddFrame(r, kWhite);
    const RECT in = Inner(r, 1);
    const int w = in.right - in.left;
    const UINT maximum = m_values.maximum ? m_values.maximum : 1;
    const int f = ClampedFill(w, Min(m_values.value, maximum), maximum);
    AddSegment(in.left, in.top, in.left + f, in.bottom, m_values.fillColor);
}

CMvInstallBar::CMvInstallBar()
{
    const SInstallBarValues defaults = {0, 0, 0, 0, 0};
    m_values = defaults;
    SetImages(116, 119);
}

void CMvInstallBar::SetValues(const SInstallBarValues* values)
{
    m_values = *values;
    SetFrameRect(m_values.x, m_values.y, std::max(m_values.width, 4), 12);
}

void CMvInstallBar::Layout(const RECT& r)
{
    AddFrame(r, kWhite);
    const RECT in = Inner(r, 2);
    const int w = in.right - in.left;
    const UINT maximum = m_values.maximum ? m_values.maximum : 1;
    const int f = ClampedFill(w, Min(m_values.value, maximum), maximum);
    AddSegment(in.left, in.top, in.left + f, in.bottom, kInstallFill);
}

// ---------------------------------------------------------------------------
// Sailor bars

CMvSailorBar::CMvSailorBar()
{
    const SSailorBarValues defaults = {0, 0, 0, 6, 1, 0, 0, 0, 0xFFAAFF80, 0x58585858, 0xFF404040};
    m_values = defaults;
}

void CMvSailorBar::SetValues(const SSailorBarValues* values)
{
    m_values = *values;
    SetFrameRect(m_values.x, m_values.y, m_values.width, m_values.height);
}

void CMvSailorBar::Layout(const RECT& r)
{
    AddFrame(r, kWhite);
    const RECT in = Inner(r, 1);
    const int w = in.right - in.left;
    LayoutShade(in.left, in.top, in.right, in.bottom);
    const UINT maximum = m_values.maximum ? m_values.maximum : 1;
    if (m_values.valueA != 0)
    {
        const int a = std::max(static_cast<int>(ScaleWidth(w, Min(m_values.valueA, maximum), maximum)), 1);
        AddSegment(in.left, in.top, in.left + a, in.bottom, m_values.colorA);
    }
    if (m_values.valueB != 0)
    {
        const int b = std::max(static_cast<int>(ScaleWidth(w, Min(m_values.valueB, maximum), maximum)), 1);
        AddSegment(in.left, in.top, in.left + b, in.bottom, m_values.colorB, TRUE);
    }
}

void CMvSailorBarEx::LayoutShade(int innerLeft, int innerTop, int innerRight, int innerBottom)
{
    if (m_values.valueC == 0 || m_values.maximum == 0)
        return;
    const int w = innerRight - innerLeft;
    const int c =
        std::max(static_cast<int>(ScaleWidth(w, Min(m_values.valueC, m_values.maximum), m_values.maximum)), 1);
    AddSegment(innerLeft + c, innerTop, innerRight, innerBottom, m_values.colorC);
}

// ---------------------------------------------------------------------------
// Action and point bars

CMvActBar::CMvActBar()
{
    const SActBarValues defaults = {0, 0, 0, 6, 1, 0, 0, 0, 0, 0xFFFF80FF, 0xFFFFFF00, 0xFFFF00FF};
    m_values = defaults;
}

void CMvActBar::SetValues(const SActBarValues* values)
{
    m_values = *values;
    SetFrameRect(m_values.x, m_values.y, m_values.width, m_values.height);
}

void CMvActBar::Layout(const RECT& r)
{
    RECT in = r;
    if (m_values.frame)
    {
        AddFrame(r, kWhite);
        in = Inner(r, 1);
    }
    const UINT m = m_values.maximum;
    if (m == 0)
        return;
    const int w = in.right - in.left;
    const UINT A = m_values.valueA, B = m_values.valueB;
    const int a = AddLeadSegment(in, A, m, m_values.colorA);
    int b = static_cast<int>(ScaleWidth(w, Min(B, m), m));
    if (b == 0 && B != 0 && A != 0)
        b = 1;
    if (b > 0)
        AddSegment(in.left, in.top, in.left + b, in.bottom, m_values.colorB);
    AddAppendedSegment(in, a, A, m_values.valueC, m, m_values.colorC);
}

CMvPointBar::CMvPointBar()
{
    const SPointBarValues defaults = {0, 0, 0, 6, 1, 0, 0};
    m_values = defaults;
}

void CMvPointBar::SetValues(const SPointBarValues* values)
{
    m_values = *values;
    SetFrameRect(m_values.x, m_values.y, m_values.width, m_values.height);
}

void CMvPointBar::Layout(const RECT& r)
{
    AddFrame(r, kWhite);
    const UINT m = m_values.maximum;
    if (m == 0)
        return;
    const RECT in = Inner(r, 1);
    const int a = AddLeadSegment(in, m_values.valueA, m, kPointColorA);
    AddAppendedSegment(in, a, m_values.valueA, m_values.valueB, m, kPointColorB);
}

// ---------------------------------------------------------------------------
// Cargo and rate bars

CMvCargoBar::CMvCargoBar()
{
    const SCargoBarValues defaults = {0, 0, 0, 6, 1, 0, 0};
    m_values = defaults;
}

void CMvCargoBar::SetValues(const SCargoBarValues* values)
{
    m_values = *values;
    SetFrameRect(m_values.x, m_values.y, m_values.width, m_values.height);
}

void CMvCargoBar::Layout(const RECT& r)
{
    AddFrame(r, kWhite);
    const UINT m = m_values.maximum;
    if (m == 0)
        return;
    const RECT in = Inner(r, 1);
    const int w = in.right - in.left;
    const UINT A = m_values.loadA, B = m_values.loadB;
    const UINT64 total = static_cast<UINT64>(A) + B;
    UINT64 d = m;
    UINT nA = Min(A, m), nB = Min(B, m);
    if (total > m)
    {
        d = total;
        nA = A;
        nB = B;
    }
    const float fA = static_cast<float>(nA) * static_cast<float>(w) / static_cast<float>(d);
    const float fB = static_cast<float>(nB) * static_cast<float>(w) / static_cast<float>(d);
    int iA = static_cast<int>(fA), iB = static_cast<int>(fB);
    if (iA == 0 && A != 0)
        iA = 1;
    if (iB == 0 && B != 0)
        iB = 1;
    // A full hold fills the bar exactly: the missing pixels go to the load
    // that lost the larger fraction.
    if (m <= total && iA + iB < w)
    {
        if (fA - static_cast<float>(iA) < fB - static_cast<float>(iB))
            iB = w - iA;
        else
            iA = w - iB;
    }
    if (iA > 0)
        AddSegment(in.left, in.top, in.left + iA, in.bottom, kCargoColorA);
    if (iB > 0)
        AddSegment(in.left + std::max(iA, 0), in.top, in.left + std::max(iA, 0) + iB, in.bottom, kCargoColorB);
}

CMvRateBar::CMvRateBar()
{
    const SRateBarValues defaults = {0, 0, 0, 6, 1, 0, 0, 0xFFFF8080, 0xFF80AAFF};
    m_values = defaults;
}

void CMvRateBar::SetValues(const SRateBarValues* values)
{
    m_values = *values;
    SetFrameRect(m_values.x, m_values.y, m_values.width, m_values.height);
}

void CMvRateBar::Layout(const RECT& r)
{
    AddFrame(r, kWhite);
    const UINT m = m_values.maximum;
    if (m == 0)
        return;
    const RECT in = Inner(r, 1);
    const int w = in.right - in.left;
    const UINT A = m_values.valueA, B = m_values.valueB;
    const UINT64 total = static_cast<UINT64>(A) + B;
    int a, b;
    if (total > m)
    {
        a = static_cast<int>(ScaleWidth(w, A, total));
        b = static_cast<int>(ScaleWidth(w, B, total));
    }
    else
    {
        a = static_cast<int>(ScaleWidth(w, Min(A, m), m));
        if (a < 1 && w > 0 && A != 0)
            a = 1;
        b = static_cast<int>(ScaleWidth(w, Min(B, m - A), m));
        if (b < 1 && w > 0 && B != 0)
            b = 1;
    }
    if (a > 0)
        AddSegment(in.left, in.top, in.left + a, in.bottom, m_values.colorA);
    if (b > 0)
    {
        const int from = a > 0 ? in.left + a : in.left;
        AddSegment(from, in.top, from + b, in.bottom, m_values.colorB);
    }
}
