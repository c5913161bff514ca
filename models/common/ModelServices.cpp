// The installed effect systems and sound emitters of the models.
#include "models/common/EffectSystem.h"
#include "models/common/SoundEmitter.h"

namespace
{
IModelEffectSystem* g_effectSystems[kModelEffectSystemCount];
IModelSoundEmitters* g_soundEmitters;
}  // namespace

IModelEffectSystem* GetModelEffectSystem(int which)
{
    return which >= 0 && which < kModelEffectSystemCount ? g_effectSystems[which] : NULL;
}

void SetModelEffectSystem(int which, IModelEffectSystem* system)
{
    if (which >= 0 && which < kModelEffectSystemCount)
        g_effectSystems[which] = system;
}

IModelSoundEmitters* GetModelSoundEmitters()
{
    return g_soundEmitters;
}

void SetModelSoundEmitters(IModelSoundEmitters* emitters)
{
    g_soundEmitters = emitters;
}

IModelSoundEmitter* AllocModelSoundEmitter()
{
    return g_soundEmitters ? g_soundEmitters->Alloc() : NULL;
}

void FreeModelSoundEmitter(IModelSoundEmitter* emitter)
{
    if (!emitter)
        return;
    emitter->Stop();
    if (g_soundEmitters)
        g_soundEmitters->Free(emitter);
}
