#include "scenes/base/SceneSounds.h"

#include <math.h>
#include <string.h>

#include "data/SoundEffects.h"
#include "sound/SeObj.h"

namespace
{
const WORD kSceneSoundsOneShots[kOneShotSoundCount] = {1025, 1027, 1324, 1033, 1034, 1035, 1036, 1037,
                                                      1038, 1039, 1040, 1393, 1394, 1395, 1396};

struct SSceneSoundsLoopRow
{
    WORD sound;
    float inner;
    float falloff;
    float level;
};

const SSceneSoundsLoopRow kSceneSoundsLoops[kLoopSoundCount] = {
    {2307, 800.0f, 200.0f, 0.25f},  {2308, 800.0f, 200.0f, 0.25f},  {2309, 800.0f, 200.0f, 0.25f},
    {2310, 1000.0f, 500.0f, 1.0f}, {2311, 1000.0f, 500.0f, 1.0f}, {2312, 1000.0f, 500.0f, 1.0f},
};
const float kSceneSoundsLoopRolloff = 0.01f;
const DWORD kSceneSoundsOneShotBit = 0x8000;
const size_t kSceneSoundsRecordBytes = 16;
const size_t kSceneSoundsMatrixBytes = 64;

CMvSeObj* SceneSoundsAlloc()
{
    return static_cast<CMvSeObj*>(AllocSoundEmitter());
}

int SceneSoundsChannelVolume(float sum, float k, float scale)
{
    const float v = k * sum;
    if (v <= 0.0f)
        return -10000;
    const float db = log10f(v) * scale;
    if (db < -10000.0f)
        return -10000;
    if (db > 0.0f)
        return 0;
    return (int)db;  // truncated towards 0
}

// The section [offset, offset + bytes) lies inside the file; the arithmetic
// cannot wrap: the count is checked against what is left.
BOOL SceneSoundsSectionFits(size_t fileSize, int offset, DWORD count, size_t recordBytes)
{
    if (offset < 0 || (size_t)offset > fileSize)
        return FALSE;
    return (size_t)count <= (fileSize - (size_t)offset) / recordBytes;
}
}  // namespace

WORD GetOneShotSound(int index)
{
    return index >= 0 && index < kOneShotSoundCount ? kSceneSoundsOneShots[index] : kNoSoundId;
}

CMv2dLoopSE::CMv2dLoopSE()
    : emitter(NULL), sound(kNoSoundId), innerSq(0.0f), falloffSq(0.0f), level(0.0f), scale(1000.0f)
{
}

CMv2dLoopSE::~CMv2dLoopSE()
{
    ReleaseEmitter();
}

void CMv2dLoopSE::ReleaseEmitter()
{
    if (emitter == NULL)
        return;
    emitter->Stop();
    FreeSoundEmitter(emitter);
    emitter = NULL;
}

void CMv2dLoopSE::ComputeChannels(const D3DXMATRIX& L, int* leftOut, int* rightOut) const
{
    const D3DXVECTOR3 R(L._11, L._12, L._13);
    const D3DXVECTOR3 U(L._21, L._22, L._23);
    const D3DXVECTOR3 F(L._31, L._32, L._33);
    const D3DXVECTOR3 P(L._41, L._42, L._43);
    float left = 0.0f;
    float right = 0.0f;
    for (const D3DXVECTOR4& p : points)
    {
        const D3DXVECTOR3 d(p.x - P.x, p.y - P.y, p.z - P.z);
        const float s = d.x * d.x + d.y * d.y + d.z * d.z;
        const float e = s - innerSq;
        float g = e >= falloffSq ? falloffSq / e : 1.0f;
        const float du = D3DXVec3Dot(&d, &U);
        D3DXVECTOR3 h(d.x - U.x * du, d.y - U.y * du, d.z - U.z * du);
        if (fabsf(h.x) >= 0.000001f || fabsf(h.y) >= 0.000001f || fabsf(h.z) >= 0.000001f)
            D3DXVec3Normalize(&h, &h);
        const float a = sqrtf(innerSq / (innerSq + s));
        const float side = D3DXVec3Dot(&h, &R) * (1.0f - a);
        const float front = D3DXVec3Dot(&h, &F) + a;
        if (front > 0.0f)
            g *= 1.0f - 0.5f * front;
        left += (1.0f - side) * g;
        right += (1.0f + side) * g;
    }
    const float k = level * 0.5f;
    *leftOut = SceneSoundsChannelVolume(left, k, scale);
    *rightOut = SceneSoundsChannelVolume(right, k, scale);
}

void CMv2dLoopSE::UpdateVolumeAndPan(const D3DXMATRIX& listener)
{
    if (emitter == NULL || sound == kNoSoundId || points.empty() || falloffSq == 0.0f)
        return;
    int left = 0;
    int right = 0;
    ComputeChannels(listener, &left, &right);
    emitter->SetVolume(left > right ? left : right);
    emitter->SetPan(right - left);
}

CMvSeObjSet::CMvSeObjSet() : m_baseAmbience(NULL) {}

CMvSeObjSet::~CMvSeObjSet()
{
    Clear();
    SetLoopCount(0);
}

CMvSeObj* CMvSeObjSet::PlayAt(WORD soundId, const D3DXVECTOR4& position)
{
    CMvSeObj* emitter = SceneSoundsAlloc();
    if (emitter == NULL)
        return NULL;
    m_oneShots.push_back(emitter);
    emitter->PlayAt(soundId, 0, position.x, position.y, position.z, 0);
    return emitter;
}

void CMvSeObjSet::Clear()
{
    for (CMvSeObj* emitter : m_oneShots)
        FreeSoundEmitter(emitter);
    m_oneShots.clear();
    if (m_baseAmbience != NULL)
    {
        FreeSoundEmitter(m_baseAmbience);
        m_baseAmbience = NULL;
    }
}

void CMvSeObjSet::StartBaseAmbience()
{
    if (m_baseAmbience != NULL)
        return;
    m_baseAmbience = SceneSoundsAlloc();
    if (m_baseAmbience != NULL)
        m_baseAmbience->Play(kBaseAmbienceSound, 0, 0);
}

void CMvSeObjSet::SetLoopCount(int n)
{
    if (n < 0)
        n = 0;
    while ((int)m_loops.size() > n)
    {
        delete m_loops.back();
        m_loops.pop_back();
    }
    while ((int)m_loops.size() < n)
        m_loops.push_back(new CMv2dLoopSE);
}

void CMvSeObjSet::SetupLoop(int index, WORD sound, float inner, float falloff, float level, float rolloff,
                            int growth)
{
    CMv2dLoopSE* loop = GetLoop(index);
    if (loop == NULL)
        return;
    loop->innerSq = inner * inner;
    loop->falloffSq = falloff * falloff;
    loop->sound = sound;
    loop->level = level;
    loop->scale = 10.0f / rolloff;
    if (growth >= 0)
        loop->points.reserve((size_t)growth);
    loop->points.clear();
}

void CMvSeObjSet::AddLoopPoint(int index, const D3DXVECTOR4& point)
{
    CMv2dLoopSE* loop = GetLoop(index);
    if (loop != NULL)
        loop->points.push_back(point);
}

void CMvSeObjSet::StartLoops()
{
    for (CMv2dLoopSE* loop : m_loops)
    {
        if (loop->sound == kNoSoundId || loop->emitter != NULL)
            continue;
        loop->emitter = SceneSoundsAlloc();
        if (loop->emitter != NULL)
            loop->emitter->Play((WORD)loop->sound, 0, -10000);
    }
}

void CMvSeObjSet::UpdateLoops(const D3DXMATRIX& listener)
{
    for (CMv2dLoopSE* loop : m_loops)
        loop->UpdateVolumeAndPan(listener);
}

BOOL ReadSoundObjectSection(const BYTE* file, size_t fileSize, int offset, DWORD count, CMvSeObjSet& set)
{
    if (offset == -1)
        return TRUE;
    if (file == NULL || !SceneSoundsSectionFits(fileSize, offset, count, kSceneSoundsRecordBytes))
        return FALSE;
    set.SetLoopCount(kLoopSoundCount);
    const BYTE* record = file + offset;
    for (DWORD i = 0; i < count; ++i, record += kSceneSoundsRecordBytes)
    {
        DWORD kind;
        float xyz[3];
        memcpy(&kind, record, 4);
        memcpy(xyz, record + 4, 12);
        const D3DXVECTOR4 at(xyz[0], xyz[1], xyz[2], 1.0f);
        if (kind & kSceneSoundsOneShotBit)
        {
            // An index past the one-shot table names no sound: skipped.
            const DWORD index = kind & 0x7FFF;
            if (index < (DWORD)kOneShotSoundCount)
                set.PlayAt(kSceneSoundsOneShots[index], at);
            continue;
        }
        if (kind >= (DWORD)kLoopSoundCount)
            continue;  // no such loop: skipped
        CMv2dLoopSE* loop = set.GetLoop((int)kind);
        if (loop->points.empty())
        {
            const SSceneSoundsLoopRow& row = kSceneSoundsLoops[kind];
            set.SetupLoop((int)kind, row.sound, row.inner, row.falloff, row.level, kSceneSoundsLoopRolloff, -1);
        }
        set.AddLoopPoint((int)kind, at);
    }
    return TRUE;
}

BOOL ReadEffectPlacementSection(const BYTE* file, size_t fileSize, int offset, DWORD count,
                                std::vector<SEffectPlacement>& out)
{
    out.clear();
    if (offset == -1)
        return TRUE;
    if (file == NULL || !SceneSoundsSectionFits(fileSize, offset, count, 4 + kSceneSoundsMatrixBytes))
        return FALSE;
    out.resize(count);
    const BYTE* numbers = file + offset;
    const BYTE* matrices = numbers + (size_t)count * 4;
    for (DWORD i = 0; i < count; ++i)
    {
        memcpy(&out[i].objectNumber, numbers + (size_t)i * 4, 4);
        memcpy((float*)out[i].matrix, matrices + (size_t)i * kSceneSoundsMatrixBytes, kSceneSoundsMatrixBytes);
    }
    return TRUE;
}

BOOL IsFoamPlacementEffect(int effectId, BOOL wavesEnabled)
{
    return wavesEnabled && (effectId == 6 || effectId == 7 || effectId == 96);
}
