#include "ui/StillSprite.h"

#include <cmath>
#include <cstring>

#include "engine/device/DX3DDevice.h"
#include "ui/StillCache.h"

CStillSprite::CStillSprite() : m_pSet(NULL), m_group(0), m_number(0), m_bMirrored(FALSE), m_bHasVertices(FALSE)
{
    m_offset.x = m_offset.y = 0;
    for (DWORD& c : m_colors)
        c = 0xFFFFFFFF;
    std::memset(m_vertices, 0, sizeof(m_vertices));
}

CStillSprite::~CStillSprite() { GiveBack(); }

void CStillSprite::GiveBack()
{
    if (m_pSet != NULL)
        m_pSet->ReleaseImage(m_group, m_number);
    m_pSet = NULL;
}

void CStillSprite::Show(CStillCache* set, UINT group, UINT number, const DWORD colors[4])
{
    GiveBack();
    m_pSet = set;
    m_group = group;
    m_number = number;
    std::memcpy(m_colors, colors, sizeof(m_colors));
}

void CStillSprite::ApplyRotation(float angle, int cx, int cy)
{
    // An angle of 0 leaves a rotation set before in force; NaN is not 0.
    if (angle == 0.0f)
        return;
    SetRotation(angle, static_cast<float>(cx), static_cast<float>(cy));
}

void CStillSprite::SetStill(CStillCache* set, UINT group, UINT number, int x, int y, DWORD argb, float angle, int cx,
                            int cy)
{
    const DWORD colors[4] = {argb, argb, argb, argb};
    SetStillColors(set, group, number, x, y, colors, angle, cx, cy);
}

void CStillSprite::SetStillColors(CStillCache* set, UINT group, UINT number, int x, int y, const DWORD colors[4],
                                  float angle, int cx, int cy)
{
    Show(set, group, number, colors);
    if (set != NULL) {
        set->AcquireImage(group, number);
        ::SetRect(&m_rect, x, y, x + set->GetImageWidth(group, number), y + set->GetImageHeight(group, number));
    } else {
        ::SetRect(&m_rect, x, y, x, y);
    }
    ApplyRotation(angle, cx, cy);
    Invalidate(TRUE);
}

void CStillSprite::SetStillRect(CStillCache* set, UINT group, UINT number, int left, int top, int width, int height,
                                DWORD argb, float angle, int cx, int cy)
{
    const DWORD colors[4] = {argb, argb, argb, argb};
    const RECT rect = {left, top, left + width, top + height};
    SetStillRectColors(set, group, number, &rect, colors, angle, cx, cy);
}

void CStillSprite::SetStillRectColors(CStillCache* set, UINT group, UINT number, const RECT* rect,
                                      const DWORD colors[4], float angle, int cx, int cy)
{
    Show(set, group, number, colors);
    m_rect = *rect;
    if (set != NULL)
        set->AcquireImage(group, number);
    ApplyRotation(angle, cx, cy);
    Invalidate(TRUE);
}

void CStillSprite::SetStillFromBlob(const BYTE* blob, UINT blobLength, CStillCache* set, UINT number, int x, int y,
                                    const DWORD colors[4], float angle, int cx, int cy)
{
    Show(set, 0, number, colors);
    if (set != NULL) {
        set->AcquireImageFromBlob(0, number, blob, blobLength);
        ::SetRect(&m_rect, x, y, x + set->GetImageWidth(0, number), y + set->GetImageHeight(0, number));
    } else {
        ::SetRect(&m_rect, x, y, x, y);
    }
    ApplyRotation(angle, cx, cy);
    Invalidate(TRUE);
}

void CStillSprite::SetMirrored(BOOL mirrored)
{
    m_bMirrored = mirrored;
    Invalidate(TRUE);
}

void CStillSprite::SetOffset(int x, int y)
{
    m_offset.x = x;
    m_offset.y = y;
    Invalidate(TRUE);
}

void CStillSprite::BuildGeometry(BOOL rebuild)
{
    if (m_pSet == NULL)
        return;
    if (rebuild) {
        m_bHasVertices = FALSE;
        m_vb.Release();
    }
    const BOOL wantsBuffer = m_pOwner != NULL && !m_vb.HasBuffer();
    if (!IsDirty() && m_bHasVertices && !wantsBuffer)
        return;
    if (IsEmptyRect()) {
        m_bHasVertices = FALSE;
        Invalidate(FALSE);
        return;
    }
    SStillDrawInfo info;
    m_pSet->GetDrawInfo(m_group, m_number, &info);
    const RECT r = GetScreenRect();
    const float left = static_cast<float>(r.left + m_offset.x), top = static_cast<float>(r.top + m_offset.y);
    const float right = static_cast<float>(r.right + m_offset.x), bottom = static_cast<float>(r.bottom + m_offset.y);
    float xs[4] = {left, right, left, right};
    float ys[4] = {top, top, bottom, bottom};
    const float us[4] = {info.left, info.right, info.left, info.right};
    const float vs[4] = {info.top, info.top, info.bottom, info.bottom};
    if (m_rotationOn) {
        const float px = (left + right) / 2.0f - m_pivotX, py = (top + bottom) / 2.0f - m_pivotY;
        const float c = std::cos(m_angle), s = std::sin(m_angle);
        for (int i = 0; i < 4; ++i) {
            const float dx = xs[i] - px, dy = ys[i] - py;
            xs[i] = px + dx * c - dy * s;
            ys[i] = py + dx * s + dy * c;
        }
    }
    for (int i = 0; i < 4; ++i) {
        // Mirrored: each corner takes the x of its horizontal neighbour.
        const int xi = m_bMirrored ? (i ^ 1) : i;
        SVertex& v = m_vertices[i];
        v.x = xs[xi];
        v.y = ys[i];
        v.z = 1.0f;
        v.rhw = 1.0f;
        v.colour = m_colors[i];
        v.u = us[i];
        v.v = vs[i];
    }
    m_bHasVertices = TRUE;
    // In a link the vertices go to the primitive's own buffer.
    if (m_pOwner != NULL) {
        m_vb.Create(NULL, kBufferBytes, kVertexFormat, sizeof(SVertex));
        void* bits = NULL;
        if (m_vb.HasBuffer() && m_vb.Lock(&bits, sizeof(m_vertices))) {
            std::memcpy(bits, m_vertices, sizeof(m_vertices));
            m_vb.Unlock();
        }
    }
    Invalidate(FALSE);
}

BOOL CStillSprite::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (d == NULL || !m_bHasVertices || !m_vb.HasBuffer() || m_pOwner == NULL || m_pSet == NULL)
        return FALSE;
    const RECT r = GetScreenRect();
    RECT hit;
    SStillDrawInfo info;
    if (!IntersectRect(&hit, &r, linkRect) || !m_pSet->GetDrawInfo(m_group, m_number, &info))
        return FALSE;
    SetPointOrLinearFilter(d, HasFlags(DPF_SCALED));
    SetClampAddressing(d);
    d->SetTextureStageState(0, D3DTSS_COLOROP, m_colorMode == 0 ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    d->SetVertexFormat(kVertexFormat);
    d->SetTexture(0, info.texture);
    ApplyBlend(d);
    m_vb.SetStreamSource(0);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, m_vb.GetStartVertex(), 2);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    UnbindTextureAndStream(d);
    return TRUE;
}

BOOL CStillSprite::Render(CDX3DDevice* device)
{
    BuildGeometry(FALSE);
    if (device == NULL || device->GetD3DDevice() == NULL || !m_bHasVertices || m_pSet == NULL)
        return FALSE;
    SStillDrawInfo info;
    if (!m_pSet->GetDrawInfo(m_group, m_number, &info) || info.texture == NULL)
        return FALSE;
    device->SetTexture(0, info.texture);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    device->SetAlphaOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    device->SetVertexFormat(kVertexFormat);
    const BOOL drawn =
        SUCCEEDED(device->GetD3DDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_vertices, sizeof(SVertex)));
    device->SetTexture(0, NULL);
    return drawn;
}

void CStillSprite::Draw() { Render(GetCurrent3DDevice()); }

CStillSprite*& StillSpriteSlot()
{
    static CStillSprite* sprite = NULL;
    return sprite;
}

void DrawStillSprite()
{
    if (StillSpriteSlot() != NULL)
        StillSpriteSlot()->Draw();
}
