// What the motion controller and effect tests share: a resource manager that
// also hands out the kit's generated motions (kind 2), a sound output that
// records every positioned sound and voice, an effect system whose effects
// record what is done to them, and sound emitters that record their calls.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/SoundEffects.h"
#include "models/common/EffectSystem.h"
#include "models/common/SoundEmitter.h"
#include "tests/models/RecordingModelResources.h"

class CMotionData;

// The kit's body and face motions by resource id, loaded on first use.
class CKitMotionResources : public CRecordingModelResources
{
public:
    CKitMotionResources();
    // The motion made for a resource id (NULL when the kit has none).
    CMotionData* Made(UINT id);

private:
    std::map<UINT, CMotionData*> m_made;
};

struct SPlayedSound
{
    WORD id;
    BOOL voice;
    float x, y, z;
};

class CRecordingSoundOutput : public ISoundEffectOutput
{
public:
    CRecordingSoundOutput() { SetSoundEffectOutput(this); }
    ~CRecordingSoundOutput() override { SetSoundEffectOutput(NULL); }

    BOOL IsRunning() override { return TRUE; }
    void PlayEffect(const SSoundPlay& play) override { Record(play, FALSE, 0, 0, 0); }
    BOOL PlayEffectAt(const SSoundPlay& play, float x, float y, float z) override
    {
        Record(play, FALSE, x, y, z);
        return TRUE;
    }
    void PlayVoice(const SSoundPlay& play) override { Record(play, TRUE, 0, 0, 0); }
    void StopBank(int) override {}
    BOOL SetContinuous(WORD, int, int, int) override { return FALSE; }
    void SetVoicePosition(float, float, float) override {}
    void SetListenerPosition(float, float, float) override {}
    void SetListenerOrientation(float, float, float, float, float, float) override {}
    void SetLevel(float, BOOL) override {}
    void EnableOutput(BOOL) override {}
    void* AllocEmitter() override { return NULL; }
    void FreeEmitter(void*) override {}
    int VolumeToDecibels(float) override { return 0; }

    std::vector<SPlayedSound> played;

private:
    void Record(const SSoundPlay& play, BOOL voice, float x, float y, float z)
    {
        SPlayedSound s = {static_cast<WORD>(play.bank * 256 + play.index), voice, x, y, z};
        played.push_back(s);
    }
};

class CRecordingEffect : public IModelEffect
{
public:
    explicit CRecordingEffect(int id);

    void SetMatrix(const D3DXMATRIX& m) override;
    void GetMatrix(D3DXMATRIX* out) const override { *out = matrix; }
    void Attach(IAttachment* attachment, int point) override;
    void Play() override;
    void Terminate() override;
    BOOL IsPlaying() const override { return playing; }

    int effectId;
    D3DXMATRIX matrix;
    IAttachment* attachment;
    int point;
    BOOL playing;
    BOOL terminated;
    int plays;
    std::vector<std::string> calls;
};

class CRecordingEffectSystem : public IModelEffectSystem
{
public:
    ~CRecordingEffectSystem() override;

    IModelEffect* CreateEffectById(int effectId, DWORD flags) override;
    void ReleaseEffect(IModelEffect* effect) override;
    void PlayEffectById(int, const D3DXMATRIX&, int) override {}
    void EmitEffectWithVelocity(int, const D3DXMATRIX&, const D3DXVECTOR3&, int) override {}
    void EmitEffectAlongDirection(int, const D3DXVECTOR3&, const D3DXVECTOR3&, int) override {}
    void SetEffectParam(int, int, float) override {}

    // Live effects (made and not released yet), and every id asked for.
    std::vector<CRecordingEffect*> live;
    std::vector<int> created;
    int released = 0;
};

class CRecordingEmitter : public IModelSoundEmitter
{
public:
    void PlayAt(WORD soundId, WORD tag, float x, float y, float z, int attenuation) override;
    void Stop() override { stopped = TRUE; }
    void SetPosition(float x, float y, float z) override { position = D3DXVECTOR3(x, y, z); }
    void SetVolume(int attenuation) override { volume = attenuation; }

    WORD soundId = 0xFFFF;
    WORD tag = 0;
    D3DXVECTOR3 position = D3DXVECTOR3(0, 0, 0);
    int volume = 0;
    BOOL stopped = FALSE;
};

class CRecordingEmitters : public IModelSoundEmitters
{
public:
    CRecordingEmitters() { SetModelSoundEmitters(this); }
    ~CRecordingEmitters() override;

    IModelSoundEmitter* Alloc() override;
    void Free(IModelSoundEmitter* emitter) override;

    std::vector<CRecordingEmitter*> live;
    int freed = 0;
};
