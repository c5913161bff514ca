#include "ui/QuickSlot.h"

#include <cstdio>
#include <cstring>

#include "engine/device/DX3DDevice.h"
#include "ui/GraphicManager.h"
#include "ui/StillCache.h"

namespace
{
const int kFrameImageBase = 131297;
const int kDigitImageBase = 616;  // plus the digit's character code: '0' is 664
const int kDigitPageImage = 664;
const int kDigitWidth = 8;
const DWORD kWhite = 0xFFFFFFFF;

CStillCache* CacheOf(const SStillKey& key)
{
    if (key.set < 0 || key.set >= CStillCache::kSetCount)
        return NULL;
    CStillCache** sets = GetStillSets();
    return sets ? sets[key.set] : NULL;
}

struct SDiffuseVertex
{
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};
}

int GetQuickSlotFrameImage(int frameIndex) { return kFrameImageBase + frameIndex; }
int GetQuickSlotDigitImage(char digit) { return kDigitImageBase + static_cast<unsigned char>(digit); }

// ---------------------------------------------------------------------------
// Slot quads

CSlotQuads::CSlotQuads() { Clear(); }

void CSlotQuads::Clear() { memset(m_quads, 0, sizeof(m_quads)); }

BOOL CSlotQuads::SetStill(int slot, CStillCache* cache, const SStillKey& key, float x0, float y0, float x1, float y1)
{
    SQuad& q = m_quads[slot];
    q.written = FALSE;
    SStillDrawInfo info;
    if (cache == NULL || !cache->GetDrawInfo(key.group, key.number, &info) || info.texture == NULL ||
        info.texture->GetTexture() == NULL)
        return FALSE;
    const SQuad filled = {{static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1), static_cast<LONG>(y1)},
                          x0, y0, x1, y1, {info.left, info.top, info.right, info.bottom}, info.texture->GetTexture(), TRUE};
    q = filled;
    return TRUE;
}

BOOL CSlotQuads::SetImage(int slot, int image, float x0, float y0, float x1, float y1)
{
    SQuad& q = m_quads[slot];
    q.written = FALSE;
    CGraphicManager* gm = GetCurrentGraphicManager();
    float uv[4];
    IDirect3DTexture9* texture = gm && image >= 0 ? gm->GetImageTextureAndUV(static_cast<DWORD>(image), uv) : NULL;
    if (texture == NULL)
        return FALSE;
    const SQuad filled = {{static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1), static_cast<LONG>(y1)},
                          x0, y0, x1, y1, {uv[0], uv[1], uv[2], uv[3]}, texture, TRUE};
    q = filled;
    return TRUE;
}

void CSlotQuads::Write(void* bits, int count, BOOL diffuse, DWORD color) const
{
    BYTE* out = static_cast<BYTE*>(bits);
    for (int i = 0; i < count && i < kMaxQuads; ++i)
    {
        const SQuad& q = m_quads[i];
        if (diffuse)
        {
            const SDiffuseVertex v[4] = {{q.x0, q.y0, 1.0f, 1.0f, color, q.uv[0], q.uv[1]},
                                         {q.x1, q.y0, 1.0f, 1.0f, color, q.uv[2], q.uv[1]},
                                         {q.x0, q.y1, 1.0f, 1.0f, color, q.uv[0], q.uv[3]},
                                         {q.x1, q.y1, 1.0f, 1.0f, color, q.uv[2], q.uv[3]}};
            memcpy(out + i * sizeof(v), v, sizeof(v));
        }
        else
        {
            const STintedVertex v[4] = {{q.x0, q.y0, 1.0f, 1.0f, q.uv[0], q.uv[1]},
                                        {q.x1, q.y0, 1.0f, 1.0f, q.uv[2], q.uv[1]},
                                        {q.x0, q.y1, 1.0f, 1.0f, q.uv[0], q.uv[3]},
                                        {q.x1, q.y1, 1.0f, 1.0f, q.uv[2], q.uv[3]}};
            memcpy(out + i * sizeof(v), v, sizeof(v));
        }
    }
}

BOOL CSlotQuads::Draw(int slot, UINT startVertex) const
{
    C3DDevice* d = GetCurrent3DDevice();
    if (d == NULL || !IsWritten(slot))
        return FALSE;
    d->SetTexture(0, m_quads[slot].texture);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, startVertex + slot * kVerticesPerQuad, 2);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Held stills

CHeldStill::CHeldStill() : m_pCache(NULL), m_bHeld(FALSE) { memset(&m_key, 0, sizeof(m_key)); }

CHeldStill::~CHeldStill() { GiveBack(); }

void CHeldStill::GiveBack()
{
    if (m_bHeld && m_pCache != NULL)
        m_pCache->ReleaseImage(m_key.group, m_key.number);
    m_bHeld = FALSE;
    m_pCache = NULL;
}

void CHeldStill::Take(const SStillKey* key)
{
    // The old reference goes back first, so re-setting one key keeps its count.
    GiveBack();
    if (key == NULL)
        return;
    m_key = *key;
    m_pCache = CacheOf(m_key);
    m_bHeld = m_pCache != NULL && m_pCache->AcquireImage(m_key.group, m_key.number) != NULL;
}

SIZE CHeldStill::GetSize() const
{
    SIZE size = {0, 0};
    if (m_pCache != NULL)
        m_pCache->GetImageSize(&size, m_key.group, m_key.number);
    return size;
}

namespace
{
// Stage state of the sprites: the diffuse colour, clamped, filtered by the
// primitive's scaled flag.
void BeginSlotDraw(C3DDevice* d, const CDrawPrimitive& p, const CDynamicVertexBuffer& vb)
{
    SetPointOrLinearFilter(d, p.HasFlags(DPF_SCALED));
    SetClampAddressing(d);
    p.ApplyBlend(d);
    d->SetVertexFormat(kFvfTexturedVertex);
    vb.SetStreamSource(0);
}
}

// ---------------------------------------------------------------------------
// Item sprite

CQuickSlotItemSprite::CQuickSlotItemSprite() : m_count(0), m_digits(0), m_frameIndex(0) {}

CQuickSlotItemSprite::~CQuickSlotItemSprite() { m_icon.GiveBack(); }

int CQuickSlotItemSprite::Release()
{
    m_icon.GiveBack();
    return CFlatTile::Release();
}

void CQuickSlotItemSprite::SetItem(int frameIndex, int x, int y, const SStillKey* key, int count)
{
    m_icon.Take(key);
    m_count = count;
    m_frameIndex = frameIndex;
    const SIZE size = m_icon.GetSize();
    SetRectXYWHColor(x, y, size.cx, size.cy, kWhite);
}

void CQuickSlotItemSprite::BuildGeometry(BOOL force)
{
    if (m_icon.GetCache() == NULL || !NeedsBuild(force) || IsEmptyRect())
        return;
    const RECT r = GetScreenRect();
    m_quads.Clear();
    m_quads.SetStill(kIconQuad, m_icon.GetCache(), m_icon.GetKey(), static_cast<float>(r.left),
                     static_cast<float>(r.top), static_cast<float>(r.right), static_cast<float>(r.bottom));
    SIZE frame = {0, 0};
    const int frameImage = GetQuickSlotFrameImage(m_frameIndex);
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&frame, static_cast<DWORD>(frameImage));
    m_quads.SetImage(kFrameQuad, frameImage, static_cast<float>(r.left + 2), static_cast<float>(r.top + 2),
                     static_cast<float>(r.left + 2 + frame.cx), static_cast<float>(r.top + 2 + frame.cy));
    m_digits = 0;
    if (m_count > 1)
    {
        char text[16];
        snprintf(text, sizeof(text), "%d", m_count > kMaxCount ? static_cast<int>(kMaxCount) : m_count);
        RECT cell = {r.right - 12, r.bottom - 20, r.right - 4, r.bottom - 4};
        for (int i = static_cast<int>(strlen(text)) - 1; i >= 0 && m_digits < kMaxDigits; --i)
        {
            if (!m_quads.SetImage(kFirstDigitQuad + m_digits, GetQuickSlotDigitImage(text[i]),
                                  static_cast<float>(cell.left), static_cast<float>(cell.top),
                                  static_cast<float>(cell.right), static_cast<float>(cell.bottom)))
                continue;
            ++m_digits;
            OffsetRect(&cell, -kDigitWidth, 0);
        }
    }
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, kBufferBytes, kFvfTexturedVertex, sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, kWrittenBytes))
    {
        m_quads.Write(bits, kFirstDigitQuad + kMaxDigits, TRUE, m_colors[0]);
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CQuickSlotItemSprite::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (d == NULL || !m_vb.HasBuffer() || m_pOwner == NULL || m_icon.GetCache() == NULL)
        return FALSE;
    const RECT r = GetScreenRect();
    RECT hit;
    if (!IntersectRect(&hit, &r, linkRect))
        return FALSE;
    BeginSlotDraw(d, *this, m_vb);
    const UINT start = m_vb.GetStartVertex();
    m_quads.Draw(kIconQuad, start);
    m_quads.Draw(kFrameQuad, start);
    for (int i = 0; i < m_digits; ++i)
        m_quads.Draw(kFirstDigitQuad + i, start);
    UnbindTextureAndStream(d);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Skill sprite

CQuickSlotSkillSprite::CQuickSlotSkillSprite() : m_frameIndex(0) {}

CQuickSlotSkillSprite::~CQuickSlotSkillSprite()
{
    m_plate.GiveBack();
    m_icon.GiveBack();
}

int CQuickSlotSkillSprite::Release()
{
    m_plate.GiveBack();
    m_icon.GiveBack();
    return CFlatTile::Release();
}

void CQuickSlotSkillSprite::SetSkill(int frameIndex, int x, int y, const SStillKey* icon)
{
    SStillKey plate;
    GetStillKey901(&plate);
    m_plate.Take(&plate);
    m_icon.Take(icon);
    m_frameIndex = frameIndex;
    const SIZE size = m_plate.GetSize();
    SetRectXYWHColor(x, y, size.cx, size.cy, kWhite);
}

void CQuickSlotSkillSprite::BuildGeometry(BOOL force)
{
    if (!NeedsBuild(force) || IsEmptyRect())
        return;
    const RECT r = GetScreenRect();
    const float left = static_cast<float>(r.left), top = static_cast<float>(r.top);
    m_quads.Clear();
    m_quads.SetStill(kPlateQuad, m_plate.GetCache(), m_plate.GetKey(), left, top, static_cast<float>(r.right),
                     static_cast<float>(r.bottom));
    const SIZE icon = m_icon.GetSize();
    const float iconLeft = static_cast<float>((r.right - r.left) - icon.cx) * 0.5f + left;
    const float iconTop = static_cast<float>((r.bottom - r.top) - icon.cy) * 0.5f + top;
    m_quads.SetStill(kIconQuad, m_icon.GetCache(), m_icon.GetKey(), iconLeft, iconTop,
                     iconLeft + static_cast<float>(icon.cx), iconTop + static_cast<float>(icon.cy));
    SIZE frame = {0, 0};
    const int frameImage = GetQuickSlotFrameImage(m_frameIndex);
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&frame, static_cast<DWORD>(frameImage));
    m_quads.SetImage(kFrameQuad, frameImage, left + 2, top + 2, left + 2 + static_cast<float>(frame.cx),
                     top + 2 + static_cast<float>(frame.cy));
    if (!m_vb.HasBuffer())
    {
        m_vb.Create(NULL, kBufferBytes, kFvfTexturedVertex, sizeof(STexturedVertex));
        if (!m_vb.HasBuffer())
            return;
    }
    void* bits = NULL;
    if (m_vb.Lock(&bits, kWrittenBytes))
    {
        m_quads.Write(bits, kFrameQuad + 1, TRUE, m_colors[0]);
        m_vb.Unlock();
    }
    Invalidate(FALSE);
}

BOOL CQuickSlotSkillSprite::Render(const RECT* linkRect, const RECT*)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (d == NULL || !m_vb.HasBuffer() || m_pOwner == NULL)
        return FALSE;
    const RECT r = GetScreenRect();
    RECT hit;
    if (!IntersectRect(&hit, &r, linkRect))
        return FALSE;
    BeginSlotDraw(d, *this, m_vb);
    const UINT start = m_vb.GetStartVertex();
    m_quads.Draw(kPlateQuad, start);
    m_quads.Draw(kIconQuad, start);
    m_quads.Draw(kFrameQuad, start);
    UnbindTextureAndStream(d);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Button brushes

namespace
{
SIZE FrameSize(int frameIndex)
{
    SIZE frame = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&frame, static_cast<DWORD>(GetQuickSlotFrameImage(frameIndex)));
    return frame;
}

// The shadow while released, then the released or the pressed face's quads.
void DrawFace(const CSlotQuads& quads, UINT start, BOOL pressed, int firstPressed, int shadow)
{
    if (!pressed)
        quads.Draw(shadow, start);
    for (int slot = pressed ? firstPressed : 0, end = slot + firstPressed; slot < end; ++slot)
        quads.Draw(slot, start);
}

void SetFrameQuad(CSlotQuads& quads, int slot, int frameIndex, float x, float y)
{
    const SIZE frame = FrameSize(frameIndex);
    quads.SetImage(slot, GetQuickSlotFrameImage(frameIndex), x, y, x + static_cast<float>(frame.cx),
                   y + static_cast<float>(frame.cy));
}
}

CQuickSlotStillButtonBrush::CQuickSlotStillButtonBrush() : m_frameIndex(0), m_shadowImage(-1) { SetAutoSize(FALSE); }

CQuickSlotStillButtonBrush::~CQuickSlotStillButtonBrush() { m_icon.GiveBack(); }

void CQuickSlotStillButtonBrush::SetStill(int frameIndex, int x, int y, const SStillKey* key, int shadowImage)
{
    m_icon.Take(key);
    m_frameIndex = frameIndex;
    m_shadowImage = shadowImage;
    const SIZE icon = m_icon.GetSize();
    const RECT r = {x, y, x + 2 + icon.cx, y + 2 + icon.cy};
    m_rect = r;
    Touch();
}

void CQuickSlotStillButtonBrush::BuildGeometry(BOOL rebuild)
{
    void* bits = NULL;
    if (IsEmptyRect() || !BeginBuild(rebuild, kVertices, kFvfTintedVertex, sizeof(STintedVertex), &bits))
        return;
    RECT s;
    GetRect(&s);
    const float l = static_cast<float>(s.left), t = static_cast<float>(s.top);
    const float r = static_cast<float>(s.right), b = static_cast<float>(s.bottom);
    m_quads.Clear();
    m_quads.SetStill(kIconReleased, m_icon.GetCache(), m_icon.GetKey(), l, t, r - 2, b - 2);
    SetFrameQuad(m_quads, kFrameReleased, m_frameIndex, l + 2, t + 2);
    m_quads.SetStill(kIconPressed, m_icon.GetCache(), m_icon.GetKey(), l + 2, t + 2, r, b);
    SetFrameQuad(m_quads, kFramePressed, m_frameIndex, l + 4, t + 4);
    if (m_shadowImage >= 0)
        m_quads.SetImage(kShadow, m_shadowImage, l + 2, t + 2, r, b);
    m_quads.Write(bits, kQuads, FALSE, 0);
    EndBuild(kVertices);
}

BOOL CQuickSlotStillButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    if (!BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    DrawFace(m_quads, m_vb.GetStartVertex(), IsPressed(), kIconPressed, kShadow);
    EndRender();
    return TRUE;
}

CQuickSlotSkillButtonBrush::CQuickSlotSkillButtonBrush() : m_frameIndex(0), m_shadowImage(-1)
{
    SetAutoSize(FALSE);
    ZeroMemory(m_iconRect, sizeof(m_iconRect));
}

CQuickSlotSkillButtonBrush::~CQuickSlotSkillButtonBrush() { ReleaseStills(); }

void CQuickSlotSkillButtonBrush::ReleaseStills()
{
    m_plate.GiveBack();
    m_icon.GiveBack();
}

void CQuickSlotSkillButtonBrush::SetSkill(int frameIndex, int x, int y, const SStillKey* icon, int shadowImage)
{
    ReleaseStills();
    SStillKey plate;
    GetStillKey901(&plate);
    m_plate.Take(&plate);
    m_icon.Take(icon);
    m_frameIndex = frameIndex;
    m_shadowImage = shadowImage;
    const SIZE p = m_plate.GetSize(), i = m_icon.GetSize();
    const RECT r = {x, y, x + 2 + p.cx, y + 2 + p.cy};
    m_rect = r;
    const int left = (p.cx - i.cx) / 2 + x, top = (p.cy - i.cy) / 2 + y;
    m_iconRect[0] = static_cast<float>(left);
    m_iconRect[1] = static_cast<float>(top);
    m_iconRect[2] = static_cast<float>(left + i.cx);
    m_iconRect[3] = static_cast<float>(top + i.cy);
    Touch();
}

void CQuickSlotSkillButtonBrush::BuildGeometry(BOOL rebuild)
{
    void* bits = NULL;
    if (IsEmptyRect() || !BeginBuild(rebuild, kVertices, kFvfTintedVertex, sizeof(STintedVertex), &bits))
        return;
    RECT s;
    GetRect(&s);
    const float l = static_cast<float>(s.left), t = static_cast<float>(s.top);
    const float r = static_cast<float>(s.right), b = static_cast<float>(s.bottom);
    // The icon rectangle is kept in link coordinates.
    const float dx = static_cast<float>(s.left - m_rect.left), dy = static_cast<float>(s.top - m_rect.top);
    const float il = m_iconRect[0] + dx, it = m_iconRect[1] + dy, ir = m_iconRect[2] + dx, ib = m_iconRect[3] + dy;
    m_quads.Clear();
    for (int pressed = 0; pressed < 2; ++pressed)
    {
        const float o = pressed ? 2.0f : 0.0f;
        const int base = pressed ? kPlatePressed : kPlateReleased;
        m_quads.SetStill(base, m_plate.GetCache(), m_plate.GetKey(), l + o, t + o, r - 2 + o, b - 2 + o);
        m_quads.SetStill(base + 1, m_icon.GetCache(), m_icon.GetKey(), il + o, it + o, ir + o, ib + o);
        SetFrameQuad(m_quads, base + 2, m_frameIndex, l + 2 + o, t + 2 + o);
    }
    if (m_shadowImage >= 0)
        m_quads.SetImage(kShadow, m_shadowImage, l + 2, t + 2, r, b);
    m_quads.Write(bits, kQuads, FALSE, 0);
    EndBuild(kVertices);
}

BOOL CQuickSlotSkillButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    if (!BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    DrawFace(m_quads, m_vb.GetStartVertex(), IsPressed(), kPlatePressed, kShadow);
    EndRender();
    return TRUE;
}
