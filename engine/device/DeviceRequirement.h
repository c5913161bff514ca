// What the application wants of the Direct3D device: formats to try, which
// display modes are large enough and which come first, the starting mode and
// the present parameters it insists on. Owned by the application; it
// outlives the device, which consults it at every creation and reset.
#pragma once

#include <d3d9.h>

// One usable combination found by enumeration (copied by value).
struct SDX3DDeviceMode
{
    UINT adapter;
    D3DDEVTYPE deviceType;
    D3DCAPS9 caps;
    DWORD behaviorFlags;
    DWORD windowedOK;    // 1 or 0
    DWORD fullScreenOK;  // 2 or 0
    UINT width;
    UINT height;
    D3DFORMAT format;       // display and back-buffer format
    D3DFORMAT depthFormat;  // 0 when no depth buffer was needed
    DWORD valid;            // 0 marks an empty slot
};

// Verdict bits of ConfirmDevice.
const DWORD kDeviceUsableWindowed = 0x1;
const DWORD kDeviceUsableFullScreen = 0x2;

class CDX3DDeviceRequirement
{
public:
    CDX3DDeviceRequirement();
    virtual ~CDX3DDeviceRequirement() {}

    // Bit 0: usable windowed, bit 1: usable full screen, 0: reject these flags.
    virtual DWORD ConfirmDevice(const D3DCAPS9* caps, DWORD behaviorFlags, D3DFORMAT adapterFormat,
                                const D3DADAPTER_IDENTIFIER9* adapter);
    // TRUE when a is to be listed before b.
    virtual BOOL IsBetterMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b);
    // Depth-stencil formats in order of preference; a NULL table means that no
    // depth buffer is needed.
    virtual UINT GetDepthFormats(const D3DFORMAT** table);
    // Display (back-buffer) formats to enumerate.
    virtual UINT GetBackBufferFormats(const D3DFORMAT** table);
    // Called just before every CreateDevice and Reset with the capabilities of
    // the adapter and device type about to be used.
    virtual void FillPresentParameters(IDirect3D9* d3d, const D3DCAPS9* caps, D3DPRESENT_PARAMETERS* pp);

    DWORD needsDepthBuffer;
    DWORD windowedRequired;
    DWORD startWindowed;
    DWORD minWidth;
    DWORD minHeight;
    DWORD backBufferCount;
    DWORD swapEffect;
    DWORD preferredWidth;
    DWORD preferredHeight;
    DWORD reserved;
    DWORD preferredFormat;
    DWORD presentFlags;
};

// The default tables (also used when the device is given no requirement).
extern const D3DFORMAT g_defaultBackBufferFormats[6];
extern const D3DFORMAT g_defaultDepthFormats[6];
