// Whether the device can draw a depth-only pass first (it can mask colour
// writes); the character, part and fixed models then lay their depth before
// a faded or translucent colour pass.
#pragma once

#include "engine/device/DX3DDevice.h"

inline BOOL HasDepthPrePass(C3DDevice* device)
{
    return (device->GetCaps().PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE) != 0;
}
