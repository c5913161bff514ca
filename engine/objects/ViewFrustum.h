// The view volume of the current camera, rebuilt whenever the device applies
// a camera. Its clip space has w = view depth / far, so the near and far
// limits are comparisons of w with near / far and with 1.
#pragma once

#include <d3dx9math.h>

class CCamera;

class CViewFrustum
{
public:
    CViewFrustum();

    void Build(const CCamera* camera, float screenAspect);

    // A box in clip space: rows 0-2 half-axes, row 3 centre.
    BOOL TestClipBox(const D3DXMATRIX* box) const;
    BOOL IsBoxVisible(const D3DXMATRIX* world, const D3DXVECTOR4* min, const D3DXVECTOR4* max) const;
    BOOL IsWorldBoxVisible(const D3DXVECTOR4* min, const D3DXVECTOR4* max) const;
    BOOL ClassifyWorldBox(const D3DXVECTOR4* min, const D3DXVECTOR4* max, BOOL* crossing) const;
    BOOL IsSphereVisible(const D3DXVECTOR4* centre, float radius) const;
    BOOL IsRectVisible(const D3DXVECTOR4* centre, float width, float height) const;

    D3DXMATRIX m_viewProj;
    float m_xScale;
    float m_yScale;
    float m_invFar;
    float m_nearRatio;
    float m_cosX, m_sinX;
    float m_cosY, m_sinY;

private:
    void MakeClipBox(D3DXMATRIX* box, const D3DXMATRIX* world, const D3DXVECTOR4* min,
                     const D3DXVECTOR4* max) const;
};
