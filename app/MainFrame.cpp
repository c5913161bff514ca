#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/GameText.h"
#include "app/MainFrameShared.h"
#include "app/MarivelApp.h"
#include "app/MarivelBaseApp.h"
#include "app/ScreenShotWriter.h"
#include "app/settings/RenderSettings.h"
#include "app/settings/ScreenFade.h"
#include "chat/ChatWindow.h"
#include "platform/seams/MessageBoxSeam.h"
#include "scenes/KeyBindings.h"
#include "sound/SoundManager.h"
#include "ui/ImeContext.h"
#include "ui/WindowManager.h"
#include "world/GameCore.h"
#include "world/GameOptions.h"
#include "world/OutlineCache.h"
#include "world/services/ChatServices.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMMORPGBaseMainFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CMMORPGBaseMainFrame)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SYSCOMMAND()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATEAPP()
    ON_WM_CANCELMODE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_SYSKEYDOWN()
    ON_WM_SYSKEYUP()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
    ON_WM_ACTIVATE()
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_APP_EXIT, OnUpdateAppExit)
END_MESSAGE_MAP()

CMainFrame* CMainFrame::s_pInstance = NULL;

namespace
{
const UINT kSoundDeviceTextId = 30010;
const int kSoundCooperativeLevel = 2;  // priority
const int kSoundSamplesPerSecond = 44100;
const int kSoundChannels = 2;
const int kSoundBits = 16;
const int kLoginStateLogin = 2;

// The key lookup's view of the moment, from the frame.
class CFrameKeyContext : public IKeyLookupContext
{
public:
    void GetState(SKeyLookupState* state) override
    {
        ZeroMemory(state, sizeof(*state));
        if (CMainFrame::s_pInstance != NULL)
            *state = CMainFrame::s_pInstance->BuildKeyLookupState();
    }
};

CFrameKeyContext g_keyContext;
}  // namespace

namespace mainframe
{
CMarivelBaseApp* BaseApp() { return GetMarivelBaseApp(); }

// The company condition of the company channel: a company number and, when
// bit 0 of the flag byte is set, bit 1 as well.
BOOL PlayerHasCompany()
{
    const SPlayerShortcutState& player = GetPlayerShortcutState();
    if (player.companyNumber == 0)
        return FALSE;
    return (player.companyFlags & 1) == 0 || (player.companyFlags & 2) != 0;
}

BOOL HasSchool() { return GetPlayerShortcutState().schoolId != 0; }
}  // namespace mainframe

using namespace mainframe;

// ---------------------------------------------------------------------------
// Construction.

CMainFrame::CMainFrame() : m_pChatWindow(NULL), m_nCaptureFlags(0), m_bRestoreDisplay(FALSE), m_bSceneFailed(FALSE)
{
    s_pInstance = this;
    SetKeyLookupContext(&g_keyContext);
}

CMainFrame::~CMainFrame()
{
    if (CGameCore* core = GetGameCore()) {
        core->RemoveAllFieldObjects();
        GetOutlineCache().PurgeTemporary();
    }
    delete m_pChatWindow;
    m_pChatWindow = NULL;
    WithdrawMainScene(m_pScene);
    if (s_pInstance == this) {
        s_pInstance = NULL;
        SetKeyLookupContext(NULL);
    }
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CMMORPGBaseMainFrame::PreCreateWindow(cs))
        return FALSE;
    cs.style = kFrameStyle;
    return TRUE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The input method sees every message first and may end it or change its lParam.
    LPARAM imeParam = lParam;
    if (!GetImeContext().DispatchMessage(message, wParam, &imeParam))
        return 0;
    return CMMORPGBaseMainFrame::WindowProc(message, wParam, imeParam);
}
// ---------------------------------------------------------------------------
// Engine start and sound.

BOOL CMainFrame::InitEngine(int* error)
{
    if (!LoadGameData(error))
        return FALSE;
    StartSound();
    GetSoundOptions().Apply();
    return StartEngine(error);
}

void CMainFrame::StartSound()
{
    CSoundOptions& options = GetSoundOptions();
    GetSoundManager().SetEffectOptions(options.locSoftware, options.algorithm3d);
    if (!options.deviceName.IsEmpty()) {
        GUID device;
        if (FindSoundDevice(options.deviceName, &device) && StartSoundOutput(&device))
            return;
        CString text;
        text.Format(LoadGameText(kSoundDeviceTextId,
                              L"오디오 디바이스 %s은(는) 사용할 수 없습니다. 현재 설정된 디바이스를 사용합니다."),
                    static_cast<LPCSTR>(options.deviceName));
        ShowMessageBox(m_hWnd, text, AfxGetAppName(), MB_ICONWARNING);
    }
    if (StartSoundOutput(NULL))
        return;
    // No output at all: the game runs silent.
    options.musicControl = 0;
    options.effectsControl = 0;
}

BOOL CMainFrame::LoadGameData(int* error)
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL && app->LoadGameData(error);
}

BOOL CMainFrame::StartEngine(int* error) { return CMMORPGBaseMainFrame::InitEngine(error); }

BOOL CMainFrame::FindSoundDevice(const char* name, GUID* device) { return GetSoundManager().FindDevice(name, device); }

BOOL CMainFrame::StartSoundOutput(const GUID* device)
{
    return GetSoundManager().StartOutput(m_hWnd, device, kSoundCooperativeLevel, kSoundSamplesPerSecond,
                                         kSoundChannels, kSoundBits);
}

void CMainFrame::On3DInitError(int code)
{
    if (code == 0)
        return;
    CString text;
    BuildStartErrorText(text, code);
    if (!text.IsEmpty())
        ShowMessageBox(m_hWnd, text, AfxGetAppName(), MB_ICONERROR);
}

// ---------------------------------------------------------------------------
// Screenshots, sounds and game-master calls.

BOOL CMainFrame::CanTakeScreenshot()
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app == NULL || !app->IsLocalDataNoticeSet() || app->m_bNoLocalData)
        return FALSE;
    return !IsScreenshotPending() && !IsScreenshotWriterBusy();
}

void CMainFrame::CaptureScreenshot() { RunScreenshotCapture(); }

void CMainFrame::PlayUiSound(int id) { PlaySoundEffect(static_cast<WORD>(id)); }

void CMainFrame::RefreshGMCallWindow() { GetCommandController().UpdateGMCallWindow(); }

void CMainFrame::SetGMCallState(int number, LPCWSTR text)
{
    if (CMarivelBaseApp* app = BaseApp()) {
        app->SetLoginNumber(number);
        app->SetLoginTextB(text);
    }
    RefreshGMCallWindow();
}

void CMainFrame::PostGMChatLine(BOOL useStoredName, LPCWSTR text)
{
    const DWORD kGMLineKind = 8;
    const DWORD kGMLineColour = 511;
    CChatLineInfo line(kGMLineKind, kGMLineColour, text);
    CMarivelBaseApp* app = BaseApp();
    if (useStoredName && app != NULL)
        line.m_firstText = app->GetLoginTextB();
    else if (CGameCore* core = GetGameCore())
        line.m_firstText = core->GetPlayer().m_name;
    QueueMessageAffair1(line);
}

void CMainFrame::ResetGMCallRecord()
{
    if (CMarivelBaseApp* app = BaseApp())
        app->TakeFirstPendingId();
}

void CMainFrame::ResetGMCallRecordAll()
{
    if (CMarivelBaseApp* app = BaseApp())
        app->EndPendingIds();
}

void CMainFrame::RefreshGMEnvironmentWindow(BOOL show) { GetCommandController().UpdateGMEnvironmentWindow(show); }

// ---------------------------------------------------------------------------
// Messages.

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMMORPGBaseMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nCaptureFlags = 0;
    return 0;
}

void CMainFrame::OnDestroy()
{
    if (m_pChatWindow != NULL) {
        if (m_pChatWindow->IsCreated())
            m_pChatWindow->Destroy();
        delete m_pChatWindow;
        m_pChatWindow = NULL;
    }
    CMMORPGBaseMainFrame::OnDestroy();
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) { CGameMainFrame::OnSysCommand(nID, lParam); }

void CMainFrame::OnSetFocus(CWnd* pOldWnd)
{
    CMMORPGBaseMainFrame::OnSetFocus(pOldWnd);
    if (CWnd* movie = GetMovieWindow())
        movie->SetFocus();
}

void CMainFrame::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CMMORPGBaseMainFrame::OnActivateApp(bActive, dwThreadID);
    GetWindowManager()->OnActivateApp(bActive);
    GetImeContext().HideStatusWindow(bActive);
    GetSoundManager().Activate(bActive);
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    if (nState == WA_INACTIVE)
        ClearHeldKeys();
    CMMORPGBaseMainFrame::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE && m_bRestoreDisplay && !bMinimized) {
        ChooseDisplayMode(TRUE);
        m_bRestoreDisplay = FALSE;
    }
    GetSoundManager().Activate((nState == WA_ACTIVE || nState == WA_CLICKACTIVE) && !bMinimized);
}

void CMainFrame::OnAppExit()
{
    CMMORPGBaseApp* app = GetBaseApp();
    const int state = app != NULL ? app->m_nLoginState : 0;
    if (state == kLoginStatePlaying) {
        GetGameOptions().SendOptions();
        SendCharacter98();
    } else if (state == kLoginStateLogin) {
        SendLogin2(app->m_nLoginSubState == 1 ? 1 : 0);
    } else {
        SendMessage(WM_CLOSE);
    }
}

void CMainFrame::OnUpdateAppExit(CCmdUI* pCmdUI) { pCmdUI->Enable(GetMainScene() != NULL); }

// ---------------------------------------------------------------------------
// The application object's part (CMarivelApp) and the screenshot writer.

CWnd* CMainFrame::GetMovieWindow()
{
    CMarivelApp* app = GetApp();
    return app != NULL ? app->GetMovieWindow() : NULL;
}

HCURSOR CMainFrame::GetArrowCursor()
{
    CMarivelApp* app = GetApp();
    return app != NULL ? app->GetArrowCursor() : NULL;
}

BOOL CMainFrame::IsScreenshotPending()
{
    CMarivelApp* app = GetApp();
    return app != NULL && app->IsScreenshotRequested();
}

BOOL CMainFrame::IsInterfaceHiddenForScreenshot()
{
    CMarivelApp* app = GetApp();
    return app != NULL && app->IsInterfaceHiddenForScreenshot();
}

void CMainFrame::RequestScreenshot(BOOL firstVariant, BOOL secondVariant)
{
    if (CMarivelApp* app = GetApp())
        app->RequestScreenshot(firstVariant, secondVariant);
}

BOOL CMainFrame::IsScreenshotWriterBusy() { return GetScreenShotWriter().IsBusy(); }

void CMainFrame::RunScreenshotCapture() { GetScreenShotWriter().CaptureStep(); }
