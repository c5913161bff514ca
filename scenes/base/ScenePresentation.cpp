#include "scenes/base/ScenePresentation.h"

#include <math.h>
#include <string.h>

#include "data/SoundEffects.h"
#include "data/tables/DataRecords.h"
#include "engine/objects/EffectContainer.h"
#include "models/common/ModelTables.h"
#include "scenes/base/SceneSounds.h"
#include "sound/SeObj.h"

namespace
{
const float kScenePresentationDegToRad = 3.14159265f / 180.0f;

void ScenePresentationEnd(CEffectContainer*& effect)
{
    if (effect == NULL)
        return;
    effect->Terminate();
    effect = NULL;
}

void ScenePresentationPlace(CEffectContainer* effect, WORD angle, float x, float y, float z)
{
    D3DXMATRIX rotation;
    D3DXMatrixRotationY(&rotation, angle * kScenePresentationDegToRad);
    rotation._41 = x;
    rotation._42 = y;
    rotation._43 = z;
    effect->m_matrix = rotation;
}

// Fifteen rows of 21 floats; columns 15, 18 are 0 and 19, 20 are 1 in every row.
#define SCENE_PRESET(r, g, b, fs, fe, c1r, c1g, c1b, c2r, c2g, c2b, cloud, nearEnd, sky) \
    {{r, g, b, 1.0f, fs, fe, c1r, c1g, c1b, 1.0f, c2r, c2g, c2b, 1.0f, cloud, 0.0f, nearEnd, sky, 0.0f, 1.0f, 1.0f}}
const SEnvironmentPreset kScenePresentationPresets[kEnvironmentPresetCount] = {
    SCENE_PRESET(0.74f, 0.68f, 0.81f, 10000, 300000, 0.6f, 0.27f, 0.47f, 0.13f, 0.07f, 0.23f, 0.5f, 550000, 2),
    SCENE_PRESET(0.76f, 0.86f, 0.5f, 10000, 330000, 0.57f, 0.35f, 0.86f, 0.3f, 0.17f, 0.3f, 0.5f, 550000, 2),
    SCENE_PRESET(0.74f, 0.68f, 0.81f, 500000, 1000000, 0.61f, 0.28f, 0.47f, 0.13f, 0.07f, 0.23f, 0.5f, 1200000, 2),
    SCENE_PRESET(0.81f, 0.35f, 0.35f, 10000, 310000, 1, 0.14f, 0.25f, 0.66f, 0.27f, 0.16f, 0.5f, 1250000, 2),
    SCENE_PRESET(0.81f, 0.35f, 0.35f, 500000, 1000000, 1, 0.14f, 0.25f, 0.66f, 0.26f, 0.16f, 0.5f, 1250000, 2),
    SCENE_PRESET(0.36f, 0.16f, 0.2f, 10000, 400000, 0.26f, 0.12f, 0.13f, 0.38f, 0.14f, 0.22f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.67f, 0.63f, 0.48f, 10000, 250000, 0.06f, 0.59f, 0.53f, 0.89f, 0.83f, 0.38f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.15f, 0.15f, 0.15f, 0, 500000, 0.7f, 0.1f, 0.1f, 0.9f, 0.2f, 0.2f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.3f, 0.6f, 0.6f, 0, 500000, 0, 1, 0.8f, 0, 1, 0.8f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.3f, 0.1f, 0.7f, 0, 500000, 0, 1, 0.8f, 0, 1, 0.8f, 0.2f, 1200000, 2),
    SCENE_PRESET(0, 0.15f, 0.7f, 0, 500000, 0.5f, 0.5f, 0.5f, 0.3f, 0.4f, 0.5f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.3f, 0.3f, 0.3f, 0, 250000, 0.7f, 0.1f, 0.1f, 0.9f, 0.2f, 0.2f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.3f, 0.3f, 0.3f, 0, 250000, 0.7f, 0.1f, 0.1f, 0.9f, 0.2f, 0.2f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.3f, 0.3f, 0.3f, 0, 250000, 0.7f, 0.1f, 0.1f, 0.9f, 0.2f, 0.2f, 0.2f, 1200000, 2),
    SCENE_PRESET(0.3f, 0.3f, 0.3f, 0, 250000, 0.7f, 0.1f, 0.1f, 0.9f, 0.2f, 0.2f, 0.2f, 1200000, 2),
};
#undef SCENE_PRESET

void ScenePresentationCopy(D3DXVECTOR4& out, const float* xyz)
{
    out = D3DXVECTOR4(xyz[0], xyz[1], xyz[2], 1.0f);
}
}  // namespace

BOOL GetPhenomenonRecord(const CDataPhenomena* data, SPhenomenonRecord* out)
{
    if (data == NULL)
        return FALSE;
    out->effectId = data->m_field1;
    memcpy(out->eye, data->m_field2, sizeof(out->eye));
    memcpy(out->target, data->m_field2 + 3, sizeof(out->target));
    out->height = data->m_field2[6];
    out->angle = data->m_field3;
    return TRUE;
}

BOOL GetScenePathRecord(const CDataLore* data, SScenePathRecord* out)
{
    if (data == NULL)
        return FALSE;
    out->id = (WORD)data->m_id;
    out->effectId = data->m_field1;
    out->mode = data->m_field2;
    memcpy(out->startEye, data->m_field5, sizeof(out->startEye));
    memcpy(out->startTarget, data->m_field5 + 3, sizeof(out->startTarget));
    memcpy(out->endEye, data->m_field5 + 6, sizeof(out->endEye));
    memcpy(out->endTarget, data->m_field5 + 9, sizeof(out->endTarget));
    out->height = data->m_field5[12];
    out->angle = data->m_field6;
    out->noEffect = data->m_field4;
    memcpy(out->times, data->m_field7, sizeof(out->times));
    return TRUE;
}

CScenePhenomenon::CScenePhenomenon()
    : phenomenonMode(0),
      phenomenonId(0),
      phenomenonPos(0.0f, 0.0f, 0.0f, 1.0f),
      fixedViewTarget(0.0f, 0.0f, 0.0f, 1.0f),
      fixedViewEye(0.0f, 0.0f, 0.0f, 1.0f),
      phenomenonEffect(NULL),
      phenomenonSound(NULL),
      phenomenonAngle(0),
      phenomenonRange(0),
      eventCameraLock(0),
      eventInputLock(0)
{
}

void CScenePhenomenon::SetPhenomenon(BOOL on, DWORD id, float x, float z, int range,
                                     const SPhenomenonRecord* record)
{
    if (record != NULL)
    {
        ScenePresentationCopy(fixedViewEye, record->eye);
        ScenePresentationCopy(fixedViewTarget, record->target);
        phenomenonAngle = record->angle;
    }
    phenomenonMode = on ? 1 : 0;
    phenomenonId = id;
    phenomenonPos = D3DXVECTOR4(x, record != NULL ? record->height : 0.0f, z, 1.0f);
    phenomenonRange = range;
}

void CScenePhenomenon::EndEffect()
{
    ScenePresentationEnd(phenomenonEffect);
    phenomenonSound = NULL;
}

void CScenePhenomenon::UpdatePhenomenon(const D3DXVECTOR4* player, const D3DXVECTOR3& cameraEye,
                                        const SPhenomenonRecord* record, ISceneEffectMaker* maker,
                                        CMvSeObjSet& setB)
{
    if (player == NULL)
        return;
    const float dx = player->x - phenomenonPos.x;
    const float dz = player->z - phenomenonPos.z;
    const float dist = sqrtf(dx * dx + dz * dz) / 10.0f;

    if (phenomenonEffect != NULL &&
        (phenomenonMode == 0 || (phenomenonMode == 1 && phenomenonRange >= 1 && dist > (float)phenomenonRange)))
    {
        EndEffect();
        setB.Clear();
    }

    if (phenomenonEffect == NULL)
    {
        if (phenomenonMode == 0)
            return;
        if (phenomenonRange != 0 && (phenomenonRange < 1 || (float)phenomenonRange < dist))
            return;
        const int effectId = record != NULL ? record->effectId : kNoEffectId;
        if (effectId == kNoEffectId || maker == NULL)
            return;
        CEffectContainer* effect = maker->CreateEffectById(effectId, 0);
        if (effect == NULL)
            return;  // tried again next frame
        SEffectTableEntry entry;
        if (GetEffectTableEntry(&entry, effectId))
        {
            for (int i = 0; i < 3; ++i)
            {
                const WORD sound = entry.sounds[i].soundId;
                if (sound < kNoSoundId)
                    phenomenonSound = setB.PlayAt(sound, phenomenonPos);
            }
        }
        ScenePresentationPlace(effect, phenomenonAngle, phenomenonPos.x, phenomenonPos.y, phenomenonPos.z);
        phenomenonEffect = effect;
    }

    if (phenomenonEffect != NULL && phenomenonSound != NULL &&
        (phenomenonId == 2945 || phenomenonId == 2946 || phenomenonId == 3036 || phenomenonId == 3037))
    {
        const float n = phenomenonId == 3036 ? 20.0f : 5.0f;
        phenomenonSound->SetPosition(cameraEye.x - (cameraEye.x - phenomenonPos.x) / n,
                                     cameraEye.y - (cameraEye.y - phenomenonPos.y) / n,
                                     cameraEye.z - (cameraEye.z - phenomenonPos.z) / n);
    }
}

CScenePath::CScenePath()
    : scenePathAngle(0),
      pathStartTarget(0.0f, 0.0f, 0.0f, 1.0f),
      pathStartEye(0.0f, 0.0f, 0.0f, 1.0f),
      pathEndTarget(0.0f, 0.0f, 0.0f, 1.0f),
      pathEndEye(0.0f, 0.0f, 0.0f, 1.0f),
      scenePathEffect(NULL),
      scenePathRemaining(0.0f),
      scenePathTotal(0.0f),
      scenePathMode(0),
      cueStart(0.0f),
      cueClock(0.0f),
      cueRecordId(0)
{
    for (float& t : scenePathTimes)
        t = 0.0f;
}

BOOL CScenePath::StartScenePath(const SScenePathRecord* record, DWORD id, float x, float z, BOOL playerPresent,
                                ISceneEffectMaker* maker)
{
    if (record == NULL || record->id != (WORD)(id & 0xFFFF))
        return FALSE;
    ScenePresentationCopy(pathStartEye, record->startEye);
    ScenePresentationCopy(pathStartTarget, record->startTarget);
    ScenePresentationCopy(pathEndEye, record->endEye);
    ScenePresentationCopy(pathEndTarget, record->endTarget);
    for (int i = 0; i < 5; ++i)
        scenePathTimes[i] = record->times[i] / 1000.0f;
    scenePathMode = record->mode;
    if (scenePathMode == 0)
    {
        scenePathTotal = 0.0f;
        return FALSE;
    }
    const float* t = scenePathTimes;
    if (scenePathMode == 1)
        scenePathTotal = t[0] + t[1] + t[2] + t[3] + t[4];
    else if (scenePathMode == 2)
        scenePathTotal = t[0] + t[1] + t[2];
    scenePathAngle = record->angle;
    if (playerPresent && record->noEffect == 0 && record->effectId != kNoEffectId)
    {
        CEffectContainer* effect = maker != NULL ? maker->CreateEffectById(record->effectId, 0) : NULL;
        if (effect != NULL)
            ScenePresentationPlace(effect, scenePathAngle, x, record->height, z);
        cueStart = cueClock;
        scenePathEffect = effect;
        cueRecordId = id;
    }
    return TRUE;
}

void CScenePath::ArmCue(DWORD id)
{
    cueRecordId = id;
    cueStart = cueClock;
}

BOOL CScenePath::StopScenePath()
{
    ScenePresentationEnd(scenePathEffect);
    return FALSE;
}

void CScenePath::AdvanceCueClock(float dt)
{
    cueClock += dt;
    if (cueStart == 0.0f && cueRecordId == 0 && cueClock >= 60.0f)
        cueClock = 0.0f;
}

void CScenePath::UpdateScenePathCue(float clock)
{
    if (cueStart == 0.0f)
        return;
    WORD sound;
    if (cueRecordId == 3230 && clock - cueStart >= 11.2f)
        sound = 2059;
    else if (cueRecordId == 3233 && clock - cueStart >= 10.5f)
        sound = 2060;
    else
        return;
    PlaySoundEffectEx(sound, 0, 0);
    cueRecordId = 0;
    cueStart = 0.0f;
}

CSceneEnvironmentValues::CSceneEnvironmentValues()
    : environmentPreset(-1),
      environmentPresetOverride(-1),
      skyTimeOfDay(0.0f),
      skyDate(0.0f),
      skyLatitude(0.0f),
      colorSetOverride(-1)
{
}

const SEnvironmentPreset* CSceneEnvironmentValues::GetEnvironmentPreset() const
{
    const int index = environmentPresetOverride >= 0 ? environmentPresetOverride : environmentPreset;
    if ((unsigned)index > (unsigned)(kEnvironmentPresetCount - 1))
        return NULL;
    return &kScenePresentationPresets[index];
}

void CSceneEnvironmentValues::SetSkyTimeOfDay(float v)
{
    if (v < 240.0f)
        skyTimeOfDay = v / 240.0f;
}

void CSceneEnvironmentValues::SetSkyDate(float v)
{
    if (v < 1200.0f)
        skyDate = v / 1200.0f * 12.0f + 1.0f;
}

void CSceneEnvironmentValues::SetSkyLatitude(float v)
{
    if (v < 181.0f)
        skyLatitude = (v - 90.5f) * 90.0f / 90.5f * 0.017453292f;
}
