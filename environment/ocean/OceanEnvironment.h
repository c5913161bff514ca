// What the ocean renderers, the sky and the effect managers ask of the world
// scene they draw for: the ocean quality and water passes the graphics
// options allow, the water colours, the sun light, the camera, and the
// callbacks that draw the reflected, refracted and surface layers into the
// ocean's passes. Each world scene is its own ocean environment.
#pragma once

#include <d3dx9math.h>

class C3DDevice;
class CDXTexture;
class CParallelLight;
class CSceneCamera;

class IOceanEnvironment
{
public:
    virtual ~IOceanEnvironment() {}
    // 1 simple waves, 2 statistical ocean, anything else flat water.
    virtual int GetOceanQuality() = 0;
    virtual int LoadOceanData() = 0;
    virtual CDXTexture* GetWaveTexture() = 0;
    virtual float GetWaveHeightScale() = 0;
    virtual void RenderReflection(C3DDevice* device) = 0;
    virtual void RenderRefraction(C3DDevice* device) = 0;
    virtual void RenderShoal(C3DDevice* device) = 0;
    virtual void RenderSurfaceEffects(C3DDevice* device) = 0;
    virtual void RenderSunReflection(C3DDevice* device) = 0;
    virtual void RenderSunGlare(C3DDevice* device) = 0;
    virtual void* GetReflectionTarget() = 0;
    virtual void* GetRefractionTarget() = 0;
    virtual BOOL IsReflectionEnabled() = 0;
    virtual BOOL IsShadedReflectionEnabled() = 0;
    virtual BOOL IsRefractionEnabled() = 0;
    virtual int GetShoalLevel() = 0;
    virtual BOOL IsWaveEnabled() = 0;
    virtual void GetWaterColor(D3DXVECTOR4* out) = 0;
    virtual void GetDeepWaterColor(D3DXVECTOR4* out) = 0;
    virtual void GetShallowWaterColor(D3DXVECTOR4* out) = 0;
    virtual void GetSunColor(D3DXVECTOR4* out) = 0;
    virtual float GetReflectionStrength() = 0;
    virtual BOOL IsSunEnabled() = 0;
    virtual BOOL IsSunHighQuality() = 0;
    virtual BOOL IsWaveHighQuality() = 0;
    virtual CParallelLight* GetSunLight() = 0;
    virtual float GetWaveSpeed() = 0;
    virtual float GetWaterLevelRange() = 0;
    virtual void GetWaterOffset(D3DXVECTOR4* out) = 0;
    virtual CSceneCamera* GetCamera() = 0;
    virtual int GetOceanOption26() = 0;
    virtual BOOL SupportsPixelShader(C3DDevice* device, int major, int minor) = 0;
    virtual float GetGravity() = 0;
    virtual float GetFarDistance() = 0;
    virtual int GetOffscreenFormat() = 0;
    virtual int GetTextureSize0() = 0;
    virtual int GetTextureSize1() = 0;
    virtual int GetTextureSize2() = 0;
    virtual int GetTextureSize3() = 0;
    virtual int GetTextureSize4() = 0;
    virtual int GetWaterLevel() = 0;
    virtual float GetWaterLevelRange2() = 0;
};
