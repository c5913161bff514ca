#include "platform/pch.h"

#include "environment/ocean/OceanFactory.h"

COcean* CreateOcean(C3DDevice* device, IOceanEnvironment* environment, int mode)
{
    (void)device;
    (void)environment;
    (void)mode;
    return NULL;
}

COcean* CreateFlatOcean(C3DDevice* device, IOceanEnvironment* environment, float farDistance)
{
    (void)device;
    (void)environment;
    (void)farDistance;
    return NULL;
}

void ReleaseOcean(COcean* ocean, C3DDevice* device)
{
    (void)ocean;
    (void)device;
}

void UpdateOcean(COcean* ocean, float dt)
{
    (void)ocean;
    (void)dt;
}

void DrawOcean(COcean* ocean, C3DDevice* device)
{
    (void)ocean;
    (void)device;
}
