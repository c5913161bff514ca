#include "platform/pch.h"

#include "world/scene/SceneLayer.h"

namespace {

ISceneLayerHost* g_pSceneLayerHost = NULL;

}  // namespace

void SetSceneLayerHost(ISceneLayerHost* host) { g_pSceneLayerHost = host; }

ISceneLayerHost* GetSceneLayerHost() { return g_pSceneLayerHost; }

void GetScreenRect(RECT* out)
{
    if (g_pSceneLayerHost != NULL)
        g_pSceneLayerHost->GetScreenRect(out);
    else
        ::SetRectEmpty(out);
}
