// The scenes' ocean objects: the factory that picks the ocean renderer for
// the scene's quality and the device, and the calls the scenes make on the
// ocean they keep (NULL meaning no water: every call then does nothing).
#pragma once

#include <d3d9.h>

class C3DDevice;
class COcean;
class IOceanEnvironment;

enum EOceanKind
{
    OCEAN_FLAT = 0,
    OCEAN_SIMPLE_WAVE,
    OCEAN_STATISTICAL,
};

// The renderer for a forced-flat flag (1 forces the flat ocean whatever the
// quality), the environment's ocean quality (1 simple waves, 2 statistical,
// other flat) and the device: the statistical ocean needs vertex shaders 1.1
// and pixel shaders 2.0, else it falls to the simple waves.
EOceanKind ChooseOceanKind(int forceFlat, int quality, const D3DCAPS9& caps);

// The ocean chosen by the forced-flat flag and the scene's ocean quality;
// NULL when it cannot be made.
COcean* CreateOcean(C3DDevice* device, IOceanEnvironment* environment, int forceFlat);
// A flat ocean that reaches at least minFarDistance; NULL when it cannot be made.
COcean* CreateFlatOcean(C3DDevice* device, IOceanEnvironment* environment, float minFarDistance);
// Releases the ocean's device objects and deletes it; NULL does nothing.
void ReleaseOcean(COcean* ocean, C3DDevice* device);
void UpdateOcean(COcean* ocean, float dt);
void DrawOcean(COcean* ocean, C3DDevice* device);
