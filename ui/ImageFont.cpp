#include "ui/ImageFont.h"

#include <string.h>

#include <vector>

#include "engine/device/DX3DDevice.h"
#include "ui/GlyphCache.h"
#include "ui/TextRenderer.h"

namespace
{
const UINT kVertexStride = sizeof(STexturedVertex);
const UINT kTrianglesPerQuad = 2;
const UINT kOutlineTriangles = 16;
const UINT kShadowTriangles = 2;
const int kOutlineOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
const DWORD kNoLocation = 0xFFFFFFFF;

int LinePitch(int cellHeight, int lineSpacing) { return lineSpacing < 0 ? cellHeight : cellHeight + lineSpacing; }

// Six vertices of one quad: two triangles sharing the left-bottom to
// right-top edge.
STexturedVertex* WriteQuad(STexturedVertex* v, const RECT& r, const float uv[4], const DWORD colors[4])
{
    const float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
    const float rr = static_cast<float>(r.right), b = static_cast<float>(r.bottom);
    const STexturedVertex lt = {l, t, 1.0f, 1.0f, colors[0], uv[0], uv[1]};
    const STexturedVertex rt = {rr, t, 1.0f, 1.0f, colors[1], uv[2], uv[1]};
    const STexturedVertex lb = {l, b, 1.0f, 1.0f, colors[2], uv[0], uv[3]};
    const STexturedVertex rb = {rr, b, 1.0f, 1.0f, colors[3], uv[2], uv[3]};
    v[0] = lt;
    v[1] = lb;
    v[2] = rt;
    v[3] = lb;
    v[4] = rt;
    v[5] = rb;
    return v + 6;
}
}

CImageFont::CImageFont()
    : m_glyphCount(0), m_style(kStyleShadow), m_textColor(0xFFFFFFFF), m_secondColor(0xE0000000), m_pGlyphs(NULL)
{
    for (SPageBuffer& p : m_pages)
        p.mainTriangles = p.extraTriangles = 0;
}

CImageFont::~CImageFont()
{
    ReleaseText();
}

// ---------------------------------------------------------------------------
// Text operations

void CImageFont::ReleaseText()
{
    for (int i = 0; i < m_glyphCount; ++i)
        ReleaseGlyph(m_pGlyphs[i].page, m_pGlyphs[i].cell);
    delete[] m_pGlyphs;
    m_pGlyphs = NULL;
    m_glyphCount = 0;
    ReleaseDeviceData();
}

SIZE CImageFont::Layout(LPCWSTR text, const SIZE& cell, DWORD argb, int pitch, const SIZE* box)
{
    std::vector<SGlyphRecord> records;
    int x = 0, y = 0, width = 0;
    BOOL lineHasGlyph = FALSE;
    for (LPCWSTR p = text; p != NULL && *p != 0; ++p)
    {
        const WCHAR ch = *p;
        if (ch == L'\r' || ch == L'\n')
        {
            if (ch == L'\r' && p[1] == L'\n')
                ++p;
            x = 0;
            y += pitch;
            lineHasGlyph = FALSE;
            continue;
        }
        const int advance = GetTextRenderer().GetGlyphSize(ch).cx;
        const int w = cell.cx * advance / kCellSize;
        if (box != NULL)
        {
            // A character wider than the box still starts a line of its own.
            if (x > 0 && x + w > box->cx)
            {
                x = 0;
                y += pitch;
                lineHasGlyph = FALSE;
            }
            if (y + cell.cy > box->cy)
                break;
        }
        if (static_cast<int>(records.size()) >= kWorkAreaGlyphs)
            break;
        const RECT r = {x, y, x + w, y + static_cast<LONG>(cell.cy)};
        x += w;
        if (x > width)
            width = x;
        const int location = AcquireGlyph(ch);
        if (static_cast<DWORD>(location) == kNoLocation)
            continue;  // both pages full: the character stays an empty space
        SGlyphRecord record;
        record.rect = r;
        record.page = static_cast<WORD>(static_cast<DWORD>(location) >> 16);
        record.cell = static_cast<WORD>(location & 0xFFFF);
        for (DWORD& c : record.colors)
            c = argb;
        records.push_back(record);
        lineHasGlyph = TRUE;
    }
    m_glyphCount = static_cast<int>(records.size());
    if (m_glyphCount > 0)
    {
        m_pGlyphs = new SGlyphRecord[m_glyphCount];
        memcpy(m_pGlyphs, records.data(), m_glyphCount * sizeof(SGlyphRecord));
    }
    const SIZE size = {width, y + (lineHasGlyph ? pitch : 0)};
    return size;
}

void CImageFont::Place(LPCWSTR text, int x, int y, const SIZE& cell, DWORD argb, int lineSpacing, const SIZE* box)
{
    ReleaseText();
    m_textColor = argb;
    const SIZE size = Layout(text, cell, argb, LinePitch(cell.cy, lineSpacing), box);
    const RECT r = {x, y, x + size.cx, y + size.cy};
    m_rect = r;
    Invalidate(TRUE);
}

void CImageFont::SetText(LPCWSTR text, int x, int y, DWORD argb, int lineSpacing)
{
    m_style &= ~(kStyleShadow | kStyleOutline);
    const SIZE cell = {kCellSize, kCellSize};
    Place(text, x, y, cell, argb, lineSpacing, NULL);
}

void CImageFont::ResetText(LPCWSTR text, int lineSpacing)
{
    SetText(text, m_rect.left, m_rect.top, m_textColor, lineSpacing);
}

void CImageFont::SetTextSized(LPCWSTR text, int x, int y, const SIZE* cellSize, DWORD argb, int lineSpacing)
{
    m_style &= ~(kStyleShadow | kStyleOutline);
    const SIZE standard = {kCellSize, kCellSize};
    const SIZE cell = cellSize != NULL ? *cellSize : standard;
    SetScaled(cell.cx != kCellSize || cell.cy != kCellSize);
    Place(text, x, y, cell, argb, lineSpacing, NULL);
}

void CImageFont::SetTextWrapped(LPCWSTR text, int x, int y, const SIZE* box, DWORD argb, int lineSpacing)
{
    m_style &= ~(kStyleShadow | kStyleOutline);
    const SIZE cell = {kCellSize, kCellSize};
    Place(text, x, y, cell, argb, lineSpacing, box);
}

void CImageFont::SetTextShadow(LPCWSTR text, int x, int y, DWORD argb, DWORD shadowArgb, int lineSpacing)
{
    m_style = (m_style & ~kStyleOutline) | kStyleShadow;
    m_secondColor = shadowArgb;
    const SIZE cell = {kCellSize, kCellSize};
    Place(text, x, y, cell, argb, lineSpacing, NULL);
}

void CImageFont::SetTextOutline(LPCWSTR text, int x, int y, DWORD argb, DWORD outlineArgb, int lineSpacing)
{
    m_style = (m_style & ~kStyleShadow) | kStyleOutline;
    m_secondColor = outlineArgb;
    const SIZE cell = {kCellSize, kCellSize};
    Place(text, x, y, cell, argb, lineSpacing, NULL);
}

SGlyphRecord* CImageFont::GetGlyph(int i) { return i >= 0 && i < m_glyphCount ? &m_pGlyphs[i] : NULL; }

// ---------------------------------------------------------------------------
// Position and colours

void CImageFont::SetRect(const RECT* rect) { MoveTo(rect->left, rect->top); }

void CImageFont::SetRectXYWH(int x, int y, int, int) { MoveTo(x, y); }

void CImageFont::MoveToPoint(const POINT* pt) { MoveTo(pt->x, pt->y); }

void CImageFont::MoveTo(int x, int y) { CDrawPrimitive::MoveTo(x, y); }

void CImageFont::SetSize(int, int) {}

void CImageFont::SetCornerColors(const DWORD colors[4])
{
    for (int i = 0; i < m_glyphCount; ++i)
        memcpy(m_pGlyphs[i].colors, colors, sizeof(m_pGlyphs[i].colors));
    Invalidate(TRUE);
}

void CImageFont::SetColor(DWORD argb)
{
    for (int i = 0; i < m_glyphCount; ++i)
        for (DWORD& c : m_pGlyphs[i].colors)
            c = argb;
    Invalidate(TRUE);
}

void CImageFont::SetAlpha(BYTE alpha)
{
    for (int i = 0; i < m_glyphCount; ++i)
        for (DWORD& c : m_pGlyphs[i].colors)
            c = (c & 0x00FFFFFF) | (static_cast<DWORD>(alpha) << 24);
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Geometry and drawing

int CImageFont::Release()
{
    ReleaseText();
    return CDrawPrimitive::Release();
}

void CImageFont::ReleaseDeviceData()
{
    for (SPageBuffer& p : m_pages)
    {
        p.vb.Release();
        p.mainTriangles = p.extraTriangles = 0;
    }
}

BOOL CImageFont::NeedsBuild() const
{
    if (IsDirty())
        return TRUE;
    UINT needed[kPageCount] = {};
    for (int i = 0; i < m_glyphCount; ++i)
        if (m_pGlyphs[i].page < kPageCount)
            ++needed[m_pGlyphs[i].page];
    for (int page = 0; page < kPageCount; ++page)
        if (needed[page] > 0 && !m_pages[page].vb.HasBuffer())
            return TRUE;
    return FALSE;
}

void CImageFont::BuildGeometry(BOOL force)
{
    if (!force && !NeedsBuild())
        return;
    ReleaseDeviceData();
    std::vector<const SGlyphRecord*> byPage[kPageCount];
    const UINT extraPerGlyph =
        (m_style & kStyleOutline) ? kOutlineTriangles : ((m_style & kStyleShadow) ? kShadowTriangles : 0);
    for (int i = 0; i < m_glyphCount; ++i)
    {
        const SGlyphRecord& g = m_pGlyphs[i];
        if (g.page >= kPageCount)
            continue;
        byPage[g.page].push_back(&g);
        m_pages[g.page].mainTriangles += kTrianglesPerQuad;
        m_pages[g.page].extraTriangles += extraPerGlyph;
    }
    for (SPageBuffer& p : m_pages)
    {
        const UINT triangles = p.mainTriangles + p.extraTriangles;
        if (triangles == 0)
            continue;
        p.vb.Create(NULL, triangles * kVertexBytesPerTriangle, kFvfTexturedVertex, kVertexStride);
        if (!p.vb.HasBuffer())
        {
            ReleaseDeviceData();
            return;  // tried again at the next build
        }
    }

    RECT screen;
    GetRect(&screen);
    const DWORD second[4] = {m_secondColor, m_secondColor, m_secondColor, m_secondColor};
    for (int page = 0; page < kPageCount; ++page)
    {
        SPageBuffer& p = m_pages[page];
        const UINT triangles = p.mainTriangles + p.extraTriangles;
        void* bits = NULL;
        if (triangles == 0 || !p.vb.Lock(&bits, triangles * kVertexBytesPerTriangle))
            continue;
        STexturedVertex* v = static_cast<STexturedVertex*>(bits);
        for (const SGlyphRecord* g : byPage[page])
        {
            float uv[4];
            GetGlyphUV(g->page, g->cell, uv);
            RECT r = g->rect;
            OffsetRect(&r, screen.left, screen.top);
            if (m_style & kStyleOutline)
            {
                for (const int* o : kOutlineOffsets)
                {
                    RECT moved = r;
                    OffsetRect(&moved, o[0], o[1]);
                    v = WriteQuad(v, moved, uv, second);
                }
            }
            else if (m_style & kStyleShadow)
            {
                RECT moved = r;
                OffsetRect(&moved, 1, 1);
                v = WriteQuad(v, moved, uv, second);
            }
        }
        for (const SGlyphRecord* g : byPage[page])
        {
            float uv[4];
            GetGlyphUV(g->page, g->cell, uv);
            RECT r = g->rect;
            OffsetRect(&r, screen.left, screen.top);
            v = WriteQuad(v, r, uv, g->colors);
        }
        p.vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CImageFont::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (m_pOwner == NULL || d == NULL)
        return FALSE;
    RECT screen, hit;
    GetRect(&screen);
    if (!IntersectRect(&hit, &screen, linkRect))
        return FALSE;
    BOOL drew = FALSE;
    d->SetVertexFormat(kFvfTexturedVertex);
    SetClampAddressing(d);
    ApplyBlend(d);
    for (int page = 0; page < kPageCount; ++page)
    {
        const SPageBuffer& p = m_pages[page];
        if (!p.vb.HasBuffer() || p.extraTriangles == 0)
            continue;
        SetPointOrLinearFilter(d, TRUE);
        d->SetTexture(0, GetPageTexture(page));
        p.vb.SetStreamSource(0);
        d->DrawPrimitive(D3DPT_TRIANGLELIST, p.vb.GetStartVertex(), p.extraTriangles);
        drew = TRUE;
    }
    for (int page = 0; page < kPageCount; ++page)
    {
        const SPageBuffer& p = m_pages[page];
        if (!p.vb.HasBuffer() || p.mainTriangles == 0)
            continue;
        SetPointOrLinearFilter(d, HasFlags(DPF_SCALED));
        d->SetTexture(0, GetPageTexture(page));
        p.vb.SetStreamSource(0);
        d->DrawPrimitive(D3DPT_TRIANGLELIST, p.vb.GetStartVertex() + p.extraTriangles * 3, p.mainTriangles);
        drew = TRUE;
    }
    UnbindTextureAndStream(d);
    return drew;
}
