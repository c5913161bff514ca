#include "engine/objects/Light.h"

CLight::CLight()
    : m_color(1.0f, 1.0f, 1.0f, 1.0f), m_ambient(0.0f, 0.0f, 0.0f, 0.0f), m_direction(0.0f, 0.0f, -1.0f),
      m_position(0.0f, 0.0f, 0.0f), m_range(0.0f), m_theta(0.0f), m_phi(0.0f)
{
    m_attenuation[0] = 1.0f;
    m_attenuation[1] = 0.0f;
    m_attenuation[2] = 0.0f;
}

void CLight::SetColor(float r, float g, float b, float a, float ambientFactor)
{
    m_color = D3DXCOLOR(r, g, b, a);
    m_ambient = D3DXCOLOR(r * ambientFactor, g * ambientFactor, b * ambientFactor, a);
}
