// The ocean environment every world scene is: the answers of the graphics
// options and fixed defaults. The main scene inherits it and the scenes
// override what they draw or colour themselves.
#pragma once

#include "environment/ocean/OceanEnvironment.h"

class IResourceCreator;

class CMvOceanEnvironment : public IOceanEnvironment
{
public:
    CMvOceanEnvironment();
    ~CMvOceanEnvironment() override;

    int GetOceanQuality() override;
    CDXTexture* LoadOceanTexture() override;
    CDXTexture* GetWaveTexture() override;
    float GetWaveHeightScale() override { return 30.0f; }
    void RenderReflection(CDX3DDevice*) override {}
    void RenderRefraction(CDX3DDevice*) override {}
    void RenderShoal(CDX3DDevice*) override {}
    void RenderSurfaceEffects(CDX3DDevice*) override {}
    void RenderSunReflection(CDX3DDevice*) override {}
    void RenderSunGlare(CDX3DDevice*) override {}
    void* GetReflectionTarget() override { return NULL; }
    void* GetRefractionTarget() override { return NULL; }
    BOOL IsReflectionEnabled() override;
    BOOL IsShadedReflectionEnabled() override;
    BOOL IsRefractionEnabled() override;
    int GetShoalLevel() override;
    BOOL IsWaveEnabled() override;
    void GetWaterColor(D3DXVECTOR4* out) override { *out = m_waterColor; }
    void GetDeepWaterColor(D3DXVECTOR4* out) override { *out = m_deepWaterColor; }
    void GetShallowWaterColor(D3DXVECTOR4* out) override { *out = m_shallowWaterColor; }
    void GetSunColor(D3DXVECTOR4* out) override;
    float GetReflectionStrength() override { return 0.05f; }
    BOOL IsSunEnabled() override;
    BOOL IsSunHighQuality() override;
    BOOL IsWaveHighQuality() override;
    CParallelLight* GetSunLight() override;
    float GetWaveSpeed() override { return 16.0f; }
    float GetWaterLevelRange() override { return 5000.0f; }
    void GetWaterOffset(D3DXVECTOR4* out) override { *out = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f); }
    CSceneCamera* GetCamera() override;
    int GetOceanOption26() override;
    BOOL SupportsPixelShader(CDX3DDevice* device, int major, int minor) override;
    float GetGravity() override { return 980.0f; }
    float GetFarDistance() override { return 50000.0f; }
    int GetOffscreenFormat() override;
    int GetTextureSize0() override { return TextureSize(); }
    int GetTextureSize1() override { return TextureSize(); }
    int GetTextureSize2() override { return TextureSize(); }
    int GetTextureSize3() override { return TextureSize(); }
    int GetTextureSize4() override { return TextureSize(); }
    int GetWaterLevel() override { return 0; }
    float GetWaterLevelRange2() override { return GetWaterLevelRange(); }

    // The option values the answers read, as the graphics options hold them
    // now (their current half).
    struct SOceanOptions
    {
        int oceanType;     // "ocean_type"
        int oceanWave;     // "ocean_wave"
        int oceanReflect;  // "ocean_reflect"
        int oceanRefract;  // "ocean_refract"
        int oceanShoal;    // "ocean_shoal"
        int oceanSun;      // "ocean_sun"
        int oceanTex;      // "ocean_tex"
        int shadedReflection;  // kept only with pixel shaders 1.1
        int option26;
        int offscreenFormat;
    };
    virtual SOceanOptions GetOceanOptions();

    // The application's texture loader (resource id -> texture, NULL when
    // it has none) and its list of adapters whose shaders of version 2 and
    // above are unusable; without them there is no wave texture and no
    // adapter is refused.
    static void SetTextureLoader(CDXTexture* (*loader)(UINT resourceId));
    // The application's texture creator that reads the ocean texture file;
    // without it there is no ocean texture.
    static void SetOceanTextureCreator(IResourceCreator* creator);
    static IResourceCreator* GetOceanTextureCreator();
    static void SetUnusableShaderAdapterTest(BOOL (*test)(DWORD vendorId, DWORD deviceId));

    D3DXVECTOR4 m_waterColor;
    D3DXVECTOR4 m_deepWaterColor;
    D3DXVECTOR4 m_shallowWaterColor;
    D3DXVECTOR4 m_sunColorScale;

private:
    int TextureSize();
};
