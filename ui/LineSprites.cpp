#include "ui/LineSprites.h"

#include <algorithm>
#include <cstdlib>

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"
#include "ui/command/StyleVariantMap.h"

namespace
{
const UINT kStripVertices = 4;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kTitleRight = 0x00A8D4E0;
const float kOwnAlphaReference = 4.0f / 255.0f;
const float kLayerAlphaReference = 16.0f / 255.0f;
const int kHorizontalCap = 2;
const int kBlueCap = 4;
const int kIndexCap = 16;
const int kSentenceBorder = 32;
const int kTitleRepeat = 32;

struct SMarkKind
{
    int advance;
    int yOffset;
};
const SMarkKind kMarkKinds[3] = {{20, 0}, {20, 0}, {12, 8}};

const float* ImageUV(int image)
{
    CGraphicManager* gm = GetCurrentGraphicManager();
    return gm && image >= 0 ? gm->GetImageElement(static_cast<DWORD>(image)) : NULL;
}

SIZE ImageSize(int image)
{
    SIZE size = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        if (image >= 0)
            gm->GetImageSize(&size, static_cast<DWORD>(image));
    return size;
}
}

// ---------------------------------------------------------------------------
// Sliced sprites

CSliceSprite::CSliceSprite() : m_written(0) {}

void CSliceSprite::AddSlice(LONG left, LONG top, LONG right, LONG bottom, int image, DWORD color)
{
    // Empty slices add nothing; turned-over ones are kept as laid out.
    if (left == right || top == bottom)
        return;
    SLineSlice s = {{left, top, right, bottom}, image, color, color};
    m_slices.push_back(s);
}

void CSliceSprite::AddHorizontalCaps(const RECT& r, int cap, int firstImage, DWORD capColor, DWORD middleColor)
{
    AddSlice(r.left, r.top, r.left + cap, r.bottom, firstImage, capColor);
    AddSlice(r.left + cap, r.top, r.right - cap, r.bottom, firstImage + 1, middleColor);
    AddSlice(r.right - cap, r.top, r.right, r.bottom, firstImage + 2, capColor);
}

void CSliceSprite::SliceUV(const SLineSlice&, const float* imageUV, float uv[4]) const
{
    memcpy(uv, imageUV, 4 * sizeof(float));
}

void CSliceSprite::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    m_slices.clear();
    Layout(GetScreenRect());
    m_written = 0;
    const UINT maxBytes = GetMaxSlices() * kStripVertices * sizeof(STexturedVertex);
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, 2 * maxBytes, kFvfTexturedVertex, sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, maxBytes))
    {
        STexturedVertex* v = static_cast<STexturedVertex*>(bits);
        for (const SLineSlice& s : m_slices)
        {
            const float* known = ImageUV(s.image);
            if (known == NULL || m_written >= GetMaxSlices())
                continue;
            float uv[4];
            SliceUV(s, known, uv);
            const float l = static_cast<float>(s.rect.left), t = static_cast<float>(s.rect.top);
            const float r = static_cast<float>(s.rect.right), b = static_cast<float>(s.rect.bottom);
            const STexturedVertex strip[4] = {{l, t, 1.0f, 1.0f, s.leftColor, uv[0], uv[1]},
                                              {r, t, 1.0f, 1.0f, s.rightColor, uv[2], uv[1]},
                                              {l, b, 1.0f, 1.0f, s.leftColor, uv[0], uv[3]},
                                              {r, b, 1.0f, 1.0f, s.rightColor, uv[2], uv[3]}};
            memcpy(v, strip, sizeof(strip));
            v += kStripVertices;
            ++m_written;
        }
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CSliceSprite::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    CGraphicManager* gm = GetCurrentGraphicManager();
    if (!m_vb.HasBuffer() || m_pOwner == NULL || d == NULL || gm == NULL)
        return FALSE;
    const RECT r = GetScreenRect();
    RECT hit;
    if (!IntersectRect(&hit, &r, linkRect) || m_written == 0)
        return FALSE;
    d->SetVertexFormat(kFvfTexturedVertex);
    if (WrapsTexture())
    {
        SetPointOrLinearFilter(d, TRUE);
        SetWrapAddressing(d);
    }
    else
    {
        SetPointOrLinearFilter(d, FALSE);
        SetClampAddressing(d);
    }
    ApplyBlend(d);
    m_vb.SetStreamSource(0);
    d->SetTexture(0, gm->GetImageTexture(static_cast<DWORD>(GetTextureImage())));
    if (UsesAlphaTest())
        d->SetAlphaFunc(D3DCMP_GREATEREQUAL, kOwnAlphaReference);
    for (UINT i = 0; i < m_written; ++i)
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, m_vb.GetStartVertex() + i * kStripVertices, 2);
    if (UsesAlphaTest())
        d->SetAlphaFunc(D3DCMP_GREATEREQUAL, kLayerAlphaReference);
    if (WrapsTexture())
        SetClampAddressing(d);
    UnbindTextureAndStream(d);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Lines and plates

int CWindowVerticalLine::GetTextureImage() const { return MapVerticalLineImage(m_styleVariant, 90); }

void CWindowVerticalLine::Layout(const RECT& r)
{
    const int first = GetTextureImage();
    const LONG h = ImageSize(first).cy;
    const DWORD c = m_colors[0];
    AddSlice(r.left, r.top, r.right, r.top + h, first, c);
    AddSlice(r.left, r.top + h, r.right, r.bottom - h, MapVerticalLineImage(m_styleVariant, 91), c);
    AddSlice(r.left, r.bottom - h, r.right, r.bottom, MapVerticalLineImage(m_styleVariant, 92), c);
}

void CWindowHorizntalLine::Layout(const RECT& r)
{
    AddHorizontalCaps(r, kHorizontalCap, MapHorizontalLineImage(m_styleVariant, 93), m_colors[0], m_colors[0]);
}

void CWindowBlueLine::Layout(const RECT& r)
{
    AddHorizontalCaps(r, kBlueCap, MapBlueLineImage(m_styleVariant, 96), m_colors[0], m_colors[0]);
}

int CIndexBack::GetTextureImage() const { return MapIndexBackImage(m_styleVariant, 811); }

void CIndexBack::Layout(const RECT& r)
{
    const LONG width = r.right - r.left;
    const int cap = width < 2 * kIndexCap ? static_cast<int>(width / 2) : kIndexCap;
    AddHorizontalCaps(r, cap, GetTextureImage(), kWhite, m_colors[0]);
}

void CTitleBackLine::Layout(const RECT& r)
{
    AddSlice(r.left, r.top, r.right, r.bottom, GetTextureImage(), kWhite);
    if (m_slices.empty())
        return;
    const DWORD alpha = m_colors[0] & 0xFF000000;
    m_slices.back().leftColor = alpha | (kWhite & 0x00FFFFFF);
    m_slices.back().rightColor = alpha | kTitleRight;
}

void CTitleBackLine::SliceUV(const SLineSlice& slice, const float* imageUV, float uv[4]) const
{
    const float width = static_cast<float>(slice.rect.right - slice.rect.left);
    uv[0] = imageUV[0];
    uv[1] = imageUV[1];
    uv[2] = imageUV[0] + width / static_cast<float>(kTitleRepeat);
    uv[3] = imageUV[1] + (imageUV[3] - imageUV[1]) * 28.0f / 32.0f;
}

void CEventSentenceBack::Layout(const RECT& r)
{
    const LONG xs[4] = {r.left, r.left + kSentenceBorder, r.right - kSentenceBorder, r.right};
    const LONG ys[4] = {r.top, r.top + kSentenceBorder, r.bottom - kSentenceBorder, r.bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            AddSlice(xs[col], ys[row], xs[col + 1], ys[row + 1], GetTextureImage() + row * 3 + col, m_colors[0]);
}

// ---------------------------------------------------------------------------
// Quantity marks

CBarQuantity::CBarQuantity() : m_quantity(0), m_markCount(0), m_width(0), m_height(kHeight), m_baseImage(-1)
{
    ZeroMemory(m_marks, sizeof(m_marks));
}

void CBarQuantity::SetQuantity(const POINT* pos, int baseImage, int quantity, DWORD argb)
{
    SetQuantity(pos->x, pos->y, baseImage, quantity, argb);
}

void CBarQuantity::SetQuantity(int x, int y, int baseImage, int quantity, DWORD argb)
{
    m_quantity = quantity;
    m_baseImage = baseImage;
    SetRectXYWHColor(x, y, 100, kHeight, argb);
    m_markCount = 0;
    m_width = 0;
    m_height = kHeight;
    if (quantity >= 1 && quantity <= 4)
    {
        while (m_markCount < quantity)
            m_marks[m_markCount++] = kMarkOne;
    }
    else if (quantity >= 5)
    {
        const int tens = std::min(quantity / 10, static_cast<int>(kMaxMarks));
        while (m_markCount < tens)
            m_marks[m_markCount++] = kMarkTen;
        if (m_markCount < kMaxMarks && quantity % 10 >= 5)
            m_marks[m_markCount++] = kMarkFive;
    }
    for (int i = 0; i < m_markCount; ++i)
        m_width += kMarkKinds[m_marks[i]].advance;
}

void CBarQuantity::Layout(const RECT& r)
{
    LONG x = r.left;
    for (int i = 0; i < m_markCount; ++i)
    {
        const SMarkKind& kind = kMarkKinds[m_marks[i]];
        const LONG top = r.top + kind.yOffset;
        AddSlice(x, top, x + kind.advance, top + kind.advance, m_baseImage + m_marks[i], m_colors[0]);
        x += kind.advance;
    }
}

BOOL CBarQuantity::HitTest(const POINT* pt)
{
    if (m_width < 1 || m_pOwner == NULL)
        return FALSE;
    return pt->x >= m_rect.left && pt->x < m_rect.left + m_width && pt->y >= m_rect.top &&
           pt->y < m_rect.top + m_height;
}

// ---------------------------------------------------------------------------
// Free line

CMvLineSprite::CMvLineSprite() : m_width(1)
{
    m_from.x = m_from.y = m_to.x = m_to.y = 0;
    ZeroMemory(m_corners, sizeof(m_corners));
}

void CMvLineSprite::SetLine(const POINT* from, const POINT* to, int width, DWORD argb)
{
    m_from = *from;
    m_to = *to;
    m_width = width;
    SetColor(argb);
    m_rect.left = std::min(from->x, to->x);
    m_rect.top = std::min(from->y, to->y);
    m_rect.right = m_rect.left + std::abs(from->x - to->x);
    m_rect.bottom = m_rect.top + std::abs(from->y - to->y);
    if (m_rect.right - m_rect.left <= m_rect.bottom - m_rect.top)
        m_rect.right += width;
    else
        m_rect.bottom += width;
    Invalidate(TRUE);
}

void CMvLineSprite::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    POINT a = m_from, b = m_to;
    if (m_pOwner)
    {
        m_pOwner->ContentToScreen(&a);
        m_pOwner->ContentToScreen(&b);
    }
    const BOOL steep = m_rect.right - m_rect.left <= m_rect.bottom - m_rect.top;
    if (steep)
    {
        const POINT c[4] = {{a.x + m_width, a.y}, {a.x, a.y}, {b.x + m_width, b.y}, {b.x, b.y}};
        memcpy(m_corners, c, sizeof(c));
    }
    else
    {
        const POINT c[4] = {{a.x, a.y}, {a.x, a.y + m_width}, {b.x, b.y}, {b.x, b.y + m_width}};
        memcpy(m_corners, c, sizeof(c));
    }
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, kBufferBytes, kFvfColorVertex, sizeof(SColorVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, kWrittenBytes))
    {
        SColorVertex* v = static_cast<SColorVertex*>(bits);
        for (int i = 0; i < 4; ++i)
            v[i] = {static_cast<float>(m_corners[i].x), static_cast<float>(m_corners[i].y), 1.0f, 1.0f, m_colors[i]};
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CMvLineSprite::Render(const RECT* linkRect, const RECT* viewRect)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (d == NULL || !m_vb.HasBuffer())
        return FALSE;
    d->SetCullMode(D3DCULL_NONE);
    return CFlatTile::Render(linkRect, viewRect);
}
