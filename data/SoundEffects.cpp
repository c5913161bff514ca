#include "data/SoundEffects.h"

#include <stdlib.h>

namespace
{
const int kFirstEffectBank = 6;
const int kLastEffectBank = 14;
const int kLastVoiceBank = 1;
const int kStoppableBanks = 15;
const int kCharacterVoiceKinds = 28;
const int kFirstCharacterVoice = 6;
const int kRandMax = 32768;

// Two semitones down to two up.
const int kRandomRates[5] = {3649, 3866, 4096, 4339, 4598};

ISoundEffectOutput* g_pOutput = NULL;

ISoundEffectOutput* RunningOutput()
{
    return (g_pOutput != NULL && g_pOutput->IsRunning()) ? g_pOutput : NULL;
}

// rand() scaled to 0..n.
int RandomUpTo(int n)
{
    return rand() * (n + 1) / kRandMax;
}

SSoundPlay MakePlay(WORD id, WORD tag, int volume, int rate)
{
    SSoundPlay play;
    play.bank = id >> 8;
    play.index = id & 0xFF;
    play.tag = tag;
    play.volume = volume;
    play.rate = rate;
    play.pan = 0;
    return play;
}
}

void SetSoundEffectOutput(ISoundEffectOutput* output) { g_pOutput = output; }
ISoundEffectOutput* GetSoundEffectOutput() { return g_pOutput; }

BOOL HasRandomSoundRate(WORD id)
{
    return (id >= 778 && id <= 783) || id == 786 || id == 872 || id == 873;
}

int RandomSoundRate(int randValue)
{
    return kRandomRates[randValue * 5 / kRandMax];
}

void PlaySoundEffectEx(WORD id, WORD tag, int volume)
{
    const int bank = id >> 8;
    if (bank < kFirstEffectBank || bank > kLastEffectBank)
        return;
    if (ISoundEffectOutput* out = RunningOutput())
        out->PlayEffect(MakePlay(id, tag, volume, kSoundRateNormal));
}

void PlaySoundEffect(WORD id, int volume)
{
    PlaySoundEffectEx(id, 0, volume);
}

void PlaySoundEffectAt(WORD id, WORD tag, float x, float y, float z, int volume)
{
    ISoundEffectOutput* out = RunningOutput();
    if (out == NULL)
        return;
    const int rate = HasRandomSoundRate(id) ? RandomSoundRate(rand()) : kSoundRateNormal;
    out->PlayEffectAt(MakePlay(id, tag, volume, rate), x, y, z);
}

void PlayVoice(WORD id)
{
    if ((id >> 8) > kLastVoiceBank)
        return;
    if (ISoundEffectOutput* out = RunningOutput())
        out->PlayVoice(MakePlay(id, 0, 0, kSoundRateNormal));
}

void PlayCharacterVoice(int n)
{
    if (n < 0 || n >= kCharacterVoiceKinds)
        return;
    PlayVoice(static_cast<WORD>(kFirstCharacterVoice + 3 * n + RandomUpTo(2)));
}

void SetVoicePosition(float x, float y, float z)
{
    if (g_pOutput)
        g_pOutput->SetVoicePosition(x, y, z);
}

void SetListenerPosition(float x, float y, float z)
{
    if (g_pOutput)
        g_pOutput->SetListenerPosition(x, y, z);
}

void SetListenerOrientation(float fx, float fy, float fz, float tx, float ty, float tz)
{
    if (g_pOutput)
        g_pOutput->SetListenerOrientation(fx, fy, fz, tx, ty, tz);
}

void StopSoundEffect(WORD id)
{
    const int bank = id >> 8;
    if (bank < kStoppableBanks && g_pOutput)
        g_pOutput->StopBank(bank);
}

void SetContinuousSound(WORD id, int volume)
{
    if (g_pOutput)
        g_pOutput->SetContinuous(id, volume, kSoundRateNormal, 0);
}

void SetSoundLevel(float level, BOOL fade)
{
    if (g_pOutput)
        g_pOutput->SetLevel(level, fade);
}

void EnableSoundOutput(BOOL on)
{
    if (g_pOutput)
        g_pOutput->EnableOutput(on);
}

void* AllocSoundEmitter()
{
    return g_pOutput ? g_pOutput->AllocEmitter() : NULL;
}

void FreeSoundEmitter(void* emitter)
{
    if (emitter != NULL && g_pOutput)
        g_pOutput->FreeEmitter(emitter);
}

int GetSoundDecibels(float volume)
{
    return g_pOutput ? g_pOutput->VolumeToDecibels(volume) : -10000;
}
