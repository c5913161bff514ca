// A device seam for the ocean's own tests: pixel-shader version, colour-write
// masking, refused render-target and depth formats, and a device that
// reports itself lost.
#pragma once

#include "tests/ocean/OceanTestSupport.h"

class CMapSeam : public COceanSeam
{
public:
    HRESULT GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps) override
    {
        const HRESULT hr = COceanSeam::GetCreatedDeviceCaps(device, caps);
        if (pixelShaderVersion)
            caps->PixelShaderVersion = pixelShaderVersion;
        if (noColorWriteMask)
            caps->PrimitiveMiscCaps &= ~D3DPMISCCAPS_COLORWRITEENABLE;
        return hr;
    }
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if ((usage & D3DUSAGE_RENDERTARGET) && refusedTargets.count(format))
            return D3DERR_NOTAVAILABLE;
        if ((usage & D3DUSAGE_DEPTHSTENCIL) && refuseDepth)
            return D3DERR_NOTAVAILABLE;
        return COceanSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }
    HRESULT TestCooperativeLevel(IDirect3DDevice9* device) override
    {
        return lost ? D3DERR_DEVICELOST : COceanSeam::TestCooperativeLevel(device);
    }

    DWORD pixelShaderVersion = 0;  // 0: the device's own
    BOOL noColorWriteMask = FALSE;
    std::set<D3DFORMAT> refusedTargets;
    BOOL refuseDepth = FALSE;
    BOOL lost = FALSE;
};
