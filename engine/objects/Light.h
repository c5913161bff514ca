// The lights that the device can load: point, parallel (directional) and the
// engine's hemisphere light (a pair of opposite directional lights). The
// device reads them by kind through SetLight.
#pragma once

#include <d3dx9math.h>

class CLight
{
public:
    enum EKind
    {
        KIND_POINT = 1,
        KIND_SPOT = 2,
        KIND_PARALLEL = 3,
        KIND_HEMISPHERE = 4,
    };

    CLight();
    virtual ~CLight() {}
    virtual int GetKind() const = 0;

    // colour = (r, g, b, a); ambient colour = (r, g, b) x ambientFactor, alpha a.
    void SetColor(float r, float g, float b, float a, float ambientFactor);

    D3DXCOLOR m_color;
    D3DXCOLOR m_ambient;  // the second colour of a hemisphere light
    D3DXVECTOR3 m_direction;
    D3DXVECTOR3 m_position;
    float m_range;
    float m_attenuation[3];
    float m_theta;  // spot cone angles
    float m_phi;
};

class CPointLight : public CLight
{
public:
    int GetKind() const override { return KIND_POINT; }
};

class CSpotLight : public CLight
{
public:
    int GetKind() const override { return KIND_SPOT; }
};

class CParallelLight : public CLight
{
public:
    int GetKind() const override { return KIND_PARALLEL; }
};

class CHemisphereLight : public CLight
{
public:
    int GetKind() const override { return KIND_HEMISPHERE; }
};
