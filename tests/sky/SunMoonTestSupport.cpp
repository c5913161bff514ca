#include "tests/sky/SunMoonTestSupport.h"

#include "data/DataFileNames.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
// The seam is a member made before the rig: set it up before the device is.
CSkySeam* Prepared(CSkySeam* seam, BOOL noPointSize)
{
    seam->noPointSize = noPointSize;
    return seam;
}
}  // namespace

const float CSkyRig::kNear = 10.0f;
const float CSkyRig::kFar = 10000.0f;

CString PortFile(const char* relative)
{
    CString path;
    GetDataFileName(57, path);
    path += relative;
    path.Replace('/', '\\');
    return path;
}

HRESULT CSkySeam::GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps)
{
    const HRESULT hr = COceanSeam::GetCreatedDeviceCaps(device, caps);
    if (noPointSize)
        caps->FVFCaps &= ~D3DFVFCAPS_PSIZE;
    return hr;
}

CSkyRig::CSkyRig(BOOL noPointSize) : m_rig(Prepared(&m_seam, noPointSize), kSize)
{
    if (*m_rig.Failure())
        return;
    m_creator.SetDevice(&Device());
    const D3DXVECTOR4 eye(0.0f, 100.0f, 0.0f, 1.0f);
    const D3DXVECTOR4 target(0.0f, 100.0f, -1000.0f, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    m_camera.SetLookAt(&eye, &target, &up);
    m_camera.SetProjection(D3DX_PI / 2.0f, 1.0f, kNear, kFar);
    Device().SetCamera(&m_camera);
}

BOOL CSkyRig::Begin(D3DCOLOR clear)
{
    IDirect3DDevice9* d3d = Device().GetD3DDevice();
    Device().ApplyCamera();
    return SUCCEEDED(d3d->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0)) &&
           SUCCEEDED(d3d->BeginScene());
}

BOOL CSkyRig::End(std::vector<DWORD>* pixels)
{
    IDirect3DDevice9* d3d = Device().GetD3DDevice();
    if (FAILED(d3d->EndScene()))
        return FALSE;
    UINT width = 0, height = 0;
    return ReadBackBuffer(d3d, pixels, &width, &height) && width == kSize && height == kSize;
}

BOOL CSkyRig::Project(const D3DXVECTOR3& direction, int* x, int* y)
{
    const D3DXVECTOR4& eye = m_camera.GetEye();
    D3DXVECTOR3 d;
    D3DXVec3Normalize(&d, &direction);
    return ProjectPoint(D3DXVECTOR3(eye.x, eye.y, eye.z) + d * (0.5f * kFar), x, y);
}

BOOL CSkyRig::ProjectPoint(const D3DXVECTOR3& point, int* x, int* y)
{
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &Device().GetViewMatrix(), &Device().GetProjection());
    D3DXVECTOR4 p;
    const D3DXVECTOR4 in(point.x, point.y, point.z, 1.0f);
    D3DXVec4Transform(&p, &in, &viewProjection);
    if (p.w <= 0.0f)
        return FALSE;
    const float sx = (p.x / p.w * 0.5f + 0.5f) * kSize;
    const float sy = (0.5f - p.y / p.w * 0.5f) * kSize;
    if (sx < 0.0f || sy < 0.0f || sx >= kSize || sy >= kSize)
        return FALSE;
    *x = static_cast<int>(sx);
    *y = static_cast<int>(sy);
    return TRUE;
}
