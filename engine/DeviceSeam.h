// The device-capabilities seam. The few Direct3D calls that decide what the
// device can do and whether it is usable (creation, capabilities, display
// modes and formats, the cooperative level and reset) go through here, so
// that tests and render settings can see a device that refuses modes, lacks
// a capability or is lost, on top of the real Direct3D device. The render
// state cache also reports every state it sends, for counting.
#pragma once

#include <d3d9.h>

// The kinds of state the render-state cache sends (see OnStateSent).
enum EDeviceCall
{
    DEVCALL_RENDERSTATE = 0,
    DEVCALL_TEXTURESTAGESTATE,
    DEVCALL_SAMPLERSTATE,
    DEVCALL_TEXTURE,
    DEVCALL_TRANSFORM,
    DEVCALL_VSCONSTANT,
    DEVCALL_LIGHT,
    DEVCALL_LIGHTENABLE,
    DEVCALL_MATERIAL,
    DEVCALL_VERTEXSHADER,
    DEVCALL_PIXELSHADER,
    DEVCALL_FVF,
    DEVCALL_VIEWPORT,
    DEVCALL_OTHER,
    DEVCALL_COUNT
};

// Every operation defaults to the real Direct3D call; a test or a setting
// derives from it and overrides the calls it wants to change.
class CDeviceSeam
{
public:
    virtual ~CDeviceSeam() {}

    virtual IDirect3D9* Direct3DCreate(UINT sdkVersion);
    virtual HRESULT GetDeviceCaps(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps);
    virtual HRESULT GetAdapterDisplayMode(IDirect3D9* d3d, UINT adapter, D3DDISPLAYMODE* mode);
    virtual UINT GetAdapterModeCount(IDirect3D9* d3d, UINT adapter, D3DFORMAT format);
    virtual HRESULT EnumAdapterModes(IDirect3D9* d3d, UINT adapter, D3DFORMAT format, UINT mode,
                                     D3DDISPLAYMODE* out);
    virtual HRESULT CheckDeviceType(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                    D3DFORMAT displayFormat, D3DFORMAT backBufferFormat, BOOL windowed);
    virtual HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                      D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE rtype,
                                      D3DFORMAT format);
    virtual HRESULT CheckDeviceFormatConversion(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                                D3DFORMAT sourceFormat, D3DFORMAT targetFormat);
    virtual HRESULT CheckDepthStencilMatch(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type,
                                           D3DFORMAT adapterFormat, D3DFORMAT targetFormat,
                                           D3DFORMAT depthFormat);
    virtual HRESULT CreateDevice(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, HWND focus,
                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* pp,
                                 IDirect3DDevice9** out);
    // Capabilities read back from a created device.
    virtual HRESULT GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps);
    virtual HRESULT TestCooperativeLevel(IDirect3DDevice9* device);
    virtual HRESULT Reset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* pp);
    // Whether the device accepts the states in force for one draw.
    virtual HRESULT ValidateDevice(IDirect3DDevice9* device, DWORD* passes);
    // Texture palettes (the palette manager's uploads and binds).
    virtual HRESULT SetPaletteEntries(IDirect3DDevice9* device, UINT number, const PALETTEENTRY* entries);
    virtual HRESULT SetCurrentTexturePalette(IDirect3DDevice9* device, UINT number);
    // Every present of the device (the frame's and the movie renderer's).
    virtual HRESULT Present(IDirect3DDevice9* device);
    // Every drawing unit brackets its own scene through these.
    virtual HRESULT BeginScene(IDirect3DDevice9* device);
    virtual HRESULT EndScene(IDirect3DDevice9* device);

    // Told of every state the render-state cache sends to the device
    // (index: stage, sampler, light or register; type: the state type).
    virtual void OnStateSent(EDeviceCall call, DWORD index, DWORD type) {}
};

// The seam in force (never NULL).
CDeviceSeam* GetDeviceSeam();
// Installs a seam; NULL restores the real device calls. Returns the previous one.
CDeviceSeam* SetDeviceSeam(CDeviceSeam* seam);

// Scene bracketing through the seam. Nothing holds a scene open across
// drawing units: a nested begin is a fault of the caller, checked loudly in
// debug builds; it fails, and the caller skips its drawing.
BOOL BeginDeviceScene(IDirect3DDevice9* device);
void EndDeviceScene(IDirect3DDevice9* device);
