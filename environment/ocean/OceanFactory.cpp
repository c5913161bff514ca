#include "platform/pch.h"

#include "environment/ocean/OceanFactory.h"

#include <new>

#include "engine/device/DX3DDevice.h"
#include "environment/ocean/OceanEnvironment.h"
#include "environment/ocean/flat/FlatOcean.h"
#include "environment/ocean/simplewave/SimpleWaveOcean.h"
#include "environment/ocean/statistical/LODStatisticalOcean.h"

namespace
{
// A failed set-up is released and destroyed before the factory answers.
COcean* SetUp(COcean* ocean, C3DDevice* device, IOceanEnvironment* environment)
{
    if (ocean == NULL)
        return NULL;
    ocean->m_pEnvironment = environment;
    if (!ocean->Create(device))
    {
        ocean->Release(device);
        delete ocean;
        return NULL;
    }
    return ocean;
}
}  // namespace

EOceanKind ChooseOceanKind(int forceFlat, int quality, const D3DCAPS9& caps)
{
    if (forceFlat == 1)
        return OCEAN_FLAT;
    switch (quality)
    {
    case 1:
        return OCEAN_SIMPLE_WAVE;
    case 2:
        if (caps.VertexShaderVersion >= D3DVS_VERSION(1, 1) && caps.PixelShaderVersion >= D3DPS_VERSION(2, 0))
            return OCEAN_STATISTICAL;
        return OCEAN_SIMPLE_WAVE;
    default:
        return OCEAN_FLAT;
    }
}

COcean* CreateOcean(C3DDevice* device, IOceanEnvironment* environment, int forceFlat)
{
    if (device == NULL)
        return NULL;
    const int quality = (forceFlat != 1 && environment != NULL) ? environment->GetOceanQuality() : 0;
    COcean* ocean = NULL;
    switch (ChooseOceanKind(forceFlat, quality, device->GetCaps()))
    {
    case OCEAN_SIMPLE_WAVE:
        ocean = new (std::nothrow) CDXSimpleWaveOcean;
        break;
    case OCEAN_STATISTICAL:
        ocean = new (std::nothrow) CDXLODStatisticalOcean;
        break;
    default:
        ocean = new (std::nothrow) CDXFlatOcean;
        break;
    }
    return SetUp(ocean, device, environment);
}

COcean* CreateFlatOcean(C3DDevice* device, IOceanEnvironment* environment, float minFarDistance)
{
    if (device == NULL)
        return NULL;
    CDXFlatOcean* flat = new (std::nothrow) CDXFlatOcean;
    if (SetUp(flat, device, environment) == NULL)
        return NULL;
    flat->m_minFarDistance = minFarDistance;
    return flat;
}

void ReleaseOcean(COcean* ocean, C3DDevice* device)
{
    if (ocean == NULL)
        return;
    ocean->Release(device);
    delete ocean;
}

void UpdateOcean(COcean* ocean, float dt)
{
    if (ocean != NULL)
        ocean->Update(dt);
}

void DrawOcean(COcean* ocean, C3DDevice* device)
{
    if (ocean != NULL)
        ocean->Render(device);
}
