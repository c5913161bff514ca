// Rain as thin lines: every visible drop becomes one line from the drop back
// along its motion, from a faint head to an invisible tail, all drawn in one
// call from a dynamic buffer.
#pragma once

#include "environment/weather/FallParticle.h"

struct SRainVertex
{
    float x, y, z;
    D3DCOLOR colour;
};

class CRain : public CFallParticle
{
public:
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    // A rain line is never more opaque than this (of 255).
    static constexpr int kMaxAlpha = 32;

    CRain();

    BOOL CreateDeviceObjects(CDX3DDevice* device) override;
    void BuildVertices(CDX3DDevice* device, const D3DXVECTOR4& displacement) override;
    void Render(CDX3DDevice* device);

    D3DXCOLOR m_colour;  // red, green and blue colour the lines
};
