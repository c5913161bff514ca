// The render settings and the display-mode list over the application's real
// Direct3D device.
#pragma once

#include "app/settings/DisplayMode.h"
#include "app/settings/GraphicDevice.h"

class CDX3DDevice;

class CDX3DGraphicDevice : public CGraphicDevice
{
public:
    explicit CDX3DGraphicDevice(CDX3DDevice* device);

    // The device keeps the level and applies it itself when full screen.
    void SetGammaLevel(int level, BOOL applyRamp) override;
    void SetPixelFog(BOOL on) override;

private:
    CDX3DDevice* m_pDevice;
};

SDisplayState GetDisplayState(CDX3DDevice* device);
// The enumeration requirement's list for this machine (the device enumerates).
int BuildDisplayModeList(CAppDX3DDeviceRequirement& enumeration, CDX3DDevice* device, CApp3DDeviceInfoList& list);
