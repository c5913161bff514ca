#include "engine/device/DeviceRequirement.h"

const D3DFORMAT g_defaultBackBufferFormats[6] = {
    D3DFMT_A2R10G10B10, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8,
    D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
};

const D3DFORMAT g_defaultDepthFormats[6] = {
    D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D24X8, D3DFMT_D16, D3DFMT_D15S1,
};

CDX3DDeviceRequirement::CDX3DDeviceRequirement()
    : needsDepthBuffer(1), windowedRequired(0), startWindowed(1), minWidth(640), minHeight(480),
      backBufferCount(1), swapEffect(D3DSWAPEFFECT_DISCARD), preferredWidth(640),
      preferredHeight(480), reserved(0), preferredFormat(0), presentFlags(0)
{
}

DWORD CDX3DDeviceRequirement::ConfirmDevice(const D3DCAPS9*, DWORD, D3DFORMAT, const D3DADAPTER_IDENTIFIER9*)
{
    return kDeviceUsableWindowed | kDeviceUsableFullScreen;
}

BOOL CDX3DDeviceRequirement::IsBetterMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    const BOOL aPreferredSize = a.Width == preferredWidth && a.Height == preferredHeight;
    const BOOL bPreferredSize = b.Width == preferredWidth && b.Height == preferredHeight;
    if (aPreferredSize != bPreferredSize)
        return aPreferredSize;
    if (preferredFormat != 0)
    {
        const BOOL aPreferredFormat = (DWORD)a.Format == preferredFormat;
        const BOOL bPreferredFormat = (DWORD)b.Format == preferredFormat;
        if (aPreferredFormat != bPreferredFormat)
            return aPreferredFormat;
    }
    if (a.Format != b.Format)
        return a.Format < b.Format;
    if (a.Width != b.Width)
        return a.Width > b.Width;
    return a.Height > b.Height;
}

UINT CDX3DDeviceRequirement::GetDepthFormats(const D3DFORMAT** table)
{
    *table = g_defaultDepthFormats;
    return 6;
}

UINT CDX3DDeviceRequirement::GetBackBufferFormats(const D3DFORMAT** table)
{
    *table = g_defaultBackBufferFormats;
    return 6;
}

void CDX3DDeviceRequirement::FillPresentParameters(IDirect3D9*, const D3DCAPS9*, D3DPRESENT_PARAMETERS* pp)
{
    pp->BackBufferCount = backBufferCount;
    pp->SwapEffect = (D3DSWAPEFFECT)swapEffect;
    pp->Flags = presentFlags;
}
