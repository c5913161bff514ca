#include "platform/pch.h"

#include "environment/ocean/flat/FlatOcean.h"

// The flat ocean's draw and its surface techniques are not built yet: no
// pass is recorded beyond the common vertex shader, and nothing is drawn.

BOOL CDXFlatOcean::CreateShaders(CDX3DDevice* device)
{
    m_technique = TECHNIQUE_NONE;
    return CDXOcean::CreateShaders(device);
}

void CDXFlatOcean::Render(CDX3DDevice* device)
{
    (void)device;
}
