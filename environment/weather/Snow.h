// Snow as textured flakes: every visible flake becomes a quad in the view
// plane, one flake size wide and stretched along its on-screen motion (one to
// two sizes long), all drawn in one call with the flake texture.
#pragma once

#include "environment/weather/FallParticle.h"

class C3DResource;
class IResourceCreator;

struct SSnowVertex
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};

class CSnow : public CFallParticle
{
public:
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    static constexpr UINT kFlakeTextureFile = 97;

    CSnow();
    ~CSnow() override;

    // The pool and buffer, then the flake texture from data file 97; FALSE
    // when either fails (what was made stays until Release).
    BOOL Create(CDX3DDevice* device, const SFallParticleParams& params, IResourceCreator* textureCreator);
    void Release() override;
    BOOL CreateDeviceObjects(CDX3DDevice* device) override;
    void BuildVertices(CDX3DDevice* device, const D3DXVECTOR4& displacement) override;
    void Render(CDX3DDevice* device);

    C3DResource* GetTexture() const { return m_pTexture; }

    C3DResource* m_pTexture;
    D3DXCOLOR m_colour;  // red, green and blue are used
};

// A texture made by the creator from a data file, or NULL (shared by the
// weather objects that load one texture file each).
C3DResource* LoadWeatherTexture(UINT dataFileIndex, IResourceCreator* textureCreator);
