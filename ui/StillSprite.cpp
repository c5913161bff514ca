#include "ui/StillSprite.h"

#include <cstring>

#include "engine/device/DX3DDevice.h"
#include "ui/RestoreManager.h"
#include "ui/StillCache.h"

CStillSprite::CStillSprite() : m_pSet(NULL), m_group(0), m_number(0) {}

CStillSprite::~CStillSprite()
{
    GiveBack();
    // A sprite embedded in its owner leaves the link it is drawn in.
    if (m_pOwner != NULL)
        m_pOwner->Remove(this, FALSE);
}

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

void CStillSprite::TurnBy(float angle, int cx, int cy)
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
    TurnBy(angle, cx, cy);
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
    TurnBy(angle, cx, cy);
    Invalidate(TRUE);
}

void CStillSprite::SetStillFromBlob(const BYTE* blob, UINT blobLength, CStillCache* set, UINT number, int x, int y,
                                    const DWORD colors[4], float angle, int cx, int cy)
{
    Show(set, 0, number, colors);
    if (set != NULL) {
        set->AcquireImageFromBlob(0, number, blob, blobLength);
        ::SetRect(&m_rect, x, y, x + set->GetImageWidth(0, number), y + set->GetImageHeight(0, number));
    }
    TurnBy(angle, cx, cy);
    Invalidate(TRUE);
}

void CStillSprite::BuildGeometry(BOOL rebuild)
{
    if (m_pSet == NULL || !NeedsBuild(rebuild) || IsEmptyRect())
        return;
    if (!m_vb.HasBuffer()) {
        m_vb.Create(NULL, kBufferBytes, kFvfTexturedVertex, sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, kWrittenBytes)) {
        const RECT r = GetScreenRect();
        SStillDrawInfo info;
        m_pSet->GetDrawInfo(m_group, m_number, &info);
        float x[4] = {static_cast<float>(r.left), static_cast<float>(r.right), static_cast<float>(r.left),
                      static_cast<float>(r.right)};
        float y[4] = {static_cast<float>(r.top), static_cast<float>(r.top), static_cast<float>(r.bottom),
                      static_cast<float>(r.bottom)};
        RotateCorners(x, y);
        const float u[4] = {info.left, info.right, info.left, info.right};
        const float v[4] = {info.top, info.top, info.bottom, info.bottom};
        STexturedVertex vertices[4];
        for (int i = 0; i < 4; ++i) {
            // Mirrored: each corner takes the x of its horizontal neighbour.
            const int xi = IsMirrored() ? (i ^ 1) : i;
            const STexturedVertex vertex = {x[xi], y[i], 1.0f, 1.0f, m_colors[i], u[i], v[i]};
            vertices[i] = vertex;
        }
        std::memcpy(bits, vertices, sizeof(vertices));
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CStillSprite::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* device = GetCurrent3DDevice();
    if (!m_vb.HasBuffer() || device == NULL || m_pSet == NULL || !MeetsOwnerLink(linkRect))
        return FALSE;
    SStillDrawInfo info;
    if (!m_pSet->GetDrawInfo(m_group, m_number, &info) || info.texture == NULL || info.texture->GetTexture() == NULL)
        return FALSE;
    DrawTexturedQuad(device, info.texture->GetTexture());
    return TRUE;
}

// ---------------------------------------------------------------------------
// The frame's still sprite

namespace {

CMvDrawLink& FrameStillLink()
{
    static CMvDrawLink link;
    return link;
}

}  // namespace

CStillSprite*& StillSpriteSlot()
{
    static CStillSprite* sprite = NULL;
    return sprite;
}

void DrawStillSprite()
{
    CMvDrawLink& link = FrameStillLink();
    CStillSprite* sprite = StillSpriteSlot();
    // Whatever the slot held before leaves the frame's link.
    if (sprite == NULL || sprite->GetOwner() != &link)
        link.RemoveAll(FALSE);
    C3DDevice* device = GetCurrent3DDevice();
    if (sprite == NULL || device == NULL)
        return;
    if (sprite->GetOwner() == NULL)
        link.AddPrimitive(sprite, 0);
    if (sprite->GetOwner() != &link)
        return;
    const RECT screen = {0, 0, static_cast<LONG>(device->GetBackBufferWidth()),
                         static_cast<LONG>(device->GetBackBufferHeight())};
    if (!::EqualRect(&screen, &link.GetRect()))
        link.SetRect(&screen);
    // Registered so that a device reset rebuilds it like every window's link.
    CRestoreManager::AddLink(&link);
    link.DeviceReset(FALSE);
    link.Draw();
}
