// A sound output for the scene-part tests: a small pool of emitters and the
// effects played, in order.
#pragma once

#include <vector>

#include "data/SoundEffects.h"
#include "sound/SeObj.h"

class CSceneSoundTestOutput : public ISoundEffectOutput
{
public:
    struct SPlayed
    {
        WORD id;
        BOOL positioned;
        float x, y, z;
    };

    explicit CSceneSoundTestOutput(int emitters = 30) : m_emitters(emitters), m_taken(emitters, FALSE)
    {
        m_previous = GetSoundEffectOutput();
        SetSoundEffectOutput(this);
    }
    ~CSceneSoundTestOutput() override { SetSoundEffectOutput(m_previous); }

    BOOL IsRunning() override { return TRUE; }
    void PlayEffect(const SSoundPlay& play) override { Record(play, FALSE, 0, 0, 0); }
    BOOL PlayEffectAt(const SSoundPlay& play, float x, float y, float z) override
    {
        Record(play, TRUE, x, y, z);
        return TRUE;
    }
    void PlayVoice(const SSoundPlay&) override {}
    void StopBank(int) override {}
    BOOL SetContinuous(WORD, int, int, int) override { return FALSE; }
    void SetVoicePosition(float, float, float) override {}
    void SetListenerPosition(float, float, float) override {}
    void SetListenerOrientation(float, float, float, float, float, float) override {}
    void SetLevel(float, BOOL) override {}
    void EnableOutput(BOOL) override {}
    void* AllocEmitter() override
    {
        for (size_t i = 0; i < m_emitters.size(); ++i)
            if (!m_taken[i])
            {
                m_taken[i] = TRUE;
                m_emitters[i].Reset();
                return &m_emitters[i];
            }
        return NULL;
    }
    void FreeEmitter(void* emitter) override
    {
        for (size_t i = 0; i < m_emitters.size(); ++i)
            if (emitter == &m_emitters[i])
                m_taken[i] = FALSE;
    }
    int VolumeToDecibels(float) override { return 0; }

    int TakenCount() const
    {
        int n = 0;
        for (BOOL t : m_taken)
            n += t ? 1 : 0;
        return n;
    }

    std::vector<SPlayed> played;

private:
    void Record(const SSoundPlay& play, BOOL positioned, float x, float y, float z)
    {
        SPlayed p = {(WORD)(play.bank * 256 + play.index), positioned, x, y, z};
        played.push_back(p);
    }

    ISoundEffectOutput* m_previous;
    std::vector<CMvSeObj> m_emitters;
    std::vector<BOOL> m_taken;
};
