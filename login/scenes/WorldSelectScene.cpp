#include "platform/pch.h"

#include "login/scenes/WorldSelectScene.h"

#include "data/LoginSettings.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNCREATE(CWorldSelectScene, CPrepareScene)

namespace {

const int kCommunicateText = 5055;
const int kStartSelectScene = 5;
const int kLoginWorldScene = 12;
const int kLoginMode = 1;
const int kStatusConnecting = 1;
const int kStatusConnected = 3;

// Failure kinds of the world select scene and its time-out question.
enum {
    kErrorConnect = 28,
    kErrorConnectLost = 29,
    kErrorRefused = 30,
    kErrorNotSent = 31,
    kErrorListLost = 32,
    kErrorListTimeout = 33,
    kErrorNoWorld = 34,
    kRetryConnect = 1,
};

ILoginSceneHost* Host() { return GetLoginSceneHost(); }

}  // namespace

CWorldSelectScene::CWorldSelectScene() : m_nRetryState(kStateIdle), m_nNextScene(-1) {}

void CWorldSelectScene::DestroyBoxes()
{
    if (m_dialog.IsCreated())
        m_dialog.DestroyWindow();
    if (m_retryBox.IsCreated())
        m_retryBox.DestroyWindow();
    if (m_messageBox.IsCreated())
        m_messageBox.DestroyWindow();
}

BOOL CWorldSelectScene::Destroy()
{
    DestroyBoxes();
    if (m_communicate.IsCreated())
        m_communicate.DestroyWindow();
    return CPrepareScene::Destroy();
}

void CWorldSelectScene::Enter(int)
{
    CPrepareScene::Enter(0);
    SetBackgroundKind(kBackgroundStandard);
}

void CWorldSelectScene::Leave()
{
    CBaseScene::Leave();
    DestroyBoxes();
}

void CWorldSelectScene::ShowMessage(int kind, int number)
{
    CStringW text;
    Host()->GetLoginErrorText(kind, text, number);
    ShowSceneMessage(text, OnErrorClosed);
    m_nSceneState = kStateIdle;
}

void CWorldSelectScene::AskRetry(int kind)
{
    CStringW text;
    Host()->GetLoginRetryText(kind, text);
    ShowCommunicateText(-1);
    OpenSceneQuestion(m_retryBox, text, OnRetryAnswered);
    m_nSceneState = kStateIdle;
}

void CWorldSelectScene::OnErrorClosed(void* scene)
{
    CWorldSelectScene* self = static_cast<CWorldSelectScene*>(scene);
    self->m_nNextScene = kStartSelectScene;
    self->m_nSceneState = kStateClose;
}

void CWorldSelectScene::OnRetryAnswered(BOOL yes, void* scene)
{
    CWorldSelectScene* self = static_cast<CWorldSelectScene*>(scene);
    if (yes) {
        self->m_nSceneState = self->m_nRetryState;
        self->StartWaitTimer();
    } else {
        self->m_nNextScene = kStartSelectScene;
        self->m_nSceneState = kStateClose;
    }
}

BOOL CWorldSelectScene::ConnectLoginServer()
{
    Host()->BeginLoginConnect();
    StartWaitTimer();
    CString host;
    int port = 0;
    Host()->GetLoginServerAddress(host, port);
    if (Host()->Connect(host, port, kLoginMode) != 0) {
        ShowMessage(kErrorConnect, Host()->GetLastConnectError());
        return FALSE;
    }
    return TRUE;
}

int CWorldSelectScene::WaitConnected(int retryState)
{
    const int status = Host()->GetConnectStatus();
    if (status == kStatusConnecting) {
        if (Host()->IsConnectionLost()) {
            ShowMessage(kErrorConnectLost, 0);
            return -1;
        }
        if (IsWaitTimedOut()) {
            m_nRetryState = retryState;
            AskRetry(kRetryConnect);
            return -1;
        }
        return 0;
    }
    if (status == kStatusConnected)
        return 1;
    ShowMessage(kErrorRefused, 0);
    return -1;
}

BOOL CWorldSelectScene::RequestWorldList()
{
    if (WaitConnected(kStateRequestList) <= 0)
        return FALSE;
    StartWaitTimer();
    Host()->BeginWorldListRequest();
    if (!Host()->SendWorldListRequest()) {
        ShowMessage(kErrorNotSent, 0);
        return FALSE;
    }
    return TRUE;
}

int CWorldSelectScene::WaitWorldList()
{
    if (Host()->GetWorldListStatus() == kWorldListComplete)
        return 1;
    if (Host()->IsConnectionLost()) {
        ShowMessage(kErrorListLost, 0);
        return -1;
    }
    if (IsWaitTimedOut()) {
        ShowMessage(kErrorListTimeout, 0);
        return -1;
    }
    return 0;
}

BOOL CWorldSelectScene::ShowWorldSelect()
{
    const BOOL lockedAllowed = Host()->IsSpecialAccount() ? Host()->IsLockedWorldEnabled() : FALSE;
    const BOOL withRulesOnly = CWorldSelectDialog::IsWithoutPlayPeriod(Host()->GetSelectedDateStatus());
    Host()->GetWorlds(m_worlds);
    BOOL enterable = FALSE;
    for (const SLoginWorld& world : m_worlds) {
        if (world.valid == 0 || (withRulesOnly && !world.available))
            continue;
        enterable = enterable || world.state == SLoginWorld::kStateOpen ||
                    (world.state == SLoginWorld::kStateLocked && lockedAllowed);
    }
    if (!enterable) {
        ShowMessage(kErrorNoWorld, 0);
        return FALSE;
    }
    if (m_dialog.IsCreated())
        m_dialog.DestroyWindow();
    m_dialog.m_nResult = CWorldSelectDialog::kNone;
    if (!m_dialog.Show(lockedAllowed))
        return FALSE;
    m_dialog.ShowWindow(0);
    return TRUE;
}

const SLoginWorld* CWorldSelectScene::FindWorld(int worldId)
{
    Host()->GetWorlds(m_worlds);
    for (const SLoginWorld& world : m_worlds)
        if (world.valid != 0 && world.worldId == static_cast<DWORD>(worldId))
            return &world;
    return NULL;
}

BOOL CWorldSelectScene::Update(float seconds)
{
    switch (m_nSceneState) {
    case 0:
        m_nNextScene = -1;
        m_nSceneState = kStateClose;
        // The close starts in the same frame.
        [[fallthrough]];
    case kStateClose:
        Host()->CloseLoginConnection();
        m_nSceneState = kStateWaitClosed;
        // A list received before needs no connection.
        if (Host()->GetWorldListStatus() == kWorldListComplete && m_nNextScene == -1) {
            Host()->IsLoginConnectionClosed();
            m_nSceneState = kStateShowDialog;
        }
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
        if (ConnectLoginServer())
            m_nSceneState = kStateRequestList;
        break;
    case kStateRequestList:
        ShowCommunicateText(kCommunicateText);
        if (RequestWorldList())
            m_nSceneState = kStateWaitList;
        break;
    case kStateWaitList:
        if (WaitWorldList() > 0) {
            Host()->CloseLoginConnection();
            m_nSceneState = kStateWaitListClosed;
        }
        break;
    case kStateWaitListClosed:
        if (Host()->IsLoginConnectionClosed()) {
            ShowCommunicateText(-1);
            m_nSceneState = kStateShowDialog;
        }
        break;
    case kStateShowDialog:
        if (ShowWorldSelect())
            m_nSceneState = kStateWaitPlayer;
        break;
    case kStateWaitPlayer:
        if (!m_dialog.IsCreated()) {
            m_nSceneState = kStateShowDialog;
        } else if (m_dialog.m_nResult == CWorldSelectDialog::kDecided) {
            if (const SLoginWorld* world = FindWorld(GetLoginSettings().m_lastWorld)) {
                Host()->SetWorldServer(world->host, static_cast<int>(world->port));
                if (m_dialog.IsCreated())
                    m_dialog.DestroyWindow();
                m_dialog.m_nResult = CWorldSelectDialog::kNone;
                m_nSceneState = kStateCloseChosen;
            }
        } else if (m_dialog.m_nResult == CWorldSelectDialog::kBack) {
            m_dialog.DestroyWindow();
            m_nNextScene = kStartSelectScene;
            m_nSceneState = kStateClose;
        }
        break;
    case kStateCloseChosen:
        Host()->CloseLoginConnection();
        m_nSceneState = kStateWaitChosenClosed;
        break;
    case kStateWaitChosenClosed:
        if (Host()->IsLoginConnectionClosed())
            m_nSceneState = kStateTouch;
        break;
    case kStateTouch:
        if (ConnectLoginServer())
            m_nSceneState = kStateWaitTouch;
        break;
    case kStateWaitTouch:
        if (WaitConnected(kStateWaitTouch) > 0) {
            Host()->CloseLoginConnection();
            m_nNextScene = kLoginWorldScene;
            m_nSceneState = kStateClose;
        }
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}
