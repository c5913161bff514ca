// World state the main scene keeps for the server's presentations: the
// phenomenon (one server-placed effect with its sounds and a fixed view),
// the scene path (a camera path with an effect and a timed sound cue) and
// the environment preset with the sky values that override the sky's own.
#pragma once

#include <d3dx9math.h>

#include "models/common/ModelTables.h"  // kNoEffectId

class CEffectContainer;
class CMvSeObjSet;
class CMvSeObj;
class CDataPhenomena;
class CDataLore;

// Makes effect containers in the scene's effect manager; NULL when none is
// made.
class ISceneEffectMaker
{
public:
    virtual ~ISceneEffectMaker() {}
    virtual CEffectContainer* CreateEffectById(int effectId, int count) = 0;
};

// What the scenes use of a phenomena record.
struct SPhenomenonRecord
{
    WORD effectId;  // 1148: none
    float eye[3];
    float target[3];
    float height;
    WORD angle;     // degrees
};
BOOL GetPhenomenonRecord(const CDataPhenomena* data, SPhenomenonRecord* out);

// What the scenes use of a lore or fantasy-sea record.
struct SScenePathRecord
{
    WORD id;
    WORD effectId;  // 1148: none
    BYTE mode;
    float startEye[3];
    float startTarget[3];
    float endEye[3];
    float endTarget[3];
    float height;
    WORD angle;
    BYTE noEffect;
    DWORD times[5];  // milliseconds
};
BOOL GetScenePathRecord(const CDataLore* data, SScenePathRecord* out);

class CScenePhenomenon
{
public:
    CScenePhenomenon();

    // The server's phenomenon; record NULL when the table has none.
    void SetPhenomenon(BOOL on, DWORD id, float x, float z, int range, const SPhenomenonRecord* record);
    // Once a frame. player: the player's position, NULL while the player is
    // absent; record: the phenomenon's record or NULL; setB: the set that
    // holds the phenomenon's sounds.
    void UpdatePhenomenon(const D3DXVECTOR4* player, const D3DXVECTOR3& cameraEye, const SPhenomenonRecord* record,
                          ISceneEffectMaker* maker, CMvSeObjSet& setB);
    // Ends the running effect (the scene is destroyed).
    void EndEffect();

    void SetEventCameraLock(int v) { eventCameraLock = v; }
    int GetEventCameraLock() const { return eventCameraLock; }
    void SetEventInputLock(int v) { eventInputLock = v; }
    int GetEventInputLock() const { return eventInputLock; }

    DWORD phenomenonMode;
    DWORD phenomenonId;
    D3DXVECTOR4 phenomenonPos;
    D3DXVECTOR4 fixedViewTarget;
    D3DXVECTOR4 fixedViewEye;
    CEffectContainer* phenomenonEffect;
    CMvSeObj* phenomenonSound;
    WORD phenomenonAngle;
    int phenomenonRange;
    int eventCameraLock;
    int eventInputLock;
};

class CScenePath
{
public:
    CScenePath();

    // Starts the record's path when its id is the low 16 bits of id. Returns
    // TRUE when the lore stage is to be pushed (the path has a mode).
    BOOL StartScenePath(const SScenePathRecord* record, DWORD id, float x, float z, BOOL playerPresent,
                        ISceneEffectMaker* maker);
    // The fantasy-sea start arms its cue whatever the record gave.
    void ArmCue(DWORD id);
    // Terminates the path's effect; the caller clears the forced weather and
    // the sky override. FALSE.
    BOOL StopScenePath();
    // Advances cueClock by dt: while no cue is armed it starts again at 0
    // once it has reached 60 s.
    void AdvanceCueClock(float dt);
    void UpdateScenePathCue(float clock);

    void SetScenePathTime(int i, float t) { if (i >= 0 && i < 5) scenePathTimes[i] = t; }
    float GetScenePathTime(int i) const { return i >= 0 && i < 5 ? scenePathTimes[i] : 0.0f; }
    void SetScenePathRemaining(float t) { scenePathRemaining = t; }
    float GetScenePathRemaining() const { return scenePathRemaining; }
    void SetScenePathTotal(float t) { scenePathTotal = t; }
    float GetScenePathTotal() const { return scenePathTotal; }
    void SetScenePathMode(BYTE m) { scenePathMode = m; }
    BYTE GetScenePathMode() const { return scenePathMode; }

    WORD scenePathAngle;
    D3DXVECTOR4 pathStartTarget;
    D3DXVECTOR4 pathStartEye;
    D3DXVECTOR4 pathEndTarget;
    D3DXVECTOR4 pathEndEye;
    CEffectContainer* scenePathEffect;
    float scenePathTimes[5];
    float scenePathRemaining;
    float scenePathTotal;
    BYTE scenePathMode;
    float cueStart;
    float cueClock;
    DWORD cueRecordId;
};

// One of the 15 fixed environment presets: 21 floats (fog and clear colour,
// fog start and end, sky and cloud colours, cloud factor, near-cloud fog,
// sky colour value and the sky's weather step values).
struct SEnvironmentPreset
{
    float values[21];
};
const int kEnvironmentPresetCount = 15;

class CSceneEnvironmentValues
{
public:
    CSceneEnvironmentValues();

    // NULL for an index outside 0 to 14.
    const SEnvironmentPreset* GetEnvironmentPreset() const;
    void SetSkyTimeOfDay(float v);
    void SetSkyDate(float v);
    void SetSkyLatitude(float v);

    int environmentPreset;
    int environmentPresetOverride;
    float skyTimeOfDay;
    float skyDate;
    float skyLatitude;
    int colorSetOverride;
};
