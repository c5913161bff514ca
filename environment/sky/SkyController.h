// The sky of a world scene: scattering dome, sun, moon and stars, driven by
// the game time, the latitude and the weather. Until the sky objects are
// built the controller makes none of them: it keeps its weather values and
// heading, answers as a sky without a sun object, and draws nothing.
#pragma once

#include <d3dx9math.h>

#include "environment/sky/SkyDome.h"

class C3DDevice;
class CCamera;

class CSkyController
{
public:
    CSkyController();
    ~CSkyController();

    // mode: 0 sea scale, 1 land scale. FALSE when the sky dome cannot be made.
    BOOL Create(C3DDevice* device, int mode);
    void Destroy(C3DDevice* device);
    void OnFarPlaneChanged(C3DDevice* device);
    void InitWeather();
    void UpdateTime(float dt, float latitude);
    // The 200-byte sky key of the colour table, with the scene's haze put in.
    void ApplySkyKey(const BYTE* key);
    void UpdateLights(C3DDevice* device, float cloudiness);
    void Render(C3DDevice* device, float cloudCover);
    void RenderStars(C3DDevice* device);
    // The light direction; (0, -1, 0, 0) without a sky or for a zero one.
    void GetLightDirection(D3DXVECTOR4& out) const;
    // The larger of the sun's and the moon's brightness; 0 without a sky.
    float GetSkyBrightness() const;
    // The sky colour seen from a camera; white without a sun object.
    void GetSkyColor(D3DXCOLOR& out, const CCamera* camera) const;

    // The sun object, NULL while there is none.
    const CScatteringContinuousSky* GetSunObject() const { return m_sky; }
    float GetOvercast() const { return m_overcast; }
    float GetCloudCover() const { return m_cloudCover; }
    float GetHeading() const { return m_heading; }
    void SetHeading(float radians) { m_heading = radians; }
    int GetMode() const { return m_mode; }

    // Process-wide overrides read by the sky, the clouds and the weather.
    static void SetTimeOfDayOverride(float value);
    static float GetTimeOfDayOverride();
    static void SetWeatherOverride(BOOL enabled, DWORD code, BYTE flag);
    static BOOL IsWeatherOverridden();

private:
    CScatteringContinuousSky* m_sky;
    float m_overcast;
    float m_cloudCover;
    float m_clearness;
    float m_dayFraction;
    float m_heading;
    int m_mode;
};
