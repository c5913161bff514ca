// Shared pieces of the ocean tests: a device of its own on a window, made
// under a seam that can take capabilities away, refuse texture formats and
// watch validation; reading render-target textures back; and the test
// resource module made current for the shader loaders.
#pragma once

#include <windows.h>

#include <set>
#include <vector>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"

class COceanSeam : public CDeviceSeam
{
public:
    HRESULT GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps) override;
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override;
    HRESULT ValidateDevice(IDirect3DDevice9* device, DWORD* passes) override;

    DWORD removeTextureOpCaps = 0;
    DWORD removePS20Caps = 0;
    DWORD vertexShaderVersion = 0;  // 0: the device's own
    DWORD addPS20Caps = 0;
    std::set<D3DFORMAT> refusedFormats;  // plain textures only
    // What validation saw.
    UINT validations = 0;
    BOOL softwareDuringValidation = FALSE;
    DWORD alphaRefDuringValidation = 0;
};

// A device on its own window, created under the seam (mixed vertex
// processing when asked); the seam stays installed for the rig's life.
class COceanRig
{
public:
    COceanRig(COceanSeam* seam, UINT size, BOOL mixed = FALSE);
    ~COceanRig();
    // Empty when the device could be made, else why not.
    const char* Failure() const { return m_failure; }
    C3DDevice& Device() { return m_device; }
    IDirect3DDevice9* D3D() { return m_device.GetD3DDevice(); }

private:
    CDeviceSeam* m_pPrevious;
    HWND m_hwnd;
    C3DDevice m_device;
    const char* m_failure;
};

// Level 0 of a render-target texture as 0xAARRGGBB pixels.
BOOL ReadTargetTexture(IDirect3DDevice9* device, IDirect3DTexture9* texture, std::vector<DWORD>* pixels);
// The device's reference count (each shader or block made holds one).
ULONG DeviceReferences(IDirect3DDevice9* device);

// Makes a resource library the resource module for the scope.
class CResourceModuleScope
{
public:
    explicit CResourceModuleScope(const char* library);
    ~CResourceModuleScope();
    BOOL IsLoaded() const { return m_module != NULL; }

private:
    HMODULE m_module;
    HINSTANCE m_previous;
};
