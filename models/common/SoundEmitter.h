// Positional sound emitters as the models use them: one is taken from the
// sound manager for a lasting sound (a state effect), moved and faded while
// it plays, then stopped and given back. The sound system installs its
// emitters; without them nothing is taken and nothing plays. One-shot sounds
// and voices go through the sound front of data/SoundEffects.h.
#pragma once

#include <windows.h>

class IModelSoundEmitter
{
public:
    virtual ~IModelSoundEmitter() {}
    // Plays the sound at the world position under the tag; attenuation in
    // hundredths of a decibel.
    virtual void PlayAt(WORD soundId, WORD tag, float x, float y, float z, int attenuation) = 0;
    virtual void Stop() = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    // 0 full, -10000 silent.
    virtual void SetVolume(int attenuation) = 0;
};

class IModelSoundEmitters
{
public:
    virtual ~IModelSoundEmitters() {}
    // A free emitter, or NULL when all are in use.
    virtual IModelSoundEmitter* Alloc() = 0;
    virtual void Free(IModelSoundEmitter* emitter) = 0;
};

IModelSoundEmitters* GetModelSoundEmitters();
void SetModelSoundEmitters(IModelSoundEmitters* emitters);

// Takes an emitter; NULL without emitters or when none is free.
IModelSoundEmitter* AllocModelSoundEmitter();
// Stops the emitter and gives it back; NULL does nothing.
void FreeModelSoundEmitter(IModelSoundEmitter* emitter);
