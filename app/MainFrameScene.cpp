// The main frame's scenes: the scene queries, the change of scene with the
// device-reset setting, the failed change and the per-frame update.
#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/GameText.h"
#include "app/MainFrameShared.h"
#include "app/MarivelBaseApp.h"
#include "app/settings/RenderSettings.h"
#include "engine/device/DX3DDevice.h"
#include "platform/seams/MessageBoxSeam.h"
#include "ui/SideMenuCursor.h"
#include "ui/WindowManager.h"
#include "login/scenes/PrepareScene.h"
#include "world/scene/BaseScene.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

using namespace mainframe;

namespace
{
const DWORD kSystemModalError = 0x1010;
}  // namespace

CMainScene* CMainFrame::GetMainScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CMainScene)) ? static_cast<CMainScene*>(m_pScene)
                                                                               : NULL;
}

CBaseScene* CMainFrame::GetBaseScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CBaseScene)) ? static_cast<CBaseScene*>(m_pScene)
                                                                               : NULL;
}

CPrepareScene* CMainFrame::GetPrepareScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CPrepareScene))
               ? static_cast<CPrepareScene*>(m_pScene)
               : NULL;
}

const SSceneParamRecord* CMainFrame::GetSceneParamRecord()
{
    CMainScene* scene = s_pInstance != NULL ? s_pInstance->GetMainScene() : NULL;
    return scene != NULL ? scene->GetSceneParamRecord() : NULL;
}

BOOL CMainFrame::RequestScene(CGameScene* requester, BOOL flag, int sceneId, int param)
{
    CGameMainFrame::RequestScene(requester, flag, sceneId, param);
    return TRUE;
}

BOOL CMainFrame::ChangeScene(CRuntimeClass* sceneClass, int param, BOOL force)
{
    GetCommandController().ClearCommandTarget();
    if (!force && m_pScene != NULL && sceneClass != NULL && m_pScene->IsKindOf(sceneClass))
        return TRUE;
    // The old scene goes first, so that two scenes never hold the device at once.
    BOOL oldInWorld = FALSE;
    if (CGameScene* old = m_pScene) {
        oldInWorld = old->IsKindOf(RUNTIME_CLASS(CMainScene));
        m_pScene = NULL;
        WithdrawMainScene(old);
        old->Leave();
        old->Destroy();
    }
    const BOOL newInWorld = sceneClass != NULL && sceneClass->IsDerivedFrom(RUNTIME_CLASS(CMainScene));
    if (oldInWorld || newInWorld) {
        const int reset = GetGraphicOptions().m_current.dvrst;
        if (reset == 1)
            EvictManagedResources();
        else if (reset == 2)
            ResetDeviceForScene();
    }
    CGameScene* scene = CreateScene(sceneClass, GetDevice(), param);
    if (scene == NULL)
        return FALSE;
    m_pScene = scene;
    PublishMainScene();
    scene->Enter(param);
    return TRUE;
}

void CMainFrame::WithdrawMainScene(CGameScene* leaving)
{
    if (leaving != NULL && static_cast<CGameScene*>(::GetMainScene()) == leaving)
        SetMainScene(NULL);
}

void CMainFrame::PublishMainScene()
{
    if (CMainScene* scene = GetMainScene())
        SetMainScene(scene);
}

void CMainFrame::EvictManagedResources()
{
    C3DDevice* device = GetDevice();
    if (device != NULL && device->GetD3DDevice() != NULL)
        device->GetD3DDevice()->EvictManagedResources();
}

void CMainFrame::ResetDeviceForScene()
{
    C3DDevice* device = GetDevice();
    if (device != NULL && device->GetD3DDevice() != NULL)
        device->ResetDevice();
}

C3DDevice* CMainFrame::GetDevice()
{
    CGameWinApp* app = GetGameWinApp();
    return app != NULL ? &app->GetDevice() : NULL;
}

void CMainFrame::OnSceneChangeFailed()
{
    m_bSceneFailed = TRUE;
    SetPendingScene(kErrorSceneId, 0);
    ShowWindow(SW_MINIMIZE);
    const CString text = LoadFatalStartText();
    ShowMessageBox(m_hWnd, text, AfxGetAppName(), kSystemModalError);
    // The orderly way out: the application's exit stops its threads, saves the
    // display record and removes its temporary files before the code returns.
    AfxPostQuitMessage(-1);
}

BOOL CMainFrame::Update(float seconds)
{
    if (m_bSceneFailed)
        return TRUE;
    const BOOL result = m_pScene != NULL ? m_pScene->Update(seconds) : TRUE;
    GetWindowManager()->Tick();
    GetSideMenuCursor()->Update(seconds);
    if (m_nPendingSceneId != 0) {
        CMarivelBaseApp* app = BaseApp();
        CRuntimeClass* sceneClass = app != NULL ? app->GetSceneClass(m_nPendingSceneId) : NULL;
        if (!ChangeScene(sceneClass, m_nPendingParam, TRUE)) {
            OnSceneChangeFailed();
            return result;
        }
        m_nPendingSceneId = 0;
        if (::GetCapture() == NULL)
            PostMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), 0);
    }
    return result;
}
