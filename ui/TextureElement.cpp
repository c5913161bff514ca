// The base graphic manager, its sets and texture elements.
#include "ui/GraphicManager.h"

#include <string.h>

#include <d3dx9.h>

#include "engine/device/DX3DDevice.h"

// ---------------------------------------------------------------------------
// Texture element

namespace
{
CGraphicManager* g_pGraphicManager = NULL;

IDirect3DDevice9* CurrentDevice9()
{
    C3DDevice* device = GetCurrent3DDevice();
    return device ? device->GetD3DDevice() : NULL;
}

UINT BytesPerPixel(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 ? 4 : 2; }

template <typename S, typename D, typename F>
void ConvertRow(const BYTE* src, BYTE* dst, UINT count, F convert)
{
    for (UINT i = 0; i < count; ++i)
    {
        S in;
        memcpy(&in, src + i * sizeof(S), sizeof(S));
        const D out = static_cast<D>(convert(in));
        memcpy(dst + i * sizeof(D), &out, sizeof(D));
    }
}

// FALSE when the pair of formats has no converter.
BOOL ConvertPixels(D3DFORMAT from, D3DFORMAT to, const BYTE* src, BYTE* dst, UINT count)
{
    if (from == to && (from == D3DFMT_A8R8G8B8 || from == D3DFMT_A4R4G4B4 || from == D3DFMT_A1R5G5B5))
    {
        memcpy(dst, src, count * BytesPerPixel(from));
        return TRUE;
    }
    if (from == D3DFMT_A8R8G8B8 && to == D3DFMT_A4R4G4B4)
        ConvertRow<DWORD, WORD>(src, dst, count, ConvertA8R8G8B8ToA4R4G4B4);
    else if (from == D3DFMT_A8R8G8B8 && to == D3DFMT_A1R5G5B5)
        ConvertRow<DWORD, WORD>(src, dst, count, ConvertA8R8G8B8ToA1R5G5B5);
    else if (from == D3DFMT_A4R4G4B4 && to == D3DFMT_A8R8G8B8)
        ConvertRow<WORD, DWORD>(src, dst, count, ConvertA4R4G4B4ToA8R8G8B8);
    else if (from == D3DFMT_A4R4G4B4 && to == D3DFMT_A1R5G5B5)
        ConvertRow<WORD, WORD>(src, dst, count, ConvertA4R4G4B4ToA1R5G5B5);
    else if (from == D3DFMT_A1R5G5B5 && to == D3DFMT_A8R8G8B8)
        ConvertRow<WORD, DWORD>(src, dst, count, ConvertA1R5G5B5ToA8R8G8B8);
    else if (from == D3DFMT_A1R5G5B5 && to == D3DFMT_A4R4G4B4)
        ConvertRow<WORD, WORD>(src, dst, count, ConvertA1R5G5B5ToA4R4G4B4);
    else
        return FALSE;
    return TRUE;
}

BOOL IsConvertible(D3DFORMAT f)
{
    return f == D3DFMT_A8R8G8B8 || f == D3DFMT_A4R4G4B4 || f == D3DFMT_A1R5G5B5;
}
}

WORD ConvertA8R8G8B8ToA4R4G4B4(DWORD p)
{
    return static_cast<WORD>(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) | ((p >> 8) & 0x00F0) | ((p >> 4) & 0x000F));
}

WORD ConvertA8R8G8B8ToA1R5G5B5(DWORD p)
{
    const WORD alpha = (p >> 24) ? 0x8000 : 0;
    return static_cast<WORD>(alpha | ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
}

DWORD ConvertA4R4G4B4ToA8R8G8B8(WORD p)
{
    const DWORD a = (p >> 12) & 0xF, r = (p >> 8) & 0xF, g = (p >> 4) & 0xF, b = p & 0xF;
    return (a << 28) | (r << 20) | (g << 12) | (b << 4);
}

WORD ConvertA4R4G4B4ToA1R5G5B5(WORD p)
{
    const WORD alpha = (p & 0xF000) ? 0x8000 : 0;
    const WORD r = (p >> 8) & 0xF, g = (p >> 4) & 0xF, b = p & 0xF;
    return static_cast<WORD>(alpha | (r << 11) | (g << 6) | (b << 1));
}

DWORD ConvertA1R5G5B5ToA8R8G8B8(WORD p)
{
    const DWORD a = (p & 0x8000) ? 0xFF : 0;
    const DWORD r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
    return (a << 24) | (r << 19) | (g << 11) | (b << 3);
}

WORD ConvertA1R5G5B5ToA4R4G4B4(WORD p)
{
    const WORD a = (p & 0x8000) ? 0xF : 0;
    const WORD r = ((p >> 10) & 0x1F) >> 1, g = ((p >> 5) & 0x1F) >> 1, b = (p & 0x1F) >> 1;
    return static_cast<WORD>((a << 12) | (r << 8) | (g << 4) | b);
}

DWORD ModulateColor(DWORD a, DWORD b)
{
    DWORD out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 0xFF) * ((b >> shift) & 0xFF)) / 255) << shift;
    return out;
}

CTextureElement::CTextureElement() : m_format(D3DFMT_UNKNOWN), m_width(0), m_height(0), m_pTexture(NULL) {}

CTextureElement::~CTextureElement() { ReleaseTexture(); }

BOOL CTextureElement::Create(UINT width, UINT height, D3DFORMAT format)
{
    ReleaseTexture();
    m_format = format;
    m_width = width;
    m_height = height;
    IDirect3DDevice9* d3d = CurrentDevice9();
    if (d3d == NULL || FAILED(d3d->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &m_pTexture, NULL)))
    {
        m_pTexture = NULL;
        m_format = D3DFMT_UNKNOWN;
        return FALSE;
    }
    return TRUE;
}

BOOL CTextureElement::CreateDxt3Copy(const CTextureElement* source)
{
    if (source == NULL || !Create(source->m_width, source->m_height, D3DFMT_DXT3))
        return FALSE;
    IDirect3DSurface9* from = source->GetSurface(0);
    IDirect3DSurface9* to = GetSurface(0);
    BOOL ok = from != NULL && to != NULL &&
              SUCCEEDED(D3DXLoadSurfaceFromSurface(to, NULL, NULL, from, NULL, NULL, D3DX_FILTER_NONE, 0));
    if (from)
        from->Release();
    if (to)
        to->Release();
    return ok;
}

IDirect3DSurface9* CTextureElement::GetSurface(UINT level) const
{
    IDirect3DSurface9* surface = NULL;
    if (m_pTexture == NULL || FAILED(m_pTexture->GetSurfaceLevel(level, &surface)))
        return NULL;
    return surface;
}

BOOL CTextureElement::LockRect(D3DLOCKED_RECT* out, UINT level, const RECT* rect)
{
    return m_pTexture != NULL && SUCCEEDED(m_pTexture->LockRect(level, out, rect, 0));
}

void CTextureElement::UnlockRect(UINT level)
{
    if (m_pTexture)
        m_pTexture->UnlockRect(level);
}

void CTextureElement::ApplyTexture(UINT stage) const
{
    C3DDevice* device = GetCurrent3DDevice();
    if (device)
        device->SetTexture(stage, m_pTexture);
}

void CTextureElement::ReleaseTexture()
{
    if (m_pTexture)
        m_pTexture->Release();
    m_pTexture = NULL;
}

BOOL CTextureElement::Blt(const POINT* dest, const RECT* sourceSize, const void* sourceBits, UINT sourcePitch,
                          D3DFORMAT sourceFormat)
{
    D3DLOCKED_RECT locked;
    if (!LockRect(&locked, 0, NULL))
        return TRUE;
    const LONG width = sourceSize->right - sourceSize->left;
    const LONG height = sourceSize->bottom - sourceSize->top;
    RECT target = {dest->x, dest->y, dest->x + width, dest->y + height};
    RECT whole = {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    RECT area;
    if (sourceBits != NULL && IsConvertible(sourceFormat) && IsConvertible(m_format) &&
        IntersectRect(&area, &target, &whole))
    {
        const UINT dx = area.left - dest->x, dy = area.top - dest->y;
        const UINT count = area.right - area.left;
        const BYTE* src = static_cast<const BYTE*>(sourceBits) + dy * sourcePitch + dx * BytesPerPixel(sourceFormat);
        BYTE* dst = static_cast<BYTE*>(locked.pBits) + area.top * locked.Pitch + area.left * BytesPerPixel(m_format);
        for (LONG y = area.top; y < area.bottom; ++y)
        {
            ConvertPixels(sourceFormat, m_format, src, dst, count);
            src += sourcePitch;
            dst += locked.Pitch;
        }
    }
    UnlockRect(0);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Graphic set

CTextureElementArray::CTextureElementArray() : m_bTexturesAllocated(FALSE) {}
CTextureElementArray::~CTextureElementArray() {}

BOOL CTextureElementArray::Load() { return FALSE; }

void CTextureElementArray::ReleaseAll()
{
    for (size_t i = m_textures.size(); i-- > 0;)
    {
        if (m_textures[i])
        {
            m_textures[i]->ReleaseTexture();
            delete m_textures[i];
        }
    }
    m_textures.clear();
    m_bTexturesAllocated = FALSE;
}

void CTextureElementArray::ReleaseTextures()
{
    for (CTextureElement* element : m_textures)
        if (element)
            element->ReleaseTexture();
}

BOOL CTextureElementArray::Restore() { return Load(); }
BOOL CTextureElementArray::IsRestorable() const { return FALSE; }

BOOL CTextureElementArray::AllocTextures(UINT count)
{
    if (m_bTexturesAllocated)
        return FALSE;
    m_textures.assign(count, NULL);
    m_bTexturesAllocated = TRUE;
    return TRUE;
}

BOOL CTextureElementArray::SetTextureElement(UINT index, CTextureElement* element)
{
    if (index >= m_textures.size())
        return FALSE;
    m_textures[index] = element;
    return TRUE;
}

CTextureElement* CTextureElementArray::GetTextureElement(WORD imageIndex) const
{
    const SImageRecord* record = GetRecord(imageIndex);
    if (record == NULL || record->texture >= m_textures.size())
        return NULL;
    return m_textures[record->texture];
}

void CTextureElementArray::SetRecords(const SImageRecord* records, UINT count)
{
    m_records.assign(records, records + count);
}

const SImageRecord* CTextureElementArray::GetRecord(UINT imageIndex) const
{
    if (imageIndex >= m_records.size())
        return NULL;
    // A record that names a texture the set lacks is no image of the set.
    const SImageRecord* record = &m_records[imageIndex];
    return m_bTexturesAllocated && record->texture >= m_textures.size() ? NULL : record;
}

// ---------------------------------------------------------------------------
// Graphic manager

CGraphicManager::CGraphicManager() { g_pGraphicManager = this; }

CGraphicManager::~CGraphicManager()
{
    if (g_pGraphicManager == this)
        g_pGraphicManager = NULL;
}

CGraphicManager* GetCurrentGraphicManager() { return g_pGraphicManager; }

void CGraphicManager::OnLostDevice(CDX3DDevice*) { ReleaseSetTextures(TRUE); }

BOOL CGraphicManager::OnResetDevice(CDX3DDevice*)
{
    RestoreSets();
    return TRUE;
}

void CGraphicManager::OnDestroyDevice(CDX3DDevice*) { DestroySets(); }

void CGraphicManager::ReleaseSetTextures(BOOL onlyRestorable)
{
    for (CTextureElementArray* set : m_sets)
        if (set && (!onlyRestorable || set->IsRestorable()))
            set->ReleaseTextures();
}

void CGraphicManager::RestoreSets()
{
    for (CTextureElementArray* set : m_sets)
        if (set && set->IsRestorable())
            set->Restore();
}

CTextureElementArray* CGraphicManager::GetSet(DWORD imageId) const
{
    const DWORD index = imageId >> 16;
    return index < m_sets.size() ? m_sets[index] : NULL;
}

const SImageRecord* CGraphicManager::GetImageRecord(DWORD imageId) const
{
    CTextureElementArray* set = GetSet(imageId);
    return set ? set->GetRecord(imageId & 0xFFFF) : NULL;
}

CTextureElement* CGraphicManager::GetImageTextureElement(DWORD imageId) const
{
    CTextureElementArray* set = GetSet(imageId);
    return set ? set->GetTextureElement(static_cast<WORD>(imageId & 0xFFFF)) : NULL;
}

CTextureElement* CGraphicManager::GetImageElementAndRecord(DWORD imageId, CTextureElement** element,
                                                           const SImageRecord** record) const
{
    const SImageRecord* r = GetImageRecord(imageId);
    CTextureElement* e = r ? GetImageTextureElement(imageId) : NULL;
    if (element)
        *element = r ? e : NULL;
    if (record)
        *record = r;
    return e;
}

const float* CGraphicManager::GetImageElement(DWORD imageId) const
{
    const SImageRecord* record = GetImageRecord(imageId);
    return record ? record->uv : NULL;
}

SIZE* CGraphicManager::GetImageSize(SIZE* out, DWORD imageId) const
{
    const SImageRecord* record = GetImageRecord(imageId);
    out->cx = record ? static_cast<LONG>(record->width) : 0;
    out->cy = record ? static_cast<LONG>(record->height) : 0;
    return out;
}

IDirect3DTexture9* CGraphicManager::GetImageTexture(DWORD imageId) const
{
    CTextureElement* element = GetImageTextureElement(imageId);
    return element ? element->GetTexture() : NULL;
}

IDirect3DTexture9* CGraphicManager::GetImageTextureAndUV(DWORD imageId, float* uv) const
{
    const SImageRecord* record = GetImageRecord(imageId);
    if (record == NULL)
        return NULL;
    if (uv)
        memcpy(uv, record->uv, sizeof(record->uv));
    return GetImageTexture(imageId);
}

BOOL CGraphicManager::SetSet(UINT index, CTextureElementArray* set)
{
    if (index < m_sets.size() && m_sets[index] != NULL)
        return FALSE;
    if (index >= m_sets.size())
        m_sets.resize(index + 1, NULL);
    m_sets[index] = set;
    return TRUE;
}

BOOL CGraphicManager::RemoveSet(UINT index)
{
    if (index >= m_sets.size() || m_sets[index] == NULL)
        return FALSE;
    m_sets[index] = NULL;
    return TRUE;
}

void CGraphicManager::DestroySets()
{
    for (CTextureElementArray*& set : m_sets)
    {
        if (set == NULL)
            continue;
        set->ReleaseAll();
        delete set;
        set = NULL;
    }
}

// ---------------------------------------------------------------------------
// Texture formats

namespace
{
D3DFORMAT PickTextureFormat(const CDX3DDeviceBase* device, D3DFORMAT first, D3DFORMAT second)
{
    if (device != NULL && device->CheckTextureFormat(first, 0))
        return first;
    if (device != NULL && device->CheckTextureFormat(second, 0))
        return second;
    return D3DFMT_A1R5G5B5;
}
}

D3DFORMAT PickTextureFormat32First(const CDX3DDeviceBase* device)
{
    return PickTextureFormat(device, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4);
}

D3DFORMAT PickTextureFormat16First(const CDX3DDeviceBase* device)
{
    return PickTextureFormat(device, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8);
}
