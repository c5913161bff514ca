// The free functions through which interface and scene code plays sounds by
// sound id (bank * 256 + index). They fix the id scheme, the default playback
// parameters, the random pitch of some positioned sounds and the character
// voice variants; the sound system does the rest. The sound system sits above
// this folder, so it plugs itself in through ISoundEffectOutput.
#pragma once

const WORD kSoundIdClick = 1536;
const WORD kSoundIdClose = 1537;

const int kSoundRateNormal = 4096;  // playback-rate factor in 1/4096
const int kSoundVolumeFull = 0;     // attenuation in 1/100 dB; -10000 is silent

struct SSoundPlay
{
    int bank;
    int index;
    WORD tag;
    int volume;  // 1/100 dB, -10000..0
    int rate;    // 1/4096, 1024..8192
    int pan;     // -10000..10000
};

class ISoundEffectOutput
{
public:
    virtual ~ISoundEffectOutput() {}
    virtual BOOL IsRunning() = 0;
    virtual void PlayEffect(const SSoundPlay& play) = 0;
    // FALSE when the sound system keeps no distance setting for the id.
    virtual BOOL PlayEffectAt(const SSoundPlay& play, float x, float y, float z) = 0;
    virtual void PlayVoice(const SSoundPlay& play) = 0;
    virtual void StopBank(int bank) = 0;
    // FALSE when there is no continuous slot for the id.
    virtual BOOL SetContinuous(WORD id, int volume, int rate, int pan) = 0;
    virtual void SetVoicePosition(float x, float y, float z) = 0;
    virtual void SetListenerPosition(float x, float y, float z) = 0;
    virtual void SetListenerOrientation(float fx, float fy, float fz, float tx, float ty, float tz) = 0;
    virtual void SetLevel(float level, BOOL fade) = 0;
    virtual void EnableOutput(BOOL on) = 0;
    // A free positional emitter (a CMvSeObj of the sound system), NULL when
    // none is free.
    virtual void* AllocEmitter() = 0;
    virtual void FreeEmitter(void* emitter) = 0;
    virtual int VolumeToDecibels(float volume) = 0;
};

// The sound system registers itself when it is built (NULL detaches).
void SetSoundEffectOutput(ISoundEffectOutput* output);
ISoundEffectOutput* GetSoundEffectOutput();

void PlaySoundEffect(WORD id, int volume = 0);
void PlaySoundEffectEx(WORD id, WORD tag, int volume = 0);
void PlaySoundEffectAt(WORD id, WORD tag, float x, float y, float z, int volume = 0);
void PlayVoice(WORD id);
void PlayCharacterVoice(int n);
void SetVoicePosition(float x, float y, float z);
void SetListenerPosition(float x, float y, float z);
void SetListenerOrientation(float fx, float fy, float fz, float tx, float ty, float tz);
void StopSoundEffect(WORD id);
void SetContinuousSound(WORD id, int volume);
void SetSoundLevel(float level, BOOL fade);
void EnableSoundOutput(BOOL on);
void* AllocSoundEmitter();
void FreeSoundEmitter(void* emitter);
int GetSoundDecibels(float volume);

// The random rate of PlaySoundEffectAt for a rand() value (0..32767), and
// whether an id takes one.
int RandomSoundRate(int randValue);
BOOL HasRandomSoundRate(WORD id);
