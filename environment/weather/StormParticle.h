// Wind-driven spray over the sea in heavy weather: large sprites scattered in
// a wide circle around the player, riding the waves, drifting downwind and
// cycling through a 2 x 2 atlas. The effect waits 25 s after the storm
// begins, fades in over 25 s and out over 25 s when it ends. The sprites are
// queued, sorted by depth, into the scene's effect system, which draws them.
#pragma once

#include <d3dx9math.h>

#include <vector>

#include "engine/model/effect/EffectEngine.h"

class C3DDevice;
class CEffectSystem;
class COcean;

class CStormParticle
{
public:
    // The sprite element handed to the effect system.
    struct SSprite
    {
        SEffectRenderItem item;  // kind 0, priority 0, value 1, texture handle in the sort key
        BYTE colour[4];          // blue, green, red, alpha
        float width;
        float height;
        float spare;
        float rect[4];  // u min, v min, u max, v max
        D3DXVECTOR4 position;
    };

    struct SStormParticle
    {
        float life;         // 1 at spawn, 0 at the end of its drift
        float speedFactor;  // always 1
        float travel;       // drift distance over which life goes from 1 to 0
        SSprite sprite;

        SStormParticle();
    };

    typedef std::vector<SStormParticle> CStormParticleArray;

    static const float kSpriteWidth;
    static const float kSpriteHeight;
    static const float kWaitSeconds;  // storm seen before the spray starts, and the fades
    static const int kEffectEntry = 22;

    CStormParticle();
    ~CStormParticle();

    // FALSE without an effect system or when the texture cannot be registered
    // (the array then stays empty: only the storm state is followed).
    BOOL Create(float radius, CEffectSystem* effectSystem, UINT count);
    void Update(float dt, COcean* ocean);
    void Render(C3DDevice* device);

    float GetIntensity() const { return m_intensity; }
    BOOL IsStormy() const { return m_bStormy; }
    float GetDelay() const { return m_delay; }
    int GetTextureHandle() const { return m_textureHandle; }
    const CStormParticleArray& GetSprites() const { return m_sprites; }
    CStormParticleArray& GetSprites() { return m_sprites; }

private:
    void Spawn(SStormParticle& p, const D3DXVECTOR4& player, const D3DXVECTOR4& wind, COcean* ocean);

    UINT m_count;
    float m_intensity;
    BOOL m_bStormy;
    float m_radius;
    float m_delay;
    float m_cells[4][4];
    int m_textureHandle;
    CEffectSystem* m_pEffectSystem;
    CStormParticleArray m_sprites;
};
