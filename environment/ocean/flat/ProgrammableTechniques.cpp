// The techniques that combine the maps in pixel shaders. Their shader texts
// are not in the resource library yet, so neither can be recorded and the
// choice moves on to the fixed-function techniques.
#include "platform/pch.h"

#include "environment/ocean/flat/SurfaceTechniques.h"

BOOL COceanSurfaceTechniques::CreatePixelShader20Technique(CDX3DDevice*)
{
    return FALSE;
}

BOOL COceanSurfaceTechniques::CreatePixelShader11Technique(CDX3DDevice*)
{
    return FALSE;
}
