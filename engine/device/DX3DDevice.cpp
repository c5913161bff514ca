#include "engine/device/DX3DDevice.h"

#include "engine/DeviceSeam.h"
#include "engine/objects/Camera.h"
#include "engine/shader/VSModules.h"

namespace
{
C3DDevice* g_pCurrentDevice = NULL;
const int kIdentityGammaStep = 256;
const UINT kEyeRegister = 25;
}

C3DDevice* GetCurrent3DDevice()
{
    return g_pCurrentDevice;
}

void SetCurrent3DDevice(C3DDevice* device)
{
    g_pCurrentDevice = device;
}

CDX3DDevice::CDX3DDevice()
    : m_pfnPrevFrameProc(NULL), m_pfnPrevViewProc(NULL), m_pCamera(NULL), m_clearFlags(7), m_clearColor(0),
      m_gammaLevel(256), m_hHookedView(NULL)
{
    CLinkedListItem::LinkSentinels(&m_objectsHead, &m_objectsTail);
}

CDX3DDevice::~CDX3DDevice()
{
    // A device destroyed without Shutdown must not leave its window hooks behind.
    UnhookWindows();
}

//---------------------------------------------------------------------------
// Creation and frames

BOOL CDX3DDevice::Create(HWND frame, HWND view, CDX3DDeviceRequirement* req, DWORD* error)
{
    UnhookWindows();
    if (!CDX3DDeviceBase::Create(frame, view, req, error))
        return FALSE;
    HookWindows(frame, view);
    CDXVertexShader& gen = m_vertexShader;
    if (gen.m_fvfMask == 0 && gen.m_flagsMask == 0)
    {
        gen.AddModule(new CDXVSModuleVertex);
        gen.AddModule(new CDXVSModuleNormal);
        gen.AddModule(new CDXVSModuleOutputVertex);
        gen.AddModule(new CDXVSModuleFog);
        gen.AddModule(new CDXVSModuleLight);
        gen.AddModule(new CDXVSModuleTexture);
        gen.AddModule(new CDXVSModuleColor);
    }
    gen.Create(this);
    m_paletteManager.Create(this);
    return TRUE;
}

BOOL CDX3DDevice::PrepareFrame()
{
    if (!m_pDevice || IsMinimized())
        return FALSE;
    const HRESULT level = GetDeviceSeam()->TestCooperativeLevel(m_pDevice);
    if (level == D3DERR_DEVICELOST)
        return FALSE;
    if (level == D3DERR_DEVICENOTRESET && !Reset(FALSE))
        return FALSE;
    SetViewport(0, 0, m_backBufferDesc.Width, m_backBufferDesc.Height);
    ApplyCamera();
    if (m_clearFlags)
        Clear(m_clearFlags, m_clearColor, 1.0f, 0);
    SetDefaultMaterial();
    SetDefaultTextureState();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    SetWorldMatrix(identity, 0);
    ApplyCamera();
    return TRUE;
}

void CDX3DDevice::Present()
{
    if (m_pDevice)
        GetDeviceSeam()->Present(m_pDevice);
}

void CDX3DDevice::Clear(DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    if (!m_pDevice)
        return;
    if (m_stencilBits == 0)
        flags &= ~D3DCLEAR_STENCIL;
    // Without a depth buffer a depth clear would make Direct3D refuse the whole clear.
    if (!m_presentParams.EnableAutoDepthStencil)
        flags &= ~(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    m_pDevice->Clear(0, NULL, flags, color, z, stencil);
}

void CDX3DDevice::ClearColor(DWORD flags, const float rgba[4], float z, DWORD stencil)
{
    const DWORD a = (DWORD)(int)(rgba[3] * 255.0f);
    const DWORD r = (DWORD)(int)(rgba[0] * 255.0f) & 0xFF;
    const DWORD g = (DWORD)(int)(rgba[1] * 255.0f) & 0xFF;
    const DWORD b = (DWORD)(int)(rgba[2] * 255.0f) & 0xFF;
    Clear(flags, (a << 24) | (r << 16) | (g << 8) | b, z, stencil);
}

void CDX3DDevice::ClearTarget(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    ClearColor(D3DCLEAR_TARGET, rgba, 1.0f, 0);
}

BOOL CDX3DDevice::Reset(BOOL recreate)
{
    if (!m_pDevice)
        return FALSE;
    NotifyLostDevice();
    if (!(recreate ? CreateDevice(NULL) : ResetDevice()))
        return FALSE;
    return ResumeAfterReset();
}

BOOL CDX3DDevice::ResumeAfterReset()
{
    ApplyAll();
    if (!NotifyResetDevice())
        return FALSE;
    if (!m_bWindowed && IsFullScreenGammaSupported())
        SetGammaLevel(m_gammaLevel);
    return TRUE;
}

BOOL CDX3DDevice::RestoreDevice()
{
    if (!m_pDevice)
        return FALSE;
    CDeviceSeam* seam = GetDeviceSeam();
    if (seam->TestCooperativeLevel(m_pDevice) == D3DERR_DEVICELOST)
        return TRUE;
    m_pDevice->EvictManagedResources();
    NotifyLostDevice();
    if (FAILED(seam->Reset(m_pDevice, &m_presentParams)))
        return FALSE;
    ReadBackBufferDesc();
    return ResumeAfterReset();
}

void CDX3DDevice::Shutdown()
{
    UnhookWindows();
    CLinkedListItem* item = m_objectsHead.m_pNext;
    while (item && item != &m_objectsTail)
    {
        CLinkedListItem* next = item->m_pNext;
        CDXDeviceMemory* object = static_cast<CDXDeviceMemory*>(item);
        object->OnDestroyDevice(this);
        object->Remove();
        item = next;
    }
    for (UINT i = 0; i < kMaxTextureLayers; ++i)
        m_layers[i].SetD3DTexture(NULL);
    CDX3DDeviceBase::Release();
    m_pRequirement = NULL;
}

//---------------------------------------------------------------------------
// Camera and gamma

void CDX3DDevice::SetCamera(CCamera* camera)
{
    m_pCamera = camera;
    ApplyCamera();
}

void CDX3DDevice::ApplyCamera()
{
    if (!m_pCamera)
        return;
    SetViewMatrix(m_pCamera->GetViewMatrix());
    D3DXMATRIX projection;
    GetProjectionLH(&projection, m_pCamera);
    SetProjection(projection);
    m_constants[kEyeRegister] = m_pCamera->GetEye();
    if (m_cache.vertexMode == VP_GENERATED)
        SendConstants(kEyeRegister, 1);
    const float aspect = m_viewport.Height ? (float)m_viewport.Width / (float)m_viewport.Height : 1.0f;
    m_frustum.Build(m_pCamera, aspect);
}

BOOL CDX3DDevice::IsFullScreenGammaSupported() const
{
    return (m_deviceCaps.Caps2 & D3DCAPS2_FULLSCREENGAMMA) != 0;
}

void CDX3DDevice::SetGammaLevel(int step)
{
    if (!m_pDevice || !IsFullScreenGammaSupported())
        return;
    D3DGAMMARAMP ramp;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int i = 0; i < 256; ++i)
        {
            int value = (pass == 0 ? 1 : 0) + i * step;
            value = value < 0 ? 0 : (value > 65535 ? 65535 : value);
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = (WORD)value;
        }
        m_pDevice->SetGammaRamp(0, D3DSGR_CALIBRATE, &ramp);
    }
}

void CDX3DDevice::ApplyGamma()
{
    if (m_pDevice && !m_bWindowed && IsFullScreenGammaSupported())
        SetGammaLevel(m_gammaLevel);
}

void CDX3DDevice::ResetGamma()
{
    if (m_pDevice && !m_bWindowed && IsFullScreenGammaSupported())
        SetGammaLevel(kIdentityGammaStep);
}

//---------------------------------------------------------------------------
// Device objects

void CDX3DDevice::AddDeviceObject(CDXDeviceMemory* object)
{
    object->Remove();
    m_objectsTail.InsertBefore(object);
}

void CDX3DDevice::NotifyLostDevice()
{
    CLinkedListItem* item = m_objectsHead.m_pNext;
    while (item && item != &m_objectsTail)
    {
        static_cast<CDXDeviceMemory*>(item)->OnLostDevice(this);
        item = item->m_pNext;
    }
}

BOOL CDX3DDevice::NotifyResetDevice()
{
    CLinkedListItem* item = m_objectsHead.m_pNext;
    while (item && item != &m_objectsTail)
    {
        if (!static_cast<CDXDeviceMemory*>(item)->OnResetDevice(this))
            return FALSE;
        item = item->m_pNext;
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Window modes and window messages

void CDX3DDevice::HookWindows(HWND frame, HWND view)
{
    SetWindowLongPtr(frame, GWLP_USERDATA, (LONG_PTR)this);
    m_pfnPrevFrameProc = (WNDPROC)SetWindowLongPtr(frame, GWLP_WNDPROC, (LONG_PTR)&CDX3DDevice::FrameWindowProc);
    // With one window for both, the view hook runs first and passes on to the frame hook.
    SetWindowLongPtr(view, GWLP_USERDATA, (LONG_PTR)this);
    m_pfnPrevViewProc = (WNDPROC)SetWindowLongPtr(view, GWLP_WNDPROC, (LONG_PTR)&CDX3DDevice::ViewWindowProc);
    m_hHookedView = view;
}

void CDX3DDevice::UnhookWindows()
{
    if (m_pfnPrevViewProc && m_hHookedView && IsWindow(m_hHookedView))
        SetWindowLongPtr(m_hHookedView, GWLP_WNDPROC, (LONG_PTR)m_pfnPrevViewProc);
    if (m_pfnPrevFrameProc && m_hFocusWindow && IsWindow(m_hFocusWindow))
    {
        SetWindowLongPtr(m_hFocusWindow, GWLP_WNDPROC, (LONG_PTR)m_pfnPrevFrameProc);
        SetWindowLongPtr(m_hFocusWindow, GWLP_USERDATA, 0);
    }
    if (m_hHookedView && IsWindow(m_hHookedView))
        SetWindowLongPtr(m_hHookedView, GWLP_USERDATA, 0);
    m_pfnPrevViewProc = NULL;
    m_pfnPrevFrameProc = NULL;
    m_hHookedView = NULL;
}

LRESULT CALLBACK CDX3DDevice::FrameWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CDX3DDevice* device = reinterpret_cast<CDX3DDevice*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!device || !device->m_pfnPrevFrameProc)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    const WNDPROC previous = device->m_pfnPrevFrameProc;
    switch (msg)
    {
    case WM_ACTIVATE:
        device->OnActivate(LOWORD(wParam), (HWND)lParam, HIWORD(wParam));
        break;
    case WM_SETTINGCHANGE:
        device->ChangeScreenMode(wParam, lParam);
        break;
    case WM_ACTIVATEAPP:
        if (!wParam && !device->m_bWindowed)
            device->ResetGamma();
        break;
    default:
        break;
    }
    return CallWindowProc(previous, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK CDX3DDevice::ViewWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CDX3DDevice* device = reinterpret_cast<CDX3DDevice*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!device || !device->m_pfnPrevViewProc)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    const WNDPROC previous = device->m_pfnPrevViewProc;
    if (msg == WM_SIZE)
        device->OnSize((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
    return CallWindowProc(previous, hwnd, msg, wParam, lParam);
}

void CDX3DDevice::ChangeScreenMode(WPARAM wParam, LPARAM lParam)
{
    if (m_pfnPrevFrameProc)
        CallWindowProc(m_pfnPrevFrameProc, m_hFocusWindow, WM_SETTINGCHANGE, wParam, lParam);
    if (wParam != 0 || !m_pD3D || !m_windowedMode.valid)
        return;
    D3DDISPLAYMODE desktop;
    if (FAILED(GetDeviceSeam()->GetAdapterDisplayMode(m_pD3D, m_windowedMode.adapter, &desktop)))
        return;
    if (desktop.Format == m_windowedMode.format)
        return;
    std::vector<SDX3DDeviceMode> records;
    EnumerateDevices(&records, m_pRequirement);
    const SDX3DDeviceMode* found = NULL;
    for (size_t i = 0; i < records.size() && !found; ++i)
    {
        if (records[i].windowedOK)
            found = &records[i];
    }
    if (found && SwitchWindowedMode(*found))
        return;
    if (m_bWindowed && !IsMinimized())
    {
        if (!ToggleScreenMode())
            RequestClose();
    }
    else if (!found)
    {
        m_windowedMode.valid = 0;
    }
}

void CDX3DDevice::OnSize(UINT type, int, int)
{
    if (type == SIZE_MINIMIZED)
        return;
    if (m_bWindowed)
    {
        RECT client;
        GetClientRect(m_presentParams.hDeviceWindow, &client);
        const LONG width = client.right - client.left;
        const LONG height = client.bottom - client.top;
        if (width > 0 && height > 0 &&
            ((UINT)width != m_presentParams.BackBufferWidth || (UINT)height != m_presentParams.BackBufferHeight))
        {
            if (!ResizeBackBuffer())
                RequestClose();
        }
    }
    else if (m_pDevice && IsFullScreenGammaSupported())
    {
        SetGammaLevel(m_gammaLevel);
    }
}

void CDX3DDevice::OnActivate(UINT state, HWND, BOOL minimized)
{
    if (state == WA_INACTIVE || minimized)
        return;
    if (!GetCurrentMode().valid && !ToggleScreenMode())
        RequestClose();
}

void CDX3DDevice::RequestClose()
{
    PostMessage(m_hFocusWindow, WM_QUIT, (WPARAM)-1, 0);
}

BOOL CDX3DDevice::ResizeBackBuffer()
{
    if (!m_bWindowed)
        return TRUE;
    GetWindowRect(m_hFocusWindow, &m_savedWindowRect);
    GetClientRect(m_presentParams.hDeviceWindow, &m_viewClientRect);
    if (m_bBuilding)
        return TRUE;
    BuildPresentParameters();
    return Reset(FALSE);
}

BOOL CDX3DDevice::ToggleScreenMode()
{
    if (!m_bWindowed && !m_windowedMode.valid)
        return FALSE;
    if (m_bWindowed && !m_fullScreenMode.valid)
        return FALSE;
    m_bBuilding = TRUE;
    if (m_bWindowed)
    {
        SaveWindowState();
        SetMenu(m_hFocusWindow, NULL);
        SetWindowLong(m_hFocusWindow, GWL_STYLE, WS_POPUP | WS_VISIBLE);
        SetWindowLong(m_hFocusWindow, GWL_EXSTYLE, 0);
    }
    else
    {
        RestoreWindowState();
        ResetGamma();
    }
    m_bWindowed = !m_bWindowed;
    if (m_bWindowed)
        ResizeBackBuffer();
    m_bBuilding = FALSE;
    BuildPresentParameters();
    const BOOL recreate = m_windowedMode.adapter != m_fullScreenMode.adapter ||
                          m_windowedMode.deviceType != m_fullScreenMode.deviceType;
    return Reset(recreate);
}

BOOL CDX3DDevice::SwitchWindowedMode(const SDX3DDeviceMode& mode)
{
    if (!mode.windowedOK)
        return FALSE;
    const BOOL differ = mode.adapter != m_windowedMode.adapter || mode.deviceType != m_windowedMode.deviceType;
    m_windowedMode = mode;
    if (!m_bWindowed)
        return TRUE;
    BuildPresentParameters();
    return Reset(differ);
}

BOOL CDX3DDevice::SwitchFullScreenMode(const SDX3DDeviceMode& mode)
{
    if (!mode.fullScreenOK)
        return FALSE;
    const BOOL differ = mode.adapter != m_fullScreenMode.adapter || mode.deviceType != m_fullScreenMode.deviceType;
    m_fullScreenMode = mode;
    if (m_bWindowed)
        return TRUE;
    BuildPresentParameters();
    return Reset(differ);
}
