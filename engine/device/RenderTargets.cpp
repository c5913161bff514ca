// The device's render-target operations, used by the passes that draw into
// textures (ocean maps, blur, lens flare) and by the screenshot writer.
#include "engine/device/DX3DDevice.h"

IDirect3DSurface9* CDX3DDevice::CreateRenderTarget(UINT width, UINT height, D3DFORMAT format,
                                                   D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL lockable)
{
    if (m_pD3D == NULL || m_pDevice == NULL)
        return NULL;
    const SDX3DDeviceMode& mode = GetCurrentMode();
    DWORD levels = 0;
    if (FAILED(m_pD3D->CheckDeviceMultiSampleType(mode.adapter, mode.deviceType, format, m_bWindowed, multiSample,
                                                  &levels)))
        return NULL;
    // A quality the device does not offer becomes its best one.
    if (levels > 0 && quality > levels - 1)
        quality = levels - 1;
    IDirect3DSurface9* surface = NULL;
    if (FAILED(m_pDevice->CreateRenderTarget(width, height, format, multiSample, quality, lockable, &surface, NULL)))
        return NULL;
    return surface;
}

IDirect3DTexture9* CDX3DDevice::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                              D3DPOOL pool)
{
    if (m_pDevice == NULL)
        return NULL;
    IDirect3DTexture9* texture = NULL;
    if (FAILED(m_pDevice->CreateTexture(width, height, levels, usage, format, pool, &texture, NULL)))
        return NULL;
    return texture;
}

IDirect3DIndexBuffer9* CDX3DDevice::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
{
    if (m_pDevice == NULL)
        return NULL;
    IDirect3DIndexBuffer9* buffer = NULL;
    if (FAILED(m_pDevice->CreateIndexBuffer(length, usage, format, pool, &buffer, NULL)))
        return NULL;
    return buffer;
}

IDirect3DSurface9* CDX3DDevice::GetRenderTarget(UINT index)
{
    IDirect3DSurface9* surface = NULL;
    if (m_pDevice == NULL || FAILED(m_pDevice->GetRenderTarget(index, &surface)))
        return NULL;
    return surface;
}

IDirect3DSurface9* CDX3DDevice::GetDepthStencilSurface()
{
    IDirect3DSurface9* surface = NULL;
    if (m_pDevice == NULL || FAILED(m_pDevice->GetDepthStencilSurface(&surface)))
        return NULL;
    return surface;
}

BOOL CDX3DDevice::SetRenderTarget(IDirect3DSurface9* surface)
{
    return m_pDevice != NULL && SUCCEEDED(m_pDevice->SetRenderTarget(0, surface));
}

BOOL CDX3DDevice::SetRenderTargets(IDirect3DSurface9* target, IDirect3DSurface9* depthStencil)
{
    if (m_pDevice == NULL)
        return FALSE;
    const BOOL targetSet = SUCCEEDED(m_pDevice->SetRenderTarget(0, target));
    const BOOL depthSet = SUCCEEDED(m_pDevice->SetDepthStencilSurface(depthStencil));
    return targetSet && depthSet;
}
