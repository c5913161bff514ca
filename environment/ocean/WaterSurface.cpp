#include "environment/ocean/WaterSurface.h"

#include <algorithm>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"

namespace
{
// The ramp coordinate sits a little past texel 0 at the fade plane.
const float kDepthFadeBias = 1.0f / 128.0f;
const float kMinimumFadeFactor = 0.5f;

void HandToExtraStage(CDX3DDevice* device, const D3DXMATRIX& transform)
{
    CDXTextureLayer& stage = device->GetExtraStage();
    stage.SetTransform(kRampTransformFlags, transform);
    device->ApplyExtraStage();
}
}  // namespace

void BuildSurfaceClipTransform(D3DXMATRIX* out, const D3DXMATRIX& view, float clipHeight)
{
    D3DXMATRIX flip;
    D3DXMatrixIdentity(&flip);
    flip._33 = -1.0f;
    D3DXMATRIX toWorld;
    MatrixInverseRigid(&toWorld, &view);
    D3DXMATRIX pick(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    pick._21 = 1.0f;
    pick._41 = 0.5f - clipHeight;
    D3DXMATRIX temp;
    D3DXMatrixMultiply(&temp, &flip, &toWorld);
    D3DXMatrixMultiply(out, &temp, &pick);
}

float GetDepthFadeLength(const D3DXMATRIX& view, float range)
{
    return range * std::max(view._23, kMinimumFadeFactor);
}

void BuildDepthFadeTransform(D3DXMATRIX* out, const D3DXMATRIX& view, const D3DXVECTOR4& eye, float waterLevel,
                             float offset, float range)
{
    const float k = GetDepthFadeLength(view, range);
    *out = D3DXMATRIX(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    out->_11 = -view._21 / k;
    out->_21 = -view._22 / k;
    out->_31 = view._23 / k;
    out->_41 = kDepthFadeBias - (eye.y - waterLevel - offset) / k;
}

void SetSurfaceClipTransform(CDX3DDevice* device, float clipHeight)
{
    const CCamera* camera = device->GetCamera();
    if (camera == NULL)
        return;
    D3DXMATRIX transform;
    BuildSurfaceClipTransform(&transform, camera->GetViewMatrix(), clipHeight);
    HandToExtraStage(device, transform);
}

void SetDepthFadeTransform(CDX3DDevice* device, float waterLevel, float offset, float range)
{
    const CCamera* camera = device->GetCamera();
    if (camera == NULL)
        return;
    D3DXMATRIX transform;
    BuildDepthFadeTransform(&transform, camera->GetViewMatrix(), camera->GetEye(), waterLevel, offset, range);
    HandToExtraStage(device, transform);
}

void MakeReflectionCamera(CCamera* out, const CCamera* in, float level)
{
    *out = *in;
    const D3DXPLANE water(0.0f, 1.0f, 0.0f, -level);
    out->Reflect(&water);
}
