// The highest-quality ocean: a simulated sea tile drawn around the camera at
// three levels of detail. Not built yet: its set-up fails, so the factory
// answers no ocean for this choice, as when any ocean cannot be made.
#pragma once

#include "environment/ocean/Ocean.h"

class CDXLODStatisticalOcean : public CDXOcean
{
public:
    CDXLODStatisticalOcean() {}

    BOOL Create(CDX3DDevice*) override { return FALSE; }
    void SetWaveSize(float) override {}
    void SetWaveHeight(float) override {}
    void SetWind(float, float) override {}
    void Update(float) override {}
    void Render(CDX3DDevice*) override {}
    float GetHeight(const D3DXVECTOR4&) override { return 0.0f; }
    float GetHeightAndNormal(const D3DXVECTOR4&, D3DXVECTOR4* normal) override
    {
        if (normal != NULL)
            *normal = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
        return 0.0f;
    }
    float GetMaxWaveHeight() override { return 0.0f; }
    float GetTime() override { return 0.0f; }
};
