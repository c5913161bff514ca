// The sound sources a world scene keeps: one-shot positional sounds, looped
// sounds whose loudness and balance follow the camera, and a base ambience;
// and the readers of the environment file's sound-object and
// effect-placement sections.
#pragma once

#include <d3dx9math.h>

#include <vector>

class CMvSeObj;

const WORD kNoSoundId = 65535;

// A looped sound heard from a set of points; their gains add up.
class CMv2dLoopSE
{
public:
    CMv2dLoopSE();
    ~CMv2dLoopSE();
    CMv2dLoopSE(const CMv2dLoopSE&) = delete;
    CMv2dLoopSE& operator=(const CMv2dLoopSE&) = delete;

    // Stops and hands back the emitter, keeps the setup.
    void ReleaseEmitter();
    // Sets the emitter's volume and pan for a listener whose axes are the
    // rows of the camera's inverse view matrix.
    void UpdateVolumeAndPan(const D3DXMATRIX& listener);
    // The two channel volumes the points give (hundredths of a decibel).
    void ComputeChannels(const D3DXMATRIX& listener, int* left, int* right) const;

    std::vector<D3DXVECTOR4> points;
    CMvSeObj* emitter;
    DWORD sound;
    float innerSq;
    float falloffSq;  // 0: silent
    float level;
    float scale;      // hundredths of a decibel per decade of gain
};

class CMvSeObjSet
{
public:
    CMvSeObjSet();
    ~CMvSeObjSet();
    CMvSeObjSet(const CMvSeObjSet&) = delete;
    CMvSeObjSet& operator=(const CMvSeObjSet&) = delete;

    // NULL when no emitter is free (nothing plays).
    CMvSeObj* PlayAt(WORD soundId, const D3DXVECTOR4& position);
    // Hands back the one-shot and base-ambience emitters; loops stay.
    void Clear();
    void StartBaseAmbience();
    void SetLoopCount(int n);
    int GetLoopCount() const { return (int)m_loops.size(); }
    CMv2dLoopSE* GetLoop(int i) { return i >= 0 && i < GetLoopCount() ? m_loops[i] : NULL; }
    void SetupLoop(int index, WORD sound, float inner, float falloff, float level, float rolloff, int growth);
    void AddLoopPoint(int index, const D3DXVECTOR4& point);
    void StartLoops();
    // Once a frame, with the rows of the camera's inverse view matrix.
    void UpdateLoops(const D3DXMATRIX& listener);

    INT_PTR GetOneShotCount() const { return (INT_PTR)m_oneShots.size(); }
    CMvSeObj* GetBaseAmbience() const { return m_baseAmbience; }

private:
    std::vector<CMvSeObj*> m_oneShots;
    std::vector<CMv2dLoopSE*> m_loops;
    CMvSeObj* m_baseAmbience;
};

// The sound and base-ambience ids.
const WORD kBaseAmbienceSound = 1793;
const int kOneShotSoundCount = 15;
const int kLoopSoundCount = 6;
WORD GetOneShotSound(int index);

// Fills set's loops and plays its one-shots from the sound-object section
// (records of 16 bytes: kind, x, y, z) of the environment file in memory.
// An offset of -1 is an absent section. FALSE when the section does not lie
// inside the file. Records whose index lies outside the one-shot or loop
// table are skipped.
BOOL ReadSoundObjectSection(const BYTE* file, size_t fileSize, int offset, DWORD count, CMvSeObjSet& set);

// The effect-placement section: count object numbers (u32), then as many
// world matrices of 64 bytes. FALSE when it does not lie inside the file.
struct SEffectPlacement
{
    DWORD objectNumber;
    D3DXMATRIX matrix;
};
BOOL ReadEffectPlacementSection(const BYTE* file, size_t fileSize, int offset, DWORD count,
                                std::vector<SEffectPlacement>& out);
// Whether a placed effect goes to the foam manager: only with waves enabled,
// for effect ids 6, 7 and 96.
BOOL IsFoamPlacementEffect(int effectId, BOOL wavesEnabled);
