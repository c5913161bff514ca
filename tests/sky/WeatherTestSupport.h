// Shared pieces of the weather tests: a render-target texture the size of
// the rig's window to draw into and read back, and a camera made current on
// the rig's device.
#pragma once

#include <windows.h>

#include <vector>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"

// A render-target texture set as target 0 for the scope, with the viewport
// over it; the previous target comes back at the end.
class CWeatherTarget
{
public:
    CWeatherTarget(C3DDevice& device, UINT size);
    ~CWeatherTarget();
    BOOL IsReady() const { return m_pTexture != NULL; }
    void Clear(D3DCOLOR colour);
    BOOL Read(std::vector<DWORD>* pixels);

private:
    C3DDevice& m_device;
    IDirect3DTexture9* m_pTexture;
    IDirect3DSurface9* m_pPrevious;
    UINT m_size;
};

// A camera with a 90 degree field of view, square aspect, made current.
void AimWeatherCamera(C3DDevice& device, CCamera& camera, const D3DXVECTOR4& eye, const D3DXVECTOR4& target,
                      float nearZ, float farZ);

// One channel (0 blue, 1 green, 2 red, 3 alpha) of an ARGB pixel.
inline int Channel(DWORD pixel, int channel)
{
    return (int)((pixel >> (8 * channel)) & 0xFF);
}
