#include "platform/pch.h"

#include "login/scenes/LoginWorldScene.h"

#include "login/scenes/LoginSceneHost.h"
#include "login/select/CharaSelectHost.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNCREATE(CLoginWorldScene, CPrepareScene)

namespace {

const int kCommunicateText = 5046;
const int kStopNoticeText = 5022;
const int kStartSelectScene = 5;
const int kCharaSelectScene = 13;
const int kGameMode = 2;
// The refusal of a stopped account: the stop notice instead of a message.
const int kAccountStopped = -10;
// The stop notice's result: undecided, or the button pressed.
enum { kNoticeFirstButton = 0, kNoticeSecondButton = 1, kNoticeUndecided = 2 };

// Failure kinds of the world login and its time-out questions.
enum {
    kErrorConnect = 35,
    kErrorLostConnecting = 36,
    kErrorLostConnected = 37,
    kErrorConnectState = 38,
    kErrorPreloginNotSent = 39,
    kErrorAdmissionRefused = 40,
    kErrorPreloginRefused = 41,
    kRetryConnecting = 2,
    kRetryAdmission = 3,
    kRetryPrelogin = 4,
};

ILoginSceneHost* Host() { return GetLoginSceneHost(); }

}  // namespace

CLoginWorldScene::CLoginWorldScene() : m_nResumeState(kStateIdle), m_nNextScene(-1) {}

void CLoginWorldScene::DestroyBoxes()
{
    if (m_retryBox.IsCreated())
        m_retryBox.DestroyWindow();
    if (m_messageBox.IsCreated())
        m_messageBox.DestroyWindow();
    if (m_stopNotice.IsCreated())
        m_stopNotice.DestroyWindow();
}

BOOL CLoginWorldScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    return CPrepareScene::Create(device, frame, param);
}

BOOL CLoginWorldScene::Destroy()
{
    DestroyBoxes();
    return CPrepareScene::Destroy();
}

void CLoginWorldScene::Enter(int)
{
    CPrepareScene::Enter(0);
    SetBackgroundKind(kBackgroundStandard);
}

void CLoginWorldScene::Leave()
{
    CBaseScene::Leave();
    DestroyBoxes();
}

void CLoginWorldScene::ShowMessage(int kind, int number)
{
    CStringW text;
    Host()->GetLoginErrorText(kind, text, number);
    ShowSceneMessage(text, OnErrorClosed);
    m_nSceneState = kStateIdle;
}

void CLoginWorldScene::AskRetry(int resumeState, int kind)
{
    m_nResumeState = resumeState;
    CStringW text;
    Host()->GetLoginRetryText(kind, text);
    ShowCommunicateText(-1);
    OpenSceneQuestion(m_retryBox, text, OnRetryAnswered);
    m_nSceneState = kStateIdle;
}

void CLoginWorldScene::OnErrorClosed(void* scene)
{
    CLoginWorldScene* self = static_cast<CLoginWorldScene*>(scene);
    self->m_nNextScene = kStartSelectScene;
    self->m_nSceneState = kStateClose;
}

void CLoginWorldScene::OnRetryAnswered(BOOL yes, void* scene)
{
    CLoginWorldScene* self = static_cast<CLoginWorldScene*>(scene);
    if (yes) {
        self->m_nSceneState = self->m_nResumeState;
        self->StartWaitTimer();
    } else {
        self->m_nNextScene = kStartSelectScene;
        self->m_nSceneState = kStateClose;
    }
}

BOOL CLoginWorldScene::ConnectGameServer()
{
    Host()->BeginLoginConnect();
    StartWaitTimer();
    CString host;
    int port = 0;
    Host()->GetWorldServer(host, port);
    if (Host()->Connect(host, port, kGameMode) != 0) {
        ShowMessage(kErrorConnect, Host()->GetLastConnectError());
        return FALSE;
    }
    return TRUE;
}

BOOL CLoginWorldScene::SendPrelogin()
{
    switch (Host()->GetConnectStatus()) {
    case ILoginSceneHost::kConnecting:
        if (Host()->IsConnectionLost())
            ShowMessage(kErrorLostConnecting, 0);
        else if (IsWaitTimedOut())
            AskRetry(kStateSendPrelogin, kRetryConnecting);
        return FALSE;
    case ILoginSceneHost::kConnected:
        if (Host()->IsConnectionLost())
            ShowMessage(kErrorLostConnected, 0);
        else if (IsWaitTimedOut())
            AskRetry(kStateSendPrelogin, kRetryAdmission);
        return FALSE;
    case ILoginSceneHost::kAdmitted:
        Host()->BeginPrelogin();
        StartWaitTimer();
        Host()->ResealCredentials();
        if (Host()->SendPrelogin())
            return TRUE;
        Host()->ResetPrelogin();
        ShowMessage(kErrorPreloginNotSent, 0);
        return FALSE;
    case ILoginSceneHost::kAdmissionRefused:
        ShowMessage(kErrorAdmissionRefused, 0);
        return FALSE;
    default:
        ShowMessage(kErrorConnectState, 0);
        return FALSE;
    }
}

BOOL CLoginWorldScene::CheckPrelogin()
{
    const int state = Host()->GetPreloginState();
    if (state == ILoginSceneHost::kPreloginWaiting) {
        if (IsWaitTimedOut())
            AskRetry(kStateWaitPrelogin, kRetryPrelogin);
        return FALSE;
    }
    if (state == ILoginSceneHost::kPreloginAccepted)
        return TRUE;
    const int reason = Host()->GetPreloginReason();
    if (reason != kAccountStopped)
        ShowMessage(kErrorPreloginRefused, reason);
    m_nSceneState = kStateIdle;
    return FALSE;
}

BOOL CLoginWorldScene::Update(float seconds)
{
    switch (m_nSceneState) {
    case kStateStart:
        m_nNextScene = -1;
        m_nSceneState = kStateClose;
        // The close starts in the same frame.
        [[fallthrough]];
    case kStateClose:
        Host()->CloseLoginConnection();
        m_nSceneState = kStateWaitClosed;
        break;
    case kStateWaitClosed:
        if (!Host()->IsLoginConnectionClosed())
            break;
        if (m_nNextScene == -1) {
            m_nSceneState = kStateConnect;
        } else {
            m_nSceneState = kStateIdle;
            RequestSceneChange(m_nNextScene, 0);
        }
        break;
    case kStateConnect:
        ShowCommunicateText(kCommunicateText);
        if (ConnectGameServer())
            m_nSceneState = kStateSendPrelogin;
        break;
    case kStateSendPrelogin:
        ShowCommunicateText(kCommunicateText);
        if (SendPrelogin())
            m_nSceneState = kStateWaitPrelogin;
        break;
    case kStateWaitPrelogin:
        ShowCommunicateText(kCommunicateText);
        if (CheckPrelogin()) {
            m_nSceneState = kStateIdle;
            RequestSceneChange(kCharaSelectScene, 0);
        } else if (m_nSceneState == kStateIdle && Host()->GetPreloginState() != ILoginSceneHost::kPreloginWaiting &&
                   Host()->GetPreloginReason() == kAccountStopped) {
            m_nSceneState = kStateShowStopNotice;
        }
        break;
    case kStateShowStopNotice:
        ShowCommunicateText(-1);
        if (!m_stopNotice.IsCreated() && !m_stopNotice.Create(kStopNoticeText)) {
            // Without the notice the account's state goes unexplained; the
            // connection is still closed before start select.
            m_nNextScene = kStartSelectScene;
            m_nSceneState = kStateClose;
            break;
        }
        m_stopNotice.ShowWindow(0);
        m_nSceneState = kStateWaitStopNotice;
        break;
    case kStateWaitStopNotice:
        if (!m_stopNotice.IsCreated()) {
            m_nSceneState = kStateShowStopNotice;
            break;
        }
        if (m_stopNotice.m_nResult == kNoticeUndecided) {
            if (!m_stopNotice.IsWindowVisible())
                m_stopNotice.ShowWindow(0);
            break;
        }
        if (m_stopNotice.m_nResult == kNoticeFirstButton) {
            ICharaSelectHost* host = GetCharaSelectHost();
            host->OpenUrl(host->GetServicePageUrl(ICharaSelectHost::kHomePage));
        } else {
            m_stopNotice.m_nResult = kNoticeUndecided;
            ICharaSelectHost* host = GetCharaSelectHost();
            host->OpenUrl(host->GetServicePageUrl(ICharaSelectHost::kInformationPage));
        }
        m_nNextScene = kStartSelectScene;
        m_nSceneState = kStateClose;
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}
