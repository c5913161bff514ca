#include "platform/pch.h"

#include "environment/effects/Shadow.h"

namespace Shadow {
const float kProjectedLimit = 0.9063f;  // cos 25 degrees
const float kBlobLimit = 0.8192f;       // cos 35 degrees
}  // namespace Shadow

CShadow::CShadow(const D3DXVECTOR4& direction, const D3DXCOLOR& colour, int flag)
    : m_color(colour), m_flag(flag), m_bReady(FALSE), m_bTexture(FALSE)
{
    D3DXVECTOR3 d(direction.x, direction.y, direction.z);
    if (D3DXVec3LengthSq(&d) > 0.0f) D3DXVec3Normalize(&d, &d);
    m_direction = D3DXVECTOR4(d.x, d.y, d.z, 0.0f);
}

CShadow::~CShadow() {}

BOOL CShadow::IsProjectedOn() const
{
    const float xz = m_direction.x * m_direction.x + m_direction.z * m_direction.z;
    return m_bTexture && m_direction.y <= 0.0f && xz <= Shadow::kProjectedLimit;
}

BOOL CShadow::IsPlayerBlobNeeded() const
{
    const float xz = m_direction.x * m_direction.x + m_direction.z * m_direction.z;
    return !m_bTexture || m_direction.y > 0.0f || xz > Shadow::kBlobLimit;
}

float CShadow::GetProjectedWeight() const
{
    if (!m_bTexture || m_direction.y > 0.0f) return 0.0f;
    const float xz = m_direction.x * m_direction.x + m_direction.z * m_direction.z;
    if (xz <= Shadow::kBlobLimit) return 1.0f;
    if (xz >= Shadow::kProjectedLimit) return 0.0f;
    return (Shadow::kProjectedLimit - xz) / (Shadow::kProjectedLimit - Shadow::kBlobLimit);
}

void CShadow::BeginProjected(C3DDevice* device, CModelObject* model, int flag)
{
    (void)device;
    (void)model;
    (void)flag;
}

void CShadow::EndProjected(C3DDevice* device)
{
    (void)device;
}

void CShadow::BeginBlobs(C3DDevice* device)
{
    (void)device;
}

void CShadow::AddBlob(CModelObject* model, float size)
{
    (void)model;
    (void)size;
}

void CShadow::EndBlobs(C3DDevice* device)
{
    (void)device;
}

void CShadow::RenderCaster(C3DDevice* device, CModelObject* model, float strength)
{
    (void)device;
    (void)model;
    (void)strength;
}

void CShadow::OnLostDevice(CDX3DDevice* device)
{
    (void)device;
}

BOOL CShadow::OnResetDevice(CDX3DDevice* device)
{
    (void)device;
    // The shadow textures and the blob data come with the shadow renderer.
    return TRUE;
}

void CShadow::OnDestroyDevice(CDX3DDevice* device)
{
    (void)device;
}
