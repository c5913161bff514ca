// The sound manager as far as the client is wired to it so far: it accepts
// the requests of the sound-effect functions and the sound options (the wave
// banks, streams and DirectSound output plug in behind the same calls). Until
// they do, no sound starts and no output opens, and the manager says so.
// Positioned sounds and continuous slots follow the sound system's own id tables.
#pragma once

#include "data/SoundEffects.h"
#include "sound/SeObj.h"

class CSoundManager : public ISoundEffectOutput
{
public:
    enum EPlayKind { kPlayEffect, kPlayEffectAt, kPlayVoice };

    CSoundManager();
    ~CSoundManager() override;

    // Running: play requests are accepted.
    void SetRunning(BOOL running) { m_bRunning = running; }

    // Distance settings of a positioned id; FALSE for ids that are not played.
    static BOOL GetDistances(WORD id, float* minDistance, float* maxDistance);
    static BOOL HasContinuousSlot(WORD id);

    BOOL IsRunning() override { return m_bRunning; }
    void PlayEffect(const SSoundPlay& play) override;
    BOOL PlayEffectAt(const SSoundPlay& play, float x, float y, float z) override;
    void PlayVoice(const SSoundPlay& play) override;
    void StopBank(int bank) override;
    BOOL SetContinuous(WORD id, int volume, int rate, int pan) override;
    void SetVoicePosition(float x, float y, float z) override;
    void SetListenerPosition(float x, float y, float z) override;
    void SetListenerOrientation(float fx, float fy, float fz, float tx, float ty, float tz) override;
    void SetLevel(float level, BOOL fade) override;
    void EnableOutput(BOOL on) override;
    void* AllocEmitter() override;
    void FreeEmitter(void* emitter) override;
    int VolumeToDecibels(float volume) override;

    // Music: fade a track in, play it at once, or stop over a fade time.
    void PlayBgmFadeIn(int id, float volume);
    void PlayBgm(int id, float volume);
    void StopBgm(DWORD fadeMs);
    int GetCurrentBgm() const { return m_nBgm; }

    // Output lifetime: the device named in the settings (FALSE when no device
    // has that name), the DirectSound output on the window, the players, the
    // per-frame step, activation and shutdown.
    BOOL FindDevice(const char* name, GUID* device);
    BOOL StartOutput(HWND window, const GUID* device, int cooperativeLevel, int samplesPerSecond,
                     int channels, int bitsPerSample);
    void StartPlayers();
    void Tick();
    void Activate(BOOL active);
    BOOL IsActive() const { return m_bActive; }
    void Shutdown();

    // The output device in use: all zero and an empty description for the
    // default device (always, until a named device can be opened).
    const GUID& GetDeviceGuid() const { return m_deviceGuid; }
    const CString& GetDeviceDescription() const { return m_strDeviceDescription; }

    // How positioned effects are mixed: in software or not, and the 3D algorithm.
    void SetEffectOptions(int locSoftware, int algorithm3d)
    {
        m_nLocSoftware = locSoftware;
        m_nAlgorithm3d = algorithm3d;
    }
    int GetLocSoftware() const { return m_nLocSoftware; }
    int GetAlgorithm3d() const { return m_nAlgorithm3d; }

    // Music and effect switches of the sound options.
    void SetBgmEnabled(BOOL on) { m_bBgmEnabled = on; }
    void SetBgmVolume(float volume) { m_bgmVolume = volume; }
    void SetSoundEffectEnabled(BOOL on, DWORD timeMs) { m_bEffectsEnabled = on; m_effectSwitchMs = timeMs; }
    void SetSoundEffectVolume(float volume) { m_effectVolume = volume; }

protected:
    // Hands a request that passed the manager's checks to the wave banks, with
    // the position in the sound system's axes; FALSE when nothing started
    // (always, until the banks are built).
    virtual BOOL StartPlay(EPlayKind kind, const SSoundPlay& play, float x, float y, float z);

public:
    BOOL m_bRunning;
    BOOL m_bBgmEnabled;
    float m_bgmVolume;
    BOOL m_bEffectsEnabled;
    DWORD m_effectSwitchMs;
    float m_effectVolume;
    float m_level;
    BOOL m_bOutput;
    float m_voicePos[3];
    int m_nBgm;
    BOOL m_bActive;
    int m_nLocSoftware;
    int m_nAlgorithm3d;
    GUID m_deviceGuid;
    CString m_strDeviceDescription;

private:
    static const int kEmitterCount = 30;
    CMvSeObj m_emitters[kEmitterCount];
    BOOL m_emitterTaken[kEmitterCount];
};

// The one sound manager, built on first use; it registers itself as the
// output of the sound-effect functions.
CSoundManager& GetSoundManager();
