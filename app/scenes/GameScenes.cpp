#include "app/scenes/GameScenes.h"

#include "world/services/ServiceCallObserver.h"

IMPLEMENT_DYNCREATE(CAuthScene, CPrepareScene)
IMPLEMENT_DYNCREATE(CAccountGetScene, CPrepareScene)
IMPLEMENT_DYNCREATE(CAccountSelectScene, CPrepareScene)
IMPLEMENT_DYNCREATE(CBuildingScene, CMainScene)
IMPLEMENT_DYNCREATE(CHomeScene, CMainScene)
IMPLEMENT_DYNCREATE(CLinerScene, CMainScene)
IMPLEMENT_DYNCREATE(CDeckScene, CMainScene)
IMPLEMENT_DYNCREATE(CArenaScene, CMainScene)

void CHomeScene::OnDeviceBeginFailed()
{
    ++m_nDeviceBeginFailures;
    NotifyServiceCall("HomeScene.OnDeviceBeginFailed");
}
