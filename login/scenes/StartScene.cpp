#include "platform/pch.h"

#include "login/scenes/StartScene.h"

#include "login/scenes/LoginSceneHost.h"
#include "ui/WindowManager.h"
#include "world/scene/SceneLayer.h"

IMPLEMENT_DYNAMIC(CStartSceneWindow, CStartupWindow)
IMPLEMENT_DYNCREATE(CStartScene, CPrepareScene)

namespace {

const DWORD kWindowStyle = 0x40;
const int kNextScene = 4;
const int kTitleMusic = 2;
const int kCommunicateText = 5046;
// The failure kinds of the exchange: refused (text 2518) and failed (2521).
const int kErrorRefused = 18;
const int kErrorFailed = 19;

void Wipe(CString& text)
{
    const int length = text.GetLength();
    ::SecureZeroMemory(text.GetBuffer(), length);
    text.ReleaseBuffer(0);
}

CStringW LoginErrorText(int kind, int number)
{
    CStringW text;
    GetLoginSceneHost()->GetLoginErrorText(kind, text, number);
    return text;
}

}  // namespace

BOOL CStartSceneWindow::CreateFullScreen(const RECT* rect)
{
    m_bContinueRequested = FALSE;
    return Create(rect, 0, kWindowStyle, kWindowId, CDxWindowManager::GetDesktopRoot());
}

void CStartSceneWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    m_bContinueRequested = TRUE;
    SetFocus();
}

void CStartSceneWindow::OnDisplayChange()
{
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    MoveWindow(&screen);
}

void CStartSceneWindow::RequestContinue()
{
    if (!GetLoginSceneHost()->IsFadingOut())
        m_bContinueRequested = TRUE;
}

BOOL CStartSceneWindow::OnLButtonDown(UINT, const POINT*)
{
    RequestContinue();
    return TRUE;
}

BOOL CStartSceneWindow::OnRButtonDown(UINT, const POINT*)
{
    RequestContinue();
    return TRUE;
}

BOOL CStartSceneWindow::OnKeyDown(UINT, UINT, UINT)
{
    RequestContinue();
    return TRUE;
}

BOOL CStartScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    if (!CPrepareScene::Create(device, frame, param))
        return FALSE;
    GetLoginSceneHost()->ResetNetworkState();
    return TRUE;
}

BOOL CStartScene::Destroy()
{
    if (m_window.IsCreated())
        m_window.DestroyWindow();
    return CPrepareScene::Destroy();
}

void CStartScene::Enter(int)
{
    ILoginSceneHost* host = GetLoginSceneHost();
    host->ResetLoginFlags();
    CPrepareScene::Enter(0);
    host->PlayBgm(kTitleMusic, 1.0f);
    host->ReleaseSoundBanks();
    host->SetSoundEnvironment(0);
    host->SetFadeBlack();
}

void CStartScene::Leave()
{
    CBaseScene::Leave();
    if (m_window.IsCreated())
        m_window.DestroyWindow();
}

BOOL CStartScene::Update(float seconds)
{
    ILoginSceneHost* host = GetLoginSceneHost();
    switch (m_nSceneState) {
    case 0:
        host->SetFadeBlack();
        // The token is exchanged once a run.
        m_nSceneState = host->IsTokenObtained() ? kStateWindow : kStateExchange;
        break;
    case kStateExchange:
        host->FadeIn();
        BeginTokenExchange();
        break;
    case kStatePoll:
        ShowCommunicateText(kCommunicateText);
        PollTokenExchange();
        break;
    case kStateWindow: {
        if (host->IsTokenObtained())
            host->FadeIn();
        RECT screen;
        GetScreenRect(&screen);
        if (m_window.CreateFullScreen(&screen))
            m_window.ShowWindow(0);
        else
            RequestSceneChange(kNextScene, 0);
        m_nSceneState = kStateWaitContinue;
        break;
    }
    case kStateWaitContinue:
        if (m_window.IsContinueRequested()) {
            RequestSceneChange(kNextScene, 0);
            m_nSceneState = kStateDone;
        }
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}


void CStartScene::BeginTokenExchange()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    CString token;
    host->GetAccessToken(token);
    CString header;
    header.Format("Authorization: Bearer %s", static_cast<LPCSTR>(token));
    // The header carries the token: it is wiped once handed over.
    const int result = host->StartTokenExchange(header);
    Wipe(header);
    Wipe(token);
    if (result == 1) {
        m_nSceneState = kStatePoll;
        return;
    }
    ShowError(LoginErrorText(kErrorRefused, result));
}

void CStartScene::PollTokenExchange()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    if (!host->IsWebRequestDone()) {
        // A request ended without a result is a failed exchange.
        if (!host->IsWebRequestAborted())
            return;
        host->CloseWebRequest();
        ShowError(LoginErrorText(kErrorFailed, -1));
        return;
    }
    int detail = 0;
    const int result = host->GetWebRequestResult(&detail);
    host->CloseWebRequest();
    if (result == 0) {
        m_nSceneState = kStateWindow;
        return;
    }
    if (result == ILoginSceneHost::kTokenRefused)
        ShowError(LoginErrorText(kErrorRefused, -detail));
    else
        ShowError(LoginErrorText(kErrorFailed, -1));
}

void CStartScene::ShowError(const CStringW& text)
{
    m_nSceneState = kStateDone;
    ShowSceneMessage(text, &CStartScene::OnErrorClosed);
}

void CStartScene::OnErrorClosed(void* scene)
{
    CStartScene* self = static_cast<CStartScene*>(scene);
    self->m_nSceneState = kStateWindow;
    self->RequestSceneChange(kNextScene, 0);
}
