#include "ui/FigurePoly.h"

#include <stdio.h>

#include <vector>

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"

namespace
{
const UINT kVerticesPerQuad = 6;
const UINT kQuadBytes = kVerticesPerQuad * sizeof(STexturedVertex);
const float kFigureAlphaReference = 80.0f / 255.0f;
const float kLayerAlphaReference = 16.0f / 255.0f;
const int kOutlineOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};

const float* ImageUV(int image)
{
    CGraphicManager* gm = GetCurrentGraphicManager();
    return gm && image >= 0 ? gm->GetImageElement(static_cast<DWORD>(image)) : NULL;
}

// Six vertices of a quad in triangle-list order; colours per corner.
STexturedVertex* WriteQuad(STexturedVertex* v, float l, float t, float r, float b, const float* uv,
                           const DWORD colors[4])
{
    const STexturedVertex q[6] = {{l, t, 1.0f, 1.0f, colors[0], uv[0], uv[1]}, {r, t, 1.0f, 1.0f, colors[1], uv[2], uv[1]},
                                  {l, b, 1.0f, 1.0f, colors[2], uv[0], uv[3]}, {r, t, 1.0f, 1.0f, colors[1], uv[2], uv[1]},
                                  {l, b, 1.0f, 1.0f, colors[2], uv[0], uv[3]}, {r, b, 1.0f, 1.0f, colors[3], uv[2], uv[3]}};
    memcpy(v, q, sizeof(q));
    return v + 6;
}

// A comma before every third digit from the right of the trailing digits.
std::string GroupDigits(const std::string& text)
{
    size_t start = text.size();
    while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9')
        --start;
    std::string out = text.substr(0, start);
    const size_t digits = text.size() - start;
    for (size_t i = 0; i < digits; ++i)
    {
        if (i > 0 && (digits - i) % 3 == 0)
            out += ',';
        out += text[start + i];
    }
    return out;
}

BOOL MeetsLink(const CDrawPrimitive& p, const RECT* linkRect)
{
    RECT r, hit;
    p.GetRect(&r);
    return IntersectRect(&hit, &r, linkRect);
}

// The common draw of the multi-quad primitives.
void DrawQuads(const CDrawPrimitive& p, const CDynamicVertexBuffer& vb, int textureImage, UINT quads)
{
    C3DDevice* d = GetCurrent3DDevice();
    CGraphicManager* gm = GetCurrentGraphicManager();
    SetClampAddressing(d);
    SetPointOrLinearFilter(d, p.HasFlags(DPF_SCALED));
    d->SetVertexFormat(kFvfTexturedVertex);
    p.ApplyBlend(d);
    d->SetTexture(0, gm && textureImage >= 0 ? gm->GetImageTexture(static_cast<DWORD>(textureImage)) : NULL);
    vb.SetStreamSource(0);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, vb.GetStartVertex(), 2 * quads);
    UnbindTextureAndStream(d);
}
}

// ---------------------------------------------------------------------------
// Glyph figures

CGlyphFigure::CGlyphFigure() : m_written(0) {}

void CGlyphFigure::Place(const SIZE& size, int x, int y, BOOL bottomRight, DWORD argb)
{
    if (bottomRight)
    {
        x -= size.cx;
        y -= size.cy;
    }
    SetRectXYWHColor(x, y, size.cx, size.cy, argb);
}

void CGlyphFigure::WriteGlyphs(BOOL force, UINT counted, const SGlyph* glyphs, UINT count, DWORD effectColor)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    const UINT bytes = 2 * counted * kQuadBytes;
    if (m_vb.HasBuffer() && m_vb.capacity < bytes)
        m_vb.Release();  // the text grew beyond the buffer
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, bytes, kFvfTexturedVertex, sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (counted > 0 && m_vb.Lock(&bits, counted * kQuadBytes))
    {
        RECT s;
        GetRect(&s);
        const DWORD effect[4] = {effectColor, effectColor, effectColor, effectColor};
        STexturedVertex* v = static_cast<STexturedVertex*>(bits);
        UINT written = 0;
        for (UINT i = 0; i < count && written < counted; ++i)
        {
            const float* uv = ImageUV(glyphs[i].image);
            if (uv == NULL)
                continue;
            const float l = static_cast<float>(s.left + glyphs[i].x), t = static_cast<float>(s.top + glyphs[i].y);
            v = WriteQuad(v, l, t, l + glyphs[i].w, t + glyphs[i].h, uv, glyphs[i].effect ? effect : m_colors);
            ++written;
        }
        m_vb.Unlock();
        m_written = written;
    }
    else
        m_written = 0;
    Invalidate(FALSE);
}

BOOL CGlyphFigure::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    // Only the quads the last build wrote are drawn; a glyph image the
    // graphic manager lacks leaves the rest of the buffer unwritten.
    if (!m_vb.HasBuffer() || m_pOwner == NULL || d == NULL || m_written == 0 || !MeetsLink(*this, linkRect))
        return FALSE;
    if (RaisesAlphaReference())
        d->SetAlphaFunc(D3DCMP_GREATEREQUAL, kFigureAlphaReference);
    DrawQuads(*this, m_vb, GetTextureImage(), m_written);
    if (RaisesAlphaReference())
        d->SetAlphaFunc(D3DCMP_GREATEREQUAL, kLayerAlphaReference);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Money

CGold8Poly::CGold8Poly() : CGold8Poly(SGlyphSet{686, 697, 698, 8, 4, 16}) {}

CGold8Poly::CGold8Poly(const SGlyphSet& glyphs)
    : m_glyphs(glyphs), m_value(0), m_glyphCount(0), m_effectMode(EFFECT_NONE), m_effectColor(0)
{
}

CGold6Poly::CGold6Poly() : CGold8Poly(SGlyphSet{1005, 1015, 1016, 6, 4, 12}) {}

std::string CGold8Poly::FormatAmount(int value)
{
    char digits[16];
    const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    snprintf(digits, sizeof(digits), "%u", magnitude);
    return (value < 0 ? "-" : "") + GroupDigits(digits);
}

int CGold8Poly::GlyphImage(char c) const
{
    if (c >= '0' && c <= '9')
        return m_glyphs.digit0 + (c - '0');
    if (c == ',')
        return m_glyphs.comma;
    if (c == '-')
        return m_glyphs.minus;
    return -1;
}

int CGold8Poly::GlyphAdvance(char c) const { return c == ',' ? m_glyphs.commaAdvance : m_glyphs.advance; }

RECT CGold8Poly::Measure() const
{
    int width = 0;
    for (char c : m_text)
        width += GlyphAdvance(c);
    RECT r = {0, 0, width, m_glyphs.height};
    return r;
}

void CGold8Poly::SetText(const std::string& text, int value, int x, int y, BOOL bottomRight, DWORD argb)
{
    m_value = value;
    m_text = text;
    const UINT passes = m_effectMode == EFFECT_OUTLINE ? 9 : m_effectMode == EFFECT_SHADOW ? 2 : 1;
    m_glyphCount = static_cast<UINT>(m_text.size()) * passes;
    const RECT r = Measure();
    const SIZE size = {r.right, r.bottom};
    Place(size, x, y, bottomRight, argb);
}

void CGold8Poly::SetValue(int value, int x, int y, DWORD argb) { SetText(FormatAmount(value), value, x, y, FALSE, argb); }

void CGold8Poly::SetValueBottomRight(int value, int x, int y, DWORD argb)
{
    SetText(FormatAmount(value), value, x, y, TRUE, argb);
}

void CGold8Poly::SetThousands(int value, int x, int y, DWORD argb)
{
    SetText(FormatAmount(value) + (value > 0 ? ",000" : ""), value, x, y, FALSE, argb);
}

void CGold8Poly::SetThousandsBottomRight(int value, int x, int y, DWORD argb)
{
    SetText(FormatAmount(value) + (value > 0 ? ",000" : ""), value, x, y, TRUE, argb);
}

void CGold8Poly::SetMillions(int value, int x, int y, DWORD argb)
{
    SetText(FormatAmount(value) + (value > 0 ? ",000,000" : ""), value, x, y, FALSE, argb);
}

void CGold8Poly::SetMillionsBottomRight(int value, int x, int y, DWORD argb)
{
    SetText(FormatAmount(value) + (value > 0 ? ",000,000" : ""), value, x, y, TRUE, argb);
}

void CGold8Poly::SetValueShadow(int value, int x, int y, DWORD argb, DWORD shadow)
{
    m_effectMode = EFFECT_SHADOW;
    m_effectColor = shadow;
    SetValue(value, x, y, argb);
}

void CGold8Poly::SetValueShadowBottomRight(int value, int x, int y, DWORD argb, DWORD shadow)
{
    m_effectMode = EFFECT_SHADOW;
    m_effectColor = shadow;
    SetValueBottomRight(value, x, y, argb);
}

void CGold8Poly::SetValueOutline(int value, int x, int y, DWORD argb, DWORD outline)
{
    m_effectMode = EFFECT_OUTLINE;
    m_effectColor = outline;
    SetValue(value, x, y, argb);
}

void CGold8Poly::SetValueOutlineBottomRight(int value, int x, int y, DWORD argb, DWORD outline)
{
    m_effectMode = EFFECT_OUTLINE;
    m_effectColor = outline;
    SetValueBottomRight(value, x, y, argb);
}

void CGold8Poly::BuildGeometry(BOOL force)
{
    std::vector<SGlyph> glyphs;
    auto pass = [&](int dx, int dy, BOOL effect) {
        int x = dx;
        for (char c : m_text)
        {
            const int image = GlyphImage(c);
            const float* uv = ImageUV(image);
            if (image < 0 || uv == NULL)
                continue;  // no glyph: no quad and no advance
            glyphs.push_back({x, dy, GlyphAdvance(c), m_glyphs.height, image, effect});
            x += GlyphAdvance(c);
        }
    };
    if (m_effectMode == EFFECT_OUTLINE)
        for (const int* o : kOutlineOffsets)
            pass(o[0], o[1], TRUE);
    else if (m_effectMode == EFFECT_SHADOW)
        pass(1, 1, TRUE);
    pass(0, 0, FALSE);
    WriteGlyphs(force, m_glyphCount, glyphs.data(), static_cast<UINT>(glyphs.size()), m_effectColor);
}

// ---------------------------------------------------------------------------
// Numbers

CNumPoly::CNumPoly() : CNumPoly(0, 0, -1) {}

CNumPoly::CNumPoly(UINT digitWidth, UINT digitHeight, int digit0)
    : m_value(0), m_digits(1), m_digitWidth(digitWidth), m_digitHeight(digitHeight), m_digit0(digit0)
{
}

UINT CNumPoly::CountDigits(UINT value)
{
    UINT digits = 1;
    while (value >= 10)
    {
        value /= 10;
        ++digits;
    }
    return digits;
}

RECT CNumPoly::Measure(UINT value) const
{
    RECT r = {0, 0, static_cast<LONG>(CountDigits(value) * m_digitWidth), static_cast<LONG>(m_digitHeight)};
    return r;
}

void CNumPoly::SetValue(UINT value, int x, int y, DWORD argb)
{
    m_value = value;
    m_digits = CountDigits(value);
    const RECT r = Measure(value);
    const SIZE size = {r.right, r.bottom};
    Place(size, x, y, FALSE, argb);
}

void CNumPoly::SetValueBottomRight(UINT value, int x, int y, DWORD argb)
{
    m_value = value;
    m_digits = CountDigits(value);
    const RECT r = Measure(value);
    const SIZE size = {r.right, r.bottom};
    Place(size, x, y, TRUE, argb);
}

void CNumPoly::BuildGeometry(BOOL force)
{
    std::vector<SGlyph> glyphs;
    const int width = static_cast<int>(m_digitWidth);
    int right = m_rect.right - m_rect.left;
    UINT value = m_value;
    do
    {
        glyphs.push_back({right - width, 0, width, static_cast<int>(m_digitHeight), m_digit0 + static_cast<int>(value % 10), FALSE});
        right -= width;
        value /= 10;
    } while (value > 0);
    WriteGlyphs(force, m_digits, glyphs.data(), static_cast<UINT>(glyphs.size()), 0);
}

// ---------------------------------------------------------------------------
// Prices

namespace
{
int PriceImage(char c)
{
    if (c >= '0' && c <= '9')
        return 686 + (c - '0');
    switch (c)
    {
    case ',': return 697;
    case 'S': return 699;
    case 'G': return 700;
    default: return -1;
    }
}

int PriceAdvance(char c) { return c == ',' ? 4 : (c == 'S' || c == 'G') ? 16 : 8; }
}

CPrice::CPrice() : m_value(0), m_glyphCount(0) {}

std::string CPrice::FormatPrice(UINT value)
{
    char text[16];
    if (value < 100000u)
        snprintf(text, sizeof(text), "%u", value);
    else if (value < 10000000u)
        snprintf(text, sizeof(text), "S%u", value / 1000u);
    else if (value < 1000000000u)
        snprintf(text, sizeof(text), "G%u", value / 1000000u);
    else
        return "GGG";
    return GroupDigits(text);
}

RECT CPrice::Measure() const
{
    int width = 0;
    for (char c : m_text)
        width += PriceAdvance(c);
    RECT r = {0, 0, width, 16};
    return r;
}

void CPrice::SetText(UINT value, int x, int y, BOOL bottomRight, DWORD argb)
{
    m_value = value;
    m_text = FormatPrice(value);
    m_glyphCount = static_cast<UINT>(m_text.size());
    const RECT r = Measure();
    const SIZE size = {r.right, r.bottom};
    Place(size, x, y, bottomRight, argb);
}

void CPrice::SetPrice(UINT value, int x, int y, DWORD argb) { SetText(value, x, y, FALSE, argb); }
void CPrice::SetPriceBottomRight(UINT value, int x, int y, DWORD argb) { SetText(value, x, y, TRUE, argb); }

void CPrice::BuildGeometry(BOOL force)
{
    std::vector<SGlyph> glyphs;
    int x = 0;
    for (char c : m_text)
    {
        const int image = PriceImage(c);
        if (image < 0 || ImageUV(image) == NULL)
            continue;
        glyphs.push_back({x, 0, PriceAdvance(c), 16, image, FALSE});
        x += PriceAdvance(c);
    }
    WriteGlyphs(force, m_glyphCount, glyphs.data(), static_cast<UINT>(glyphs.size()), 0);
}

// ---------------------------------------------------------------------------
// Framed sprite

namespace
{
const UINT kFrameQuads = 9;
}

CFrameSprite::CFrameSprite() : m_outline(0) {}

void CFrameSprite::SetImage(int imageId, int x, int y, DWORD argb, DWORD outline)
{
    m_outline = outline;
    CSprite::SetImage(imageId, x, y, argb);
}

void CFrameSprite::SetImageColors(int imageId, int x, int y, const DWORD colors[4], DWORD outline)
{
    m_outline = outline;
    CSprite::SetImageColors(imageId, x, y, colors);
}

void CFrameSprite::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, kFrameQuads * kQuadBytes, kFvfTexturedVertex, sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, kFrameQuads * kQuadBytes))
    {
        CGraphicManager* gm = GetCurrentGraphicManager();
        const SImageRecord* record = gm ? gm->GetImageRecord(static_cast<DWORD>(m_imageId)) : NULL;
        m_bHasImage = record != NULL;
        if (record)
        {
            RECT s;
            GetRect(&s);
            const DWORD outline[4] = {m_outline, m_outline, m_outline, m_outline};
            STexturedVertex* v = static_cast<STexturedVertex*>(bits);
            for (const int* o : kOutlineOffsets)
                v = WriteQuad(v, static_cast<float>(s.left + o[0]), static_cast<float>(s.top + o[1]),
                              static_cast<float>(s.right + o[0]), static_cast<float>(s.bottom + o[1]), record->uv,
                              outline);
            WriteQuad(v, static_cast<float>(s.left), static_cast<float>(s.top), static_cast<float>(s.right),
                      static_cast<float>(s.bottom), record->uv, m_colors);
            SetScaled(s.right - s.left != static_cast<LONG>(record->width) ||
                      s.bottom - s.top != static_cast<LONG>(record->height));
        }
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CFrameSprite::Render(const RECT* linkRect, const RECT*)
{
    if (!m_vb.HasBuffer() || m_pOwner == NULL || GetCurrent3DDevice() == NULL || !m_bHasImage ||
        !MeetsLink(*this, linkRect))
        return FALSE;
    DrawQuads(*this, m_vb, m_imageId, kFrameQuads);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Cross-faded sprite

CAlphaSprite::CAlphaSprite() : m_percent(0), m_overlayId(-1), m_baseId(-1), m_written(0) {}

void CAlphaSprite::SetImagesColors(int overlayId, int baseId, int x, int y, const DWORD colors[4])
{
    m_overlayId = overlayId;
    m_baseId = baseId;
    SIZE size = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&size, static_cast<DWORD>(overlayId));
    RECT r = {x, y, x + size.cx, y + size.cy};
    m_rect = r;
    SetCornerColors(colors);
}

void CAlphaSprite::SetImages(int overlayId, int baseId, int x, int y, DWORD argb)
{
    const DWORD colors[4] = {argb, argb, argb, argb};
    SetImagesColors(overlayId, baseId, x, y, colors);
}

void CAlphaSprite::SetImagesAt(int overlayId, int baseId, const POINT* pos, DWORD argb)
{
    SetImages(overlayId, baseId, pos->x, pos->y, argb);
}

void CAlphaSprite::SetPercent(UINT percent)
{
    const UINT next = percent > 100 ? 100 : percent;
    if (next == m_percent)
        return;
    m_percent = next;
    Invalidate(TRUE);
}

void CAlphaSprite::AddPercent(int delta)
{
    long long next = static_cast<long long>(m_percent) + delta;
    next = next < 0 ? 0 : next > 100 ? 100 : next;
    SetPercent(static_cast<UINT>(next));
}

void CAlphaSprite::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, 2 * kQuadBytes, kFvfTexturedVertex, sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, 2 * kQuadBytes))
    {
        RECT s;
        GetRect(&s);
        const float l = static_cast<float>(s.left), t = static_cast<float>(s.top);
        const float r = static_cast<float>(s.right), b = static_cast<float>(s.bottom);
        const DWORD alpha = static_cast<DWORD>(MulDiv(255, static_cast<int>(m_percent), 100)) << 24;
        DWORD faded[4];
        for (int i = 0; i < 4; ++i)
            faded[i] = (m_colors[i] & 0x00FFFFFF) | alpha;
        STexturedVertex* v = static_cast<STexturedVertex*>(bits);
        UINT written = 0;
        if (const float* uv = ImageUV(m_baseId))
        {
            v = WriteQuad(v, l, t, r, b, uv, m_colors);
            ++written;
        }
        if (const float* uv = ImageUV(m_overlayId))
        {
            WriteQuad(v, l, t, r, b, uv, faded);
            ++written;
        }
        m_written = written;
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CAlphaSprite::Render(const RECT* linkRect, const RECT*)
{
    if (!m_vb.HasBuffer() || m_pOwner == NULL || GetCurrent3DDevice() == NULL || m_written == 0 ||
        !MeetsLink(*this, linkRect))
        return FALSE;
    DrawQuads(*this, m_vb, m_overlayId, m_written);
    return TRUE;
}
