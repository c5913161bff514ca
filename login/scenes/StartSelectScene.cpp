#include "platform/pch.h"

#include "login/scenes/StartSelectScene.h"

#include "data/DataFileNames.h"
#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "login/scenes/LoginSceneHost.h"
#include "ui/ButtonBrush.h"
#include "ui/DrawPrimitive.h"
#include "ui/MessageWindow.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"
#include "world/scene/SceneLayer.h"

IMPLEMENT_DYNAMIC(CStartSelectWindow, CStartupWindow)
IMPLEMENT_DYNCREATE(CStartSelectScene, CPrepareScene)

namespace {

const UINT kCreditMovieFile = 110;
const int kInstallCreditMovie = 3;
const int kStartInfoScene = 6;
const int kCreditScene = 26;
const int kEndLogoScene = 25;
const int kTitleMusic = 2;

const DWORD kButtonStyle = 0x20;
const int kButtonHalfRow = 128;
const int kButtonTop = 62;
const int kButtonStep = 36;
struct SMenuButton
{
    UINT id;
    int pictures[SButtonImages::kFaceCount];
};
const SMenuButton kMenuButtons[] = {
    {CStartSelectWindow::kStartButtonId, {65546, 65547, 65548, 65546, 65546}},
    {CStartSelectWindow::kCreditsButtonId, {65543, 65544, 65545, 65543, 65543}},
    {CStartSelectWindow::kQuitButtonId, {65549, 65550, 65551, 65549, 65549}},
};

const UINT kTitleTextId = 30610;
const int kTitleTextTop = 40;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kShadow = 0xFF000000;

const UINT kAskDownloadText = 5018;
const UINT kDownloadRunningText = 5046;
const WORD kRefusedSound = 1539;

}  // namespace

CStartSelectWindow::CStartSelectWindow()
    : m_nChoice(kChoiceNone), m_pOwnerScene(NULL), m_pQuestion(new CYesNoWindow), m_pNotice(new CConfirmWindow)
{
}

CStartSelectWindow::~CStartSelectWindow()
{
    delete m_pQuestion;
    delete m_pNotice;
}

BOOL CStartSelectWindow::CreateFullScreen(const RECT* rect)
{
    m_nChoice = kChoiceNone;
    return Create(rect, 0, 0, kWindowId, CDxWindowManager::GetDesktopRoot());
}

BOOL CStartSelectWindow::IsCreditMovieInstalled()
{
    CString path;
    if (!GetDataFileName(kCreditMovieFile, path))
        return FALSE;
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void CStartSelectWindow::OnCreate()
{
    // The buttons sit on the title picture, which on a wide screen is
    // narrower than the window.
    RECT r = GetClientRect();
    CPrepareScene* scene = m_pOwnerScene != NULL ? DYNAMIC_DOWNCAST(CPrepareScene, m_pOwnerScene) : NULL;
    if (scene != NULL)
        scene->GetBackgroundRect(&r);
    POINT pos;
    pos.x = r.left + static_cast<int>((r.right - r.left) * 0.5) - kButtonHalfRow;
    pos.y = static_cast<int>((r.bottom - r.top) * 0.5) + kButtonTop;
    for (const SMenuButton& button : kMenuButtons) {
        SButtonImages images;
        for (int i = 0; i < SButtonImages::kFaceCount; ++i)
            images.ids[i] = button.pictures[i];
        AddTextureButton(&pos, kButtonStyle, button.id, this, &images, 0);
        pos.y += kButtonStep;
    }

    CMvBaseWindow::OnCreate();
    CMvDrawLink* link = GetClientLink();
    if (link == NULL)
        return;
    link->RemoveAll(TRUE);
    const CStringW title = GetMessageText(kTitleTextId);
    RECT extent = {0, 0, 0, 0};
    CalcTextRect(title, &extent, -1, 0, 0);
    const int width = GetClientRect().right - GetClientRect().left;
    link->AddTextShadow(title, (width - (extent.right - extent.left)) / 2, kTitleTextTop, 0, kWhite, kShadow, 0);
}

BOOL CStartSelectWindow::OnKeyDown(UINT, UINT, UINT) { return TRUE; }

void CStartSelectWindow::ShowNotice(LPCWSTR text, int mode)
{
    if (m_pNotice->IsCreated())
        return;
    if (!m_pNotice->Create(kNoticeBoxId, this, text, mode))
        return;
    m_pNotice->ShowWindow(0);
    PlaySoundEffect(kRefusedSound);
    EnableWindow(FALSE);
}

void CStartSelectWindow::Reenable()
{
    EnableWindow(TRUE);
    Activate();
}

void CStartSelectWindow::OnStartPressed()
{
    // Start waits for the installer: its error, or the notice that it is
    // still at work.
    ILoginSceneHost* host = GetLoginSceneHost();
    if (host->StartupDownloadHasError()) {
        ShowNotice(host->StartupDownloadErrorText(), 0);
        return;
    }
    if (!host->StartupDownloadIsIdle()) {
        ShowNotice(GetMessageText(kDownloadRunningText), 1);
        return;
    }
    m_nChoice = kChoiceStart;
    ShowWindow(1);
}

void CStartSelectWindow::OnCreditsPressed()
{
    ILoginSceneHost* host = GetLoginSceneHost();
    if (IsCreditMovieInstalled()) {
        m_nChoice = kChoiceCredits;
        ShowWindow(1);
    } else if (host->StartupDownloadHasError()) {
        ShowNotice(host->StartupDownloadErrorText(), 0);
    } else if (host->StartupDownloadIsIdle()) {
        AskCreditDownload();
    } else {
        ShowNotice(GetMessageText(kDownloadRunningText), 1);
    }
}

void CStartSelectWindow::AskCreditDownload()
{
    if (!m_pQuestion->Create(kQuestionBoxId, this, GetMessageText(kAskDownloadText), 0))
        return;
    EnableWindow(FALSE);
    m_pQuestion->ShowWindow(0);
}

void CStartSelectWindow::OnCommand(UINT id, UINT code, UINT param)
{
    switch (id) {
    case kStartButtonId:
        if (code == 0)
            OnStartPressed();
        return;
    case kQuitButtonId:
        if (code == 0) {
            m_nChoice = kChoiceQuit;
            ShowWindow(1);
        }
        return;
    case kCreditsButtonId:
        if (code == 0)
            OnCreditsPressed();
        return;
    case kQuestionBoxId:
        if (code == 0) {
            m_pQuestion->DestroyWindow();
            m_nChoice = kChoiceFetchCredits;
            ShowWindow(1);
            return;
        }
        if (code == 1) {
            m_pQuestion->DestroyWindow();
            Reenable();
        }
        break;
    case kNoticeBoxId:
        if (code == 0) {
            if (m_pNotice->IsCreated())
                m_pNotice->DestroyWindow();
            Reenable();
        }
        break;
    default:
        break;
    }
    CDxWindow::OnCommand(id, code, param);
}

CStartSelectScene::CStartSelectScene() : m_nNextScene(0), m_pErrorBox(new CConfirmSceneWindow) {}

CStartSelectScene::~CStartSelectScene()
{
    if (m_pErrorBox->IsCreated())
        m_pErrorBox->DestroyWindow();
    delete m_pErrorBox;
}

BOOL CStartSelectScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    if (!CPrepareScene::Create(device, frame, param))
        return FALSE;
    // A download finished on an earlier visit is cleared.
    GetLoginSceneHost()->StartupDownloadReset();
    return TRUE;
}

BOOL CStartSelectScene::Destroy()
{
    if (m_window.IsCreated())
        m_window.DestroyWindow();
    if (m_pErrorBox->IsCreated())
        m_pErrorBox->DestroyWindow();
    return CPrepareScene::Destroy();
}

void CStartSelectScene::Enter(int)
{
    ILoginSceneHost* host = GetLoginSceneHost();
    host->ResetLoginFlags();
    CPrepareScene::Enter(0);
    host->PlayBgm(kTitleMusic, 1.0f);
    SetBackgroundKind(kBackgroundTitle);
    host->FadeIn();
}

void CStartSelectScene::Leave()
{
    CBaseScene::Leave();
    if (m_window.IsCreated())
        m_window.DestroyWindow();
    if (m_pErrorBox->IsCreated())
        m_pErrorBox->DestroyWindow();
}


BOOL CStartSelectScene::Update(float seconds)
{
    ILoginSceneHost* host = GetLoginSceneHost();
    if (m_nSceneState == 0) {
        m_nSceneState = kStateFadeIn;
        host->FadeIn();
    }
    if (m_nSceneState == kStateFadeIn) {
        if (!host->IsFadedIn() && !host->IsFadingIn())
            host->FadeIn();
        m_nSceneState = kStateWindow;
    }
    switch (m_nSceneState) {
    case kStateWindow: {
        RECT screen;
        GetScreenRect(&screen);
        m_window.SetOwnerScene(this);
        if (m_window.CreateFullScreen(&screen))
            m_window.ShowWindow(0);
        else
            RequestSceneChange(kStartInfoScene, 0);
        m_nSceneState = kStateChoice;
        break;
    }
    case kStateChoice:
        UpdateChoice();
        break;
    case kStateFadeOut:
        host->FadeOut();
        if (host->IsFadedOut())
            RequestSceneChange(m_nNextScene, 0);
        break;
    case kStateDownload:
        UpdateDownload();
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}

void CStartSelectScene::UpdateChoice()
{
    switch (m_window.GetChoice()) {
    case CStartSelectWindow::kChoiceStart:
        m_nNextScene = kStartInfoScene;
        m_nSceneState = kStateFadeOut;
        break;
    case CStartSelectWindow::kChoiceCredits:
        m_nNextScene = kCreditScene;
        m_nSceneState = kStateFadeOut;
        break;
    case CStartSelectWindow::kChoiceQuit:
        m_nNextScene = kEndLogoScene;
        m_nSceneState = kStateFadeOut;
        break;
    case CStartSelectWindow::kChoiceFetchCredits:
        if (CStartSelectWindow::IsCreditMovieInstalled()) {
            m_nNextScene = kCreditScene;
            m_nSceneState = kStateFadeOut;
        } else {
            GetLoginSceneHost()->StartupDownloadBegin(kInstallCreditMovie);
            m_nSceneState = kStateDownload;
        }
        break;
    default:
        break;
    }
}

void CStartSelectScene::UpdateDownload()
{
    // A failed fetch is shown before anything else: an installer that
    // stopped on an error is no longer busy either.
    ILoginSceneHost* host = GetLoginSceneHost();
    if (!host->StartupDownloadHasError()) {
        if (!host->StartupDownloadIsBusy() && !host->StartupDownloadIsFinishing()) {
            m_nNextScene = kCreditScene;
            m_nSceneState = kStateFadeOut;
        }
        return;
    }
    if (m_pErrorBox->IsCreated())
        m_pErrorBox->DestroyWindow();
    if (m_pErrorBox->Create(CDxWindowManager::GetDesktopRoot(), host->StartupDownloadErrorText(), 0,
                            &CStartSelectScene::OnDownloadErrorClosed, this))
        m_pErrorBox->ShowWindow(0);
    m_nSceneState = kStateDownloadError;
}

void CStartSelectScene::OnDownloadErrorClosed(void* scene)
{
    CStartSelectScene* self = static_cast<CStartSelectScene*>(scene);
    self->m_nSceneState = kStateChoice;
    if (!self->m_window.IsCreated())
        return;
    self->m_window.ShowWindow(0);
    self->m_window.EnableWindow(TRUE);
    self->m_window.Activate();
    self->m_window.SetChoice(CStartSelectWindow::kChoiceNone);
}
