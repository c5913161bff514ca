// The sky of a world scene: the scattering dome, the sun, the moon and the
// stars, driven once a frame by the game time, the latitude and the weather
// of the player's cell. Also the process-wide time-of-day and weather
// overrides that the clouds and the weather read, and what the sky asks of
// the running scene (its sky overrides and environment preset).
#pragma once

#include <d3dx9math.h>

class CDX3DDevice;
class CCamera;
class CScatteringContinuousSky;
class CSun;
class CMoon;
class CStar;
class IResourceCreator;
struct SSkyKey;

// The active environment preset of the running scene, as the sky, the clouds
// and the weather read it.
struct SSkyScenePreset {
    float cloudAmount;   // fraction of cloud pieces alive
    float fogStart;      // near cloud layer fog
    float fogEnd;
    float haze;          // the sky's haze amount
    float overcast;      // the weather step's three values
    float cloudCover;
    float skyClearness;
};

// What the sky reads of the running world scene. The scenes install one;
// without it the answers are "none".
class ISkyScene
{
public:
    virtual ~ISkyScene() {}
    // The scene's overrides of the day fraction, the month and the latitude
    // (radians); 0 where it sets none.
    virtual float GetDayFractionOverride() { return 0.0f; }
    virtual float GetMonthOverride() { return 0.0f; }
    virtual float GetLatitudeOverride() { return 0.0f; }
    // The sky environment record that replaces the grid's; -1 for none.
    virtual int GetEnvironmentRecordOverride() { return -1; }
    // FALSE when no preset is active.
    virtual BOOL GetEnvironmentPreset(SSkyScenePreset& /*out*/) { return FALSE; }
};

// NULL restores the answers "none".
void SetSkyScene(ISkyScene* scene);
ISkyScene& GetSkyScene();

// The application's texture creator, through which the sun, the moon, the
// stars and the clouds load their textures; NULL until the application sets
// it (the objects then load nothing).
void SetSkyTextureCreator(IResourceCreator* creator);
IResourceCreator* GetSkyTextureCreator();

// The weather code of the player's cell as the sky takes it: 0 in the field
// 0x8A40000, else bits 12-14 of the game core's cell weather word; the
// override's code while the override is on; the kind-18 weather in a field of
// kind 18. 0 without a game core.
int GetSkyWeatherCode();

class CSkyController
{
public:
    CSkyController();
    ~CSkyController();

    // Builds the dome (radius 0.9 x the camera's far plane), then the sun, the
    // moon and the stars (farStars: the deck and real-time land scenes 1).
    // FALSE, with nothing else made, when the dome cannot be made.
    BOOL Create(CDX3DDevice* device, int farStars);
    void Destroy(CDX3DDevice* device);
    // The camera's far plane changed: dome, sun and moon follow it.
    void OnFarPlaneChanged(CDX3DDevice* device);
    // The weather values at once from the current weather code.
    void InitWeather();
    // The weather transition and the astronomy (dt in seconds, latitude in
    // radians).
    void UpdateTime(float dt, float latitude);
    // The scene's current sky key, its haze colour already the scene's fog.
    void ApplySkyKey(const SSkyKey& key);
    // Sun and moon colours and positions; cloudiness is the clouds' cover
    // towards the sun (0..1).
    void UpdateLights(CDX3DDevice* device, float cloudiness);
    // Dome, sun and moon.
    void Render(CDX3DDevice* device);
    void RenderStars(CDX3DDevice* device);

    // The sky's light direction (the sun's, the moon's at night);
    // (0, -1, 0, 0) without a sky or for a zero direction.
    void GetLightDirection(D3DXVECTOR4& out) const;
    // The larger of the sun visibility and the moon strength; 0 without a sky.
    float GetSkyBrightness() const;
    // 0 without a sky.
    float GetSunVisibility() const;
    float GetMoonStrength() const;
    // The sky's light colour with alpha 1; white without a sky.
    void GetSunColor(D3DXCOLOR& out) const;
    // The sky colour a camera sees at the horizon; white without a sky.
    void GetSkyColor(D3DXCOLOR& out, const CCamera* camera) const;
    // The directions towards the sun and the moon of the last UpdateTime.
    const D3DXVECTOR4& GetSunDirection() const { return m_sunDirection; }
    const D3DXVECTOR4& GetMoonDirection() const { return m_moonDirection; }
    // The sky's rotation from the celestial frame to the world.
    const D3DXMATRIX& GetSkyRotation() const { return m_skyRotation; }

    CScatteringContinuousSky* GetSky() const { return m_sky; }
    CSun* GetSun() const { return m_sun; }
    CMoon* GetMoon() const { return m_moon; }
    CStar* GetStars() const { return m_stars; }
    float GetOvercast() const { return m_overcast; }
    float GetCloudCover() const { return m_cloudCover; }
    float GetSkyClearness() const { return m_clearness; }
    float GetDayFraction() const { return m_dayFraction; }
    // The scenes keep a heading with the sky; the sky itself does not use it.
    float GetHeading() const { return m_heading; }
    void SetHeading(float radians) { m_heading = radians; }

    // Process-wide overrides read by the sky, the clouds and the weather.
    static void SetTimeOfDayOverride(float value);
    static float GetTimeOfDayOverride();
    static void SetWeatherOverride(BOOL enabled, DWORD code, BYTE flag);
    static BOOL IsWeatherOverridden();
    static DWORD GetWeatherOverrideCode();
    // The byte set with the override (1 until one is set): the clouds and
    // the weather take it as the wind strength.
    static BYTE GetWeatherOverrideByte();

    // The day curve of the extinction blend: 0.5 at midnight and noon's
    // opposite ends (t = 0 and 1), night extinction for t 0.1 to 0.4, day
    // extinction for t 0.6 to 0.9.
    static float ExtinctionBlendOfDay(float t);
    // The rotation of the sky for a latitude (radians), month and day fraction.
    static void ComputeSkyRotation(D3DXMATRIX& out, float latitude, float month, float dayFraction);

private:
    CSkyController(const CSkyController&);
    CSkyController& operator=(const CSkyController&);

    void StepWeather(float dt, int code);

    D3DXMATRIX m_skyRotation;
    CSun* m_sun;
    CMoon* m_moon;
    CStar* m_stars;
    CScatteringContinuousSky* m_sky;
    float m_overcast;
    float m_cloudCover;
    float m_clearness;
    float m_dayFraction;
    float m_heading;
    D3DXVECTOR4 m_sunDirection;
    D3DXVECTOR4 m_moonDirection;
};
