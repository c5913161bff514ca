// The two fixed sets of three directional lights: the first lights the login
// scenes and the character, face and fixed-model previews, the second the
// ship preview. Each set is a static array of three lights, built with its
// initial values on first use; the application fills both again at start-up.
#pragma once

class CParallelLight;
class CDXRenderState;

enum { kPreviewLightCount = 3 };

// The first set (three lights).
CParallelLight* GetCharaPreviewLights();
// The character views call the first set by this name as well: one set.
inline CParallelLight* GetPreviewLightSet() { return GetCharaPreviewLights(); }
// The second set (three lights).
CParallelLight* GetShipPreviewLights();

// Fill a set from its initial values, each direction normalised.
void InitCharaPreviewLights();
void InitShipPreviewLights();
// Puts the three lights of a set into device lights 0, 1 and 2.
void ApplyPreviewLights(const CParallelLight* lights, CDXRenderState* renderState);
// Every colour of the set's three lights black with alpha 0.
void ClearPreviewLights(CParallelLight* lights);
