#include "sound/SoundManager.h"

#include "world/services/ServiceCallObserver.h"

#include <math.h>

namespace
{
const WORD kContinuousIds[] = {1792, 1793, 2306, 2307, 2321, 2322, 2824, 3328, 3329, 3330,
                               3331, 3335, 3336, 3337, 3338, 3340, 3344};
}

CSoundManager::CSoundManager()
    : m_bRunning(FALSE), m_bBgmEnabled(FALSE), m_bgmVolume(0), m_bEffectsEnabled(FALSE),
      m_effectSwitchMs(0), m_effectVolume(0), m_level(1.0f), m_bOutput(TRUE), m_nBgm(0),
      m_bActive(TRUE), m_nLocSoftware(0), m_nAlgorithm3d(0)
{
    m_voicePos[0] = m_voicePos[1] = m_voicePos[2] = 0;
    ZeroMemory(m_emitterTaken, sizeof(m_emitterTaken));
    ZeroMemory(&m_deviceGuid, sizeof(m_deviceGuid));
}

CSoundManager::~CSoundManager()
{
    if (GetSoundEffectOutput() == this)
        SetSoundEffectOutput(NULL);
}

BOOL CSoundManager::GetDistances(WORD id, float* minDistance, float* maxDistance)
{
    const int bank = id >> 8;
    float lo = 0, hi = 0;
    if (id == 1025)
        lo = 300, hi = 100000;
    else if (bank == 0 || bank == 4)
        lo = 500, hi = 100000;
    else if (bank == 1)
        lo = 1000, hi = 200000;
    else if (bank == 2)
        id < 548 ? (lo = 200, hi = 100000) : (lo = 800, hi = 200000);
    else if (bank == 3 || bank == 14)
    {
        if ((id >= 778 && id <= 783) || id == 872 || id == 873)
            lo = 10000, hi = 200000;
        else if (bank == 3 && id >= 892)
            lo = 20000, hi = 100000;
        else
            lo = 5000, hi = 100000;
    }
    else if (bank == 5)
        lo = 200, hi = 100000;
    else
        return FALSE;
    *minDistance = lo;
    *maxDistance = hi;
    return TRUE;
}

BOOL CSoundManager::HasContinuousSlot(WORD id)
{
    for (WORD slot : kContinuousIds)
        if (slot == id)
            return TRUE;
    return FALSE;
}

void CSoundManager::PlayEffect(const SSoundPlay& play)
{
    StartPlay(kPlayEffect, play, 0, 0, 0);
}

BOOL CSoundManager::PlayEffectAt(const SSoundPlay& play, float x, float y, float z)
{
    float lo, hi;
    if (!GetDistances(static_cast<WORD>(play.bank * 256 + play.index), &lo, &hi))
        return FALSE;
    return StartPlay(kPlayEffectAt, play, x, y, -z);
}

void CSoundManager::PlayVoice(const SSoundPlay& play)
{
    StartPlay(kPlayVoice, play, m_voicePos[0], m_voicePos[1], m_voicePos[2]);
}

BOOL CSoundManager::StartPlay(EPlayKind, const SSoundPlay&, float, float, float)
{
    return FALSE;
}

// No bank plays yet, so there is nothing to stop.
void CSoundManager::StopBank(int) {}

BOOL CSoundManager::SetContinuous(WORD id, int, int, int)
{
    return HasContinuousSlot(id);
}

void CSoundManager::SetVoicePosition(float x, float y, float z)
{
    m_voicePos[0] = x;
    m_voicePos[1] = y;
    m_voicePos[2] = z;
}

void CSoundManager::SetListenerPosition(float, float, float) {}
void CSoundManager::SetListenerOrientation(float, float, float, float, float, float) {}

void CSoundManager::SetLevel(float level, BOOL)
{
    m_level = level;
}

void CSoundManager::EnableOutput(BOOL on)
{
    m_bOutput = on;
}

void* CSoundManager::AllocEmitter()
{
    for (int i = 0; i < kEmitterCount; ++i)
        if (!m_emitterTaken[i])
        {
            m_emitterTaken[i] = TRUE;
            m_emitters[i].Reset();
            return &m_emitters[i];
        }
    return NULL;
}

void CSoundManager::FreeEmitter(void* emitter)
{
    for (int i = 0; i < kEmitterCount; ++i)
        if (emitter == &m_emitters[i])
            m_emitterTaken[i] = FALSE;
}

int CSoundManager::VolumeToDecibels(float volume)
{
    if (volume <= 0.0001f)
        return -10000;
    if (volume >= 1.0f)
        return 0;
    return static_cast<int>(2000.0f * log10f(volume));
}

CSoundManager& GetSoundManager()
{
    static CSoundManager s_manager;
    if (GetSoundEffectOutput() == NULL)
        SetSoundEffectOutput(&s_manager);
    return s_manager;
}

void CSoundManager::PlayBgmFadeIn(int id, float volume)
{
    m_nBgm = id;
    NotifyServiceCall("PlayBgmFadeIn(%d,%.2f)", id, volume);
}

void CSoundManager::PlayBgm(int id, float volume)
{
    m_nBgm = id;
    NotifyServiceCall("PlayBgm(%d,%.2f)", id, volume);
}

void CSoundManager::StopBgm(DWORD fadeMs)
{
    m_nBgm = 0;
    NotifyServiceCall("StopBgm(%lu)", (unsigned long)fadeMs);
}

BOOL CSoundManager::FindDevice(const char* name, GUID* device)
{
    // No output devices are enumerated yet: only the default device exists.
    NotifyServiceCall("FindSoundDevice(%s)", name != NULL ? name : "");
    if (device != NULL)
        ZeroMemory(device, sizeof(*device));
    return FALSE;
}

BOOL CSoundManager::StartOutput(HWND window, const GUID* device, int cooperativeLevel,
                                int samplesPerSecond, int channels, int bitsPerSample)
{
    (void)window;
    NotifyServiceCall("StartSoundOutput(%s,%d,%d,%d,%d)", device != NULL ? "named" : "default",
                      cooperativeLevel, samplesPerSecond, channels, bitsPerSample);
    // No DirectSound output is opened yet: the caller's silent path runs.
    return FALSE;
}

void CSoundManager::StartPlayers()
{
    NotifyServiceCall("StartSoundPlayers");
    m_bRunning = TRUE;
}

void CSoundManager::Tick()
{
    NotifyServiceCall("SoundManager::Tick");
}

void CSoundManager::Activate(BOOL active)
{
    m_bActive = active;
    NotifyServiceCall("SoundActivate(%d)", active ? 1 : 0);
}

void CSoundManager::Shutdown()
{
    NotifyServiceCall("SoundShutdown");
    m_bRunning = FALSE;
}
