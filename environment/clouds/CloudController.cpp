#include "platform/pch.h"

#include "environment/clouds/CloudController.h"

CCloudController::CCloudController() : m_cover(0.0f), m_mix(0.0f), m_darkness(0.0f), m_rainFlag(0), m_mode(0)
{
    m_shade[0] = m_shade[1] = 0.0f;
    m_colors[0] = m_colors[1] = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
}

CCloudController::~CCloudController() {}

BOOL CCloudController::Create(C3DDevice* device, int mode)
{
    (void)device;
    // The cloud layers come with the cloud renderer; until then the clouds
    // are clear and dry.
    m_mode = mode;
    return TRUE;
}

void CCloudController::Release(C3DDevice* device)
{
    (void)device;
}

void CCloudController::Start(const CSeaGridLocator* locator)
{
    (void)locator;
}

void CCloudController::Update(const CSeaGridLocator* locator, const CCamera* camera, float dt, float overcast,
                              const D3DXVECTOR4& sunDirection)
{
    (void)locator;
    (void)camera;
    (void)dt;
    (void)overcast;
    (void)sunDirection;
}

void CCloudController::SetSunLight(const CParallelLight& light)
{
    (void)light;
}

void CCloudController::Render(C3DDevice* device)
{
    (void)device;
}

void CCloudController::RenderMask(C3DDevice* device, float threshold)
{
    (void)device;
    (void)threshold;
}

void CCloudController::ShadeColor(D3DXCOLOR& out, const D3DXCOLOR& colour) const
{
    float g = colour.r < colour.g ? colour.r : colour.g;
    if (colour.b < g) g = colour.b;
    const D3DXCOLOR grey(g, g, g, 1.0f);
    D3DXColorLerp(&out, &grey, &colour, m_shade[0]);
    out *= m_shade[1] * 0.3f + 0.7f;
}
