#include "platform/pch.h"

#include "scenes/land/LandSceneOptions.h"

#include "scenes/effects/GraphicOptions.h"

namespace LandSceneOptions {
const DWORD kSmallVideoMemoryMB = 33;
}  // namespace LandSceneOptions

SLandSceneOptions GetLandSceneOptions()
{
    const CGraphicOptions& options = GetGraphicOptions();
    const SGraphicSettings& c = options.m_current;
    SLandSceneOptions o;
    o.lens = c.lens != 0;
    o.skyShader = c.skyShader != 0;
    o.starShader = c.starShader != 0;
    o.cloudBlend = c.cloudBlend != 0;
    o.oceanWave = c.oceanWave;
    o.mipmap = c.mipmap != 0;
    o.dxt = c.dxt != 0;
    o.textureSize = c.texSize3d;
    o.videoMemoryMB = options.GetVideoMemoryMB();
    o.landReflect = c.landReflect;
    o.landRefract = c.landRefract;
    o.landSurface = c.landSurface != 0;
    return o;
}

DWORD GetGroundLoadFlags(const SLandSceneOptions& options)
{
    DWORD flags = 0;
    if (options.mipmap) flags |= 1;
    if (!options.dxt) flags |= 2;
    if (options.videoMemoryMB < LandSceneOptions::kSmallVideoMemoryMB) flags |= 4;
    return flags;
}
