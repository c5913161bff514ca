#include "tests/ocean/OceanTestSupport.h"

#include "tests/engine/EngineTestUtil.h"

namespace
{
// Takes only mixed vertex processing, so that software processing can be
// switched.
class CMixedRequirement : public CDX3DDeviceRequirement
{
public:
    DWORD ConfirmDevice(const D3DCAPS9*, DWORD behaviorFlags, D3DFORMAT, const D3DADAPTER_IDENTIFIER9*) override
    {
        return (behaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) ? 3 : 0;
    }
};
CMixedRequirement g_mixedRequirement;
CDX3DDeviceRequirement g_requirement;
}  // namespace

HRESULT COceanSeam::GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps)
{
    const HRESULT hr = CDeviceSeam::GetCreatedDeviceCaps(device, caps);
    caps->TextureOpCaps &= ~removeTextureOpCaps;
    caps->PS20Caps.Caps &= ~removePS20Caps;
    caps->PS20Caps.Caps |= addPS20Caps;
    if (vertexShaderVersion)
        caps->VertexShaderVersion = vertexShaderVersion;
    return hr;
}

HRESULT COceanSeam::CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                      DWORD usage, D3DRESOURCETYPE rtype, D3DFORMAT format)
{
    if (rtype == D3DRTYPE_TEXTURE && usage == 0 && refusedFormats.count(format))
        return D3DERR_NOTAVAILABLE;
    return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
}

HRESULT COceanSeam::ValidateDevice(IDirect3DDevice9* device, DWORD* passes)
{
    ++validations;
    softwareDuringValidation = device->GetSoftwareVertexProcessing();
    device->GetRenderState(D3DRS_ALPHAREF, &alphaRefDuringValidation);
    return CDeviceSeam::ValidateDevice(device, passes);
}

COceanRig::COceanRig(COceanSeam* seam, UINT size, BOOL mixed)
    : m_pPrevious(SetDeviceSeam(seam)), m_hwnd(NULL), m_failure("")
{
    m_hwnd = CreateTestWindow(size, size);
    DWORD error = 0;
    if (!m_device.Create(m_hwnd, m_hwnd, mixed ? &g_mixedRequirement : &g_requirement, &error))
        m_failure = mixed ? "no Direct3D device with mixed vertex processing" : "no Direct3D device";
    else
    {
        m_device.SetVertexShaderGenerator(NULL);
        m_device.SetDefaultState();
        m_device.SetDefaultTextureState();
    }
}

COceanRig::~COceanRig()
{
    m_device.Shutdown();
    DestroyWindow(m_hwnd);
    SetDeviceSeam(m_pPrevious);
}

BOOL ReadTargetTexture(IDirect3DDevice9* device, IDirect3DTexture9* texture, std::vector<DWORD>* pixels)
{
    IDirect3DSurface9* level = NULL;
    if (FAILED(texture->GetSurfaceLevel(0, &level)))
        return FALSE;
    D3DSURFACE_DESC desc;
    level->GetDesc(&desc);
    IDirect3DSurface9* copy = NULL;
    HRESULT hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                     NULL);
    if (SUCCEEDED(hr))
        hr = device->GetRenderTargetData(level, copy);
    level->Release();
    D3DLOCKED_RECT locked;
    if (FAILED(hr) || FAILED(copy->LockRect(&locked, NULL, D3DLOCK_READONLY)))
    {
        if (copy)
            copy->Release();
        return FALSE;
    }
    pixels->resize((size_t)desc.Width * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
        memcpy(&(*pixels)[(size_t)y * desc.Width], static_cast<const BYTE*>(locked.pBits) + (size_t)y * locked.Pitch,
               desc.Width * sizeof(DWORD));
    copy->UnlockRect();
    copy->Release();
    return TRUE;
}

ULONG DeviceReferences(IDirect3DDevice9* device)
{
    device->AddRef();
    return device->Release();
}

CResourceModuleScope::CResourceModuleScope(const char* library)
    : m_module(LoadLibraryA(library)), m_previous(AfxGetResourceHandle())
{
    if (m_module)
        AfxSetResourceHandle(m_module);
}

CResourceModuleScope::~CResourceModuleScope()
{
    AfxSetResourceHandle(m_previous);
    if (m_module)
        FreeLibrary(m_module);
}
