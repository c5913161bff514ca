#include "ui/DrawPrimitive.h"

#include <algorithm>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "ui/FlatTile.h"

namespace
{
const WORD kInitialFlags = DPF_VISIBLE | DPF_HITTESTABLE;
const UINT kDynamicUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
const float kAlphaReference = 16.0f / 255.0f;

IDirect3DDevice9* CurrentD3D()
{
    C3DDevice* device = GetCurrent3DDevice();
    return device ? device->GetD3DDevice() : NULL;
}

BOOL IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}

// ---------------------------------------------------------------------------
// Dynamic vertex buffer

CDynamicVertexBuffer::CDynamicVertexBuffer()
    : state(kNoBuffer), stride(0), lockOffset(0), lockSize(0), capacity(0), current(0), buffer(NULL)
{
}

void CDynamicVertexBuffer::Create(void** out, UINT bytes, DWORD fvf, UINT vertexStride)
{
    if (buffer == NULL)
    {
        stride = vertexStride;
        lockOffset = 0;
        lockSize = 0;
        IDirect3DDevice9* d3d = CurrentD3D();
        if (d3d != NULL)
        {
            if (FAILED(d3d->CreateVertexBuffer(bytes, kDynamicUsage, fvf, D3DPOOL_DEFAULT, &buffer, NULL)))
            {
                buffer = NULL;
                if (FAILED(d3d->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, &buffer, NULL)))
                    buffer = NULL;
            }
        }
        if (buffer != NULL)
        {
            state = 1;
            capacity = bytes;
        }
    }
    if (out)
        *out = buffer;
}

BOOL CDynamicVertexBuffer::Lock(void** out, UINT bytes)
{
    *out = NULL;
    if (buffer == NULL)
        return FALSE;
    if (bytes == 0 || bytes > capacity)
        bytes = capacity;
    lockOffset = 0;
    lockSize = bytes;
    return SUCCEEDED(buffer->Lock(0, bytes, out, 0)) && *out != NULL;
}

void CDynamicVertexBuffer::Unlock()
{
    if (buffer)
        buffer->Unlock();
}

BOOL CDynamicVertexBuffer::SetStreamSource(UINT stream) const
{
    C3DDevice* device = GetCurrent3DDevice();
    return device != NULL && device->SetStreamSource(stream, buffer, stride);
}

void CDynamicVertexBuffer::Release()
{
    if (buffer)
        buffer->Release();
    buffer = NULL;
    state = kNoBuffer;
    stride = lockOffset = lockSize = capacity = 0;
}

// ---------------------------------------------------------------------------
// Render-state operations

void SetPointOrLinearFilter(CDX3DDevice* device, BOOL linear)
{
    const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
}

void SetClampAddressing(CDX3DDevice* device)
{
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}

void SetWrapAddressing(CDX3DDevice* device)
{
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

void UseTextureFactor(CDX3DDevice* device, DWORD argb)
{
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetTextureFactor(argb);
}

void UseDiffuse(CDX3DDevice* device)
{
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void UnbindTextureAndStream(CDX3DDevice* device)
{
    device->SetTexture(0, NULL);
    device->SetStreamSource(0, NULL, 0);
}

// ---------------------------------------------------------------------------
// Primitive

CDrawPrimitive::CDrawPrimitive()
    : m_refCount(0), m_flags(kInitialFlags), m_id(0), m_user(0), m_srcBlend(D3DBLEND_SRCALPHA),
      m_destBlend(D3DBLEND_INVSRCALPHA), m_pPrev(NULL), m_pNext(NULL), m_pOwner(NULL), m_rotationOn(0),
      m_angle(0.0f), m_pivotX(0.0f), m_pivotY(0.0f), m_changeMark(0)
{
    SetRectEmpty(&m_rect);
}

CDrawPrimitive::~CDrawPrimitive() {}

int CDrawPrimitive::Unlink()
{
    m_pPrev = m_pNext = NULL;
    m_pOwner = NULL;
    return 0;
}

BOOL CDrawPrimitive::Render(const RECT*, const RECT*) { return FALSE; }

int CDrawPrimitive::Release()
{
    --m_refCount;
    if (m_refCount == 0)
    {
        ReleaseDeviceData();
        delete this;
        return 0;
    }
    // Shared, or embedded in another object (count 0 before the call): only
    // reset, never destroyed here.
    ReleaseDeviceData();
    m_refCount = 0;
    m_id = 0;
    m_user = 0;
    m_pPrev = m_pNext = NULL;
    m_pOwner = NULL;
    return 0;
}

void CDrawPrimitive::ReleaseDeviceData() {}
void CDrawPrimitive::Hook(DWORD, DWORD) {}
void CDrawPrimitive::BuildGeometry(BOOL) {}

BOOL CDrawPrimitive::HitTest(const POINT* pt)
{
    if (IsEmpty(m_rect) || m_pOwner == NULL)
        return FALSE;
    return pt->x >= m_rect.left && pt->x < m_rect.right && pt->y >= m_rect.top && pt->y < m_rect.bottom;
}

void CDrawPrimitive::SetRect(const RECT* rect)
{
    m_rect = *rect;
    Invalidate(TRUE);
}

void CDrawPrimitive::SetRectXYWH(int x, int y, int w, int h)
{
    RECT r = {x, y, x + w, y + h};
    SetRect(&r);
}

void CDrawPrimitive::MoveToPoint(const POINT* pt) { MoveTo(pt->x, pt->y); }

void CDrawPrimitive::MoveTo(int x, int y)
{
    OffsetRect(&m_rect, x - m_rect.left, y - m_rect.top);
    Invalidate(TRUE);
}

void CDrawPrimitive::MoveBy(int dx, int dy) { MoveTo(m_rect.left + dx, m_rect.top + dy); }
void CDrawPrimitive::MoveByPoint(const POINT* pt) { MoveBy(pt->x, pt->y); }

void CDrawPrimitive::SetSize(int w, int h)
{
    m_rect.right = m_rect.left + w;
    m_rect.bottom = m_rect.top + h;
    Invalidate(TRUE);
}

void CDrawPrimitive::SetRotation(float angle, float pivotX, float pivotY)
{
    m_angle = angle;
    m_pivotX = pivotX;
    m_pivotY = pivotY;
    m_rotationOn = 1;
    Invalidate(TRUE);
}

void CDrawPrimitive::Invalidate() { m_changeMark = 1; }
DWORD CDrawPrimitive::GetColor() const { return 0; }
void CDrawPrimitive::SetCornerColors(const DWORD*) {}
void CDrawPrimitive::SetColor(DWORD) {}
void CDrawPrimitive::SetAlpha(BYTE) {}
BOOL CDrawPrimitive::GetStyleVariant() const { return FALSE; }
void CDrawPrimitive::SetStyleVariant(BYTE) {}

void CDrawPrimitive::GetRect(RECT* out) const
{
    *out = m_rect;
    if (m_pOwner)
        m_pOwner->OffsetToScreen(out);
}

void CDrawPrimitive::ApplyBlend(CDX3DDevice* device) const
{
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(m_srcBlend, m_destBlend);
}

void CDrawPrimitive::SetFlag(WORD flag, BOOL on)
{
    if (on)
        m_flags |= flag;
    else
        m_flags &= ~flag;
}

// ---------------------------------------------------------------------------
// Link

CDrawPrimitiveLink::CDrawPrimitiveLink(UINT layers)
    : m_refCount(0), m_count(0), m_layerCount(layers ? layers : 1), m_pHeads(NULL)
{
    SetRectEmpty(&m_clip);
    SetRectEmpty(&m_rect);
    m_offset.x = m_offset.y = 0;
    AllocLayers();
}

CDrawPrimitiveLink::~CDrawPrimitiveLink() { delete[] m_pHeads; }

void CDrawPrimitiveLink::AllocLayers()
{
    if (m_pHeads == NULL)
        m_pHeads = new CDrawPrimitive[m_layerCount];
    for (UINT i = 0; i < m_layerCount; ++i)
    {
        m_pHeads[i].m_pPrev = i ? &m_pHeads[i - 1] : NULL;
        m_pHeads[i].m_pNext = i + 1 < m_layerCount ? &m_pHeads[i + 1] : &m_end;
    }
    m_end.m_pPrev = &m_pHeads[m_layerCount - 1];
    m_end.m_pNext = NULL;
    m_count = 0;
}

void CDrawPrimitiveLink::Release()
{
    if (m_refCount > 0)
        --m_refCount;
    if (m_refCount == 0)
        delete this;
}

BOOL CDrawPrimitiveLink::IsLayerHead(const CDrawPrimitive* p) const
{
    return p == &m_end || (p >= m_pHeads && p < m_pHeads + m_layerCount);
}

CDrawPrimitive* CDrawPrimitiveLink::GetFirst() const { return GetNext(&m_pHeads[0]); }

CDrawPrimitive* CDrawPrimitiveLink::GetNext(const CDrawPrimitive* p) const
{
    for (CDrawPrimitive* q = p->m_pNext; q != NULL; q = q->m_pNext)
        if (!IsLayerHead(q))
            return q;
    return NULL;
}

void CDrawPrimitiveLink::ReleaseDeviceData()
{
    for (CDrawPrimitive* p = GetFirst(); p; p = GetNext(p))
        p->ReleaseDeviceData();
}

void CDrawPrimitiveLink::RemoveAll(BOOL release)
{
    CDrawPrimitive* p = &m_pHeads[0];
    while (p)
    {
        CDrawPrimitive* next = p->m_pNext;
        p->m_pPrev = p->m_pNext = NULL;
        if (!IsLayerHead(p))
        {
            p->m_pOwner = NULL;
            if (release)
                p->Release();
        }
        p = next;
    }
    AllocLayers();
}

int CDrawPrimitiveLink::Remove(CDrawPrimitive* p, BOOL release)
{
    if (p == NULL || IsLayerHead(p) || p->m_pOwner != this)
        return 0;
    if (p->m_pPrev)
        p->m_pPrev->m_pNext = p->m_pNext;
    if (p->m_pNext)
        p->m_pNext->m_pPrev = p->m_pPrev;
    p->m_pPrev = p->m_pNext = NULL;
    p->m_pOwner = NULL;
    --m_count;
    return release ? p->Release() : 0;
}

void CDrawPrimitiveLink::RemoveById(DWORD id, BOOL release)
{
    CDrawPrimitive* p = GetFirst();
    while (p)
    {
        CDrawPrimitive* next = GetNext(p);
        if (p->m_id == id)
            Remove(p, release);
        p = next;
    }
}

void CDrawPrimitiveLink::RemoveByMask(DWORD mask, BOOL release)
{
    CDrawPrimitive* p = GetFirst();
    while (p)
    {
        CDrawPrimitive* next = GetNext(p);
        if (p->m_id & mask)
            Remove(p, release);
        p = next;
    }
}

void CDrawPrimitiveLink::AddPrimitive(CDrawPrimitive* p, UINT layer)
{
    CDrawPrimitive* point = layer < m_layerCount - 1 ? &m_pHeads[layer + 1] : &m_end;
    p->m_pNext = point;
    point->m_pPrev->m_pNext = p;
    p->m_pPrev = point->m_pPrev;
    point->m_pPrev = p;
    p->m_pOwner = this;
    ++m_count;
    p->SetStyleVariant(static_cast<BYTE>(GetStyleVariant()));
}

void CDrawPrimitiveLink::SetRenderState()
{
    C3DDevice* d = GetCurrent3DDevice();
    d->SetMultiSampleAntiAlias(FALSE);
    d->SetLightingEnable(FALSE);
    d->SetZEnable(FALSE);
    d->SetZWriteEnable(FALSE);
    d->SetAlphaTestEnable(TRUE);
    d->SetAlphaBlendEnable(TRUE);
    d->SetFogEnable(FALSE);
    d->SetAlphaFunc(D3DCMP_GREATEREQUAL, kAlphaReference);
    d->SetCullMode(D3DCULL_NONE);
    SetClampAddressing(d);
    SetPointOrLinearFilter(d, FALSE);
    d->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
}

void CDrawPrimitiveLink::Draw()
{
    C3DDevice* device = GetCurrent3DDevice();
    if (m_count == 0 || device == NULL || device->GetD3DDevice() == NULL)
        return;
    RECT back = {0, 0, static_cast<LONG>(device->GetBackBufferWidth()),
                 static_cast<LONG>(device->GetBackBufferHeight())};
    RECT area;
    if (!IntersectRect(&area, &m_rect, &back))
        return;
    if (!IsEmpty(m_clip) && !IntersectRect(&area, &area, &m_clip))
        return;
    device->SetViewport(area.left, area.top, area.right - area.left, area.bottom - area.top);
    device->ApplyCamera();
    SetRenderState();
    if (BeginDeviceScene(device->GetD3DDevice()))
    {
        RECT view;
        GetScreenRect(&view);
        for (CDrawPrimitive* p = GetFirst(); p; p = GetNext(p))
        {
            p->SetFlag(DPF_DRAWN, FALSE);
            if (p->IsVisible() && p->Render(&m_rect, &view))
                p->SetFlag(DPF_DRAWN, TRUE);
        }
        EndDeviceScene(device->GetD3DDevice());
    }
    device->SetMultiSampleAntiAlias(TRUE);
}

void CDrawPrimitiveLink::DeviceReset(BOOL force)
{
    for (CDrawPrimitive* p = GetFirst(); p; p = GetNext(p))
    {
        p->SetFlag(DPF_DRAWN, FALSE);
        p->BuildGeometry(force);
    }
}

BOOL CDrawPrimitiveLink::GetStyleVariant() const { return FALSE; }
void CDrawPrimitiveLink::SetStyleVariant(BYTE) {}

CSprite* CDrawPrimitiveLink::AddSprite(int imageId, int x, int y, UINT layer, DWORD argb)
{
    CSprite* sprite = new CSprite;
    sprite->AddRef();
    AddPrimitive(sprite, layer);
    sprite->SetImage(imageId, x, y, argb);
    return sprite;
}

CSprite* CDrawPrimitiveLink::AddSpriteRect(int imageId, const POINT* pos, UINT layer, DWORD argb)
{
    return AddSprite(imageId, pos->x, pos->y, layer, argb);
}

CFlatTile* CDrawPrimitiveLink::AddTile(const RECT* rect, UINT layer, DWORD argb)
{
    CFlatTile* tile = new CFlatTile;
    tile->AddRef();
    AddPrimitive(tile, layer);
    tile->SetRectColor(rect, argb);
    return tile;
}

CFlatTile* CDrawPrimitiveLink::AddTileXYWH(int x, int y, int w, int h, UINT layer, DWORD argb)
{
    RECT r = {x, y, x + w, y + h};
    return AddTile(&r, layer, argb);
}

CDrawPrimitive* CDrawPrimitiveLink::HitTest(const POINT* pt) const
{
    POINT content = *pt;
    ClientToContent(&content);
    RECT view;
    GetScreenRect(&view);
    if (!PtInRect(&view, content))
        return NULL;
    for (CDrawPrimitive* p = m_end.m_pPrev; p != NULL; p = p->m_pPrev)
    {
        if (IsLayerHead(p) || !p->WasDrawn() || !p->IsHitTestable())
            continue;
        if (p->HitTest(&content))
            return p;
    }
    return NULL;
}

CDrawPrimitive* CDrawPrimitiveLink::HitTestScreen(const POINT* pt) const
{
    POINT client = *pt;
    ScreenToClient(&client);
    return HitTest(&client);
}

CDrawPrimitive* CDrawPrimitiveLink::FindPrimitive(DWORD id) const
{
    for (CDrawPrimitive* p = m_end.m_pPrev; p != NULL; p = p->m_pPrev)
        if (!IsLayerHead(p) && p->m_id == id)
            return p;
    return NULL;
}

int CDrawPrimitiveLink::CollectByMask(CPtrList* out, DWORD mask) const
{
    for (CDrawPrimitive* p = m_end.m_pPrev; p != NULL; p = p->m_pPrev)
        if (!IsLayerHead(p) && (p->m_id & mask) == mask)
            out->AddTail(p);
    return static_cast<int>(out->GetCount());
}

RECT* CDrawPrimitiveLink::GetContentRect(RECT* out) const
{
    SetRectEmpty(out);
    BOOL started = FALSE;
    for (CDrawPrimitive* p = GetFirst(); p; p = GetNext(p))
    {
        const RECT& r = p->m_rect;
        if (!started || IsEmpty(*out))
        {
            *out = r;
            started = TRUE;
            continue;
        }
        out->left = std::min(out->left, r.left);
        out->top = std::min(out->top, r.top);
        out->right = std::max(out->right, r.right);
        out->bottom = std::max(out->bottom, r.bottom);
    }
    OffsetRect(out, -m_offset.x, -m_offset.y);
    return out;
}

void CDrawPrimitiveLink::SetRect(const RECT* rect)
{
    m_rect = *rect;
    for (CDrawPrimitive* p = GetFirst(); p; p = GetNext(p))
        if (p->IsAutoSize())
            p->SetSize(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    InvalidateAll();
}

void CDrawPrimitiveLink::SetOffset(const POINT* offset)
{
    POINT next = {0, 0};
    if (offset)
        next = *offset;
    const POINT old = m_offset;
    m_offset = next;
    for (CDrawPrimitive* p = GetFirst(); p; p = GetNext(p))
    {
        if (!p->IsFollowOffset())
            continue;
        POINT to = {p->m_rect.left - old.x + next.x, p->m_rect.top - old.y + next.y};
        p->MoveToPoint(&to);
    }
    InvalidateAll();
}

void CDrawPrimitiveLink::SetOffsetXY(int x, int y)
{
    POINT p = {x, y};
    SetOffset(&p);
}

void CDrawPrimitiveLink::GetScreenRect(RECT* out) const
{
    out->left = m_offset.x;
    out->top = m_offset.y;
    out->right = m_offset.x + (m_rect.right - m_rect.left);
    out->bottom = m_offset.y + (m_rect.bottom - m_rect.top);
}

void CDrawPrimitiveLink::SetClipRect(const RECT* clip)
{
    if (clip)
        m_clip = *clip;
    else
        SetRectEmpty(&m_clip);
}

void CDrawPrimitiveLink::OffsetToScreen(RECT* rect) const
{
    OffsetRect(rect, m_rect.left - m_offset.x, m_rect.top - m_offset.y);
}

void CDrawPrimitiveLink::ContentToScreen(POINT* pt) const
{
    pt->x += m_rect.left - m_offset.x;
    pt->y += m_rect.top - m_offset.y;
}

void CDrawPrimitiveLink::ClientToContent(POINT* pt) const
{
    pt->x += m_offset.x;
    pt->y += m_offset.y;
}

void CDrawPrimitiveLink::ClientToContentRect(RECT* rect) const { OffsetRect(rect, m_offset.x, m_offset.y); }

void CDrawPrimitiveLink::ScreenToClient(POINT* pt) const
{
    pt->x -= m_rect.left;
    pt->y -= m_rect.top;
}

void CDrawPrimitiveLink::ScreenToClientRect(RECT* rect) const { OffsetRect(rect, -m_rect.left, -m_rect.top); }

void CDrawPrimitiveLink::InvalidateAll()
{
    for (CDrawPrimitive* p = GetFirst(); p; p = GetNext(p))
        p->Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Window link

CMvDrawLink::CMvDrawLink() : CDrawPrimitiveLink(kLayerCount), m_styleVariant(0) {}

BOOL CMvDrawLink::GetStyleVariant() const { return m_styleVariant; }
void CMvDrawLink::SetStyleVariant(BYTE variant) { m_styleVariant = variant; }
