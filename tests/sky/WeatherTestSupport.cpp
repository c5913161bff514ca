#include "tests/sky/WeatherTestSupport.h"

#include "tests/ocean/OceanTestSupport.h"

CWeatherTarget::CWeatherTarget(C3DDevice& device, UINT size)
    : m_device(device), m_pTexture(NULL), m_pPrevious(NULL), m_size(size)
{
    m_pTexture = device.CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    if (!m_pTexture)
        return;
    m_pPrevious = device.GetRenderTarget(0);
    IDirect3DSurface9* level = NULL;
    m_pTexture->GetSurfaceLevel(0, &level);
    device.SetRenderTarget(level);
    level->Release();
    device.SetViewport(0, 0, size, size);
}

CWeatherTarget::~CWeatherTarget()
{
    if (m_pPrevious)
    {
        m_device.SetRenderTarget(m_pPrevious);
        m_pPrevious->Release();
    }
    if (m_pTexture)
        m_pTexture->Release();
}

void CWeatherTarget::Clear(D3DCOLOR colour)
{
    m_device.GetD3DDevice()->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, 1.0f, 0);
}

BOOL CWeatherTarget::Read(std::vector<DWORD>* pixels)
{
    return m_pTexture != NULL && ReadTargetTexture(m_device.GetD3DDevice(), m_pTexture, pixels);
}

void AimWeatherCamera(C3DDevice& device, CCamera& camera, const D3DXVECTOR4& eye, const D3DXVECTOR4& target,
                      float nearZ, float farZ)
{
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    camera.SetLookAt(&eye, &target, &up);
    camera.SetProjection(D3DX_PI / 2.0f, 1.0f, nearZ, farZ);
    device.SetCamera(&camera);
}
