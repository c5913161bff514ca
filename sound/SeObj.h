// A positional sound emitter: one of the sound manager's 30. Its owner sets
// requests (play, stop, position, volume, pan); the sound thread carries them
// out. The owner only ever writes requests; nothing here blocks.
#pragma once

class CMvSeObj
{
public:
    enum
    {
        kRequestPlay = 1,
        kRequestStop = 2,
        kRequestPosition = 4,
        kRequestVolume = 8,
        kRequestPan = 0x10,
        kReleasing = 0x8000,  // being handed back: plays and pans are ignored
    };

    CMvSeObj() { Reset(); }
    void Reset();

    // Plays the sound (unless the emitter is being released); volume in
    // hundredths of a decibel.
    void Play(WORD soundId, DWORD extra, int volume);
    void PlayAt(WORD soundId, DWORD extra, float x, float y, float z, DWORD flag);
    void Stop();
    void SetPosition(float x, float y, float z);
    // Hundredths of a decibel, -10000 to 0.
    void SetVolume(int volume);
    // Hundredths of a decibel, negative left, positive right.
    void SetPan(int pan);

    DWORD requests;
    WORD soundId;
    DWORD extra;
    BOOL positioned;
    float position[3];
    int volume;
    int pan;
};
