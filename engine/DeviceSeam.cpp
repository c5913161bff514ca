#include "engine/DeviceSeam.h"

#include <assert.h>

namespace
{
BOOL g_bSceneOpen = FALSE;
CDeviceSeam g_systemSeam;
CDeviceSeam* g_pSeam = &g_systemSeam;
}

CDeviceSeam* GetDeviceSeam()
{
    return g_pSeam;
}

CDeviceSeam* SetDeviceSeam(CDeviceSeam* seam)
{
    CDeviceSeam* previous = g_pSeam;
    g_pSeam = seam ? seam : &g_systemSeam;
    return previous;
}

IDirect3D9* CDeviceSeam::Direct3DCreate(UINT sdkVersion)
{
    return Direct3DCreate9(sdkVersion);
}

HRESULT CDeviceSeam::GetDeviceCaps(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    return d3d->GetDeviceCaps(adapter, type, caps);
}

HRESULT CDeviceSeam::GetAdapterDisplayMode(IDirect3D9* d3d, UINT adapter, D3DDISPLAYMODE* mode)
{
    return d3d->GetAdapterDisplayMode(adapter, mode);
}

UINT CDeviceSeam::GetAdapterModeCount(IDirect3D9* d3d, UINT adapter, D3DFORMAT format)
{
    return d3d->GetAdapterModeCount(adapter, format);
}

HRESULT CDeviceSeam::EnumAdapterModes(IDirect3D9* d3d, UINT adapter, D3DFORMAT format, UINT mode,
                                      D3DDISPLAYMODE* out)
{
    return d3d->EnumAdapterModes(adapter, format, mode, out);
}

HRESULT CDeviceSeam::CheckDeviceType(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                     D3DFORMAT displayFormat, D3DFORMAT backBufferFormat, BOOL windowed)
{
    return d3d->CheckDeviceType(adapter, type, displayFormat, backBufferFormat, windowed);
}

HRESULT CDeviceSeam::CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                       D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE rtype,
                                       D3DFORMAT format)
{
    return d3d->CheckDeviceFormat(adapter, type, adapterFormat, usage, rtype, format);
}

HRESULT CDeviceSeam::CheckDeviceFormatConversion(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                                 D3DFORMAT sourceFormat, D3DFORMAT targetFormat)
{
    return d3d->CheckDeviceFormatConversion(adapter, type, sourceFormat, targetFormat);
}

HRESULT CDeviceSeam::CheckDepthStencilMatch(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                            D3DFORMAT adapterFormat, D3DFORMAT targetFormat,
                                            D3DFORMAT depthFormat)
{
    return d3d->CheckDepthStencilMatch(adapter, type, adapterFormat, targetFormat, depthFormat);
}

HRESULT CDeviceSeam::CreateDevice(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, HWND focus,
                                  DWORD behaviorFlags, D3DPRESENT_PARAMETERS* pp, IDirect3DDevice9** out)
{
    return d3d->CreateDevice(adapter, type, focus, behaviorFlags, pp, out);
}

HRESULT CDeviceSeam::GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps)
{
    return device->GetDeviceCaps(caps);
}

HRESULT CDeviceSeam::TestCooperativeLevel(IDirect3DDevice9* device)
{
    return device->TestCooperativeLevel();
}

HRESULT CDeviceSeam::Reset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* pp)
{
    return device->Reset(pp);
}

HRESULT CDeviceSeam::ValidateDevice(IDirect3DDevice9* device, DWORD* passes)
{
    return device->ValidateDevice(passes);
}

HRESULT CDeviceSeam::SetPaletteEntries(IDirect3DDevice9* device, UINT number, const PALETTEENTRY* entries)
{
    return device->SetPaletteEntries(number, entries);
}

HRESULT CDeviceSeam::SetCurrentTexturePalette(IDirect3DDevice9* device, UINT number)
{
    return device->SetCurrentTexturePalette(number);
}

HRESULT CDeviceSeam::Present(IDirect3DDevice9* device)
{
    return device->Present(NULL, NULL, NULL, NULL);
}

HRESULT CDeviceSeam::BeginScene(IDirect3DDevice9* device)
{
    return device->BeginScene();
}

HRESULT CDeviceSeam::EndScene(IDirect3DDevice9* device)
{
    return device->EndScene();
}

BOOL BeginDeviceScene(IDirect3DDevice9* device)
{
    if (device == NULL)
        return FALSE;
    const BOOL nested = g_bSceneOpen;
    if (nested)
        OutputDebugStringA("BeginScene while a scene is open\n");
    assert(!nested && "BeginScene while a scene is open");
    if (FAILED(g_pSeam->BeginScene(device)) || nested)
        return FALSE;
    g_bSceneOpen = TRUE;
    return TRUE;
}

void EndDeviceScene(IDirect3DDevice9* device)
{
    if (device == NULL || !g_bSceneOpen)
        return;
    g_pSeam->EndScene(device);
    g_bSceneOpen = FALSE;
}
