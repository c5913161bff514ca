// The small recurring noises of a field (creatures and the like) placed at
// fixed points by the field's data: each point plays its sound at random
// intervals while the player is near it, and only in fair weather.
#pragma once

#include <d3dx9math.h>

#include <list>

class CMvChildLifeSound
{
public:
    enum { kKindNone = 6 };

    CMvChildLifeSound() : kind(kKindNone), position(0.0f, 0.0f, 0.0f, 1.0f), timer(0.0f) {}

    DWORD kind;  // 0 to 5; 6 none
    D3DXVECTOR4 position;
    float timer;  // seconds until the next play
};

// What a life sound needs to know of the world at the moment it is stepped.
struct SLifeSoundWorld
{
    BOOL hasPlayer;
    D3DXVECTOR3 player;
    int fieldKind;       // -1 without a current field
    BOOL mainScene;      // a main scene is current
    BOOL night;          // its IsNight answer
    int weatherKind;     // bits 12 to 14 of the field-environment word
    BOOL specialField;
};

class CMvLifeSoundList
{
public:
    // Empties the list, then one point per record of the current field.
    void Build();
    // The same from records of 16 bytes (kind, x, y, z).
    void BuildFrom(const BYTE* records, DWORD count);
    void Clear();
    void UpdateAll(float dt);
    void UpdateAll(float dt, const SLifeSoundWorld& world);
    // FALSE when the point played nothing.
    static BOOL Play(const CMvChildLifeSound& point, const SLifeSoundWorld& world);
    // 5.0 to 14.8 seconds.
    static float NewTimer();
    static WORD GetKindSound(DWORD kind);
    // The world as the application sees it now.
    static void GetWorld(SLifeSoundWorld* out);

    std::list<CMvChildLifeSound>& GetPoints() { return m_points; }
    size_t GetCount() const { return m_points.size(); }

private:
    std::list<CMvChildLifeSound> m_points;
};
