// Rain and snow of a world scene. Until the particles are built the
// controller keeps its flags and rain amount (0) and draws nothing.
#pragma once

class C3DDevice;

class CWeatherController
{
public:
    CWeatherController();
    ~CWeatherController();

    // splashes: make the rain ripple layer too; mode 0 sea scale, 1 land.
    BOOL Create(C3DDevice* device, BOOL splashes, int mode);
    void Release(C3DDevice* device);
    void ResetNow();
    void CreateRippleLayer(C3DDevice* device);
    void DestroyRippleLayer();
    void Update(float dt, BOOL raining);
    void Render(C3DDevice* device);
    void RenderRipples(C3DDevice* device);

    float GetRainAmount() const { return m_rainAmount; }
    BOOL HasRippleLayer() const { return m_bRipples; }
    int GetMode() const { return m_mode; }

private:
    float m_rainAmount;
    BOOL m_bRipples;
    int m_mode;
};
