#include "platform/pch.h"

#include "login/scenes/LicenseScene.h"

#include "login/scenes/LoginSceneHost.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNCREATE(CLicenseScene, CPrepareScene)

namespace {

const int kCommunicateText = 5046;
const int kDialogWidth = 768;
const int kDialogHeight = 568;
const int kWorldSelectScene = 11;
const int kStartSelectScene = 5;
const int kAuthMode = 3;

// Failure kinds of the terms exchange.
enum {
    kErrorConnect = 51,
    kErrorConnectLost = 52,
    kErrorConnectRefused = 53,
    kErrorConnectTimeout = 54,
    kErrorNotSent = 55,
    kErrorReply = 56,
    kErrorReplyTimeout = 57,
};

ILoginSceneHost* Host() { return GetLoginSceneHost(); }

CStringW ErrorText(int kind, int number)
{
    CStringW text;
    Host()->GetLoginErrorText(kind, text, number);
    return text;
}

}  // namespace

CLicenseScene::CLicenseScene() : m_bKeepUnrecorded(FALSE), m_nNextScene(-1), m_nTermsKind(kTermsKind) {}

BOOL CLicenseScene::Destroy()
{
    ShowCommunicateText(-1);
    DestroyDialog();
    if (ITermsAgreement* terms = Host()->GetTermsAgreement())
        terms->Clear();
    return CPrepareScene::Destroy();
}

void CLicenseScene::Enter(int)
{
    CPrepareScene::Enter(0);
    SetBackgroundKind(kBackgroundStandard);
}

void CLicenseScene::Leave()
{
    CBaseScene::Leave();
    ShowCommunicateText(-1);
    DestroyDialog();
}

void CLicenseScene::DestroyDialog()
{
    if (m_dialog.IsCreated())
        m_dialog.DestroyWindow();
}

BOOL CLicenseScene::ConnectAuthServer(CStringW& error)
{
    Host()->BeginLoginConnect();
    StartWaitTimer();
    CString host, port;
    Host()->GetAuthServerAddress(host, port);
    if (Host()->Connect(host, atoi(port), kAuthMode) != 0) {
        error = ErrorText(kErrorConnect, Host()->GetLastConnectError());
        return FALSE;
    }
    ShowCommunicateText(kCommunicateText);
    return TRUE;
}

int CLicenseScene::CheckConnect(CStringW& error)
{
    const int status = Host()->GetConnectStatus();
    if (status == 1 && !Host()->IsConnectionLost()) {
        if (!IsWaitHalfTimedOut())
            return 0;
        error = ErrorText(kErrorConnectTimeout, 0);
        return -2;
    }
    if (status == 1) {
        error = ErrorText(kErrorConnectLost, 0);
        return -1;
    }
    if (status == 3)
        return 1;
    error = ErrorText(kErrorConnectRefused, 0);
    return -3;
}

BOOL CLicenseScene::SendTermsRecord(int record, CStringW& error)
{
    StartWaitTimer();
    CString account;
    Host()->GetAccountName(account);
    if (!Host()->SendTermsRecord(record, 1, Host()->GetServiceCodeAlt(), kTermsKindCode, 0, account, 0)) {
        error = ErrorText(kErrorNotSent, 0);
        return FALSE;
    }
    ShowCommunicateText(kCommunicateText);
    return TRUE;
}

int CLicenseScene::CheckReply(int awaited, int waiting, CStringW& error)
{
    const int state = Host()->GetAuthState();
    if (state == awaited) {
        // An agreement the server did not take is not written to the profile.
        if (awaited == 4 && !m_bKeepUnrecorded && Host()->GetAgreementRecordFlag() != 1)
            m_bKeepUnrecorded = TRUE;
        return 1;
    }
    if (state == waiting && !Host()->IsConnectionLost()) {
        if (!IsWaitTimedOut())
            return 0;
        error = ErrorText(kErrorReplyTimeout, 0);
        return -2;
    }
    error = ErrorText(kErrorReply, 0);
    return -1;
}

void CLicenseScene::ShowError(const CStringW& text, PFN_SCENE_BOX_CLOSED onClosed)
{
    ShowSceneMessage(text, onClosed);
    m_bKeepUnrecorded = TRUE;
    m_nSceneState = kStateIdle;
}

void CLicenseScene::OnToTerms(void* scene) { static_cast<CLicenseScene*>(scene)->m_nSceneState = kStateCloseForTerms; }

void CLicenseScene::OnToWorldSelect(void* scene)
{
    CLicenseScene* self = static_cast<CLicenseScene*>(scene);
    self->m_nNextScene = kWorldSelectScene;
    self->m_nSceneState = kStateClose;
}

void CLicenseScene::ShowTerms()
{
    m_nTermsKind = kTermsKind;
    ITermsAgreement* terms = Host()->GetTermsAgreement();
    CString account;
    Host()->GetAccountName(account);
    // Terms that cannot be loaded will not load on the next frame either.
    if (terms == NULL || !terms->Load(account, Host()->GetFirstAccountNumber(), m_nTermsKind)) {
        RequestSceneChange(kStartSelectScene, 0);
        m_nSceneState = kStateIdle;
        return;
    }
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const int left = (screen.right - screen.left - kDialogWidth) / 2;
    const int top = (screen.bottom - screen.top - kDialogHeight) / 2;
    const RECT rect = {left, top, left + kDialogWidth, top + kDialogHeight};
    m_dialog.m_nTermsKind = m_nTermsKind;
    if (!m_dialog.Create(&rect, terms)) {
        RequestSceneChange(kStartSelectScene, 0);
        m_nSceneState = kStateIdle;
        return;
    }
    m_dialog.ShowWindow(0);
    m_nSceneState = kStateWaitPlayer;
}

BOOL CLicenseScene::Update(float seconds)
{
    CStringW error;
    switch (m_nSceneState) {
    case 0:
        m_nSceneState = kStateConnect;
        break;
    case kStateConnect:
        Host()->BeginTermsQuery();
        if (ConnectAuthServer(error))
            m_nSceneState = kStateQuery;
        else
            ShowError(error, OnToTerms);
        break;
    case kStateQuery: {
        const int connected = CheckConnect(error);
        if (connected == 0)
            break;
        ShowCommunicateText(-1);
        if (connected > 0 && SendTermsRecord(kQueryRecord, error))
            m_nSceneState = kStateWaitTerms;
        else
            ShowError(error, OnToTerms);
        break;
    }
    case kStateWaitTerms: {
        const int reply = CheckReply(2, 1, error);
        if (reply > 0) {
            ShowCommunicateText(-1);
            m_nSceneState = Host()->GetTermsReplyValue() == 0 ? kStateRecord : kStateCloseForTerms;
        } else if (reply < 0) {
            ShowError(error, OnToTerms);
        }
        break;
    }
    case kStateCloseForTerms:
        Host()->CloseLoginConnection();
        m_nSceneState = kStateWaitClosedForTerms;
        break;
    case kStateWaitClosedForTerms:
        if (Host()->IsLoginConnectionClosed())
            m_nSceneState = kStateShowTerms;
        break;
    case kStateShowTerms:
        ShowTerms();
        break;
    case kStateWaitPlayer:
        if (!m_dialog.IsCreated()) {
            m_nSceneState = kStateShowTerms;
            break;
        }
        if (m_dialog.m_nResult == CLicenseDialog::kUndecided) {
            if (!m_dialog.IsWindowVisible())
                m_dialog.ShowWindow(0);
        } else if (m_dialog.m_nResult == CLicenseDialog::kAgreed) {
            DestroyDialog();
            m_nSceneState = kStateReconnect;
        } else if (m_dialog.m_nResult == CLicenseDialog::kDeclined) {
            DestroyDialog();
            RequestSceneChange(kStartSelectScene, 0);
            m_nSceneState = kStateIdle;
        }
        break;
    case kStateReconnect:
        Host()->BeginAgreement();
        if (ConnectAuthServer(error))
            m_nSceneState = kStateWaitReconnect;
        else
            ShowError(error, OnToWorldSelect);
        break;
    case kStateWaitReconnect: {
        const int connected = CheckConnect(error);
        if (connected == 0)
            break;
        ShowCommunicateText(-1);
        if (connected > 0)
            m_nSceneState = kStateSendAgreement;
        else
            ShowError(error, OnToWorldSelect);
        break;
    }
    case kStateSendAgreement:
        if (SendTermsRecord(kAgreementRecord, error))
            m_nSceneState = kStateWaitAgreement;
        else
            ShowError(error, OnToWorldSelect);
        break;
    case kStateWaitAgreement: {
        const int reply = CheckReply(4, 3, error);
        if (reply > 0) {
            ShowCommunicateText(-1);
            m_nSceneState = kStateRecord;
        } else if (reply < 0) {
            ShowError(error, OnToWorldSelect);
        }
        break;
    }
    case kStateRecord:
        if (!m_bKeepUnrecorded) {
            if (ITermsAgreement* terms = Host()->GetTermsAgreement())
                terms->SetAgreed();
        }
        Host()->ClearAgreementFlags();
        m_nNextScene = kWorldSelectScene;
        m_nSceneState = kStateClose;
        break;
    case kStateClose:
        Host()->CloseLoginConnection();
        m_nSceneState = kStateWaitClosed;
        break;
    case kStateWaitClosed:
        if (Host()->IsLoginConnectionClosed()) {
            RequestSceneChange(m_nNextScene, 0);
            m_nSceneState = kStateIdle;
        }
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}
