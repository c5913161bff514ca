#include "world/scene/GameScene.h"

IMPLEMENT_DYNCREATE(CGameScene, CObject)

CGameScene::CGameScene() : m_pFrame(NULL), m_pHost(NULL) {}

CGameScene::~CGameScene() {}

BOOL CGameScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    (void)device;
    (void)param;
    m_pFrame = frame;
    return TRUE;
}

BOOL CGameScene::Destroy()
{
    delete this;
    return TRUE;
}

void CGameScene::Enter(int) {}
void CGameScene::Leave() {}
BOOL CGameScene::Update(float) { return TRUE; }

BOOL CGameScene::Render(C3DDevice* device)
{
    PreRender(device);
    RenderScene(device);
    PostRender(device);
    return TRUE;
}

BOOL CGameScene::PreRender(C3DDevice*) { return TRUE; }
BOOL CGameScene::RenderScene(C3DDevice*) { return TRUE; }
BOOL CGameScene::PostRender(C3DDevice*) { return TRUE; }

BOOL CGameScene::RequestChange(BOOL flag, int sceneId, int param)
{
    if (m_pFrame == NULL || m_pHost == NULL)
        return FALSE;
    return m_pHost->RequestScene(this, flag, sceneId, param);
}

BOOL CGameScene::OnKeyDown(UINT, UINT, UINT) { return FALSE; }
BOOL CGameScene::OnKeyUp(UINT, UINT, UINT) { return FALSE; }
BOOL CGameScene::OnLButtonDown(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnLButtonUp(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnLButtonDblClk(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnMButtonDown(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnMButtonUp(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnMButtonDblClk(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnRButtonDown(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnRButtonUp(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnRButtonDblClk(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnMouseMove(UINT, POINT) { return FALSE; }
BOOL CGameScene::OnMouseWheel(UINT, short, POINT) { return FALSE; }
void CGameScene::OnActivateApp(BOOL) {}
void CGameScene::OnReleaseCapture() {}
void CGameScene::OnWindowModeChanged(int, int) {}
