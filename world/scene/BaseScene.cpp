#include "platform/pch.h"

#include "world/scene/BaseScene.h"

#include "data/Checksum.h"
#include "engine/device/DX3DDevice.h"
#include "platform/seams/GameClock.h"
#include "world/scene/SceneLayer.h"

IMPLEMENT_DYNCREATE(CBaseScene, CGameScene)

namespace {

// Used where no application registered its value.
const int kDefaultRequestTimeoutSec = 10;

int RequestTimeoutSeconds()
{
    ISceneLayerHost* host = GetSceneLayerHost();
    return host != NULL ? host->GetRequestTimeoutSeconds() : kDefaultRequestTimeoutSec;
}

}  // namespace

CBaseScene::CBaseScene()
    : m_bRenderFull(TRUE), m_bRenderPlain(FALSE), m_nSceneState(0), m_dwWaitStart(0), m_pDrawLink(NULL),
      m_pErrorWindow(NULL)
{
}

CBaseScene::~CBaseScene()
{
    ReleaseDrawLink();
    delete m_pErrorWindow;
}

void CBaseScene::CloseErrorWindow()
{
    if (m_pErrorWindow != NULL && m_pErrorWindow->IsOpen())
        m_pErrorWindow->Close();
}

BOOL CBaseScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    m_bRenderFull = CGameScene::Create(device, frame, param);
    if (device != NULL)
        device->SetCamera(NULL);
    return m_bRenderFull;
}

BOOL CBaseScene::Destroy()
{
    m_bRenderFull = FALSE;
    return CGameScene::Destroy();
}

void CBaseScene::Enter(int param)
{
    CGameScene::Enter(param);
    ReleaseDrawLink();
    if (ISceneLayerHost* host = GetSceneLayerHost()) {
        m_pDrawLink = host->CreateSceneLink();
        host->ResetPingTracker();
    }
    m_nSceneState = 0;
}

void CBaseScene::Leave()
{
    CloseErrorWindow();
    ReleaseDrawLink();
    CGameScene::Leave();
}

void CBaseScene::ReleaseDrawLink()
{
    if (m_pDrawLink == NULL)
        return;
    if (ISceneLayerHost* host = GetSceneLayerHost())
        host->DestroySceneLink(m_pDrawLink);
    m_pDrawLink = NULL;
}

// The fatal warning stays in the store until the error scene clears it, so
// every scene shows it again until then.
BOOL CBaseScene::Update(float)
{
    ISceneLayerHost* host = GetSceneLayerHost();
    if (host == NULL)
        return TRUE;
    if (m_fatalWarning.id == 0 && host->PeekFatalWarning(m_fatalWarning))
        m_nSceneState = 1;
    switch (m_nSceneState) {
    case 1:
        m_nSceneState = 2;
        if (!ShowFatalWarning())
            m_nSceneState = 3;
        break;
    case 2:
        host->ResetScreenFade();
        break;
    case 3:
        host->EndToErrorScene();
        m_nSceneState = 0;
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CBaseScene::ShowFatalWarning()
{
    CloseErrorWindow();
    delete m_pErrorWindow;
    m_pErrorWindow = NULL;
    ISceneLayerHost* host = GetSceneLayerHost();
    if (host == NULL)
        return FALSE;
    m_pErrorWindow = host->CreateWarningWindow(m_fatalWarning.text, &CBaseScene::OnFatalWarningClosed, this);
    return m_pErrorWindow != NULL;
}

void CBaseScene::OnFatalWarningClosed(void* context)
{
    CBaseScene* scene = static_cast<CBaseScene*>(context);
    scene->CloseErrorWindow();
    scene->m_nSceneState = 3;
}

BOOL CBaseScene::Render(C3DDevice* device)
{
    RenderScene(device);
    ISceneLayerHost* host = GetSceneLayerHost();
    if (host == NULL || !host->IsCapturingWithoutInterface())
        PostRender(device);
    return TRUE;
}

BOOL CBaseScene::PreRender(C3DDevice* device)
{
    ClearScreen(device);
    return TRUE;
}

BOOL CBaseScene::PostRender(C3DDevice*)
{
    ISceneLayerHost* host = GetSceneLayerHost();
    if (m_pDrawLink != NULL && host != NULL)
        host->DrawSceneLink(m_pDrawLink);
    return TRUE;
}

BOOL CBaseScene::BeginRender(C3DDevice*) { return TRUE; }

void CBaseScene::ClearScreen(C3DDevice* device)
{
    if (device != NULL)
        device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
}

void CBaseScene::ResetCursor()
{
    if (ISceneLayerHost* host = GetSceneLayerHost())
        host->ResetCursor();
}

void CBaseScene::OnWindowModeChanged(int width, int height)
{
    ISceneLayerHost* host = GetSceneLayerHost();
    if (m_pDrawLink != NULL && host != NULL)
        host->FitSceneLink(m_pDrawLink);
    CGameScene::OnWindowModeChanged(width, height);
}

void CBaseScene::OnReleaseCapture() { CGameScene::OnReleaseCapture(); }

void CBaseScene::StartWaitTimer() { m_dwWaitStart = GameTimeMs(); }

BOOL CBaseScene::WaitedLongerThan(DWORD ms) const { return TickDiff(m_dwWaitStart, GameTimeMs()) > ms; }

BOOL CBaseScene::IsWaitTimedOut() const { return WaitedLongerThan(static_cast<DWORD>(RequestTimeoutSeconds()) * 1000); }

BOOL CBaseScene::IsWaitHalfTimedOut() const
{
    return WaitedLongerThan(static_cast<DWORD>(RequestTimeoutSeconds() / 2) * 1000);
}
