#include "platform/pch.h"

#include "world/scene/BaseScene.h"

IMPLEMENT_DYNCREATE(CBaseScene, CGameScene)
IMPLEMENT_DYNCREATE(CPrepareScene, CBaseScene)

CBaseScene::CBaseScene() : m_bRenderFull(TRUE), m_bRenderPlain(FALSE) {}
CBaseScene::~CBaseScene() {}

BOOL CBaseScene::PreRender(C3DDevice* device) { return CGameScene::PreRender(device); }
BOOL CBaseScene::BeginRender(C3DDevice*) { return TRUE; }
void CBaseScene::OnWindowModeChanged(int width, int height) { CGameScene::OnWindowModeChanged(width, height); }
void CBaseScene::OnReleaseCapture() { CGameScene::OnReleaseCapture(); }

CPrepareScene::CPrepareScene() {}
CPrepareScene::~CPrepareScene() {}
