// One-row ramp textures that clip or fade the geometry drawn into the
// ocean's maps: an extra texture stage samples them at a coordinate made
// from each vertex's height, and alpha testing or blending does the rest.
#pragma once

#include <d3d9.h>

class C3DResource;
class CDX3DDevice;
class CDXTextureCreator;

// The ramp's texel format: the first plain texture format the device takes
// of A8, L8, A8R8G8B8 and A4R4G4B4, with the bits of its ramp channel.
BOOL ChooseRampFormat(CDX3DDevice* device, D3DFORMAT* format, UINT* bits);

// The surface-clip ramp (2 x 1): texel 0 holds 0, the last texel the maximum.
C3DResource* CreateLinearRamp(CDXTextureCreator* creator, UINT width, UINT height);
// The depth-fade ramp (256 x 1, exponent -ln 256): texel 0 holds 0, texel c
// the maximum times exp(exponent x c / (width - 1)).
C3DResource* CreateExponentialRamp(CDXTextureCreator* creator, UINT width, UINT height, const float* exponent);

const UINT kSurfaceClipRampWidth = 2;
const UINT kDepthFadeRampWidth = 256;
