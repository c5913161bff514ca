// The main scene's effect systems and the installed sound emitters.
#include "models/common/EffectSystem.h"
#include "models/common/ModelScene.h"
#include "models/common/SoundEmitter.h"

namespace
{
IModelSoundEmitters* g_soundEmitters;
}  // namespace

IModelEffectSystem* GetModelEffectSystem(int which)
{
    IModelScene* scene = GetModelScene();
    if (!scene || which < 0 || which >= IModelScene::kEffectSystemCount)
        return NULL;
    return scene->GetEffectSystem(which);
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
