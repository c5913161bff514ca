#include "ui/WindowBrush.h"

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"
#include "ui/command/StyleVariantMap.h"

namespace
{
const UINT kVerticesPerQuad = 6;

struct SFrameStyle
{
    DWORD firstImage;
    float pieceSize;
};

const SFrameStyle kFrameStyles[CWindowBrush::kStyleCount] = {
    {0, 4},       {9, 4},       {18, 4},      {27, 4},      {36, 8},      {63, 8},   {45, 4},   {54, 4},
    {1082, 20},   {72, 4},      {81, 4},      {814, 8},     {1134, 24},   {131415, 20}, {131424, 20}, {131433, 20},
    {131442, 20}, {131451, 20}, {99, 4},      {1134, 8},    {99, 4},      {99, 4},   {701, 16}, {786, 8},
    {183, 15},    {201, 18},    {201, 24},    {183, 15},    {165, 14},    {174, 13}, {99, 4},   {210, 12}};

// Texture coordinates of an image; an unknown image gives an empty rectangle.
void ImageUV(int image, float uv[4])
{
    uv[0] = uv[1] = uv[2] = uv[3] = 0.0f;
    CGraphicManager* gm = GetCurrentGraphicManager();
    const float* known = gm && image >= 0 ? gm->GetImageElement(static_cast<DWORD>(image)) : NULL;
    if (known)
        memcpy(uv, known, 4 * sizeof(float));
}

IDirect3DTexture9* ImageTexture(int image)
{
    CGraphicManager* gm = GetCurrentGraphicManager();
    return gm && image >= 0 ? gm->GetImageTexture(static_cast<DWORD>(image)) : NULL;
}

// The six corners of a quad in triangle-list order, as (x, y, u, v).
void QuadCorners(float x, float y, float w, float h, const float uv[4], float out[6][4])
{
    const float l = x, t = y, r = x + w, b = y + h;
    const float c[6][4] = {{l, t, uv[0], uv[1]}, {r, t, uv[2], uv[1]}, {l, b, uv[0], uv[3]},
                           {r, t, uv[2], uv[1]}, {l, b, uv[0], uv[3]}, {r, b, uv[2], uv[3]}};
    memcpy(out, c, sizeof(c));
}

BOOL MeetsLink(const CFlatTile& tile, const RECT* linkRect)
{
    RECT r, hit;
    tile.GetRect(&r);
    return IntersectRect(&hit, &r, linkRect);
}
}

// ---------------------------------------------------------------------------
// Nine-piece window brush

CWindowBrush::CWindowBrush() : m_style(0), m_styleVariant(0), m_quads(0)
{
    SetAutoSize(TRUE);
    SetFollowOffset(TRUE);
}

BOOL CWindowBrush::GetStyleInfo(int style, DWORD* firstImage, float* pieceSize)
{
    if (style < 0 || style >= kStyleCount)
        return FALSE;
    *firstImage = kFrameStyles[style].firstImage;
    *pieceSize = kFrameStyles[style].pieceSize;
    return TRUE;
}

void CWindowBrush::SetStyle(int style, const RECT* rect, DWORD argb)
{
    const int mapped = MapFrameStyle(m_styleVariant, style);
    m_style = mapped >= 0 && mapped < kStyleCount ? mapped : -1;
    SetRectColor(rect, argb);
}

void CWindowBrush::SetStyle(int style, int x, int y, int width, int height, DWORD argb)
{
    RECT r = {x, y, x + width, y + height};
    SetStyle(style, &r, argb);
}

void CWindowBrush::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force))
        return;
    DWORD first = 0;
    float c = 0.0f;
    if (!GetStyleInfo(m_style, &first, &c))
    {
        // An unknown style builds and draws nothing.
        m_quads = 0;
        Invalidate(FALSE);
        return;
    }
    const UINT quads = HasCentre() ? 9 : 8;
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, 2 * quads * kVerticesPerQuad * sizeof(STintedVertex), kFvfTintedVertex,
                    sizeof(STintedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, quads * kVerticesPerQuad * sizeof(STintedVertex)))
    {
        RECT s;
        GetRect(&s);
        const float L = static_cast<float>(s.left), T = static_cast<float>(s.top);
        const float R = static_cast<float>(s.right), B = static_cast<float>(s.bottom);
        const struct
        {
            float x, y, w, h;
            DWORD piece;
        } cells[9] = {{L, T, c, c, 0},
                      {L + c, T, R - L - 2 * c, c, 1},
                      {R - c, T, c, c, 2},
                      {L, T + c, c, B - T - 2 * c, 3},
                      {R - c, T + c, c, B - T - 2 * c, 5},
                      {L, B - c, c, c, 6},
                      {L + c, B - c, R - L - 2 * c, c, 7},
                      {R - c, B - c, c, c, 8},
                      {L + c, T + c, R - L - 2 * c, B - T - 2 * c, 4}};
        STintedVertex* v = static_cast<STintedVertex*>(bits);
        for (UINT q = 0; q < quads; ++q)
        {
            float uv[4], corners[6][4];
            ImageUV(static_cast<int>(first + cells[q].piece), uv);
            QuadCorners(cells[q].x, cells[q].y, cells[q].w, cells[q].h, uv, corners);
            for (const float* k : corners)
                *v++ = {k[0], k[1], 1.0f, 1.0f, k[2], k[3]};
        }
        m_vb.Unlock();
        m_quads = static_cast<int>(quads);
    }
    Invalidate(FALSE);
}

BOOL CWindowBrush::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (!m_vb.HasBuffer() || m_pOwner == NULL || d == NULL || m_quads == 0 || !MeetsLink(*this, linkRect))
        return FALSE;
    DWORD first = 0;
    float c = 0.0f;
    GetStyleInfo(m_style, &first, &c);
    ApplyBlend(d);
    SetClampAddressing(d);
    SetPointOrLinearFilter(d, TRUE);
    d->SetVertexFormat(kFvfTintedVertex);
    m_vb.SetStreamSource(0);
    d->SetTexture(0, ImageTexture(static_cast<int>(first)));
    UseTextureFactor(d, m_colors[0]);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, m_vb.GetStartVertex(), 2 * m_quads);
    UseDiffuse(d);
    UnbindTextureAndStream(d);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Brushes of pieces in the vertex colour

CPieceBrush::CPieceBrush() : m_quads(0) {}

void CPieceBrush::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    RECT s;
    GetRect(&s);
    SPiece pieces[kMaxPieces];
    const int count = GetTextureImage() < 0 ? 0
                                            : BuildPieces(static_cast<float>(s.left), static_cast<float>(s.top),
                                                          static_cast<float>(s.right), static_cast<float>(s.bottom),
                                                          pieces);
    if (count <= 0)
    {
        m_quads = 0;
        return;
    }
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, 2 * count * kVerticesPerQuad * sizeof(STexturedVertex), kFvfTexturedVertex,
                    sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    const UINT bytes = count * kVerticesPerQuad * sizeof(STexturedVertex);
    if (bytes <= m_vb.capacity && m_vb.Lock(&bits, bytes))
    {
        STexturedVertex* v = static_cast<STexturedVertex*>(bits);
        for (int q = 0; q < count; ++q)
        {
            float uv[4], corners[6][4];
            ImageUV(pieces[q].image, uv);
            QuadCorners(pieces[q].x, pieces[q].y, pieces[q].w, pieces[q].h, uv, corners);
            for (const float* k : corners)
                *v++ = {k[0], k[1], 1.0f, 1.0f, m_colors[0], k[2], k[3]};
        }
        m_vb.Unlock();
        m_quads = count;
    }
    else if (bytes > m_vb.capacity)
    {
        // More pieces than the buffer was made for: make it anew next time.
        m_vb.Release();
        return;
    }
    Invalidate(FALSE);
}

BOOL CPieceBrush::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (m_pOwner != NULL && GetTextureImage() < 0)
        return TRUE;  // a look without images draws nothing
    if (!m_vb.HasBuffer() || m_pOwner == NULL || d == NULL || m_quads == 0 || !MeetsLink(*this, linkRect))
        return FALSE;
    ApplyBlend(d);
    SetClampAddressing(d);
    if (UsesLinearFilter())
        SetPointOrLinearFilter(d, TRUE);
    d->SetVertexFormat(kFvfTexturedVertex);
    m_vb.SetStreamSource(0);
    d->SetTexture(0, ImageTexture(GetTextureImage()));
    d->DrawPrimitive(D3DPT_TRIANGLELIST, m_vb.GetStartVertex(), 2 * m_quads);
    UnbindTextureAndStream(d);
    return TRUE;
}

namespace
{
typedef int (*FImageMap)(BYTE, int);

// Nine pieces in row order from first (the centre, first + 4, written last);
// corners and edges cw wide and ch high. Returns the count.
int NinePieces(float L, float T, float R, float B, float cw, float ch, float midH, int first, BYTE variant,
               FImageMap map, BOOL centre, CPieceBrush::SPiece* out)
{
    const float midW = R - L - 2 * cw;
    const CPieceBrush::SPiece cells[9] = {
        {L, T, cw, ch, 0},          {L + cw, T, midW, ch, 1},      {R - cw, T, cw, ch, 2},
        {L, T + ch, cw, midH, 3},   {R - cw, T + ch, cw, midH, 5}, {L, B - ch, cw, ch, 6},
        {L + cw, B - ch, midW, ch, 7}, {R - cw, B - ch, cw, ch, 8}, {L + cw, T + ch, midW, midH, 4}};
    const int count = centre ? 9 : 8;
    for (int i = 0; i < count; ++i)
    {
        out[i] = cells[i];
        out[i].image = map(variant, first + cells[i].image);
    }
    return count;
}

int SameImage(BYTE, int value) { return value; }
}

int CSelectWordBrush::BuildPieces(float l, float t, float r, float b, SPiece* out) const
{
    return NinePieces(l, t, r, b, 4, 4, b - t - 8, 18, m_styleVariant, MapSelectWordImage, TRUE, out);
}

int CSelectWordBrush::GetTextureImage() const { return MapSelectWordImage(m_styleVariant, 18); }

int CSelectWordFrameBrush::BuildPieces(float l, float t, float r, float b, SPiece* out) const
{
    return NinePieces(l, t, r, b, 4, 4, b - t - 8, 27, m_styleVariant, MapSelectWordFrameImage, FALSE, out);
}

int CSelectWordFrameBrush::GetTextureImage() const { return MapSelectWordFrameImage(m_styleVariant, 27); }

CSelectImagePlateFrameBrush::CSelectImagePlateFrameBrush() : m_plate(-1) {}

void CSelectImagePlateFrameBrush::SetPlate(int plate, const RECT* rect, DWORD argb)
{
    m_plate = plate >= 0 && plate < 4 ? plate : -1;
    SetRectColor(rect, argb);
}

int CSelectImagePlateFrameBrush::GetTextureImage() const { return m_plate < 0 ? -1 : 137; }

int CSelectImagePlateFrameBrush::BuildPieces(float l, float t, float r, float, SPiece* out) const
{
    const int first = MapPlateImage(m_styleVariant, 137);
    int n = 0;
    out[n++] = {l, t, 20, 20, first};
    if (r - l - 24 > 0)
        out[n++] = {l + 20, t, r - l - 24, 20, first + 1};
    out[n++] = {r - 4, t, 4, 20, first + 2};
    return n;
}

int CCommandButtonBackBrush::GetTextureImage() const { return MapCommandButtonBackImage(m_styleVariant, 129); }

int CCommandButtonBackBrush::BuildPieces(float l, float t, float r, float b, SPiece* out) const
{
    const float m = r - 32 > l + 80 ? r - 32 : l + 80;
    out[0] = {l, t, 80, b - t, MapCommandButtonBackImage(m_styleVariant, 129)};
    out[1] = {l + 80, t, m - (l + 80), b - t, MapCommandButtonBackImage(m_styleVariant, 130)};
    out[2] = {m, t, r - m, b - t, MapCommandButtonBackImage(m_styleVariant, 131)};
    return 3;
}

int CCommandWindowBrush::GetTextureImage() const { return MapCommandWindowImage(m_styleVariant, 120); }

int CCommandWindowBrush::BuildPieces(float l, float t, float r, float b, SPiece* out) const
{
    const float midH = b - t - 48 > 0 ? b - t - 48 : 0;
    const int f = MapCommandWindowImage(m_styleVariant, 120);
    const SPiece cells[9] = {{l, t, 24, 24, f},
                             {l + 24, t, r - l - 48, 24, f + 1},
                             {r - 24, t, 24, 24, f + 2},
                             {l, t + 24, 8, midH, f + 3},
                             {r - 8, t + 24, 8, midH, f + 5},
                             {l, b - 24, 24, 24, f + 6},
                             {l + 24, b - 24, r - l - 48, 24, f + 7},
                             {r - 24, b - 24, 24, 24, f + 8},
                             {l + 8, t + 24, r - l - 16, midH, f + 4}};
    memcpy(out, cells, sizeof(cells));
    return 9;
}

CChatBrush::CChatBrush() : m_firstImage(796), m_tabWidth(0) {}

void CChatBrush::SetFrame(const RECT* rect, int tabWidth)
{
    m_tabWidth = tabWidth;
    SetRectColor(rect, 0xFFFFFFFF);
}

int CChatBrush::BuildPieces(float L, float T, float R, float B, SPiece* out) const
{
    const float w = static_cast<float>(m_tabWidth);
    const int f = m_firstImage;
    const SPiece cells[12] = {{L, T, 8, 8, f},
                              {L + 8, T, w, 8, f + 1},
                              {L + 8 + w, T, 32, 32, f + 9},
                              {L + 8 + w + 32, T + 24, (R - L - 16) - w - 32, 8, f + 1},
                              {R - 8, T + 24, 8, 8, f + 2},
                              {L, T + 8, 8, B - T - 16, f + 3},
                              {L + 8, T + 8, w, 24, f + 4},
                              {L + 8, T + 32, R - L - 16, B - T - 40, f + 4},
                              {R - 8, T + 32, 8, B - T - 40, f + 5},
                              {L, B - 8, 8, 8, f + 6},
                              {L + 8, B - 8, R - L - 16, 8, f + 7},
                              {R - 8, B - 8, 8, 8, f + 8}};
    memcpy(out, cells, sizeof(cells));
    return 12;
}

void CPanelBrush::SetRect(const RECT* rect) { SetRectColor(rect, 0xFFFFFFFF); }

int CSkillPanelBrush::BuildPieces(float L, float T, float R, float B, SPiece* out) const
{
    const SPiece cells[10] = {{L, T, 4, 4, 45},
                              {L + 4, T, R - L - 8, 4, 46},
                              {R - 4, T, 4, 4, 47},
                              {L, T + 4, 4, 8, 48},
                              {L, T + 108, 4, B - T - 112, 48},
                              {R - 4, T + 4, 4, B - T - 8, 50},
                              {L, B - 4, 4, 4, 51},
                              {L + 4, B - 4, R - L - 8, 4, 52},
                              {R - 4, B - 4, 4, 4, 53},
                              {L + 4, T + 4, R - L - 8, B - T - 8, 49}};
    memcpy(out, cells, sizeof(cells));
    return 10;
}

int CLandBattlePanelBrush::BuildPieces(float L, float T, float R, float B, SPiece* out) const
{
    const float midH = B - T - 8 > 0 ? B - T - 8 : 0;
    return NinePieces(L, T, R, B, 4, 4, midH, 45, 0, SameImage, TRUE, out);
}

// ---------------------------------------------------------------------------

CWindowBrush* AddWindowBrush(CDrawPrimitiveLink* link, int style, int x, int y, int width, int height, UINT layer,
                             DWORD argb)
{
    RECT r = {x, y, x + width, y + height};
    return AddWindowBrushRect(link, style, &r, layer, argb);
}

CWindowBrush* AddWindowBrushRect(CDrawPrimitiveLink* link, int style, const RECT* rect, UINT layer, DWORD argb)
{
    CWindowBrush* brush = new CWindowBrush;
    brush->AddRef();
    link->AddPrimitive(brush, layer);
    brush->SetStyle(style, rect, argb);
    return brush;
}
