#include "platform/pch.h"

#include "login/scenes/StartInfoScene.h"

#include "login/scenes/LoginSceneHost.h"
#include "ui/MessageWindow.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNCREATE(CStartInfoScene, CPrepareScene)

namespace {

const int kStartScene = 3;
const int kTermsScene = 9;
const int kEndLogoScene = 25;
const int kTitleMusic = 2;
const int kCommunicateText = 5045;
const int kLoginConnectMode = 1;
// The time-out question of the connect and the answers (text 2578).
const int kRetryConnect = 0;

// The login failure kinds of this scene.
enum
{
    kErrorNoVersionInfo = 0,
    kErrorNoMemory = 1,
    kErrorConnect = 2,
    kErrorConnectStatus = 3,
    kErrorSend = 4,
    kErrorLost = 5,
    kErrorTimeOut = 6,
    kErrorUpdateRequired = 11,
    kErrorVerdict3 = 12,
    kErrorVerdict4 = 13,
    kErrorVerdict5 = 14,
    kErrorVerdict6 = 15,
    kErrorOtherVerdict = 16,
};

CStringW Utf8ToWide(const char* text)
{
    CStringW out;
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
    if (n <= 1)
        return out;
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, out.GetBuffer(n), n);
    out.ReleaseBuffer();
    return out;
}

}  // namespace

CStartInfoScene::CStartInfoScene()
    : m_nRetryState(kStateWait), m_nNextScene(-1), m_pages(10), m_pRetryBox(new CYesNoSceneWindow),
      m_pDialog(NULL)
{
}

CStartInfoScene::~CStartInfoScene()
{
    if (m_pRetryBox->IsCreated())
        m_pRetryBox->DestroyWindow();
    delete m_pRetryBox;
    CloseInformationDialog();
}


BOOL CStartInfoScene::Destroy()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    host->ReleaseVersionList();
    host->ReleaseNoticeBuffer();
    CloseInformationDialog();
    if (m_pRetryBox->IsCreated())
        m_pRetryBox->DestroyWindow();
    return CPrepareScene::Destroy();
}

void CStartInfoScene::Enter(int)
{
    CPrepareScene::Enter(0);
    ILoginSceneHost* host = GetLoginSceneHost();
    host->PlayBgm(kTitleMusic, 1.0f);
    SetBackgroundKind(kBackgroundStandard);
    host->ResetAccountInfo();
}

void CStartInfoScene::Leave()
{
    if (m_pRetryBox->IsCreated())
        m_pRetryBox->DestroyWindow();
    CBaseScene::Leave();
    CloseInformationDialog();
}


BOOL CStartInfoScene::Update(float seconds)
{
    ILoginSceneHost* host = GetLoginSceneHost();
    switch (m_nSceneState) {
    case 0:
        host->FadeIn();
        if (host->IsFadedIn())
            m_nSceneState = 5;
        break;
    case 5:
        m_nSceneState = kStateConnect;
        break;
    case kStateConnect:
        ShowCommunicateText(kCommunicateText);
        if (ConnectLoginServer())
            m_nSceneState = kStateSendVersion;
        break;
    case kStateSendVersion:
        ShowCommunicateText(kCommunicateText);
        if (SendVersionWhenConnected())
            m_nSceneState = kStateWaitAnswers;
        break;
    case kStateWaitAnswers:
        if (WaitVersionAndWorldList()) {
            host->CloseLoginConnection();
            m_nSceneState = kStateWaitClosed;
        }
        break;
    case kStateWaitClosed:
        if (host->IsLoginConnectionClosed()) {
            ShowCommunicateText(-1);
            m_nSceneState = kStateEvaluate;
        }
        break;
    case kStateEvaluate:
        if (EvaluateVersionResult())
            m_nSceneState = kStateNotices;
        break;
    case kStateNotices:
        if (LoadNoticePages() && ShowInformationDialog()) {
            m_nSceneState = kStateDialog;
        } else {
            RequestSceneChange(kTermsScene, 0);
            m_nSceneState = kStateWait;
        }
        break;
    case kStateDialog:
        if (m_pDialog == NULL || !m_pDialog->IsCreated()) {
            m_nSceneState = kStateNotices;
        } else if (!m_pDialog->IsOpen()) {
            CloseInformationDialog();
            RequestSceneChange(kTermsScene, 0);
            m_nSceneState = kStateWait;
        }
        break;
    case kStateCloseForNext:
        host->CloseLoginConnection();
        m_nSceneState = kStateWaitClosedForNext;
        break;
    case kStateWaitClosedForNext:
        if (host->IsLoginConnectionClosed()) {
            m_nSceneState = kStateWait;
            RequestSceneChange(m_nNextScene, 0);
        }
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}

BOOL CStartInfoScene::ConnectLoginServer()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    host->BeginLoginConnect();
    if (!host->LoadVersionInfo()) {
        ShowLoginError(kErrorNoVersionInfo, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    }
    std::vector<CCheckVerInfo> entries(1);
    entries[0].first = host->GetExpansionId(0);
    entries[0].second = host->GetClientVersion();
    if (!host->AllocNoticeBuffer() || !host->SetCheckVersionList(entries)) {
        ShowLoginError(kErrorNoMemory, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    }
    host->BeginVersionCheck();
    StartWaitTimer();
    CString address;
    int port = 0;
    host->GetLoginServerAddress(address, port);
    if (host->Connect(address, port, kLoginConnectMode) != 0) {
        ShowLoginError(kErrorConnect, host->GetLastConnectError(), &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    }
    return TRUE;
}

BOOL CStartInfoScene::SendVersionWhenConnected()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    switch (host->GetConnectStatus()) {
    case ILoginSceneHost::kConnecting:
        if (host->IsConnectionLost())
            ShowLoginError(kErrorConnect, 0, &CStartInfoScene::OnErrorBackToStart);
        else if (IsWaitTimedOut())
            AskRetry(kStateSendVersion);
        return FALSE;
    case ILoginSceneHost::kConnected:
        StartWaitTimer();
        host->PrepareVersionSend();
        if (host->SendVersionCheck())
            return TRUE;
        ShowLoginError(kErrorSend, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    default:
        ShowLoginError(kErrorConnectStatus, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    }
}

BOOL CStartInfoScene::WaitVersionAndWorldList()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    const int worldList = host->GetWorldListStatus();
    const BOOL waiting = host->GetVersionStatus() == ILoginSceneHost::kVersionWaiting;
    if (!waiting && worldList == ILoginSceneHost::kWorldListComplete)
        return TRUE;
    if (waiting || worldList == ILoginSceneHost::kWorldListRequested) {
        if (host->IsConnectionLost())
            ShowLoginError(kErrorLost, 0, &CStartInfoScene::OnErrorBackToStart);
        else if (IsWaitTimedOut())
            ShowLoginError(kErrorTimeOut, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    }
    StartWaitTimer();
    host->BeginWorldListRequest();
    // A list that cannot be asked for is no error here: the scene goes on
    // without one.
    return !host->SendWorldListRequest();
}

BOOL CStartInfoScene::EvaluateVersionResult()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    const int status = host->GetVersionStatus();
    const CStringA notice = host->GetNoticeText();
    switch (status) {
    case ILoginSceneHost::kVersionGood:
        if (!host->FindUpdateRequiredEntry())
            return TRUE;
        ShowLoginError(kErrorUpdateRequired, 0, &CStartInfoScene::OnErrorQuit);
        return FALSE;
    case 3:
    case 4:
        if (!notice.IsEmpty())
            ShowError(Utf8ToWide(notice), &CStartInfoScene::OnErrorBackToStart);
        else
            ShowLoginError(status == 3 ? kErrorVerdict3 : kErrorVerdict4, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    case 5:
        ShowLoginError(kErrorVerdict5, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    case 6:
        ShowLoginError(kErrorVerdict6, 0, &CStartInfoScene::OnErrorBackToStart);
        return FALSE;
    default:
        ShowLoginError(kErrorOtherVerdict, 0, &CStartInfoScene::OnErrorQuit);
        return FALSE;
    }
}

BOOL CStartInfoScene::LoadNoticePages()
{
    m_pages.RemoveAll();
    std::vector<CStringA> pages;
    GetLoginSceneHost()->SplitNoticePages(pages);
    for (const CStringA& page : pages)
        m_pages.AddTail(Utf8ToWide(page));
    return !m_pages.IsEmpty();
}

BOOL CStartInfoScene::ShowInformationDialog()
{
    if (m_pages.IsEmpty())
        return FALSE;
    CloseInformationDialog();
    m_pDialog = new CStartupInformationDialog;
    if (!m_pDialog->Show(m_pages)) {
        delete m_pDialog;
        m_pDialog = NULL;
        return FALSE;
    }
    m_pDialog->ShowWindow(0);
    return TRUE;
}

void CStartInfoScene::CloseInformationDialog()
{
    if (m_pDialog == NULL)
        return;
    m_pDialog->SetOpen(TRUE);
    if (m_pDialog->IsCreated())
        m_pDialog->DestroyWindow();
    delete m_pDialog;
    m_pDialog = NULL;
}

void CStartInfoScene::ShowError(const CStringW& text, PFN_SCENE_BOX_CLOSED onClosed)
{
    ShowSceneMessage(text, onClosed);
    m_nSceneState = kStateWait;
}

void CStartInfoScene::ShowLoginError(int kind, int number, PFN_SCENE_BOX_CLOSED onClosed)
{
    CStringW text;
    GetLoginSceneHost()->GetLoginErrorText(kind, text, number);
    ShowError(text, onClosed);
}

void CStartInfoScene::AskRetry(int resumeState)
{
    m_nRetryState = resumeState;
    m_nSceneState = kStateWait;
    ShowCommunicateText(-1);
    if (m_pRetryBox->IsCreated())
        m_pRetryBox->DestroyWindow();
    CStringW text;
    GetLoginSceneHost()->GetLoginRetryText(kRetryConnect, text);
    if (m_pRetryBox->Create(CDxWindowManager::GetDesktopRoot(), text,
                            &CStartInfoScene::OnRetryAnswered, this, 0))
        m_pRetryBox->ShowWindow(0);
}

void CStartInfoScene::OnErrorBackToStart(void* scene)
{
    CStartInfoScene* self = static_cast<CStartInfoScene*>(scene);
    self->m_nNextScene = kStartScene;
    self->m_nSceneState = kStateCloseForNext;
}

void CStartInfoScene::OnErrorQuit(void* scene)
{
    CStartInfoScene* self = static_cast<CStartInfoScene*>(scene);
    self->m_nNextScene = kEndLogoScene;
    self->m_nSceneState = kStateCloseForNext;
}

void CStartInfoScene::OnRetryAnswered(BOOL yes, void* scene)
{
    CStartInfoScene* self = static_cast<CStartInfoScene*>(scene);
    if (yes) {
        self->m_nSceneState = self->m_nRetryState;
        self->StartWaitTimer();
        return;
    }
    self->m_nNextScene = kStartScene;
    self->m_nSceneState = kStateCloseForNext;
}
