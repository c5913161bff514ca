#include "platform/pch.h"

#include "environment/clouds/FarSky.h"

CFarSky::CFarSky() : m_farDistance(0.0f)
{
    memset(m_first, 0, sizeof(m_first));
    memset(m_second, 0, sizeof(m_second));
}

CFarSky::~CFarSky() {}

BOOL CFarSky::Create(C3DDevice* device, const BYTE* firstRecord, float farDistance, const BYTE* secondRecord,
                     const BYTE* tail)
{
    (void)device;
    if (firstRecord == NULL || secondRecord == NULL || tail == NULL) return FALSE;
    memcpy(m_first, firstRecord, sizeof(m_first));
    memcpy(m_second, secondRecord, kSecondRecordBytes);
    memcpy(m_second + kSecondRecordBytes, tail, kTailBytes);
    m_farDistance = farDistance;
    // Dome, sun and cloud layer come with the sky renderer.
    return TRUE;
}

void CFarSky::Release(C3DDevice* device)
{
    (void)device;
}

void CFarSky::Update(C3DDevice* device, float dt)
{
    (void)device;
    (void)dt;
}

void CFarSky::Render(C3DDevice* device)
{
    (void)device;
}

void CFarSky::Draw(C3DDevice* device)
{
    (void)device;
}

void CFarSky::DrawCloudDepth(C3DDevice* device)
{
    (void)device;
}
