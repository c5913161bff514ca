// What the render settings, the display-mode list and the texture formats ask
// of the Direct3D device: its capabilities and vertex-processing behaviour,
// its adapter, which formats it accepts, and its gamma and fog switches.
// Format checks go through the engine's device seam, so a test can give the
// settings a device that lacks a format or a capability.
#pragma once

#include <d3d9.h>

#include "data/TextureCreator.h"
#include "engine/device/DeviceRequirement.h"

class CGraphicDevice : public ITextureFormatCheck
{
public:
    CGraphicDevice();
    ~CGraphicDevice() override {}

    // The device's Direct3D object (may be NULL: every format is then refused
    // unless a seam answers), the mode in force and the adapter identifier.
    void Set(IDirect3D9* d3d, const SDX3DDeviceMode& mode, BOOL windowed, DWORD vendorId, DWORD deviceId);

    const D3DCAPS9& GetCaps() const { return m_mode.caps; }
    DWORD GetBehaviorFlags() const { return m_mode.behaviorFlags; }
    DWORD GetVendorId() const { return m_vendorId; }
    DWORD GetDeviceId() const { return m_deviceId; }
    BOOL IsWindowed() const { return m_bWindowed; }
    const SDX3DDeviceMode& GetMode() const { return m_mode; }

    BOOL AcceptsTexture(D3DFORMAT format) override { return CheckTextureFormat(format); }
    virtual BOOL CheckTextureFormat(D3DFORMAT format);
    virtual BOOL CheckRenderTargetFormat(D3DFORMAT format);
    // For the mode's back-buffer and depth-stencil formats; type 0 always passes.
    virtual BOOL CheckMultiSample(D3DMULTISAMPLE_TYPE type);
    BOOL HasFullScreenGamma() const { return (m_mode.caps.Caps2 & D3DCAPS2_FULLSCREENGAMMA) != 0; }
    BOOL HasTableAndWFog() const;

    // The device keeps the level; the ramp is only set with applyRamp, full
    // screen and full-screen gamma.
    virtual void SetGammaLevel(int level, BOOL applyRamp);
    virtual void SetPixelFog(BOOL on) { m_bPixelFog = on; }

    int m_gammaLevel;
    BOOL m_bGammaRampSet;
    BOOL m_bPixelFog;

protected:
    IDirect3D9* m_pD3D;
    SDX3DDeviceMode m_mode;
    BOOL m_bWindowed;
    DWORD m_vendorId;
    DWORD m_deviceId;
};
