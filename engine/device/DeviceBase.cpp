// Adapter, mode and format choice, creation and reset of the Direct3D device.
#include "engine/device/RenderState.h"

#include <algorithm>
#include <cmath>

#include "engine/DeviceSeam.h"

namespace
{
const UINT kD3DSdkVersion = 32;
const DWORD kNullReferenceCaps = 0x1000;  // D3DPMISCCAPS_NULLREFERENCE

// Behaviour flags in the order they are tried.
const DWORD kPureHardwareFlags = 0x54;  // hardware, pure device, multithreaded
const DWORD kHardwareFlags = 0x44;
const DWORD kMixedFlags = 0x84;
const DWORD kSoftwareFlags = 0x24;

struct SDepthBits
{
    D3DFORMAT format;
    UINT depthBits;
    UINT stencilBits;
};
const SDepthBits kDepthBits[] = {
    {D3DFMT_D16_LOCKABLE, 16, 0}, {D3DFMT_D16, 16, 0},  {D3DFMT_D32, 32, 0},     {D3DFMT_D15S1, 15, 1},
    {D3DFMT_D24S8, 24, 8},        {D3DFMT_D24X8, 24, 0}, {D3DFMT_D24X4S4, 24, 4},
};

BOOL SameMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.Format == b.Format;
}
}  // namespace

CDX3DDeviceBase::CDX3DDeviceBase()
    : m_bWindowed(TRUE), m_hFocusWindow(NULL), m_pD3D(NULL), m_pDevice(NULL), m_savedStyle(0),
      m_savedExStyle(0), m_hSavedMenu(NULL), m_depthUnit(1.0f / 16777216.0f), m_stencilBits(0),
      m_pRequirement(NULL), m_bBuilding(FALSE)
{
    memset(&m_windowedMode, 0, sizeof(m_windowedMode));
    memset(&m_fullScreenMode, 0, sizeof(m_fullScreenMode));
    memset(&m_presentParams, 0, sizeof(m_presentParams));
    m_presentParams.BackBufferCount = 1;
    m_presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    memset(&m_deviceCaps, 0, sizeof(m_deviceCaps));
    memset(&m_backBufferDesc, 0, sizeof(m_backBufferDesc));
    SetRectEmpty(&m_savedWindowRect);
    SetRectEmpty(&m_viewClientRect);
}

CDX3DDeviceBase::~CDX3DDeviceBase()
{
    Release();
}

void CDX3DDeviceBase::Release()
{
    if (m_pDevice)
    {
        m_pDevice->Release();
        m_pDevice = NULL;
    }
    if (m_pD3D)
    {
        m_pD3D->Release();
        m_pD3D = NULL;
    }
}

BOOL CDX3DDeviceBase::Create(HWND frame, HWND view, CDX3DDeviceRequirement* req, DWORD* error)
{
    Release();
    m_hFocusWindow = frame;
    m_presentParams.hDeviceWindow = view;
    m_pRequirement = req;
    m_pD3D = GetDeviceSeam()->Direct3DCreate(kD3DSdkVersion);
    if (!m_pD3D)
    {
        if (error)
            *error = 0x82000001;
        return FALSE;
    }
    m_bWindowed = req ? (req->startWindowed != 0) : TRUE;
    m_presentParams.BackBufferCount = req ? req->backBufferCount : 1;
    m_presentParams.SwapEffect = req ? (D3DSWAPEFFECT)req->swapEffect : D3DSWAPEFFECT_DISCARD;
    m_presentParams.Flags = req ? req->presentFlags : 0;
    SaveWindowState();
    if (!ChooseDevices(req, error))
    {
        m_pD3D->Release();
        m_pD3D = NULL;
        return FALSE;
    }
    return CreateDevice(error);
}

BOOL CDX3DDeviceBase::FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                             CDX3DDeviceRequirement* req, D3DFORMAT* out)
{
    const D3DFORMAT* table = g_defaultDepthFormats;
    UINT count = 6;
    if (req)
    {
        table = NULL;
        count = req->GetDepthFormats(&table);
        if (!table)
        {
            *out = (D3DFORMAT)0;
            return TRUE;
        }
    }
    CDeviceSeam* seam = GetDeviceSeam();
    for (UINT i = 0; i < count; ++i)
    {
        if (SUCCEEDED(seam->CheckDeviceFormat(m_pD3D, adapter, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                              D3DRTYPE_SURFACE, table[i])) &&
            SUCCEEDED(seam->CheckDepthStencilMatch(m_pD3D, adapter, type, adapterFormat, adapterFormat,
                                                   table[i])))
        {
            *out = table[i];
            return TRUE;
        }
    }
    return FALSE;
}

UINT CDX3DDeviceBase::EnumerateDevices(std::vector<SDX3DDeviceMode>* out, CDX3DDeviceRequirement* req)
{
    out->clear();
    if (!m_pD3D)
        return 0;
    CDeviceSeam* seam = GetDeviceSeam();
    const D3DFORMAT* formats = g_defaultBackBufferFormats;
    UINT formatCount = 6;
    if (req)
    {
        formats = NULL;
        formatCount = req->GetBackBufferFormats(&formats);
        if (!formats)
            formatCount = 0;
    }

    const UINT adapterCount = m_pD3D->GetAdapterCount();
    for (UINT adapter = 0; adapter < adapterCount; ++adapter)
    {
        D3DADAPTER_IDENTIFIER9 identifier;
        memset(&identifier, 0, sizeof(identifier));
        m_pD3D->GetAdapterIdentifier(adapter, 0, &identifier);
        D3DDISPLAYMODE desktop;
        if (FAILED(seam->GetAdapterDisplayMode(m_pD3D, adapter, &desktop)))
            continue;
        std::vector<D3DFORMAT> adapterFormats(1, desktop.Format);
        std::vector<D3DDISPLAYMODE> modes;
        for (UINT f = 0; f < formatCount; ++f)
        {
            const UINT modeCount = seam->GetAdapterModeCount(m_pD3D, adapter, formats[f]);
            for (UINT m = 0; m < modeCount; ++m)
            {
                D3DDISPLAYMODE mode;
                if (FAILED(seam->EnumAdapterModes(m_pD3D, adapter, formats[f], m, &mode)))
                    continue;
                if (req && (mode.Width < req->minWidth || mode.Height < req->minHeight))
                    continue;
                mode.RefreshRate = 0;
                BOOL listed = FALSE;
                for (size_t i = 0; i < modes.size() && !listed; ++i)
                    listed = SameMode(modes[i], mode);
                if (!listed)
                    modes.push_back(mode);
                if (std::find(adapterFormats.begin(), adapterFormats.end(), mode.Format) == adapterFormats.end())
                    adapterFormats.push_back(mode.Format);
            }
        }
        if (req)
        {
            std::stable_sort(modes.begin(), modes.end(), [req](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                return req->IsBetterMode(a, b) != FALSE;
            });
        }

        static const D3DDEVTYPE kTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_REF};
        for (size_t t = 0; t < 2; ++t)
        {
            const D3DDEVTYPE type = kTypes[t];
            D3DCAPS9 caps;
            if (FAILED(seam->GetDeviceCaps(m_pD3D, adapter, type, &caps)))
                continue;
            if (caps.PrimitiveMiscCaps & kNullReferenceCaps)
                continue;
            std::vector<DWORD> verdicts(adapterFormats.size(), 0);
            std::vector<DWORD> behaviours(adapterFormats.size(), 0);
            std::vector<D3DFORMAT> depths(adapterFormats.size(), (D3DFORMAT)0);
            for (size_t k = 0; k < adapterFormats.size(); ++k)
            {
                const D3DFORMAT fmt = adapterFormats[k];
                if (FAILED(seam->CheckDeviceType(m_pD3D, adapter, type, fmt, fmt, FALSE)))
                    continue;
                DWORD candidates[4];
                UINT candidateCount = 0;
                if (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT)
                {
                    if (caps.DevCaps & D3DDEVCAPS_PUREDEVICE)
                        candidates[candidateCount++] = kPureHardwareFlags;
                    candidates[candidateCount++] = kHardwareFlags;
                    candidates[candidateCount++] = kMixedFlags;
                }
                candidates[candidateCount++] = kSoftwareFlags;
                DWORD verdict = 0;
                for (UINT c = 0; c < candidateCount && !verdict; ++c)
                {
                    verdict = req ? req->ConfirmDevice(&caps, candidates[c], fmt, &identifier) : 3;
                    if (verdict)
                        behaviours[k] = candidates[c];
                }
                if (verdict && (!req || req->needsDepthBuffer))
                {
                    if (!FindDepthStencilFormat(adapter, type, fmt, req, &depths[k]))
                        verdict = 0;
                }
                if (k == 0)
                {
                    if (FAILED(seam->CheckDeviceType(m_pD3D, adapter, type, fmt, fmt, TRUE)))
                        verdict &= ~kDeviceUsableWindowed;
                }
                else
                {
                    verdict &= ~kDeviceUsableWindowed;
                }
                verdicts[k] = verdict & (kDeviceUsableWindowed | kDeviceUsableFullScreen);
            }
            for (size_t m = 0; m < modes.size(); ++m)
            {
                for (size_t k = 0; k < adapterFormats.size(); ++k)
                {
                    if (!verdicts[k] || adapterFormats[k] != modes[m].Format)
                        continue;
                    SDX3DDeviceMode record;
                    record.adapter = adapter;
                    record.deviceType = type;
                    record.caps = caps;
                    record.behaviorFlags = behaviours[k];
                    record.windowedOK = verdicts[k] & kDeviceUsableWindowed;
                    record.fullScreenOK = verdicts[k] & kDeviceUsableFullScreen;
                    record.width = modes[m].Width;
                    record.height = modes[m].Height;
                    record.format = modes[m].Format;
                    record.depthFormat = depths[k];
                    record.valid = 1;
                    out->push_back(record);
                }
            }
        }
    }
    return (UINT)out->size();
}

BOOL CDX3DDeviceBase::ChooseDevices(CDX3DDeviceRequirement* req, DWORD* error)
{
    m_windowedMode.valid = 0;
    m_fullScreenMode.valid = 0;
    std::vector<SDX3DDeviceMode> records;
    EnumerateDevices(&records, req);
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (records[i].windowedOK && !m_windowedMode.valid)
            m_windowedMode = records[i];
        if (records[i].fullScreenOK && !m_fullScreenMode.valid)
            m_fullScreenMode = records[i];
        if (m_windowedMode.valid && m_fullScreenMode.valid)
            break;
    }
    if (!m_windowedMode.valid && !m_fullScreenMode.valid)
    {
        if (error)
            *error = 0x82000003;
        return FALSE;
    }
    if (!m_windowedMode.valid && req && req->windowedRequired)
    {
        if (error)
            *error = 0x82000004;
        return FALSE;
    }
    return TRUE;
}

void CDX3DDeviceBase::BuildPresentParameters()
{
    const BOOL wasBuilding = m_bBuilding;
    m_bBuilding = TRUE;
    D3DFORMAT depthFormat;
    if (m_bWindowed)
    {
        RECT client;
        GetClientRect(m_presentParams.hDeviceWindow, &client);
        m_presentParams.Windowed = TRUE;
        m_presentParams.BackBufferWidth = client.right - client.left;
        m_presentParams.BackBufferHeight = client.bottom - client.top;
        m_presentParams.BackBufferFormat = m_windowedMode.format;
        depthFormat = m_windowedMode.depthFormat;
    }
    else
    {
        m_presentParams.Windowed = FALSE;
        m_presentParams.BackBufferWidth = m_fullScreenMode.width;
        m_presentParams.BackBufferHeight = m_fullScreenMode.height;
        m_presentParams.BackBufferFormat = m_fullScreenMode.format;
        depthFormat = m_fullScreenMode.depthFormat;
        SetRect(&m_viewClientRect, 0, 0, m_fullScreenMode.width, m_fullScreenMode.height);
        MoveWindow(m_hFocusWindow, 0, 0, m_fullScreenMode.width, m_fullScreenMode.height, TRUE);
    }
    m_presentParams.AutoDepthStencilFormat = depthFormat;
    m_presentParams.EnableAutoDepthStencil = depthFormat != 0;
    if (depthFormat != 0)
    {
        m_depthUnit = 1.0f;
        m_stencilBits = 0;
        for (size_t i = 0; i < sizeof(kDepthBits) / sizeof(kDepthBits[0]); ++i)
        {
            if (kDepthBits[i].format == depthFormat)
            {
                m_depthUnit = ldexpf(1.0f, -(int)kDepthBits[i].depthBits);
                m_stencilBits = kDepthBits[i].stencilBits;
            }
        }
    }
    m_bBuilding = wasBuilding;
}

BOOL CDX3DDeviceBase::CreateDevice(DWORD* error)
{
    if (m_windowedMode.valid && !m_fullScreenMode.valid)
        m_bWindowed = TRUE;
    else if (!m_windowedMode.valid && m_fullScreenMode.valid)
        m_bWindowed = FALSE;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    if (!mode.valid || !m_pD3D)
    {
        if (error)
            *error = 0x82000003;
        return FALSE;
    }
    BuildPresentParameters();
    if (m_pRequirement)
    {
        m_presentParams.BackBufferCount = m_pRequirement->backBufferCount;
        m_presentParams.SwapEffect = (D3DSWAPEFFECT)m_pRequirement->swapEffect;
        m_presentParams.Flags = m_pRequirement->presentFlags;
    }
    if (m_pDevice)
    {
        m_pDevice->Release();
        m_pDevice = NULL;
    }
    CDeviceSeam* seam = GetDeviceSeam();
    if (m_pRequirement)
    {
        D3DCAPS9 caps;
        if (SUCCEEDED(seam->GetDeviceCaps(m_pD3D, mode.adapter, mode.deviceType, &caps)))
            m_pRequirement->FillPresentParameters(m_pD3D, &caps, &m_presentParams);
    }
    const HRESULT hr = seam->CreateDevice(m_pD3D, mode.adapter, mode.deviceType, m_hFocusWindow,
                                          mode.behaviorFlags, &m_presentParams, &m_pDevice);
    if (FAILED(hr) || !m_pDevice)
    {
        m_pDevice = NULL;
        if (error)
            *error = FAILED(hr) ? (DWORD)hr : (DWORD)E_FAIL;
        return FALSE;
    }
    if (m_bWindowed)
    {
        const RECT& r = m_savedWindowRect;
        SetWindowPos(m_hFocusWindow, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_SHOWWINDOW);
    }
    seam->GetCreatedDeviceCaps(m_pDevice, &m_deviceCaps);
    ReadBackBufferDesc();
    return TRUE;
}

void CDX3DDeviceBase::ReadBackBufferDesc()
{
    IDirect3DSurface9* surface = NULL;
    if (SUCCEEDED(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &surface)) && surface)
    {
        surface->GetDesc(&m_backBufferDesc);
        surface->Release();
    }
}

BOOL CDX3DDeviceBase::ResetDevice()
{
    if (!m_pDevice)
        return FALSE;
    if (m_bWindowed)
    {
        RECT client;
        GetClientRect(m_presentParams.hDeviceWindow, &client);
        m_presentParams.BackBufferWidth = client.right - client.left;
        m_presentParams.BackBufferHeight = client.bottom - client.top;
    }
    CDeviceSeam* seam = GetDeviceSeam();
    if (m_pRequirement)
    {
        const SDX3DDeviceMode& mode = GetCurrentMode();
        D3DCAPS9 caps;
        if (SUCCEEDED(seam->GetDeviceCaps(m_pD3D, mode.adapter, mode.deviceType, &caps)))
            m_pRequirement->FillPresentParameters(m_pD3D, &caps, &m_presentParams);
    }
    if (FAILED(seam->Reset(m_pDevice, &m_presentParams)))
        return FALSE;
    ReadBackBufferDesc();
    return TRUE;
}

void CDX3DDeviceBase::SaveWindowState()
{
    m_savedStyle = GetWindowLong(m_hFocusWindow, GWL_STYLE);
    m_savedExStyle = GetWindowLong(m_hFocusWindow, GWL_EXSTYLE);
    m_hSavedMenu = GetMenu(m_hFocusWindow);
    GetWindowRect(m_hFocusWindow, &m_savedWindowRect);
    GetClientRect(m_presentParams.hDeviceWindow, &m_viewClientRect);
}

void CDX3DDeviceBase::RestoreWindowState()
{
    SetWindowLong(m_hFocusWindow, GWL_STYLE, m_savedStyle);
    SetWindowLong(m_hFocusWindow, GWL_EXSTYLE, m_savedExStyle);
    const RECT& r = m_savedWindowRect;
    SetWindowPos(m_hFocusWindow, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW);
    if (m_hSavedMenu)
        SetMenu(m_hFocusWindow, m_hSavedMenu);
}

BOOL CDX3DDeviceBase::IsMinimized() const
{
    WINDOWPLACEMENT placement;
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(m_hFocusWindow, &placement))
        return FALSE;
    return placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_MINIMIZE ||
           placement.showCmd == SW_SHOWMINNOACTIVE;
}

BOOL CDX3DDeviceBase::CheckTextureFormat(D3DFORMAT fmt, DWORD usage) const
{
    if (!m_pD3D || !fmt)
        return FALSE;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    return SUCCEEDED(GetDeviceSeam()->CheckDeviceFormat(m_pD3D, mode.adapter, mode.deviceType, mode.format, usage,
                                                        D3DRTYPE_TEXTURE, fmt));
}

BOOL CDX3DDeviceBase::CheckRenderTargetFormat(D3DFORMAT fmt, DWORD usage) const
{
    if (!m_pD3D || !fmt)
        return FALSE;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    return SUCCEEDED(GetDeviceSeam()->CheckDeviceFormat(m_pD3D, mode.adapter, mode.deviceType, mode.format,
                                                        usage | D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, fmt));
}

BOOL CDX3DDeviceBase::CheckDepthStencilFormat(D3DFORMAT fmt, DWORD usage) const
{
    if (!m_pD3D || !fmt)
        return FALSE;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    return SUCCEEDED(GetDeviceSeam()->CheckDeviceFormat(m_pD3D, mode.adapter, mode.deviceType, mode.format,
                                                        usage | D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, fmt));
}

BOOL CDX3DDeviceBase::CanAutoGenMipmap(D3DFORMAT fmt) const
{
    if (!m_pD3D || !fmt || !(m_deviceCaps.Caps2 & D3DCAPS2_CANAUTOGENMIPMAP))
        return FALSE;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    return GetDeviceSeam()->CheckDeviceFormat(m_pD3D, mode.adapter, mode.deviceType, mode.format,
                                              D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE, fmt) == D3D_OK;
}

BOOL CDX3DDeviceBase::CheckMultiSample(D3DMULTISAMPLE_TYPE type, DWORD* quality) const
{
    if (!m_pD3D || !type)
        return FALSE;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    if (FAILED(m_pD3D->CheckDeviceMultiSampleType(mode.adapter, mode.deviceType, mode.format, m_bWindowed, type,
                                                  quality)))
        return FALSE;
    return SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(mode.adapter, mode.deviceType, mode.depthFormat,
                                                        m_bWindowed, type, quality));
}

BOOL CDX3DDeviceBase::CheckFormatConversion(D3DFORMAT src, D3DFORMAT dst) const
{
    if (!m_pD3D || !src || !dst)
        return FALSE;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    return SUCCEEDED(m_pD3D->CheckDeviceFormatConversion(mode.adapter, mode.deviceType, src, dst));
}

HRESULT CDX3DDeviceBase::GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* out) const
{
    if (!m_pD3D || !out)
        return E_FAIL;
    return m_pD3D->GetAdapterIdentifier(GetCurrentMode().adapter, 0, out);
}

BOOL CDX3DDeviceBase::IsLimitedAdapter() const
{
    D3DADAPTER_IDENTIFIER9 identifier;
    if (FAILED(GetAdapterIdentifier(&identifier)))
        return FALSE;
    return identifier.VendorId == 0x8086 && (identifier.DeviceId == 0x2582 || identifier.DeviceId == 0x2782);
}
