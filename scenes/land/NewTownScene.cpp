#include "platform/pch.h"

#include "scenes/land/NewTownScene.h"

IMPLEMENT_DYNCREATE(CNewTownScene, CLandBaseScene)

void CNewTownScene::PlaceObject(int index, const BYTE values[7]) {
    (void)values;
    NotifyServiceCall("NewTownScene::PlaceObject(%d)", index);
}

void CNewTownScene::Rebuild() { NotifyServiceCall("NewTownScene::Rebuild"); }

CNewTownScene* GetCurrentNewTownScene()
{
    CMainScene* scene = GetMainScene();
    return scene != NULL && scene->IsKindOf(RUNTIME_CLASS(CNewTownScene)) ? static_cast<CNewTownScene*>(scene) : NULL;
}
