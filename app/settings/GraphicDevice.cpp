#include "app/settings/GraphicDevice.h"

#include "engine/DeviceSeam.h"

CGraphicDevice::CGraphicDevice()
    : m_gammaLevel(256), m_bGammaRampSet(FALSE), m_bPixelFog(FALSE), m_pD3D(NULL), m_bWindowed(TRUE),
      m_vendorId(0), m_deviceId(0)
{
    ZeroMemory(&m_mode, sizeof(m_mode));
}

void CGraphicDevice::Set(IDirect3D9* d3d, const SDX3DDeviceMode& mode, BOOL windowed, DWORD vendorId,
                         DWORD deviceId)
{
    m_pD3D = d3d;
    m_mode = mode;
    m_bWindowed = windowed;
    m_vendorId = vendorId;
    m_deviceId = deviceId;
}

BOOL CGraphicDevice::CheckTextureFormat(D3DFORMAT format)
{
    if (format == D3DFMT_UNKNOWN)
        return FALSE;
    return SUCCEEDED(GetDeviceSeam()->CheckDeviceFormat(m_pD3D, m_mode.adapter, m_mode.deviceType, m_mode.format, 0,
                                                        D3DRTYPE_TEXTURE, format));
}

BOOL CGraphicDevice::CheckRenderTargetFormat(D3DFORMAT format)
{
    if (format == D3DFMT_UNKNOWN)
        return FALSE;
    return SUCCEEDED(GetDeviceSeam()->CheckDeviceFormat(m_pD3D, m_mode.adapter, m_mode.deviceType, m_mode.format,
                                                        D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, format));
}

BOOL CGraphicDevice::CheckMultiSample(D3DMULTISAMPLE_TYPE type)
{
    if (type == D3DMULTISAMPLE_NONE)
        return TRUE;
    if (m_pD3D == NULL)
        return FALSE;
    if (FAILED(m_pD3D->CheckDeviceMultiSampleType(m_mode.adapter, m_mode.deviceType, m_mode.format, m_bWindowed,
                                                   type, NULL)))
        return FALSE;
    return m_mode.depthFormat == D3DFMT_UNKNOWN ||
           SUCCEEDED(m_pD3D->CheckDeviceMultiSampleType(m_mode.adapter, m_mode.deviceType, m_mode.depthFormat,
                                                        m_bWindowed, type, NULL));
}

BOOL CGraphicDevice::HasTableAndWFog() const
{
    const DWORD needed = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    return (m_mode.caps.RasterCaps & needed) == needed;
}

void CGraphicDevice::SetGammaLevel(int level, BOOL applyRamp)
{
    m_gammaLevel = level;
    if (applyRamp && !m_bWindowed && HasFullScreenGamma())
        m_bGammaRampSet = TRUE;
}
