// The precipitation of the sea, deck, real-time land and real-time port
// scenes: one rain and one snow system and, at the highest foam level, the
// rain ripple layer. Each frame the weather of the player's cell becomes
// target strengths that the current ones approach at fixed rates.
#pragma once

#include <d3dx9math.h>

class C3DDevice;
class CRain;
class CRainSplash;
class CSnow;
struct SFallParticleParams;

// What the weather reads of the world once a frame.
struct SWeatherInputs
{
    DWORD cellCode;  // the player's cell; 0 on the field 0x8A40000
    D3DXVECTOR4 windDirection;
    BYTE windLevel;
    BOOL overridden;  // the weather override of the sky
    DWORD overrideCode;
    BYTE overrideWind;
    BOOL fieldKind18;  // the current field is of kind 18: its own values
    DWORD fieldWeather;
    BYTE fieldWind;
    BOOL landBattle;
    // On field 0x10600000 with the player's model on ground kind 3: dry.
    BOOL sheltered;
    D3DXVECTOR4 playerPosition;

    // Kind 18's value, else the override's, else the cell's.
    DWORD CurrentCode() const;
};

void ReadWeatherInputs(SWeatherInputs* out);

class CWeatherController
{
public:
    CWeatherController();
    ~CWeatherController();

    // withRipples: the ocean's foam level is 3; landScale: the real-time land scene.
    BOOL Create(C3DDevice* device, BOOL withRipples, BOOL landScale);
    void Destroy(C3DDevice* device);
    // The scenes' name for Destroy.
    void Release(C3DDevice* device) { Destroy(device); }
    void CreateRippleLayer(C3DDevice* device);
    void DestroyRippleLayer();
    // overcast: the centre cell of the cloud component shows its cloud plane.
    void Update(float dt, BOOL overcast);
    void FillVertices(C3DDevice* device);
    void Render(C3DDevice* device);
    // The weather at once, without fades and without the overcast condition.
    void ResetNow();
    void RenderFoam(C3DDevice* device);

    float GetRainAmount() const { return m_rainStrength; }
    float GetSnowAmount() const { return m_snowStrength; }
    BOOL HasRippleLayer() const { return m_pRipples != NULL; }
    CRain* GetRain() const { return m_pRain; }
    CSnow* GetSnow() const { return m_pSnow; }
    CRainSplash* GetRippleLayer() const { return m_pRipples; }

    // The particle parameters of the two scales (o1 and o2 are the field's
    // altitude offsets 1 and 2).
    static void MakeRainParams(SFallParticleParams* out, BOOL landScale, float o1, float o2);
    static void MakeSnowParams(SFallParticleParams* out, BOOL landScale, float o1, float o2);
    // Targets (rain, snow) of a weather code.
    static void TargetsOf(DWORD code, float* rain, float* snow);
    // One step of the current strengths toward their targets.
    static float StepRain(float strength, float target, float dt);
    static float StepSnow(float strength, float target, float dt);

private:
    void SetRippleIntensity();

    CRain* m_pRain;
    CSnow* m_pSnow;
    CRainSplash* m_pRipples;
    float m_rainStrength;
    float m_snowStrength;
};
