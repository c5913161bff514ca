#include "data/objects/PreviewLights.h"

#include "engine/device/RenderState.h"
#include "engine/objects/Light.h"

namespace
{
struct SPreviewLightValues
{
    float diffuse[4];
    float ambient[4];
    float direction[3];  // before normalising
};

const SPreviewLightValues kCharaPreviewLightValues[kPreviewLightCount] = {
    {{0.376f, 0.376f, 0.345f, 1.0f}, {0.588f, 0.592f, 0.592f, 1.0f}, {0.035f, -0.161f, -0.986f}},
    {{0.196f, 0.196f, 0.196f, 1.0f}, {0.11f, 0.11f, 0.11f, 1.0f}, {-0.574f, 0.342f, -0.744f}},
    {{0.196f, 0.196f, 0.196f, 1.0f}, {0.078f, 0.078f, 0.078f, 1.0f}, {0.551f, -0.061f, -0.832f}},
};

const SPreviewLightValues kShipPreviewLightValues[kPreviewLightCount] = {
    {{0.784f, 0.784f, 0.784f, 1.0f}, {0.286f, 0.282f, 0.282f, 1.0f}, {-0.002f, -0.063f, -0.998f}},
    {{0.4f, 0.4f, 0.4f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.567f, -0.43f, -0.703f}},
    {{0.267f, 0.267f, 0.267f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {-0.636f, -0.141f, -0.759f}},
};

void FillPreviewLights(CParallelLight* lights, const SPreviewLightValues* values)
{
    for (int i = 0; i < kPreviewLightCount; ++i) {
        const SPreviewLightValues& v = values[i];
        lights[i].m_color = D3DXCOLOR(v.diffuse[0], v.diffuse[1], v.diffuse[2], v.diffuse[3]);
        lights[i].m_ambient = D3DXCOLOR(v.ambient[0], v.ambient[1], v.ambient[2], v.ambient[3]);
        D3DXVECTOR3 direction(v.direction[0], v.direction[1], v.direction[2]);
        D3DXVec3Normalize(&lights[i].m_direction, &direction);
    }
}

struct SPreviewLightSet
{
    explicit SPreviewLightSet(const SPreviewLightValues* values) { FillPreviewLights(lights, values); }
    CParallelLight lights[kPreviewLightCount];
};
}  // namespace

CParallelLight* GetCharaPreviewLights()
{
    static SPreviewLightSet set(kCharaPreviewLightValues);
    return set.lights;
}

CParallelLight* GetShipPreviewLights()
{
    static SPreviewLightSet set(kShipPreviewLightValues);
    return set.lights;
}

void InitCharaPreviewLights() { FillPreviewLights(GetCharaPreviewLights(), kCharaPreviewLightValues); }

void InitShipPreviewLights() { FillPreviewLights(GetShipPreviewLights(), kShipPreviewLightValues); }

void ApplyPreviewLights(const CParallelLight* lights, CDXRenderState* renderState)
{
    if (lights == NULL || renderState == NULL)
        return;
    for (int i = 0; i < kPreviewLightCount; ++i)
        renderState->SetLight((UINT)i, &lights[i]);
}

void ClearPreviewLights(CParallelLight* lights)
{
    if (lights == NULL)
        return;
    const D3DXCOLOR black(0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kPreviewLightCount; ++i) {
        lights[i].m_color = black;
        lights[i].m_ambient = black;
    }
}
