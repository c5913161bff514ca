// The scene side of the ocean tests: an ocean environment whose options,
// sun and callbacks a test scripts, and a texture creator that counts the
// files it reads.
#pragma once

#include <functional>

#include "engine/texture/Texture.h"
#include "scenes/base/OceanEnvironment.h"
#include "engine/objects/Light.h"

class CTestOceanEnvironment : public CMvOceanEnvironment
{
public:
    typedef std::function<void(CDX3DDevice*)> Callback;

    CTestOceanEnvironment()
    {
        options = SOceanOptions();
        options.oceanTex = 1;  // 256 maps
        options.offscreenFormat = D3DFMT_A8R8G8B8;
        sun.m_direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
        sun.m_color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        sun.m_ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    }

    SOceanOptions GetOceanOptions() override { return options; }
    CParallelLight* GetSunLight() override { return &sun; }
    // The clock's wrap period and the shadow blur radius.
    float GetFarDistance() override { return wrapPeriod; }
    int GetWaterLevel() override { return blur; }

    void RenderReflection(CDX3DDevice* d) override { Call(0, onReflection, d); }
    void RenderRefraction(CDX3DDevice* d) override { Call(1, onRefraction, d); }
    void RenderShoal(CDX3DDevice* d) override { Call(2, onShoal, d); }
    void RenderSurfaceEffects(CDX3DDevice* d) override { Call(3, onFoam, d); }
    void RenderSunReflection(CDX3DDevice* d) override { Call(4, onShadow, d); }
    void RenderSunGlare(CDX3DDevice* d) override { Call(5, onShadowExtra, d); }

    SOceanOptions options;
    CParallelLight sun;
    float wrapPeriod = 50000.0f;
    int blur = 0;
    Callback onReflection, onRefraction, onShoal, onFoam, onShadow, onShadowExtra;
    int calls[6] = {};

private:
    void Call(int i, const Callback& f, CDX3DDevice* d)
    {
        ++calls[i];
        if (f)
            f(d);
    }
};

class CCountingTextureCreator : public CTextureCreator
{
public:
    BOOL ReadFile(IFile* file, CRefBuffer* out) override
    {
        ++reads;
        return CTextureCreator::ReadFile(file, out);
    }
    int reads = 0;
};

// Registers a counting creator as the application's ocean texture creator
// for the scope.
class COceanTextureScope
{
public:
    explicit COceanTextureScope(CDX3DDevice* device)
    {
        creator.SetDevice(device);
        CMvOceanEnvironment::SetOceanTextureCreator(&creator);
    }
    ~COceanTextureScope() { CMvOceanEnvironment::SetOceanTextureCreator(NULL); }
    CCountingTextureCreator creator;
};
