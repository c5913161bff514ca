#include "platform/pch.h"

#include "scenes/land/LandBaseScene.h"

IMPLEMENT_DYNCREATE(CLandBaseScene, CMainScene)

void CLandBaseScene::AddEventFirework(BYTE value, float x, float y, float z, float scale) {
    NotifyServiceCall("LandScene::AddEventFirework(%u,%.1f,%.1f,%.1f,%.1f)", value, x, y, z, scale);
}

CLandBaseScene* GetCurrentLandScene()
{
    CMainScene* scene = GetMainScene();
    return scene != NULL && scene->IsKindOf(RUNTIME_CLASS(CLandBaseScene)) ? static_cast<CLandBaseScene*>(scene) : NULL;
}
