// The client's graphics quality choices, with the sound and movie options
// that live beside them. Every value has a default computed from the device
// actually created; a stored profile value replaces the default and is then
// checked against the device once more before the program reads it.
#pragma once

#include "scenes/effects/GraphicOptions.h"

// The arithmetic of the above, in 64 bits: the available bytes and the screen.
DWORD ComputeVideoMemoryMB(ULONGLONG availableBytes, int width, int height, int planes, int bitsPerPixel);

// The sound and movie options of the profile section "sound".
class CSoundOptions
{
public:
    CSoundOptions();
    void Read();
    void Write() const;
    // Music and effects switched and set in the sound manager.
    void Apply() const;

    int musicControl;
    int musicMuted;
    int musicVolume;     // 0-20
    int effectsControl;
    int effectsMuted;
    int effectsVolume;   // 0-20
    int movieSet;
    int locSoftware;
    int algorithm3d;
    CString deviceName;
};

CSoundOptions& GetSoundOptions();
