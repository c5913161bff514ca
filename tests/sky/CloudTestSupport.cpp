#include "tests/sky/CloudTestSupport.h"

#include "data/DataFileNames.h"
#include "environment/sky/SkyController.h"

CCloudTextures::CCloudTextures(C3DDevice& device)
{
    m_creator.SetDevice(&device);
    SetSkyTextureCreator(&m_creator);
}

CCloudTextures::~CCloudTextures()
{
    SetSkyTextureCreator(NULL);
}

CString CloudDataFile(UINT index)
{
    CString path;
    GetDataFileName(index, path);
    return path;
}

CString BrokenCloudFile(const char* name)
{
    CString folder;
    GetDataFileName(57, folder);
    return folder + "broken/port/" + name;
}

void PlaceCamera(C3DDevice& device, CCamera& camera, const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float far_)
{
    const D3DXVECTOR4 e(eye.x, eye.y, eye.z, 1.0f), t(target.x, target.y, target.z, 1.0f);
    const BOOL vertical = eye.x == target.x && eye.z == target.z;
    const D3DXVECTOR4 up = vertical ? D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f) : D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
    camera.SetLookAt(&e, &t, &up);
    camera.SetProjection(D3DX_PI / 2.0f, 1.0f, 10.0f, far_);
    device.SetCamera(&camera);
}

SCloudWorld CloudWorld(float x, float z, int type)
{
    SCloudWorld world;
    for (int k = 0; k < kCloudCellCount; ++k) world.cloudTypes |= static_cast<DWORD>(type & 7) << (3 * k);
    world.hasPlayer = TRUE;
    world.player = D3DXVECTOR4(x, 0.0f, z, 1.0f);
    world.windZ = 1.0f;
    world.windX = 0.0f;
    world.windStrength = 0;
    return world;
}

CCloudTarget::CCloudTarget(C3DDevice& device, UINT size)
    : m_device(device), m_size(size), m_texture(NULL), m_previous(NULL)
{
    m_texture = device.CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    if (m_texture == NULL) return;
    m_previous = device.GetRenderTarget(0);
    IDirect3DSurface9* level = NULL;
    m_texture->GetSurfaceLevel(0, &level);
    device.SetRenderTarget(level);
    level->Release();
}

CCloudTarget::~CCloudTarget()
{
    if (m_previous != NULL) {
        m_device.SetRenderTarget(m_previous);
        m_previous->Release();
    }
    if (m_texture != NULL) m_texture->Release();
}

void CCloudTarget::Clear(D3DCOLOR colour)
{
    m_device.GetD3DDevice()->Clear(0, NULL, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

BOOL CCloudTarget::Read(std::vector<DWORD>* pixels)
{
    return m_texture != NULL && ReadTargetTexture(m_device.GetD3DDevice(), m_texture, pixels);
}
