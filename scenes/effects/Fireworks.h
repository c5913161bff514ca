// The fireworks of a scene: launched by characters, put at a place by the
// server, or a repeating show over a land field. Each firework plays a rising
// launch and a burst through the scene's effect system, with a sound at each
// stage; at most 16 count as in the air at once.
#pragma once

#include <d3dx9math.h>

#include <list>

class CEffectGroup;
class CSceneEffectSystem;

struct CFireworksData
{
    DWORD ownerId;       // 0 for a firework at a place
    WORD kind;           // 428 to 436
    BYTE color;          // 1-10 single burst, 11-21 double burst
    BYTE flags;          // bit 0: a second burst is still to come
    CEffectGroup* effects[2];  // launch, burst
    D3DXVECTOR4 position;
    DWORD repeating;
    float waitTime;
    BOOL counted;        // raised launchedCount at least once
};

class CFireworksList
{
public:
    enum { kMaxInAir = 16, kFirstKind = 428, kLastKind = 436 };

    CFireworksList();
    ~CFireworksList();

    // The scene's effect system; NULL while there is no main scene (the
    // stages then start nothing and count as started).
    void SetEffectSystem(CSceneEffectSystem* effects) { m_pEffects = effects; }

    void AddForCharacter(DWORD ownerId, int kind, int color);
    void AddForPlayer(DWORD ownerId, int kind, int color);
    void AddAtPosition(int kind, int color, float x, float y, float z, float w = 1.0f);
    void AddRepeating(int color, float x, float y, float z, float w = 1.0f);
    void Update(float dt);
    // Releases every effect and empties the list.
    void Clear();

    int GetLaunchedCount() const { return launchedCount; }
    const std::list<CFireworksData>& GetList() const { return list; }

    // Effect and sound tables (0xFFFF: no sound).
    static int GetLaunchEffect(int kind);
    static int GetBurstEffect(int kind, int colorIndex);
    static WORD GetLaunchSound(int kind);
    static WORD GetBurstSound(int kind);
    static BOOL IsValid(int kind, int color);

private:
    typedef std::list<CFireworksData>::iterator Iterator;

    static CFireworksData Make(DWORD ownerId, int kind, int color);
    BOOL StartStage(CFireworksData& f, int stage);
    void ReleaseStage(CFireworksData& f, int stage);
    Iterator Remove(Iterator it);

    int launchedCount;
    std::list<CFireworksData> list;
    CSceneEffectSystem* m_pEffects;
};
