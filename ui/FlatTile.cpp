#include "ui/FlatTile.h"

#include <math.h>

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"

namespace
{
const UINT kColorStride = sizeof(SColorVertex);
const UINT kTexturedStride = sizeof(STexturedVertex);
}

// ---------------------------------------------------------------------------
// Flat tile

CFlatTile::CFlatTile() { ZeroMemory(m_colors, sizeof(m_colors)); }

CFlatTile::~CFlatTile() {}

RECT CFlatTile::GetScreenRect() const
{
    RECT r;
    GetRect(&r);
    return r;
}

BOOL CFlatTile::NeedsBuild(BOOL force)
{
    if (force && m_vb.HasBuffer())
        m_vb.Release();
    return IsDirty() || !m_vb.HasBuffer();
}

void CFlatTile::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, kBufferBytes, kFvfColorVertex, kColorStride);
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, kWrittenBytes))
    {
        const RECT r = GetScreenRect();
        const float l = static_cast<float>(r.left), t = static_cast<float>(r.top);
        const float rr = static_cast<float>(r.right), b = static_cast<float>(r.bottom);
        SColorVertex v[4] = {{l, t, 1.0f, 1.0f, m_colors[0]},
                             {rr, t, 1.0f, 1.0f, m_colors[1]},
                             {l, b, 1.0f, 1.0f, m_colors[2]},
                             {rr, b, 1.0f, 1.0f, m_colors[3]}};
        memcpy(bits, v, sizeof(v));
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CFlatTile::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (!m_vb.HasBuffer() || d == NULL)
        return FALSE;
    if (m_pOwner)
    {
        const RECT r = GetScreenRect();
        RECT hit;
        if (!IntersectRect(&hit, &r, linkRect))
            return FALSE;
    }
    ApplyBlend(d);
    SetClampAddressing(d);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    d->SetVertexFormat(kFvfColorVertex);
    m_vb.SetStreamSource(0);
    d->SetTexture(0, NULL);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, m_vb.GetStartVertex(), 2);
    UnbindTextureAndStream(d);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    return TRUE;
}

void CFlatTile::ReleaseDeviceData() { m_vb.Release(); }

void CFlatTile::SetCornerColors(const DWORD colors[4])
{
    memcpy(m_colors, colors, sizeof(m_colors));
    Invalidate(TRUE);
}

void CFlatTile::SetColor(DWORD argb)
{
    for (DWORD& c : m_colors)
        c = argb;
    Invalidate(TRUE);
}

void CFlatTile::SetAlpha(BYTE alpha)
{
    for (DWORD& c : m_colors)
        c = (c & 0x00FFFFFF) | (static_cast<DWORD>(alpha) << 24);
    Invalidate(TRUE);
}

void CFlatTile::SetRectColor(const RECT* rect, DWORD argb)
{
    m_rect = *rect;
    SetColor(argb);
}

void CFlatTile::SetRectXYWHColor(int x, int y, int w, int h, DWORD argb)
{
    RECT r = {x, y, x + w, y + h};
    SetRectColor(&r, argb);
}

// ---------------------------------------------------------------------------
// Sprite

CSprite::CSprite() : m_imageId(-1), m_colorMode(0), m_bHasImage(FALSE) {}

CSprite::~CSprite() {}

void CSprite::SetImage(int imageId, int x, int y, DWORD argb)
{
    const DWORD colors[4] = {argb, argb, argb, argb};
    SetImageColors(imageId, x, y, colors);
}

void CSprite::SetImageAt(int imageId, const POINT* pos, DWORD argb) { SetImage(imageId, pos->x, pos->y, argb); }

void CSprite::SetImageColors(int imageId, int x, int y, const DWORD colors[4])
{
    SIZE size = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&size, static_cast<DWORD>(imageId));
    m_imageId = imageId;
    RECT r = {x, y, x + size.cx, y + size.cy};
    m_rect = r;
    SetCornerColors(colors);
}

void CSprite::SetImageRect(int imageId, int x, int y, int w, int h, DWORD argb)
{
    m_imageId = imageId;
    RECT r = {x, y, x + w, y + h};
    m_rect = r;
    SetColor(argb);
}

void CSprite::SetImageId(int imageId)
{
    m_imageId = imageId;
    Invalidate(TRUE);
}

void CSprite::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, kBufferBytes, kFvfTexturedVertex, kTexturedStride);
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, kWrittenBytes))
    {
        const RECT r = GetScreenRect();
        CGraphicManager* gm = GetCurrentGraphicManager();
        const SImageRecord* record = gm ? gm->GetImageRecord(static_cast<DWORD>(m_imageId)) : NULL;
        m_bHasImage = record != NULL;
        if (record)
        {
            float u0 = record->uv[0], v0 = record->uv[1], u1 = record->uv[2], v1 = record->uv[3];
            float x[4] = {static_cast<float>(r.left), static_cast<float>(r.right), static_cast<float>(r.left),
                          static_cast<float>(r.right)};
            float y[4] = {static_cast<float>(r.top), static_cast<float>(r.top), static_cast<float>(r.bottom),
                          static_cast<float>(r.bottom)};
            const LONG w = r.right - r.left, h = r.bottom - r.top;
            if (m_rotationOn)
            {
                RotateCorners(x, y);
                u1 -= (u1 - u0) / static_cast<float>(w);
                v1 -= (v1 - v0) / static_cast<float>(h);
            }
            STexturedVertex v[4] = {{x[0], y[0], 1.0f, 1.0f, m_colors[0], u0, v0},
                                    {x[1], y[1], 1.0f, 1.0f, m_colors[1], u1, v0},
                                    {x[2], y[2], 1.0f, 1.0f, m_colors[2], u0, v1},
                                    {x[3], y[3], 1.0f, 1.0f, m_colors[3], u1, v1}};
            memcpy(bits, v, sizeof(v));
            SetScaled(w != static_cast<LONG>(record->width) || h != static_cast<LONG>(record->height));
        }
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

void CSprite::RotateCorners(float x[4], float y[4]) const
{
    if (!m_rotationOn)
        return;
    const float px = (x[0] + x[1]) * 0.5f - m_pivotX;
    const float py = (y[0] + y[2]) * 0.5f - m_pivotY;
    const float c = cosf(m_angle), s = sinf(m_angle);
    for (int i = 0; i < 4; ++i)
    {
        const float dx = x[i] - px, dy = y[i] - py;
        x[i] = dx * c - dy * s + px;
        y[i] = dx * s + dy * c + py;
    }
}

BOOL CSprite::MeetsOwnerLink(const RECT* linkRect) const
{
    if (m_pOwner == NULL)
        return FALSE;
    const RECT r = GetScreenRect();
    RECT hit;
    return IntersectRect(&hit, &r, linkRect);
}

void CSprite::DrawTexturedQuad(CDX3DDevice* d, IDirect3DTexture9* texture)
{
    SetPointOrLinearFilter(d, HasFlags(DPF_SCALED));
    SetClampAddressing(d);
    d->SetTextureStageState(0, D3DTSS_COLOROP, m_colorMode == 0 ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    d->SetVertexFormat(kFvfTexturedVertex);
    d->SetTexture(0, texture);
    ApplyBlend(d);
    m_vb.SetStreamSource(0);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, m_vb.GetStartVertex(), 2);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    UnbindTextureAndStream(d);
}

BOOL CSprite::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    CGraphicManager* gm = GetCurrentGraphicManager();
    // A sprite whose image is unknown has no vertices: no draw call.
    if (!m_vb.HasBuffer() || d == NULL || gm == NULL || !m_bHasImage || !MeetsOwnerLink(linkRect))
        return FALSE;
    DrawTexturedQuad(d, gm->GetImageTexture(static_cast<DWORD>(m_imageId)));
    return TRUE;
}
