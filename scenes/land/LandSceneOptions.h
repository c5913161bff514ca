// The graphics options the land and port scenes read when they build their
// world, taken at the moment of use.
#pragma once

#include <windows.h>

struct SLandSceneOptions {
    BOOL lens;          // "lens": the lens flare
    BOOL skyShader;     // the sky dome's vertex shader
    BOOL starShader;    // the stars' vertex shader
    BOOL cloudBlend;    // normal-mapped clouds
    int oceanWave;      // "ocean_wave": 3 makes the rain ripples
    BOOL mipmap;        // "mipmap"
    BOOL dxt;           // "dxt"
    int textureSize;    // "3dtexsize"
    DWORD videoMemoryMB;
    BOOL landReflect;   // "landreflect"
    BOOL landRefract;   // "landrefract"
    BOOL landSurface;   // "landsurface"
};

SLandSceneOptions GetLandSceneOptions();
// Ground load flags: bit 0 mipmaps, bit 1 no DXT, bit 2 below 33 MB of video memory.
DWORD GetGroundLoadFlags(const SLandSceneOptions& options);
