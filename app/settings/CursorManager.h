// The game's own mouse cursor: 32 x 32 shapes from one data file, shown as
// the device's hardware cursor or, on devices without a colour hardware
// cursor, drawn as a textured quad over the finished frame. Shapes are
// loaded whenever the device is (re)created.
#pragma once

#include <d3d9.h>
#include <vector>

#include "engine/device/DeviceMemory.h"

class CDX3DDevice;
class CMemPack;

const int kCursorExtent = 32;
const int kCursorImageBytes = kCursorExtent * kCursorExtent * 4;  // A8R8G8B8 rows, top first
const UINT kCursorDataFileIndex = 1;

struct SCursorShape
{
    DWORD hotX;
    DWORD hotY;
    BYTE pixels[kCursorImageBytes];
    IDirect3DTexture9* texture;  // software cursor
    IDirect3DSurface9* surface;  // hardware cursor
};

class CDxCursorManager : public CDXDeviceMemory
{
public:
    CDxCursorManager();
    ~CDxCursorManager() override;

    // The start with the engine's device: FALSE only without a device. The
    // shapes are loaded on it, but a cursor file that is missing or unreadable
    // only leaves the cursor without shapes.
    BOOL Start(CDX3DDevice* device);
    BOOL Load(CDX3DDevice* device);
    // Shapes from an opened cursor file; without a device only the images are
    // kept (nothing is made on the device).
    BOOL LoadFromPack(CMemPack& pack, CDX3DDevice* device, BOOL software);
    void Release();

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // Index below the count, else 0; returns the previous index.
    DWORD SetCursor(DWORD index);
    void SetCursorPosition(CDX3DDevice* device, POINT screen);
    POINT GetCursorPos(HWND mainWindow) const;
    void ShowCursor(CDX3DDevice* device, BOOL show);
    BOOL UpdateHardwareCursor(CDX3DDevice* device);
    void RenderSoftwareCursor(CDX3DDevice* device);

    DWORD GetCount() const { return static_cast<DWORD>(m_shapes.size()); }
    DWORD GetCurrent() const { return m_current; }
    int GetApplied() const { return m_applied; }
    BOOL IsShown() const { return m_shown; }
    const SCursorShape* GetShape(DWORD index) const { return index < m_shapes.size() ? m_shapes[index] : NULL; }

private:
    BOOL MakeHardwareShape(CDX3DDevice* device, SCursorShape* shape);
    BOOL MakeSoftwareShape(CDX3DDevice* device, SCursorShape* shape);

    DWORD m_shown;
    DWORD m_current;
    int m_applied;  // -1: none given to the hardware cursor yet
    BOOL m_software;
    POINT m_mouse;
    std::vector<SCursorShape*> m_shapes;
    IDirect3DVertexBuffer9* m_pQuad;
};

CDxCursorManager& GetCursorManager();

// Copies a 32 x 32 A8R8G8B8 image into a locked texture of a 16- or 32-bit format.
BOOL ConvertCursorImage(const BYTE* argb, D3DFORMAT format, BYTE* dest, int pitch);

// Device helpers shared with others.
BOOL BeginSceneChecked(CDX3DDevice* device);
void SetSamplerFilters(CDX3DDevice* state, DWORD sampler, DWORD minFilter, DWORD magFilter);
void SetViewportAndCamera(CDX3DDevice* device, DWORD x, DWORD y, DWORD width, DWORD height);
