// The clouds of a world scene. Until the cloud layers are built the
// controller keeps its values (no cover, no rain) and draws nothing.
#pragma once

#include <d3dx9math.h>

class C3DDevice;
class CCamera;
class CParallelLight;
class CSeaGridLocator;

class CCloudController
{
public:
    CCloudController();
    ~CCloudController();

    // mode: 0 sea scale, 1 land scale.
    BOOL Create(C3DDevice* device, int mode);
    void Release(C3DDevice* device);
    void Start(const CSeaGridLocator* locator);
    void Update(const CSeaGridLocator* locator, const CCamera* camera, float dt, float overcast,
                const D3DXVECTOR4& sunDirection);
    void SetSunLight(const CParallelLight& light);
    void Render(C3DDevice* device);
    // The far layers into the depth buffer, keeping alpha above the threshold.
    void RenderMask(C3DDevice* device, float threshold);
    // A colour greyed by the first shade value, then scaled by the second.
    void ShadeColor(D3DXCOLOR& out, const D3DXCOLOR& colour) const;

    float GetCover() const { return m_cover; }
    float GetMix() const { return m_mix; }
    float GetDarkness() const { return m_darkness; }
    const D3DXCOLOR& GetColor(int index) const { return m_colors[index & 1]; }
    BOOL IsRaining() const { return m_rainFlag == 1; }
    int GetMode() const { return m_mode; }

private:
    float m_cover;
    float m_mix;
    float m_darkness;
    float m_shade[2];
    D3DXCOLOR m_colors[2];
    int m_rainFlag;
    int m_mode;
};
