#include "platform/pch.h"

#include "scenes/indoor/InstanceDungeonScene.h"

IMPLEMENT_DYNCREATE(CInstanceDungeonScene, CLandBaseScene)

void CInstanceDungeonScene::OnProduction(DWORD id, BYTE kind, DWORD value) {
    NotifyServiceCall("InstanceDungeonScene::OnProduction(%lu,%u,%lu)", (unsigned long)id, kind,
                      (unsigned long)value);
}

CInstanceDungeonScene* GetCurrentInstanceDungeonScene()
{
    CMainScene* scene = GetMainScene();
    return scene != NULL && scene->IsKindOf(RUNTIME_CLASS(CInstanceDungeonScene)) ? static_cast<CInstanceDungeonScene*>(scene)
                                                                                    : NULL;
}
