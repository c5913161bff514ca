#include "platform/pch.h"

#include "login/scenes/CharaSelectScene.h"

#include "data/LoginSettings.h"
#include "data/MessageText.h"
#include "login/select/CharaSelectData.h"
#include "login/scenes/LoginSceneHost.h"
#include "login/select/CharaSelectHost.h"
#include "protocol/CharacterMessages.h"
#include "ui/WindowManager.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/WorldNames.h"

IMPLEMENT_DYNCREATE(CCharaSelectScene, CPrepareScene)

namespace {

const int kListText = 5048;
const int kWaitText = 5046;
const int kCreateText = 5114;
const int kEnterText = 5050;
const int kStartScene = 3;
const int kStartSelectScene = 5;
const int kWorldSelectScene = 11;
const int kSelectMusic = 2;
const int kWizardNamePage = 4;
// What a request that could not go out leaves as its result code.
const DWORD kNotSent = static_cast<DWORD>(-1);
// The create request's closing value.
const DWORD kCreateValue = static_cast<DWORD>(-1);

// The store's request kinds.
enum { kList = 0, kMakeData = 1, kCreate = 2, kDelete = 3, kEnter = 4, kRename = 5, kCheck = 6 };

// The character dialog's, the wizard's and the prompt's results.
enum {
    kDialogBack = 0,
    kDialogEnter = 1,
    kDialogCreate = 2,
    kDialogDelete = 3,
    kDialogRename = 4,
    kDialogWorldSelect = 5,
    kDialogCheck = 6,
    kDialogUndecided = 7,
};
enum { kWizardFinished = 0, kWizardCancelled = 1, kWizardRunning = 2 };
enum { kPromptEnter = 0, kPromptBack = 1, kPromptPending = 2 };

// Failure kinds of the login texts and the time-out questions.
enum {
    kErrorRefused = 41,
    kErrorListNotSent = 42,
    kErrorList = 43,
    kErrorCreateNotSent = 44,
    kErrorDelete = 45,
    kErrorEnter = 46,
    kErrorMakeData = 47,
    kErrorEnterBusy = 48,
    kErrorEnterStart = 49,
    kRetryList = 5,
    kRetryCreate = 6,
    kRetryDelete = 7,
    kRetryRename = 8,
    kRetryEnter = 9,
    kRetryMakeData = 10,
};

// Server results the scene tells apart.
const int kResultNameTaken = -1027;
const int kResultBadName = -1017;
const int kResultCreateLimit = -1018;
const int kResultCreateBusy = -1003;
const int kResultDeleteRefused = -1039;
const int kResultEnterBusy = -7090;
const int kResultServiceRefused = -524;
const int kResultEnterStart = -7072;
const int kResultOtherWorld = -1046;

// Message texts of the reports.
enum {
    kTextNameTaken = 5110,
    kTextBadName = 5108,
    kTextCreateLimit = 1326,
    kTextCreateBusy = 2583,
    kTextCreateFailed = 5111,
    kTextDeleted = 5020,
    kTextDeleteRefused = 5036,
    kTextOtherWorld = 42218,
    kTextRenameFailed = 5118,
    kTextNoCreation = 30602,
};

// The world whose name the other-world refusal names.
const DWORD kOtherWorldEntry = 1;

ILoginSceneHost* Host() { return GetLoginSceneHost(); }
CCharaSelectData& Store() { return GetCharaSelectData(); }

}  // namespace

CCharaSelectScene::CCharaSelectScene()
    : m_nResumeState(kStateIdle), m_nNextScene(-1), m_dwCharacterId(0), m_dwCharacterWorld(0)
{
}

BOOL CCharaSelectScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    Host()->ResetWorldState();
    Host()->ClearNewCharacterMarker();
    if (!CPrepareScene::Create(device, frame, param))
        return FALSE;
    Host()->EndRepairDownload();
    return TRUE;
}

void CCharaSelectScene::DestroyDialogs()
{
    if (m_dialog.IsCreated())
        m_dialog.DestroyWindow();
    if (m_wizard.IsCreated())
        m_wizard.DestroyWindow();
    if (m_prompt.IsCreated())
        m_prompt.DestroyWindow();
    if (m_retryBox.IsCreated())
        m_retryBox.DestroyWindow();
    if (m_confirmBox.IsCreated())
        m_confirmBox.DestroyWindow();
}

BOOL CCharaSelectScene::Destroy()
{
    DestroyDialogs();
    return CPrepareScene::Destroy();
}

void CCharaSelectScene::Enter(int param)
{
    CPrepareScene::Enter(param);
    Host()->PlayBgm(kSelectMusic, 1.0f);
    SetBackgroundKind(kBackgroundStandard);
}

void CCharaSelectScene::Leave()
{
    CBaseScene::Leave();
    DestroyDialogs();
}

void CCharaSelectScene::ShowResult(LPCWSTR text, PFN_SCENE_BOX_CLOSED onClosed)
{
    ShowCommunicateText(-1);
    if (m_confirmBox.IsCreated())
        m_confirmBox.DestroyWindow();
    if (m_confirmBox.Create(CDxWindowManager::GetDesktopRoot(), text, 1, onClosed, this)) {
        m_confirmBox.ShowWindow(0);
        m_nSceneState = kStateIdle;
    }
}

void CCharaSelectScene::ShowErrorKind(int kind, int number, PFN_SCENE_BOX_CLOSED onClosed)
{
    CStringW text;
    Host()->GetLoginErrorText(kind, text, number);
    ShowResult(text, onClosed);
}

void CCharaSelectScene::ShowText(UINT textId, PFN_SCENE_BOX_CLOSED onClosed)
{
    ShowResult(GetMessageText(textId), onClosed);
}

void CCharaSelectScene::ShowTextWithNumber(UINT textId, int number, PFN_SCENE_BOX_CLOSED onClosed)
{
    CParamDigit value(number);
    ShowResult(GetMessageText(textId, &value), onClosed);
}

BOOL CCharaSelectScene::AskRetry(int kind)
{
    if (!IsWaitTimedOut())
        return FALSE;
    m_nResumeState = m_nSceneState;
    CStringW text;
    Host()->GetLoginRetryText(kind, text);
    OpenSceneQuestion(m_retryBox, text, OnRetryAnswered);
    m_nSceneState = kStateIdle;
    return TRUE;
}

void CCharaSelectScene::ToStartSelect(void* scene)
{
    CCharaSelectScene* self = static_cast<CCharaSelectScene*>(scene);
    self->m_nNextScene = kStartSelectScene;
    self->m_nSceneState = kStateClose;
}

void CCharaSelectScene::ToList(void* scene)
{
    CCharaSelectScene* self = static_cast<CCharaSelectScene*>(scene);
    self->ShowCommunicateText(-1);
    self->m_nSceneState = kStateStart;
}

void CCharaSelectScene::ToDialog(void* scene)
{
    CCharaSelectScene* self = static_cast<CCharaSelectScene*>(scene);
    self->ShowCommunicateText(-1);
    self->m_nSceneState = kStateShowDialog;
}

void CCharaSelectScene::ToNamePage(void* scene)
{
    CCharaSelectScene* self = static_cast<CCharaSelectScene*>(scene);
    self->ShowCommunicateText(-1);
    self->m_nSceneState = kStateReopenNamePage;
}

void CCharaSelectScene::ToStart(void* scene)
{
    CCharaSelectScene* self = static_cast<CCharaSelectScene*>(scene);
    self->m_nNextScene = kStartScene;
    self->m_nSceneState = kStateClose;
}

void CCharaSelectScene::OnRetryAnswered(BOOL yes, void* scene)
{
    CCharaSelectScene* self = static_cast<CCharaSelectScene*>(scene);
    if (yes) {
        self->m_nSceneState = self->m_nResumeState;
        self->StartWaitTimer();
    } else {
        self->ShowCommunicateText(-1);
        self->m_nNextScene = kStartSelectScene;
        self->m_nSceneState = kStateClose;
    }
}

BOOL CCharaSelectScene::IsListed(DWORD id) const
{
    const CGameCharacterInfoArray& list = Store().GetCharacterList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].GetId() == id)
            return TRUE;
    return FALSE;
}

void CCharaSelectScene::PrepareEnter(DWORD id)
{
    m_dwCharacterId = id;
    m_nSceneState = kStateEnter;
    m_dwCharacterWorld = 0;
    const CGameCharacterInfoArray& list = Store().GetCharacterList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        if (list[i].GetId() == id) {
            m_dwCharacterWorld = list[i].GetValueX();
            return;
        }
    }
    if (id == Store().GetCreatedId())
        m_dwCharacterWorld = Store().GetCurrentWorld();
}

BOOL CCharaSelectScene::CanCreate()
{
    if (GetCharaSelectHost()->GetCreationPermission() == 0) {
        ShowText(kTextNoCreation, ToDialog);
        return FALSE;
    }
    return Store().CanCreateCharacter();
}

void CCharaSelectScene::OpenWizard(BOOL namePage)
{
    if (m_wizard.IsCreated())
        m_wizard.DestroyWindow();
    if (!m_wizard.Open(&m_newCharacter))
        return;
    if (namePage)
        m_wizard.OpenAtPage(kWizardNamePage);
    m_wizard.ShowWindow(0);
    SetBackgroundKind(kBackgroundDark);
}

void CCharaSelectScene::UpdateDialog()
{
    if (!m_dialog.IsCreated()) {
        m_nSceneState = kStateShowDialog;
        return;
    }
    const int result = m_dialog.m_nResult;
    if (result == kDialogUndecided) {
        if (!m_dialog.IsWindowVisible())
            m_dialog.ShowWindow(0);
        return;
    }
    const DWORD id = static_cast<DWORD>(GetLoginSettings().m_lastCharacter);
    const BOOL valid = IsListed(id);
    if (result != kDialogCheck) {
        m_dialog.DestroyWindow();
        m_dialog.m_nResult = kDialogUndecided;
    }
    switch (result) {
    case kDialogBack:
        m_nNextScene = kStartSelectScene;
        m_nSceneState = kStateClose;
        break;
    case kDialogEnter:
        if (valid)
            PrepareEnter(id);
        else
            m_nSceneState = kStateShowDialog;
        break;
    case kDialogCreate:
        m_nSceneState = kStateShowDialog;
        if (CanCreate())
            m_nSceneState = kStateRequestMakeData;
        break;
    case kDialogDelete:
    case kDialogRename:
    case kDialogCheck:
        if (!valid) {
            m_nSceneState = kStateShowDialog;
            break;
        }
        m_dwCharacterId = id;
        m_nSceneState = result == kDialogDelete ? kStateDelete : result == kDialogRename ? kStateRename : kStateCheck;
        break;
    case kDialogWorldSelect:
        m_nNextScene = kWorldSelectScene;
        // The world select scene fetches the world list again.
        Host()->ClearWorldListState();
        m_nSceneState = kStateClose;
        break;
    default:
        m_nSceneState = kStateShowDialog;
        break;
    }
}

void CCharaSelectScene::UpdateWizard()
{
    if (!m_wizard.IsCreated()) {
        m_nSceneState = kStateRequestMakeData;
        return;
    }
    const int result = m_wizard.GetResult();
    if (result == kWizardRunning) {
        if (!m_wizard.IsWindowVisible())
            m_wizard.ShowWindow(0);
        return;
    }
    m_wizard.DestroyWindow();
    m_wizard.SetResult(kWizardRunning);
    SetBackgroundKind(kBackgroundStandard);
    m_nSceneState = result == kWizardFinished ? kStateCreate : kStateShowDialog;
}

void CCharaSelectScene::UpdatePrompt()
{
    if (!m_prompt.IsCreated()) {
        m_nSceneState = kStateStart;
        return;
    }
    const int result = m_prompt.m_nResult;
    if (result == kPromptPending) {
        if (!m_prompt.IsWindowVisible())
            m_prompt.ShowWindow(0);
        return;
    }
    m_prompt.DestroyWindow();
    m_prompt.m_nResult = kPromptPending;
    if (result != kPromptEnter) {
        m_nSceneState = kStateStart;
        return;
    }
    const DWORD created = Store().GetCreatedId();
    GetLoginSettings().m_lastCharacter = static_cast<int>(created);
    if (created != 0)
        PrepareEnter(created);
    else
        m_nSceneState = kStateStart;
}

BOOL CCharaSelectScene::Update(float seconds)
{
    CCharaSelectData& store = Store();
    const int code = static_cast<int>(store.GetResultCode());
    switch (m_nSceneState) {
    case kStateStart:
        Host()->FadeIn();
        m_nSceneState = kStateRequestList;
        // The list is asked for in the same frame, fading or not.
        [[fallthrough]];
    case kStateRequestList:
        ShowCommunicateText(kListText);
        store.SetWaiting(kList);
        StartWaitTimer();
        if (Host()->SendCharacter3() < 0) {
            store.SetResult(kList, TRUE, kNotSent);
            ShowErrorKind(kErrorListNotSent, 0, ToStartSelect);
        } else {
            m_nSceneState = kStateWaitList;
        }
        break;
    case kStateWaitList:
        ShowCommunicateText(kListText);
        if (store.IsWaiting(kList)) {
            AskRetry(kRetryList);
        } else if (store.IsDone(kList)) {
            ShowCommunicateText(-1);
            m_nSceneState = kStateShowDialog;
        } else {
            ShowErrorKind(kErrorList, code, ToStartSelect);
        }
        break;
    case kStateShowDialog:
        if (m_dialog.IsCreated())
            m_dialog.DestroyWindow();
        m_dialog.m_nResult = kDialogUndecided;
        if (m_dialog.Create()) {
            m_dialog.ShowWindow(0);
            m_nSceneState = kStateDialog;
        } else {
            m_nSceneState = kStateStart;
        }
        break;
    case kStateDialog:
        UpdateDialog();
        break;
    case kStateRequestMakeData:
        ShowCommunicateText(kWaitText);
        if (store.HasMakeData()) {
            m_nSceneState = kStateOpenWizard;
            break;
        }
        store.SetWaiting(kMakeData);
        StartWaitTimer();
        if (Host()->SendCharacter5() < 0)
            store.SetResult(kMakeData, TRUE, kNotSent);
        else
            m_nSceneState = kStateWaitMakeData;
        break;
    case kStateWaitMakeData:
        ShowCommunicateText(kWaitText);
        if (store.IsWaiting(kMakeData)) {
            AskRetry(kRetryMakeData);
        } else if (store.IsDone(kMakeData)) {
            ShowCommunicateText(-1);
            m_nSceneState = kStateOpenWizard;
        } else {
            ShowErrorKind(kErrorMakeData, code, ToDialog);
        }
        break;
    case kStateOpenWizard:
        ShowCommunicateText(-1);
        m_newCharacter = CCharaMakeParam();
        store.InitMakeParam(m_newCharacter);
        OpenWizard(FALSE);
        m_nSceneState = kStateWizard;
        break;
    case kStateReopenNamePage:
        // The earlier inputs stay: the record is not reset.
        OpenWizard(TRUE);
        m_nSceneState = kStateWizard;
        break;
    case kStateWizard:
        UpdateWizard();
        break;
    case kStateCreate: {
        ShowCommunicateText(kCreateText);
        store.SetWaiting(kCreate);
        StartWaitTimer();
        SCharaMakeRecord record;
        store.BuildCreateRequest(record, m_newCharacter);
        if (Host()->SendCharacter1(record, kCreateValue) < 0) {
            store.SetResult(kCreate, TRUE, kNotSent);
            ShowErrorKind(kErrorCreateNotSent, 0, ToDialog);
        } else {
            m_nSceneState = kStateWaitCreate;
        }
        break;
    }
    case kStateWaitCreate:
        ShowCommunicateText(kCreateText);
        if (store.IsWaiting(kCreate)) {
            AskRetry(kRetryCreate);
        } else if (store.IsDone(kCreate)) {
            ShowCommunicateText(-1);
            m_prompt.m_nResult = kPromptPending;
            if (m_prompt.Open()) {
                m_prompt.ShowWindow(0);
                m_nSceneState = kStatePrompt;
            } else {
                m_nSceneState = kStateStart;
            }
        } else if (code == kResultNameTaken) {
            ShowText(kTextNameTaken, ToNamePage);
        } else if (code == kResultBadName) {
            ShowText(kTextBadName, ToNamePage);
        } else if (code == kResultCreateLimit) {
            ShowText(kTextCreateLimit, ToDialog);
        } else if (code == kResultCreateBusy) {
            ShowText(kTextCreateBusy, ToDialog);
        } else {
            ShowTextWithNumber(kTextCreateFailed, code, ToDialog);
        }
        break;
    case kStatePrompt:
        UpdatePrompt();
        break;
    case kStateDelete:
        ShowCommunicateText(kWaitText);
        store.SetWaiting(kDelete);
        StartWaitTimer();
        if (Host()->SendCharacter4(m_dwCharacterId) < 0)
            store.SetResult(kDelete, TRUE, kNotSent);
        else
            m_nSceneState = kStateWaitDelete;
        break;
    case kStateWaitDelete:
        ShowCommunicateText(kWaitText);
        if (store.IsWaiting(kDelete)) {
            AskRetry(kRetryDelete);
        } else if (store.IsDone(kDelete)) {
            ShowText(kTextDeleted, ToList);
            store.RemoveCharacter(m_dwCharacterId);
        } else if (code == kResultDeleteRefused) {
            ShowText(kTextDeleteRefused, ToList);
        } else {
            ShowErrorKind(kErrorDelete, code, ToList);
        }
        break;
    case kStateEnter: {
        ShowCommunicateText(kEnterText);
        CString enterText;
        Host()->BuildEnterText(enterText);
        store.SetWaiting(kEnter);
        StartWaitTimer();
        if (Host()->SendCharacter2(m_dwCharacterId, enterText, m_dwCharacterWorld) < 0)
            store.SetResult(kEnter, TRUE, kNotSent);
        else
            m_nSceneState = kStateWaitEnter;
        break;
    }
    case kStateWaitEnter:
        ShowCommunicateText(kEnterText);
        if (store.IsWaiting(kEnter)) {
            AskRetry(kRetryEnter);
        } else if (store.IsDone(kEnter)) {
            store.EnterGame(m_dwCharacterId);
            Host()->SaveLoginAfterEntry();
            m_nSceneState = kStateFadeOut;
        } else if (code == kResultEnterBusy) {
            ShowErrorKind(kErrorEnterBusy, code, ToList);
        } else if (code == kResultServiceRefused) {
            ShowErrorKind(kErrorRefused, code, ToList);
        } else if (code == kResultEnterStart) {
            ShowErrorKind(kErrorEnterStart, code, ToStart);
        } else if (code == kResultOtherWorld) {
            CParamString world(GetWorldNameTable().GetName(kOtherWorldEntry));
            ShowResult(GetMessageText(kTextOtherWorld, &world), ToList);
        } else {
            ShowErrorKind(kErrorEnter, code, ToList);
        }
        break;
    case kStateFadeOut:
        Host()->FadeOut();
        if (Host()->IsFadedOut())
            m_nSceneState = kStateEnterWorld;
        break;
    case kStateEnterWorld:
        Host()->UpdateWorldPosition();
        m_nSceneState = kStateIdle;
        RequestSceneChange(Host()->GetWorldSceneId(), 0);
        break;
    case kStateClose:
        Host()->CloseLoginConnection();
        m_nSceneState = kStateWaitClosed;
        break;
    case kStateWaitClosed:
        if (Host()->IsLoginConnectionClosed()) {
            m_nSceneState = kStateIdle;
            RequestSceneChange(m_nNextScene, 0);
        }
        break;
    case kStateRename: {
        ShowCommunicateText(kWaitText);
        ICharaSelectHost* names = GetCharaSelectHost();
        store.SetWaiting(kRename);
        StartWaitTimer();
        if (Host()->SendCharacter6(m_dwCharacterId, names->GetNewCharaName(), names->GetSelectedCharaName(),
                                   static_cast<BYTE>(store.GetCurrentWorld()), 0) < 0)
            store.SetResult(kRename, TRUE, kNotSent);
        else
            m_nSceneState = kStateWaitRename;
        break;
    }
    case kStateWaitRename:
        ShowCommunicateText(kWaitText);
        if (store.IsWaiting(kRename)) {
            AskRetry(kRetryRename);
        } else if (store.IsDone(kRename)) {
            store.RenameCharacter(m_dwCharacterId, GetCharaSelectHost()->GetNewCharaName());
            ShowCommunicateText(-1);
            m_nSceneState = kStateShowDialog;
        } else if (code == kResultNameTaken) {
            ShowText(kTextNameTaken, ToDialog);
        } else if (code == kResultBadName) {
            ShowText(kTextBadName, ToDialog);
        } else {
            ShowTextWithNumber(kTextRenameFailed, code, ToDialog);
        }
        break;
    case kStateCheck: {
        ShowCommunicateText(kWaitText);
        ICharaSelectHost* names = GetCharaSelectHost();
        store.SetWaiting(kCheck);
        StartWaitTimer();
        if (Host()->SendCharacter7(m_dwCharacterId, names->GetNewCharaName(), names->GetSelectedCharaName()) < 0)
            store.SetResult(kCheck, TRUE, kNotSent);
        else
            m_nSceneState = kStateWaitCheck;
        break;
    }
    case kStateWaitCheck:
        ShowCommunicateText(kWaitText);
        if (store.IsWaiting(kCheck)) {
            AskRetry(kRetryRename);
            break;
        }
        m_dialog.ShowRequestResult(store.IsDone(kCheck) ? 1 : code);
        ShowCommunicateText(-1);
        m_nSceneState = kStateDialog;
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}
