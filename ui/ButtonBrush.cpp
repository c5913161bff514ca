#include "ui/ButtonBrush.h"

#include <math.h>
#include <stdio.h>

#include "engine/device/DX3DDevice.h"
#include "platform/seams/GameClock.h"
#include "ui/GraphicManager.h"
#include "ui/StillCache.h"
#include "ui/WindowBrush.h"
#include "ui/command/SharedWindowHelpers.h"
#include "world/GameCore.h"

namespace
{
const int kButtonStillSet = 5;
const int kCardPictureSet = 2;
const int kCapWidth = 8;
// The default face's images: left cap, middle, right cap of each face.
const int kDefaultFaceImages[CMvButtonBrush::kFaceCount][3] = {
    {827, 828, 829}, {830, 831, 832}, {833, 834, 835}, {827, 828, 829}, {827, 828, 829}};
const int kListQuadVertices = 6;
const int kStripQuadVertices = 4;
const int kPressOffset = 2;
const int kCardPictureSize = 48;
const int kCardIconSize = 24;
const int kDigitWidth = 12;
const int kDigitHeight = 22;
const int kFirstDigitImage = CDiscoverCardButtonBrush::kCardBackImage + '0';
const int kGlowPeriodMs = 720;
const double kPi = 3.14159265358979323846;

CStillCache* StillSet(int set)
{
    CStillCache** sets = GetStillSets();
    return set >= 0 && set < CStillCache::kSetCount && sets != NULL ? sets[set] : NULL;
}

// Texture coordinates of a graphic-manager image; FALSE (and an empty
// rectangle) when the image is unknown.
BOOL ImageUV(int image, float uv[4])
{
    uv[0] = uv[1] = uv[2] = uv[3] = 0.0f;
    CGraphicManager* gm = GetCurrentGraphicManager();
    const float* known = gm != NULL && image >= 0 ? gm->GetImageElement(static_cast<DWORD>(image)) : NULL;
    if (known == NULL)
        return FALSE;
    memcpy(uv, known, 4 * sizeof(float));
    return TRUE;
}

IDirect3DTexture9* ImageTexture(int image)
{
    CGraphicManager* gm = GetCurrentGraphicManager();
    return gm != NULL && image >= 0 ? gm->GetImageTexture(static_cast<DWORD>(image)) : NULL;
}

SIZE ImageSize(int image)
{
    SIZE size = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        if (image >= 0)
            gm->GetImageSize(&size, static_cast<DWORD>(image));
    return size;
}

SIZE StillSize(const CStillCache* cache, UINT group, UINT number)
{
    SIZE size = {0, 0};
    if (cache != NULL)
        cache->GetImageSize(&size, group, number);
    return size;
}

// A still's texture coordinates; FALSE when the cache has no such image.
BOOL StillUV(const CStillCache* cache, UINT group, UINT number, float uv[4], IDirect3DTexture9** texture = NULL)
{
    SStillDrawInfo info = {};
    uv[0] = uv[1] = uv[2] = uv[3] = 0.0f;
    if (cache == NULL || !cache->GetDrawInfo(group, number, &info))
        return FALSE;
    uv[0] = info.left;
    uv[1] = info.top;
    uv[2] = info.right;
    uv[3] = info.bottom;
    if (texture)
        *texture = info.texture != NULL ? info.texture->GetTexture() : NULL;
    return TRUE;
}

// A quad of four vertices for a triangle strip; a missing image leaves it
// empty (all corners at its origin) so the quads after it keep their place.
void StripQuad(STintedVertex* v, float l, float t, float r, float b, const float uv[4], BOOL present)
{
    if (!present)
        r = l, b = t;
    v[0] = {l, t, 1.0f, 1.0f, uv[0], uv[1]};
    v[1] = {r, t, 1.0f, 1.0f, uv[2], uv[1]};
    v[2] = {l, b, 1.0f, 1.0f, uv[0], uv[3]};
    v[3] = {r, b, 1.0f, 1.0f, uv[2], uv[3]};
}

void StripQuadColored(STexturedVertex* v, float l, float t, float r, float b, const float uv[4], DWORD color)
{
    v[0] = {l, t, 1.0f, 1.0f, color, uv[0], uv[1]};
    v[1] = {r, t, 1.0f, 1.0f, color, uv[2], uv[1]};
    v[2] = {l, b, 1.0f, 1.0f, color, uv[0], uv[3]};
    v[3] = {r, b, 1.0f, 1.0f, color, uv[2], uv[3]};
}

// A quad of six vertices for a triangle list.
void ListQuad(STintedVertex* v, float l, float t, float r, float b, const float uv[4], BOOL present)
{
    if (!present)
        r = l, b = t;
    v[0] = {l, t, 1.0f, 1.0f, uv[0], uv[1]};
    v[1] = {r, t, 1.0f, 1.0f, uv[2], uv[1]};
    v[2] = {l, b, 1.0f, 1.0f, uv[0], uv[3]};
    v[3] = {r, t, 1.0f, 1.0f, uv[2], uv[1]};
    v[4] = {l, b, 1.0f, 1.0f, uv[0], uv[3]};
    v[5] = {r, b, 1.0f, 1.0f, uv[2], uv[3]};
}

float F(LONG value) { return static_cast<float>(value); }
}  // namespace

BOOL LookupDiscoveryCard(int discoveryId, int* rarity, int* category)
{
    CGameCore* core = GetGameCore();
    const CDataDiscovery* record =
        core != NULL ? core->GetTables().m_discoveryTable.Find(static_cast<UINT>(discoveryId)) : NULL;
    if (record == NULL)
        return FALSE;
    *rarity = record->GetRarity();
    *category = record->GetCategory();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Image records

void SButtonImages::FillNone()
{
    for (int& id : ids)
        id = -1;
}

void SButtonImages::FillZero()
{
    for (int& id : ids)
        id = 0;
}

void SButtonImages::Set(int id)
{
    for (int& each : ids)
        each = id;
}

int SButtonImages::Get(int face) const { return ids[((face % kFaceCount) + kFaceCount) % kFaceCount]; }

SIZE* SButtonImages::GetSize(SIZE* out) const
{
    *out = StillSize(StillSet(kButtonStillSet), 0, static_cast<UINT>(ids[0]));
    return out;
}

void SButtonStillImages::Zero()
{
    for (int i = 0; i < kFaceCount; ++i)
        numbers[i] = groups[i] = 0;
}

void SButtonStillImages::SetWithSkin(int group, int number)
{
    for (int i = 0; i < kFaceCount; ++i)
    {
        numbers[i] = number;
        groups[i] = group;
    }
}

SIZE* SButtonStillImages::GetSizeInSet(SIZE* out, const CStillCache* cache) const
{
    *out = StillSize(cache, static_cast<UINT>(groups[0]), static_cast<UINT>(numbers[0]));
    return out;
}

// ---------------------------------------------------------------------------
// The default brush

CMvButtonBrush::CMvButtonBrush() : m_state(0), m_builtVertices(0)
{
    m_colors[0] = kNormalColor;
    m_colors[1] = kDisabledColor;
    m_colors[2] = m_colors[3] = kNormalColor;
}

CMvButtonBrush::~CMvButtonBrush() {}

void CMvButtonBrush::Setup(const RECT* rect)
{
    m_rect = *rect;
    m_colors[0] = kNormalColor;
    m_colors[1] = kDisabledColor;
    m_colors[2] = m_colors[3] = kNormalColor;
    SetAutoSize(TRUE);
    Touch();
}

void CMvButtonBrush::SetColor(DWORD argb)
{
    m_colors[0] = argb;
    Touch();
}

void CMvButtonBrush::SetColors(DWORD normal, DWORD disabled)
{
    m_colors[0] = normal;
    m_colors[1] = disabled;
    Touch();
}

void CMvButtonBrush::SetState(DWORD state)
{
    // Brushes that colour their vertices rebuild when the colour changes.
    if ((state ^ m_state) & kDisabledBit)
        Touch();
    m_state = state;
}

int CMvButtonBrush::GetShownFace() const
{
    if (IsPressed())
        return kFacePressed;
    if (m_state & kDisabledBit)
        return kFaceDisabled;
    if (m_state & kHoverBit)
        return kFaceHover;
    if (IsHighlighted())
        return kFaceHighlighted;
    return kFaceNormal;
}

BOOL CMvButtonBrush::BeginBuild(BOOL rebuild, UINT vertices, DWORD fvf, UINT stride, void** bits)
{
    *bits = NULL;
    if (rebuild && m_vb.HasBuffer())
        m_vb.Release();
    if (!IsDirty() && m_vb.HasBuffer())
        return FALSE;
    const UINT bytes = vertices * stride;
    if (m_vb.HasBuffer() && (m_vb.stride != stride || m_vb.capacity < bytes))
        m_vb.Release();
    if (!m_vb.HasBuffer())
        m_vb.Create(NULL, 2 * bytes, fvf, stride);
    if (!m_vb.HasBuffer() || !m_vb.Lock(bits, bytes))
    {
        m_builtVertices = 0;
        return FALSE;
    }
    return TRUE;
}

void CMvButtonBrush::EndBuild(UINT vertices)
{
    m_vb.Unlock();
    m_builtVertices = vertices;
    Invalidate(FALSE);
}

BOOL CMvButtonBrush::BeginRender(const RECT* linkRect, DWORD fvf, DWORD factor)
{
    C3DDevice* d = GetCurrent3DDevice();
    if (!m_vb.HasBuffer() || m_pOwner == NULL || d == NULL || m_builtVertices == 0)
        return FALSE;
    RECT screen, hit;
    GetRect(&screen);
    // A face grown by its pressed copy may be empty on the left but not the
    // right: test the whole rectangle.
    if (!IntersectRect(&hit, &screen, linkRect))
        return FALSE;
    ApplyBlend(d);
    SetClampAddressing(d);
    SetPointOrLinearFilter(d, HasFlags(DPF_SCALED));
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetVertexFormat(fvf);
    m_vb.SetStreamSource(0);
    if (fvf == kFvfTintedVertex)
        UseTextureFactor(d, factor);
    else
        UseDiffuse(d);
    return TRUE;
}

void CMvButtonBrush::EndRender()
{
    C3DDevice* d = GetCurrent3DDevice();
    UseDiffuse(d);
    UnbindTextureAndStream(d);
}

void CMvButtonBrush::BuildFaces(BOOL rebuild, int quadVertices)
{
    const UINT count = kFaceCount * quadVertices;
    void* bits = NULL;
    if (IsEmptyRect() || !BeginBuild(rebuild, count, kFvfTintedVertex, sizeof(STintedVertex), &bits))
        return;
    RECT s;
    GetRect(&s);
    STintedVertex* v = static_cast<STintedVertex*>(bits);
    for (int face = 0; face < kFaceCount; ++face)
    {
        float uv[4];
        const BOOL present = FaceUV(face, uv);
        if (quadVertices == kStripQuadVertices)
            StripQuad(v + face * quadVertices, F(s.left), F(s.top), F(s.right), F(s.bottom), uv, present);
        else
            ListQuad(v + face * quadVertices, F(s.left), F(s.top), F(s.right), F(s.bottom), uv, present);
    }
    EndBuild(count);
}

void CMvButtonBrush::BuildGeometry(BOOL rebuild)
{
    RECT s;
    GetRect(&s);
    if (s.right - kCapWidth <= s.left + kCapWidth || s.bottom <= s.top)
    {
        // The middle is empty: nothing is built and nothing drawn.
        m_builtVertices = 0;
        Invalidate(FALSE);
        return;
    }
    const UINT count = kFaceCount * 3 * kListQuadVertices;
    void* bits = NULL;
    if (!BeginBuild(rebuild, count, kFvfTintedVertex, sizeof(STintedVertex), &bits))
        return;
    STintedVertex* v = static_cast<STintedVertex*>(bits);
    const float L = F(s.left), T = F(s.top), R = F(s.right), B = F(s.bottom);
    const float xs[4] = {L, L + kCapWidth, R - kCapWidth, R};
    for (int face = 0; face < kFaceCount; ++face)
        for (int part = 0; part < 3; ++part)
        {
            float uv[4];
            const BOOL present = ImageUV(kDefaultFaceImages[face][part], uv);
            ListQuad(v, xs[part], T, xs[part + 1], B, uv, present);
            v += kListQuadVertices;
        }
    EndBuild(count);
}

BOOL CMvButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    IDirect3DTexture9* texture = ImageTexture(kDefaultFaceImages[0][0]);
    if (texture == NULL || !BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    C3DDevice* d = GetCurrent3DDevice();
    d->SetTexture(0, texture);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, m_vb.GetStartVertex() + GetShownFace() * 3 * kListQuadVertices, 6);
    EndRender();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Whole images

CTextureButtonBrush::CTextureButtonBrush()
{
    m_images.FillNone();
    SetAutoSize(FALSE);
}

void CTextureButtonBrush::Setup(const RECT* rect, const SButtonImages* images)
{
    m_rect = *rect;
    m_images = *images;
    Touch();
}

int CTextureButtonBrush::ImageOfFace(int face) const
{
    const int image = m_images.Get(face);
    return image == -1 ? m_images.Get(0) : image;
}

BOOL CTextureButtonBrush::FaceUV(int face, float uv[4]) const { return ImageUV(ImageOfFace(face), uv); }

void CTextureButtonBrush::BuildGeometry(BOOL rebuild) { BuildFaces(rebuild, kStripQuadVertices); }

BOOL CTextureButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    const int face = GetShownFace();
    IDirect3DTexture9* texture = ImageTexture(ImageOfFace(face));
    if (texture == NULL || !BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    C3DDevice* d = GetCurrent3DDevice();
    d->SetTexture(0, texture);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, m_vb.GetStartVertex() + face * kStripQuadVertices, 2);
    EndRender();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Still-set images

CTextureCacheButtonBrush::CTextureCacheButtonBrush() : m_bAcquired(FALSE), m_pCache(NULL)
{
    m_images.Zero();
    SetAutoSize(FALSE);
}

CTextureCacheButtonBrush::~CTextureCacheButtonBrush() { ReleaseImages(); }

void CTextureCacheButtonBrush::ReleaseImages()
{
    if (m_bAcquired && m_pCache != NULL)
        for (int face = 0; face < kFaceCount; ++face)
            m_pCache->ReleaseImage(static_cast<UINT>(m_images.GetGroup(face)),
                                   static_cast<UINT>(m_images.GetNumber(face)));
    m_bAcquired = FALSE;
}

void CTextureCacheButtonBrush::Setup(const RECT* rect, CStillCache* cache, const SButtonStillImages* images)
{
    ReleaseImages();
    m_pCache = cache;
    m_images = *images;
    m_rect = *rect;
    if (m_pCache != NULL)
    {
        for (int face = 0; face < kFaceCount; ++face)
            m_pCache->AcquireImage(static_cast<UINT>(m_images.GetGroup(face)),
                                   static_cast<UINT>(m_images.GetNumber(face)));
        m_bAcquired = TRUE;
    }
    Touch();
}

BOOL CTextureCacheButtonBrush::FaceUV(int face, float uv[4]) const
{
    return StillUV(m_pCache, static_cast<UINT>(m_images.GetGroup(face)), static_cast<UINT>(m_images.GetNumber(face)), uv);
}

void CTextureCacheButtonBrush::BuildGeometry(BOOL rebuild) { BuildFaces(rebuild, kListQuadVertices); }

BOOL CTextureCacheButtonBrush::DrawFace(int face, DWORD factor)
{
    float uv[4];
    IDirect3DTexture9* texture = NULL;
    if (!StillUV(m_pCache, static_cast<UINT>(m_images.GetGroup(face)), static_cast<UINT>(m_images.GetNumber(face)),
                 uv, &texture))
        return FALSE;
    C3DDevice* d = GetCurrent3DDevice();
    UseTextureFactor(d, factor);
    d->SetTexture(0, texture);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, m_vb.GetStartVertex() + face * kListQuadVertices, 2);
    return TRUE;
}

BOOL CTextureCacheButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    float uv[4];
    const int face = GetShownFace();
    if (!StillUV(m_pCache, static_cast<UINT>(m_images.GetGroup(face)), static_cast<UINT>(m_images.GetNumber(face)),
                 uv))
        return FALSE;
    if (!BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    DrawFace(face, GetFaceColor());
    EndRender();
    return TRUE;
}

BYTE CTextureCacheAnimeButtonBrush::GlowAlpha(DWORD timeMs)
{
    const int degrees = static_cast<int>((timeMs % kGlowPeriodMs) / 4);
    return static_cast<BYTE>(static_cast<int>(sin(degrees * kPi / 180.0) * 255.0));
}

BOOL CTextureCacheAnimeButtonBrush::Render(const RECT* linkRect, const RECT* viewRect)
{
    const BOOL idle = (m_state & kFaceBits) != 1 && (m_state & (kCheckedBit | kHoverBit | kDisabledBit)) == 0 &&
                      !IsHighlighted();
    if (!idle)
        return CTextureCacheButtonBrush::Render(linkRect, viewRect);
    float uv[4];
    if (!StillUV(m_pCache, static_cast<UINT>(m_images.GetGroup(0)), static_cast<UINT>(m_images.GetNumber(0)), uv))
        return FALSE;
    if (!BeginRender(linkRect, kFvfTintedVertex, 0xFFFFFFFF))
        return FALSE;
    DrawFace(kFaceNormal, 0xFFFFFFFF);
    C3DDevice* d = GetCurrent3DDevice();
    d->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    const DWORD glow = (m_colors[0] & 0x00FFFFFF) | (static_cast<DWORD>(GlowAlpha(GameTimeMs())) << 24);
    DrawFace(kFaceHover, glow);
    d->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    EndRender();
    return TRUE;
}

// ---------------------------------------------------------------------------
// A still on its shadow

CStillShadowButtonBrush::CStillShadowButtonBrush() : m_bAcquired(FALSE), m_pCache(NULL), m_shadowImage(-1)
{
    m_still.set = -1;
    m_still.group = m_still.number = 0;
    SetAutoSize(FALSE);
}

CStillShadowButtonBrush::~CStillShadowButtonBrush() { ReleaseStill(); }

void CStillShadowButtonBrush::ReleaseStill()
{
    if (m_bAcquired && m_pCache != NULL)
        m_pCache->ReleaseImage(m_still.group, m_still.number);
    m_bAcquired = FALSE;
}

void CStillShadowButtonBrush::Setup(int x, int y, const SStillKey* still, int shadowImageId)
{
    ReleaseStill();
    m_still = *still;
    m_pCache = StillSet(m_still.set);
    m_shadowImage = shadowImageId;
    if (m_pCache != NULL)
    {
        m_pCache->AcquireImage(m_still.group, m_still.number);
        m_bAcquired = TRUE;
    }
    const SIZE size = StillSize(m_pCache, m_still.group, m_still.number);
    RECT r = {x, y, x + size.cx + kPressOffset, y + size.cy + kPressOffset};
    m_rect = r;
    Touch();
}

void CStillShadowButtonBrush::BuildGeometry(BOOL rebuild)
{
    const UINT count = 3 * kStripQuadVertices;
    void* bits = NULL;
    if (IsEmptyRect() || !BeginBuild(rebuild, count, kFvfTintedVertex, sizeof(STintedVertex), &bits))
        return;
    RECT s;
    GetRect(&s);
    const float L = F(s.left), T = F(s.top), R = F(s.right), B = F(s.bottom);
    STintedVertex* v = static_cast<STintedVertex*>(bits);
    float uv[4];
    const BOOL present = StillUV(m_pCache, m_still.group, m_still.number, uv);
    StripQuad(v, L, T, R - kPressOffset, B - kPressOffset, uv, present);
    StripQuad(v + 4, L + kPressOffset, T + kPressOffset, R, B, uv, present);
    float shadowUV[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const BOOL shadow = m_shadowImage != -1 && ImageUV(m_shadowImage, shadowUV);
    StripQuad(v + 8, L + kPressOffset, T + kPressOffset, R, B, shadowUV, shadow);
    EndBuild(count);
}

BOOL CStillShadowButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    float uv[4];
    IDirect3DTexture9* still = NULL;
    if (!StillUV(m_pCache, m_still.group, m_still.number, uv, &still) ||
        !BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    C3DDevice* d = GetCurrent3DDevice();
    const UINT start = m_vb.GetStartVertex();
    const BOOL pressed = IsPressed();
    IDirect3DTexture9* shadow = m_shadowImage != -1 ? ImageTexture(m_shadowImage) : NULL;
    if (!pressed && shadow != NULL)
    {
        d->SetTexture(0, shadow);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start + 8, 2);
    }
    d->SetTexture(0, still);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start + (pressed ? 4 : 0), 2);
    EndRender();
    return TRUE;
}

// ---------------------------------------------------------------------------
// A skill frame with its icon

CSkillShadowButtonBrush::CSkillShadowButtonBrush()
    : m_bAcquired(FALSE), m_pFrameCache(NULL), m_pIconCache(NULL), m_shadowImage(-1)
{
    m_frame.set = m_icon.set = -1;
    m_frame.group = m_frame.number = m_icon.group = m_icon.number = 0;
    m_iconRect[0] = m_iconRect[1] = m_iconRect[2] = m_iconRect[3] = 0.0f;
    SetAutoSize(FALSE);
}

CSkillShadowButtonBrush::~CSkillShadowButtonBrush() { ReleaseStills(); }

void CSkillShadowButtonBrush::ReleaseStills()
{
    if (m_bAcquired)
    {
        if (m_pFrameCache != NULL)
            m_pFrameCache->ReleaseImage(m_frame.group, m_frame.number);
        if (m_pIconCache != NULL)
            m_pIconCache->ReleaseImage(m_icon.group, m_icon.number);
    }
    m_bAcquired = FALSE;
}

void CSkillShadowButtonBrush::Setup(int x, int y, const SStillKey* icon, int shadowImageId)
{
    ReleaseStills();
    GetStillKey901(&m_frame);
    m_icon = *icon;
    m_shadowImage = shadowImageId;
    m_pFrameCache = StillSet(m_frame.set);
    m_pIconCache = StillSet(m_icon.set);
    if (m_pFrameCache != NULL)
        m_pFrameCache->AcquireImage(m_frame.group, m_frame.number);
    if (m_pIconCache != NULL)
        m_pIconCache->AcquireImage(m_icon.group, m_icon.number);
    m_bAcquired = TRUE;
    const SIZE frame = StillSize(m_pFrameCache, m_frame.group, m_frame.number);
    const SIZE iconSize = StillSize(m_pIconCache, m_icon.group, m_icon.number);
    RECT r = {x, y, x + frame.cx + kPressOffset, y + frame.cy + kPressOffset};
    m_rect = r;
    m_iconRect[0] = static_cast<float>(x + (frame.cx - iconSize.cx) / 2);
    m_iconRect[1] = static_cast<float>(y + (frame.cy - iconSize.cy) / 2);
    m_iconRect[2] = static_cast<float>(iconSize.cx);
    m_iconRect[3] = static_cast<float>(iconSize.cy);
    Touch();
}

void CSkillShadowButtonBrush::BuildGeometry(BOOL rebuild)
{
    const UINT count = 5 * kStripQuadVertices;
    void* bits = NULL;
    if (IsEmptyRect() || !BeginBuild(rebuild, count, kFvfTintedVertex, sizeof(STintedVertex), &bits))
        return;
    RECT s;
    GetRect(&s);
    // The icon rectangle follows the brush from link to screen coordinates.
    const float dx = F(s.left - m_rect.left), dy = F(s.top - m_rect.top);
    const float L = F(s.left), T = F(s.top), R = F(s.right), B = F(s.bottom);
    const float il = m_iconRect[0] + dx, it = m_iconRect[1] + dy;
    const float ir = il + m_iconRect[2], ib = it + m_iconRect[3];
    STintedVertex* v = static_cast<STintedVertex*>(bits);
    float frameUV[4], iconUV[4], shadowUV[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const BOOL frame = StillUV(m_pFrameCache, m_frame.group, m_frame.number, frameUV);
    const BOOL icon = StillUV(m_pIconCache, m_icon.group, m_icon.number, iconUV);
    const float p = static_cast<float>(kPressOffset);
    StripQuad(v, L, T, R - p, B - p, frameUV, frame);
    StripQuad(v + 4, il, it, ir, ib, iconUV, icon);
    StripQuad(v + 8, L + p, T + p, R, B, frameUV, frame);
    StripQuad(v + 12, il + p, it + p, ir + p, ib + p, iconUV, icon);
    const BOOL shadow = m_shadowImage != -1 && ImageUV(m_shadowImage, shadowUV);
    StripQuad(v + 16, L + p, T + p, R, B, shadowUV, shadow);
    EndBuild(count);
}

BOOL CSkillShadowButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    if (!BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    C3DDevice* d = GetCurrent3DDevice();
    const UINT start = m_vb.GetStartVertex();
    const BOOL pressed = IsPressed();
    IDirect3DTexture9* shadow = m_shadowImage != -1 ? ImageTexture(m_shadowImage) : NULL;
    if (!pressed && shadow != NULL)
    {
        d->SetTexture(0, shadow);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start + 16, 2);
    }
    float uv[4];
    IDirect3DTexture9* texture = NULL;
    BOOL drawn = FALSE;
    if (StillUV(m_pFrameCache, m_frame.group, m_frame.number, uv, &texture))
    {
        d->SetTexture(0, texture);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start + (pressed ? 8 : 0), 2);
        drawn = TRUE;
    }
    if (StillUV(m_pIconCache, m_icon.group, m_icon.number, uv, &texture))
    {
        d->SetTexture(0, texture);
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start + (pressed ? 12 : 4), 2);
        drawn = TRUE;
    }
    EndRender();
    return drawn;
}

// ---------------------------------------------------------------------------
// A discovery card

CDiscoverCardButtonBrush::CDiscoverCardButtonBrush()
    : m_bAcquired(FALSE), m_cardId(0), m_number(-1), m_digitCount(0), m_frameImage(kCardBackImage),
      m_iconImage(-1), m_pCache(NULL), m_digitColor(0xFFFFFFFF), m_passQuads(0)
{
    SetAutoSize(FALSE);
}

CDiscoverCardButtonBrush::~CDiscoverCardButtonBrush() { ReleasePicture(); }

void CDiscoverCardButtonBrush::ReleasePicture()
{
    if (m_bAcquired && m_pCache != NULL)
        m_pCache->ReleaseImage(kPictureGroup, static_cast<UINT>(m_cardId));
    m_bAcquired = FALSE;
}

void CDiscoverCardButtonBrush::Setup(int x, int y, int cardId, int number, DWORD digitColor)
{
    ReleasePicture();
    m_cardId = cardId;
    m_number = -1;
    m_frameImage = kCardBackImage;
    m_iconImage = -1;
    m_pCache = NULL;
    if (cardId != 0)
    {
        m_pCache = StillSet(kCardPictureSet);
        if (m_pCache != NULL)
        {
            m_pCache->AcquireImage(kPictureGroup, static_cast<UINT>(cardId));
            m_bAcquired = TRUE;
        }
        int rarity = 0, category = 0;
        LookupDiscoveryCard(cardId, &rarity, &category);
        m_frameImage = GetRankImage(rarity);
        m_iconImage = GetKindImage607(category);
        m_number = number;
    }
    m_digitColor = digitColor;
    const SIZE frame = ImageSize(m_frameImage);
    RECT r = {x, y, x + frame.cx + kPressOffset, y + frame.cy + kPressOffset};
    m_rect = r;
    Touch();
}

int CDiscoverCardButtonBrush::WritePass(STexturedVertex* v, const RECT& s, int d, DWORD color, DWORD digitColor,
                                        char* digits)
{
    const float L = F(s.left + d), T = F(s.top + d), R = F(s.right - kPressOffset + d),
                B = F(s.bottom - kPressOffset + d);
    int quads = 0;
    float uv[4];
    ImageUV(m_frameImage, uv);
    StripQuadColored(v + 4 * quads++, L, T, R, B, uv, color);
    if (m_pCache != NULL)
    {
        StillUV(m_pCache, kPictureGroup, static_cast<UINT>(m_cardId), uv);
        StripQuadColored(v + 4 * quads++, L + 4, T + 27, L + 4 + kCardPictureSize, T + 27 + kCardPictureSize, uv,
                         color);
    }
    if (m_iconImage != -1)
    {
        ImageUV(m_iconImage, uv);
        StripQuadColored(v + 4 * quads++, L + 3, T + 3, L + 3 + kCardIconSize, T + 3 + kCardIconSize, uv, color);
    }
    for (int i = 0; digits[i] != '\0'; ++i)
    {
        ImageUV(kCardBackImage + digits[i], uv);
        const float x = L + 29 + kDigitWidth * i, y = T + 4;
        StripQuadColored(v + 4 * quads++, x, y, x + kDigitWidth, y + kDigitHeight, uv, digitColor);
    }
    return quads;
}

void CDiscoverCardButtonBrush::BuildGeometry(BOOL rebuild)
{
    const UINT capacity = kMaxQuads * kStripQuadVertices;
    void* bits = NULL;
    if (IsEmptyRect() || !BeginBuild(rebuild, capacity, kFvfTexturedVertex, sizeof(STexturedVertex), &bits))
        return;
    char digits[8] = "";
    if (m_number >= 0)
        snprintf(digits, sizeof(digits), "%d", m_number < kMaxNumber ? m_number : static_cast<int>(kMaxNumber));
    m_digitCount = static_cast<int>(strlen(digits));
    const DWORD color = GetFaceColor();
    const DWORD digitColor = DimColor(m_digitColor, IsDisabled());
    RECT s;
    GetRect(&s);
    STexturedVertex* v = static_cast<STexturedVertex*>(bits);
    float uv[4];
    ImageUV(kShadowImage, uv);
    StripQuadColored(v, F(s.left + kPressOffset), F(s.top + kPressOffset), F(s.right), F(s.bottom), uv, color);
    m_passQuads = WritePass(v + 4, s, 0, color, digitColor, digits);
    WritePass(v + 4 + 4 * m_passQuads, s, kPressOffset, color, digitColor, digits);
    EndBuild((1 + 2 * m_passQuads) * kStripQuadVertices);
}

BOOL CDiscoverCardButtonBrush::Render(const RECT* linkRect, const RECT*)
{
    if (!BeginRender(linkRect, kFvfTexturedVertex, 0))
        return FALSE;
    C3DDevice* d = GetCurrent3DDevice();
    const BOOL pressed = IsPressed();
    UINT vertex = m_vb.GetStartVertex();
    auto draw = [&](IDirect3DTexture9* texture) {
        if (texture != NULL)
        {
            d->SetTexture(0, texture);
            d->DrawPrimitive(D3DPT_TRIANGLESTRIP, vertex, 2);
        }
        vertex += kStripQuadVertices;
    };
    if (!pressed)
        draw(ImageTexture(kShadowImage));
    else
        vertex += kStripQuadVertices + kStripQuadVertices * m_passQuads;
    draw(ImageTexture(m_frameImage));
    if (m_pCache != NULL)
    {
        float uv[4];
        IDirect3DTexture9* picture = NULL;
        StillUV(m_pCache, kPictureGroup, static_cast<UINT>(m_cardId), uv, &picture);
        draw(picture);
    }
    if (m_iconImage != -1)
        draw(ImageTexture(m_iconImage));
    for (int i = 0; i < m_digitCount; ++i)
        draw(ImageTexture(kFirstDigitImage));
    EndRender();
    return TRUE;
}

// ---------------------------------------------------------------------------
// A window frame as a face

CButtonWindowBrush::CButtonWindowBrush() : m_frameStyle(0) { SetAutoSize(FALSE); }

void CButtonWindowBrush::Setup(int width, int height, int frameStyle)
{
    RECT r = {0, 0, width, height};
    m_rect = r;
    m_frameStyle = frameStyle;
    Touch();
}

void CButtonWindowBrush::BuildGeometry(BOOL rebuild)
{
    DWORD first = 0;
    float b = 0.0f;
    if (!CWindowBrush::GetStyleInfo(m_frameStyle, &first, &b))
    {
        m_builtVertices = 0;
        Invalidate(FALSE);
        return;
    }
    const UINT count = 2 * 9 * kListQuadVertices;
    void* bits = NULL;
    if (IsEmptyRect() || !BeginBuild(rebuild, count, kFvfTintedVertex, sizeof(STintedVertex), &bits))
        return;
    RECT s;
    GetRect(&s);
    STintedVertex* v = static_cast<STintedVertex*>(bits);
    for (int set = 0; set < 2; ++set)
    {
        const float o = static_cast<float>(set * kPressOffset);
        const float L = F(s.left) + o, T = F(s.top) + o, R = F(s.right) + o, B = F(s.bottom) + o;
        const float xs[4] = {L, L + b, R - b, R};
        const float ys[4] = {T, T + b, B - b, B};
        // Piece k covers column k % 3 and row k / 3.
        for (int piece = 0; piece < 9; ++piece)
        {
            float uv[4];
            const BOOL present = ImageUV(static_cast<int>(first) + piece, uv);
            const int c = piece % 3, r = piece / 3;
            ListQuad(v, xs[c], ys[r], xs[c + 1], ys[r + 1], uv, present);
            v += kListQuadVertices;
        }
    }
    EndBuild(count);
}

BOOL CButtonWindowBrush::Render(const RECT* linkRect, const RECT*)
{
    DWORD first = 0;
    float b = 0.0f;
    if (!CWindowBrush::GetStyleInfo(m_frameStyle, &first, &b))
        return FALSE;
    IDirect3DTexture9* texture = ImageTexture(static_cast<int>(first));
    if (texture == NULL || !BeginRender(linkRect, kFvfTintedVertex, GetFaceColor()))
        return FALSE;
    C3DDevice* d = GetCurrent3DDevice();
    d->SetTexture(0, texture);
    d->DrawPrimitive(D3DPT_TRIANGLELIST, m_vb.GetStartVertex() + (IsPressed() ? 9 * kListQuadVertices : 0), 18);
    EndRender();
    return TRUE;
}
