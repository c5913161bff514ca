#include "platform/pch.h"

#include "environment/effects/LensFlare.h"

CLensFlare::CLensFlare() : m_factor(1.0f) {}

CLensFlare::~CLensFlare() {}

BOOL CLensFlare::Create(C3DDevice* device, float factor)
{
    (void)device;
    // The flare texture comes with the flare renderer.
    m_factor = factor;
    return TRUE;
}

BOOL CLensFlare::AddFlare(int kind, float position, float size, float fourth, const D3DXCOLOR& colour)
{
    if (kind < 0 || kind >= kKindCount) return FALSE;
    SElement e;
    e.kind = kind;
    e.position = position;
    e.size = size;
    e.fourth = fourth;
    e.colour = colour;
    INT_PTR at = 0;
    while (at < m_elements.GetSize() && m_elements[at].position <= position) ++at;
    m_elements.InsertAt(at, e);
    return TRUE;
}

void CLensFlare::Render(C3DDevice* device, const D3DXVECTOR4& lightDirection, float size1, float size2,
                        float strength)
{
    (void)device;
    (void)lightDirection;
    (void)size1;
    (void)size2;
    (void)strength;
}
