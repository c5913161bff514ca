#include "platform/pch.h"

#include "scenes/land/LandSceneOptions.h"

namespace LandSceneOptions {
const DWORD kSmallVideoMemoryMB = 33;
}  // namespace LandSceneOptions

SLandSceneOptions GetLandSceneOptions()
{
    // The application's defaults until the options block reaches the scenes.
    SLandSceneOptions o;
    o.lens = TRUE;
    o.oceanWave = 0;
    o.mipmap = TRUE;
    o.dxt = TRUE;
    o.textureSize = 0;
    o.videoMemoryMB = 64;
    o.landReflect = FALSE;
    o.landRefract = FALSE;
    o.landSurface = FALSE;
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
