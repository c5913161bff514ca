#include "app/settings/CursorManager.h"

#include "app/settings/RenderSettings.h"
#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"

namespace
{
const DWORD kCursorHeaderBytes = 8;
const DWORD kHotSpotBytes = 4;
const int kCursorRowBytes = kCursorExtent * 4;

// Asked through the device seam, as every format question of the settings.
BOOL AcceptsTexture(CDX3DDevice* device, D3DFORMAT format)
{
    const SDX3DDeviceMode& mode = device->GetCurrentMode();
    return SUCCEEDED(GetDeviceSeam()->CheckDeviceFormat(device->GetD3D(), mode.adapter, mode.deviceType, mode.format,
                                                        0, D3DRTYPE_TEXTURE, format));
}

void DestroyShape(SCursorShape* shape)
{
    if (shape->surface)
        shape->surface->Release();
    if (shape->texture)
        shape->texture->Release();
    delete shape;
}
}

CDxCursorManager::CDxCursorManager()
    : m_shown(0), m_current(0), m_applied(-1), m_software(FALSE), m_pQuad(NULL)
{
    m_mouse.x = m_mouse.y = 0;
}

CDxCursorManager::~CDxCursorManager()
{
    Release();
}

BOOL CDxCursorManager::Start(CDX3DDevice* device)
{
    if (device == NULL)
        return FALSE;
    Load(device);
    return TRUE;
}

BOOL CDxCursorManager::Load(CDX3DDevice* device)
{
    CString path;
    if (!GetDataFileName(kCursorDataFileIndex, path))
        return FALSE;
    CMemPackDecodeFile file;
    if (!file.Open(path))
        return FALSE;
    const BOOL ok = LoadFromPack(file, device, GetGraphicOptions().IsSoftwareCursor());
    file.Close();
    return ok;
}

BOOL CDxCursorManager::LoadFromPack(CMemPack& pack, CDX3DDevice* device, BOOL software)
{
    Release();
    pack.ReadDword();
    const DWORD count = pack.ReadDword();
    // The count must fit the file before anything is allocated or read.
    const ULONGLONG needed = static_cast<ULONGLONG>(count) * (kHotSpotBytes + kCursorImageBytes);
    if (pack.IsFailed() || needed > pack.GetRemaining())
        return FALSE;

    m_software = software;
    std::vector<DWORD> hotSpots(count * 2);
    for (DWORD i = 0; i < count; ++i)
    {
        hotSpots[i * 2] = pack.ReadWord();
        hotSpots[i * 2 + 1] = pack.ReadWord();
    }
    for (DWORD i = 0; i < count; ++i)
    {
        SCursorShape* shape = new SCursorShape;
        ZeroMemory(shape, sizeof(*shape));
        shape->hotX = hotSpots[i * 2];
        shape->hotY = hotSpots[i * 2 + 1];
        if (!pack.ReadBytes(shape->pixels, kCursorImageBytes))
        {
            delete shape;
            return FALSE;
        }
        if (device != NULL)
        {
            const BOOL made = software ? MakeSoftwareShape(device, shape) : MakeHardwareShape(device, shape);
            if (!made)
            {
                DestroyShape(shape);
                return FALSE;  // the shapes made so far stay
            }
        }
        m_shapes.push_back(shape);
    }
    m_applied = -1;
    m_current = 0;
    m_shown = 0;
    return TRUE;
}

BOOL CDxCursorManager::MakeHardwareShape(CDX3DDevice* device, SCursorShape* shape)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL || FAILED(d3d->CreateOffscreenPlainSurface(kCursorExtent, kCursorExtent, D3DFMT_A8R8G8B8,
                                                               D3DPOOL_SCRATCH, &shape->surface, NULL)))
        return FALSE;
    D3DLOCKED_RECT locked;
    if (FAILED(shape->surface->LockRect(&locked, NULL, 0)))
        return FALSE;
    const int rowBytes = locked.Pitch < kCursorRowBytes ? locked.Pitch : kCursorRowBytes;
    for (int y = 0; y < kCursorExtent; ++y)
        memcpy(static_cast<BYTE*>(locked.pBits) + y * locked.Pitch, shape->pixels + y * kCursorRowBytes, rowBytes);
    shape->surface->UnlockRect();
    return TRUE;
}

BOOL CDxCursorManager::MakeSoftwareShape(CDX3DDevice* device, SCursorShape* shape)
{
    static const D3DFORMAT kOrder[3] = {D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8};
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL)
        return FALSE;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    for (D3DFORMAT f : kOrder)
        if (format == D3DFMT_UNKNOWN && AcceptsTexture(device, f))
            format = f;
    if (format == D3DFMT_UNKNOWN)
        return FALSE;
    if (FAILED(d3d->CreateTexture(kCursorExtent, kCursorExtent, 1, 0, format, D3DPOOL_MANAGED, &shape->texture,
                                  NULL)))
        return FALSE;
    D3DLOCKED_RECT locked;
    if (FAILED(shape->texture->LockRect(0, &locked, NULL, 0)))
        return FALSE;
    ConvertCursorImage(shape->pixels, format, static_cast<BYTE*>(locked.pBits), locked.Pitch);
    shape->texture->UnlockRect(0);
    if (m_pQuad == NULL &&
        FAILED(d3d->CreateVertexBuffer(3072, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_TEX1,
                                       D3DPOOL_DEFAULT, &m_pQuad, NULL)))
        return FALSE;
    return TRUE;
}


void CDxCursorManager::Release()
{
    for (SCursorShape* shape : m_shapes)
        DestroyShape(shape);
    m_shapes.clear();
    if (m_pQuad)
    {
        m_pQuad->Release();
        m_pQuad = NULL;
    }
}

void CDxCursorManager::OnLostDevice(CDX3DDevice*)
{
    Release();
}

BOOL CDxCursorManager::OnResetDevice(CDX3DDevice* device)
{
    Release();
    Load(device);
    return TRUE;
}

void CDxCursorManager::OnDestroyDevice(CDX3DDevice*)
{
    Release();
}

DWORD CDxCursorManager::SetCursor(DWORD index)
{
    const DWORD previous = m_current;
    m_current = index < GetCount() ? index : 0;
    return previous;
}

void CDxCursorManager::SetCursorPosition(CDX3DDevice* device, POINT screen)
{
    m_mouse = screen;
    if (device && device->GetD3DDevice())
        device->GetD3DDevice()->SetCursorPosition(screen.x, screen.y, D3DCURSOR_IMMEDIATE_UPDATE);
}

POINT CDxCursorManager::GetCursorPos(HWND mainWindow) const
{
    POINT p = m_mouse;
    if (mainWindow)
        ScreenToClient(mainWindow, &p);
    return p;
}

void CDxCursorManager::ShowCursor(CDX3DDevice* device, BOOL show)
{
    if (m_shapes.empty())
        return;
    m_shown = show;
    if (device && device->GetD3DDevice())
        device->GetD3DDevice()->ShowCursor(show);
}

BOOL CDxCursorManager::UpdateHardwareCursor(CDX3DDevice* device)
{
    if (m_shapes.empty() || m_current >= GetCount())
        return TRUE;
    SCursorShape* shape = m_shapes[m_current];
    if (shape->surface == NULL || static_cast<int>(m_current) == m_applied)
        return TRUE;
    // Not retried until another shape is selected, even when refused.
    m_applied = static_cast<int>(m_current);
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : NULL;
    return d3d != NULL && SUCCEEDED(d3d->SetCursorProperties(shape->hotX, shape->hotY, shape->surface));
}

BOOL ConvertCursorImage(const BYTE* argb, D3DFORMAT format, BYTE* dest, int pitch)
{
    for (int y = 0; y < kCursorExtent; ++y)
    {
        const BYTE* src = argb + y * kCursorRowBytes;
        BYTE* row = dest + y * pitch;
        for (int x = 0; x < kCursorExtent; ++x)
        {
            const BYTE b = src[x * 4], g = src[x * 4 + 1], r = src[x * 4 + 2], a = src[x * 4 + 3];
            WORD v;
            switch (format)
            {
            case D3DFMT_A8R8G8B8:
                memcpy(row + x * 4, src + x * 4, 4);
                continue;
            case D3DFMT_A4R4G4B4:
                v = static_cast<WORD>((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
                break;
            case D3DFMT_A1R5G5B5:
                v = static_cast<WORD>((a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
                break;
            default:
                return FALSE;
            }
            row[x * 2] = static_cast<BYTE>(v);
            row[x * 2 + 1] = static_cast<BYTE>(v >> 8);
        }
    }
    return TRUE;
}

CDxCursorManager& GetCursorManager()
{
    static CDxCursorManager s_manager;
    return s_manager;
}
