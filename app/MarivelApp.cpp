#include "app/MarivelApp.h"

#include <shlobj.h>
#include <stdlib.h>

#include "app/AppCharaSelectHost.h"
#include "app/AppLoginSceneHost.h"
#include "app/AppMovieHost.h"
#include "app/AppQueries.h"
#include "app/CommandLine.h"
#include "app/GameText.h"
#include "app/GameDevice.h"
#include "app/MainFrame.h"
#include "app/MoviePlayerWindow.h"
#include "app/ScreenShotWriter.h"
#include "app/VersionInfo.h"
#include "app/settings/CursorManager.h"
#include "app/settings/RenderSettings.h"
#include "app/settings/ScreenFade.h"
#include "battle/AccessoryManager.h"
#include "data/Checksum.h"
#include "data/LoginSettings.h"
#include "data/objects/MutexObject.h"
#include "data/TextureCreator.h"
#include "data/text/BadWordChecker.h"
#include "detailinfo/DetailPanel.h"
#include "login/movie/MovieHost.h"
#include "login/scenes/LoginSceneHost.h"
#include "login/select/CharaSelectHost.h"
#include "net/NetDigests.h"
#include "platform/seams/GameClock.h"
#include "platform/seams/MessageBoxSeam.h"
#include "scenes/CoverPicture.h"
#include "scenes/KeyBindings.h"
#include "sound/SoundManager.h"
#include "ui/GlyphCache.h"
#include "ui/ImeContext.h"
#include "ui/InputModeIndicator.h"
#include "ui/ScreenOverlay.h"
#include "ui/StillCache.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"
#include "ui/command/TipText.h"
#include "world/GameCore.h"
#include "world/GameOptions.h"
#include "world/affairs/AffairStack.h"
#include "world/services/ChatServices.h"
#include "world/services/FeatureServices.h"

IMPLEMENT_DYNAMIC(CMarivelApp, CMarivelBaseApp)

namespace {

const char kFileCheckerMutexName[] = "Marivel File Checker Mutex";
const UINT kFileCheckerTextId = 10002;
const UINT kNoUrlHandlerTextId = 151;
const UINT kArrowCursorId = 160;
const UINT kFrameResourceId = 128;
const UINT kStartGameMessage = 0x8101;
const char kHookLibraryName[] = "Daverezevo.dll";
const char kHookInstallName[] = "_HookFunc0101";
const char kHookRemoveName[] = "_HookFunc0102";
const char kWindowSection[] = "window";
const char kLoginSection[] = "login";
const char kExitAfterFramesSwitch[] = "--exit-after-frames=";
const int kUserFolderLog = 3;

typedef HANDLE(__cdecl* PFN_HOOK_INSTALL)();
typedef BOOL(__cdecl* PFN_HOOK_REMOVE)(HANDLE);

// Hands the launcher's login parameter to the online layer's sealed store.
class CLauncherSink : public ILauncherParameterSink
{
public:
    explicit CLauncherSink(CMMORPGBaseApp* app) : m_pApp(app) {}
    void SetLauncherParameter(const char* parameter) override { m_pApp->SetLauncherParameter(parameter); }

private:
    CMMORPGBaseApp* m_pApp;
};

struct SFrameCount
{
    const char* className;
    int count;
};

BOOL CALLBACK CountFrameWindow(HWND window, LPARAM param)
{
    SFrameCount* frames = reinterpret_cast<SFrameCount*>(param);
    char name[256] = {};
    if (::GetClassNameA(window, name, sizeof(name)) > 0 && strcmp(name, frames->className) == 0)
        ++frames->count;
    return TRUE;
}

}  // namespace

CMarivelApp* GetApp()
{
    CWinApp* app = AfxGetApp();
    return app != NULL && app->IsKindOf(RUNTIME_CLASS(CMarivelApp)) ? static_cast<CMarivelApp*>(app) : NULL;
}

BOOL BuildUserFolder(int kind, CString& out, BOOL create)
{
    return GetUserFolder(kind, out, create);
}

CMarivelApp::CMarivelApp()
    : CMarivelBaseApp(kMarivelProductName),
      m_pMovieWindow(NULL),
      m_hArrowCursor(NULL),
      m_displayModes(10),
      m_bScreenshotRequested(FALSE),
      m_bScreenshotFirst(FALSE),
      m_bScreenshotSecond(FALSE),
      m_hHookLibrary(NULL),
      m_hHook(NULL),
      m_hrCom(S_FALSE),
      m_bOleStarted(FALSE),
      m_bSystemReportFinished(FALSE),
      m_bGMCallAvailable(TRUE),
      m_nExitAfterFrames(0),
      m_nFramesRun(0),
      m_bOnlineStarted(FALSE)
{
    m_strProductName = kMarivelProductName;
    SetMovieHost(GetAppMovieHost());
    SetLoginSceneHost(GetAppLoginSceneHost());
    SetCharaSelectHost(GetAppCharaSelectHost());
}

CMarivelApp::~CMarivelApp()
{
    if (m_hHookLibrary != NULL)
        ::FreeLibrary(m_hHookLibrary);
}

// ---------------------------------------------------------------------------
// Answers to the online layer.

void CMarivelApp::GetAppTitle(CString& title)
{
    title.Empty();
    title.LoadString(kAppTitleStringId);
}

const char* CMarivelApp::GetMutexName() { return kMarivelMutexName; }
const char* CMarivelApp::GetFrameClassName() { return kFrameClassName; }
UINT CMarivelApp::GetFrameClassStyle() { return kFrameClassStyle; }
HICON CMarivelApp::GetFrameClassIcon() { return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFrameIconId)); }
const char* CMarivelApp::GetResourceDllName() { return kResourceDllName; }
DWORD CMarivelApp::GetFramePeriod() { return kFrameIntervalMs; }
int CMarivelApp::GetLoginServerPort() { return kLoginServerPort; }
const char* CMarivelApp::GetLoginServerHost() { return GetLoginServerHostForCodePage(GetCodePage()); }
DWORD CMarivelApp::GetServiceCode() { return GetServiceCodeForCodePage(GetCodePage()); }
DWORD CMarivelApp::GetServiceCodeAlt() { return GetServiceCodeForCodePage(GetCodePage()); }
int CMarivelApp::GetDefaultCodePage() { return kDefaultCodePage; }
BOOL CMarivelApp::IsSupportedCodePage(int cp) { return IsSupportedGameCodePage(cp); }
BOOL CMarivelApp::IsCodePageSwitch936() { return IsFirstCodePageSwitch(GetCodePage()); }
BOOL CMarivelApp::IsCodePageSwitchAlt() { return IsSecondCodePageSwitch(GetCodePage()); }
const char* CMarivelApp::GetLocalizeFileName() { return kLocalizeFileName; }
int CMarivelApp::GetLocalizeCode() { return static_cast<int>(kLocalizeCode); }

BOOL CMarivelApp::GetLocalizeResource(int* id, int* type)
{
    if (id != NULL)
        *id = kLocalizeResourceId;
    if (type != NULL)
        *type = kLocalizeResourceType;
    return TRUE;
}

UINT CMarivelApp::GetClientVersionMajor(BOOL* failed)
{
    CMvOVersionSetting version(GetCodePage());
    return version.GetClientVersionMajor(failed);
}

UINT CMarivelApp::GetClientVersionMinor(BOOL* failed)
{
    CMvOVersionSetting version(GetCodePage());
    return version.GetClientVersionMinor(failed);
}

// ---------------------------------------------------------------------------
// Start-up.

HRESULT CMarivelApp::StartCom() { return ::CoInitializeEx(NULL, COINIT_APARTMENTTHREADED); }

BOOL CMarivelApp::RegisterMovieClass()
{
    HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kFrameIconId));
    return RegisterMovieWindowClass(AfxGetInstanceHandle(), icon, NULL);
}

BOOL CMarivelApp::StartOle()
{
    m_bOleStarted = AfxOleInit();
    return m_bOleStarted;
}

BOOL CMarivelApp::StartChatLogStore() { return GetChatLogStore().EnsureBuffer(); }

CWnd* CMarivelApp::CreateMainFrame()
{
    CMainFrame* frame = new CMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(kFrameResourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        // A frame that failed to load has deleted itself.
        m_pMainWnd = NULL;
        return NULL;
    }
    return frame;
}

HCURSOR CMarivelApp::LoadArrowCursor()
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kArrowCursorId));
}

BOOL CMarivelApp::StartScreenShotWriter() { return GetScreenShotWriter().Start(); }

void CMarivelApp::ReadExitAfterFrames()
{
    const char* found = m_lpCmdLine != NULL ? strstr(m_lpCmdLine, kExitAfterFramesSwitch) : NULL;
    m_nExitAfterFrames = found != NULL ? atoi(found + strlen(kExitAfterFramesSwitch)) : 0;
}

BOOL CMarivelApp::InitInstance()
{
    srand(GameTickCountMs());

    m_pMovieWindow = NULL;
    GetEnumerationRequirement().SetWorkAreaLimits();

    if (!CMarivelBaseApp::InitInstance())
        return FALSE;
    m_bOnlineStarted = TRUE;

    if (IsMutexPresent(kFileCheckerMutexName, NULL)) {
        CString text;
        text.LoadString(kFileCheckerTextId);
        ShowMessageBox(NULL, text, AfxGetAppName(), MB_ICONSTOP);
        return FALSE;
    }

    m_hrCom = StartCom();
    if (FAILED(m_hrCom)) {
        OnBootError(kBootCom);
        return FALSE;
    }
    if (!RegisterMovieClass()) {
        OnBootError(kBootMovieClass);
        return FALSE;
    }
    if (!StartOle()) {
        OnBootError(kBootOle);
        return FALSE;
    }

    BuildCrc16Table();
    InstallHook();

    CLauncherSink sink(this);
    CMvCmdLineInfo commandLine(&sink);
    ParseCommandLine(commandLine);
    ReadExitAfterFrames();

    const CAppDX3DDeviceRequirement& selected = GetSelectedRequirement();
    SetFrameLayout(!selected.startWindowed, static_cast<int>(selected.preferredWidth),
                   static_cast<int>(selected.preferredHeight), -1, -1);

    if (!StartChatLogStore()) {
        OnBootError(kBootChatLogStore);
        return FALSE;
    }

    CWnd* frame = CreateMainFrame();
    if (frame == NULL) {
        OnBootError(kBootMainFrame);
        return FALSE;
    }
    CMenu* systemMenu = frame->GetSystemMenu(FALSE);
    if (systemMenu != NULL)
        systemMenu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);

    SFrameCount frames = {GetFrameClassName(), 0};
    if (!::EnumWindows(CountFrameWindow, reinterpret_cast<LPARAM>(&frames))) {
        CString text;
        text.Format("OnBootError(EnumWindows:%d)", static_cast<int>(::GetLastError()));
        ShowMessageBox(NULL, text, AfxGetAppName(), MB_ICONSTOP);
        return FALSE;
    }
    if (frames.count > kMaxRunningCopies) {
        // Two copies already run: this one goes without a word.
        frame->SendMessage(WM_CLOSE);
        return FALSE;
    }

    frame->PostMessage(kStartGameMessage);

    m_hArrowCursor = LoadArrowCursor();
    if (m_hArrowCursor == NULL)
        OnBootError(kBootCursor);

    StartScreenShotWriter();
    ClearScreenshotRequest();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Exit. Every step tolerates objects that a failed start never started.

int CMarivelApp::ExitInstance()
{
    GetWindowManager()->Shutdown();
    GetDetailPanel()->Release();

    CEventManager* events = GetEventManager();
    CServerEventManager* serverEvents = GetServerEventManager();
    SetEventManagers(NULL, NULL);
    delete events;
    delete serverEvents;

    GetCoverPicture().Release();
    GetScreenFade().Release();
    GetAccessoryManager().Release();
    ReleaseScreenOverlay();
    ReleaseInputModeIndicator();
    GetCursorManager().Release();

    GetAffairStack().ClearAffairs();
    GetGraphicManager().Release();

    ReleaseFontCaches();
    ReleaseSmallFontCache();
    GetImeContext().Shutdown();
    CMvBadWordChecker::GetInstance().Release();
    CMvBadWordChecker2::GetInstance().Release();
    CMvBadNameChecker::GetInstance().Release();
    GetTextRenderer().Exit();
    ReleaseKeyBindings();

    m_fileInstaller.Shutdown();
    if (GetGameCore() != NULL)
        GetGameCore()->Unload();

    StopFileReader();
    GetScreenShotWriter().Stop();

    ReleaseStillSets(GetStillSets());
    ExitTipText();
    ReleaseTextureFormatSupport();
    GetSoundManager().Shutdown();
    ReleaseGameDevice(GetDevice());

    if (m_hrCom == S_OK)
        ::CoUninitialize();
    m_hrCom = S_FALSE;
    if (m_bOleStarted)
        ::OleUninitialize();
    m_bOleStarted = FALSE;

    if (m_hArrowCursor != NULL) {
        ::SetCursor(NULL);
        m_hArrowCursor = NULL;
    }

    RemoveHook();
    if (m_hHookLibrary != NULL)
        ::FreeLibrary(m_hHookLibrary);
    m_hHookLibrary = NULL;

    return CMarivelBaseApp::ExitInstance();
}

// ---------------------------------------------------------------------------
// Hook library: loaded only from the program's own folder.

void CMarivelApp::InstallHook()
{
    if (m_hHookLibrary == NULL) {
        CString path;
        MakeModulePath(kHookLibraryName, path);
        m_hHookLibrary = ::LoadLibraryExA(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    if (m_hHookLibrary == NULL)
        return;
    PFN_HOOK_INSTALL install =
        reinterpret_cast<PFN_HOOK_INSTALL>(reinterpret_cast<void*>(::GetProcAddress(m_hHookLibrary, kHookInstallName)));
    if (install != NULL)
        m_hHook = install();
}

void CMarivelApp::RemoveHook()
{
    if (m_hHook == NULL || m_hHookLibrary == NULL) {
        m_hHook = NULL;
        return;
    }
    PFN_HOOK_REMOVE remove =
        reinterpret_cast<PFN_HOOK_REMOVE>(reinterpret_cast<void*>(::GetProcAddress(m_hHookLibrary, kHookRemoveName)));
    if (remove != NULL)
        remove(m_hHook);
    m_hHook = NULL;
}

void CMarivelApp::SetActive(BOOL active)
{
    CMarivelBaseApp::SetActive(active);
    RemoveHook();
    if (active)
        InstallHook();
}

// ---------------------------------------------------------------------------
// Boxes.

void CMarivelApp::OnBootError(int code)
{
    CString text = LoadFatalStartText();
    CString number;
    number.Format("\n(%08x)", static_cast<unsigned>(code));
    text += number;
    ShowMessageBox(NULL, text, AfxGetAppName(), MB_ICONSTOP);
}

void CMarivelApp::ShowNoticeBox()
{
    CString text;
    text.LoadString(kNoUrlHandlerTextId);
    ShowMessageBox(m_pMainWnd != NULL ? m_pMainWnd->GetSafeHwnd() : NULL, text, AfxGetAppName(), MB_OK);
}

// ---------------------------------------------------------------------------
// Settings.

void CMarivelApp::LoadSettings()
{
    CMMORPGBaseApp::LoadClientVersion();
    SSelectDevice choice;
    ReadSelectDevice(kWindowSection, m_displayModes, &choice);
    SetFrameLayout(FALSE, choice.width, choice.height, choice.left, choice.top);
    GetSelectedRequirement().SetRequestedMode(choice.windowed != 0, static_cast<UINT>(choice.width),
                                              static_cast<UINT>(choice.height), static_cast<D3DFORMAT>(choice.format));
    GetLoginSettings().Load(kLoginSection);
    GetSoundOptions().Read();
}

void CMarivelApp::SaveSettings()
{
    // A start that failed before the profile was opened has nothing to keep.
    if (!m_bOnlineStarted)
        return;
    const SFrameLayout& layout = GetFrameLayout();
    WriteSelectDevice(kWindowSection, layout.left, layout.top, GetSelectedRequirement());
}

void CMarivelApp::SaveSoundSettings() { GetSoundOptions().Write(); }

void CMarivelApp::SaveRenderSettings() { GetGraphicOptions().WriteDisplayKeys(); }

void CMarivelApp::SaveLandMapAlpha() { GetGameOptions().SaveLandMapAlpha(); }

void CMarivelApp::SaveLoginSettings()
{
    if (IsLocalDataNoticeSet() && !m_bNoLocalData)
        GetLoginSettings().Save(kLoginSection, TRUE);
}

BOOL CMarivelApp::GetUserDataFolder(CString& out)
{
    // The online layer keeps no folder of its own: the documents folder is
    // the only place.
    return BuildUserFolder(kUserFolderLog, out, TRUE);
}

// ---------------------------------------------------------------------------
// Session.

BOOL CMarivelApp::GetMachineId(CString& out)
{
    BuildEnterText(out);
    return !out.IsEmpty();
}

void CMarivelApp::GoToErrorScene()
{
    if (m_pMainWnd == NULL || m_pMainWnd->GetSafeHwnd() == NULL)
        return;
    m_nConnectionState = 0;
    m_dwPingInterval = 0;
    if (GetGameCore() != NULL) {
        GetGameCore()->RemoveAllCharacters();
        GetGameCore()->RemoveAllFieldObjects();
    }
    if (m_pMainWnd->IsKindOf(RUNTIME_CLASS(CGameMainFrame)))
        static_cast<CGameMainFrame*>(m_pMainWnd)->SetPendingScene(CMainFrame::kErrorSceneId, 0);
}

void CMarivelApp::UpdateKeepAlive()
{
    if (m_nConnectionState != 2 && m_nConnectionState != 3)
        return;
    const int averageSeconds = GetPingTracker().GetAverageLatency() / 1000;
    if (averageSeconds >= GetNetworkTimeout())
        GetGameSocket().Disconnect();
}

void CMarivelApp::OnSystemReportFailed()
{
    GetCommandController().UpdateGMReportWindow(0);
    ClearReportLines();
    m_bSystemReportFinished = TRUE;
}

void CMarivelApp::OnSystemReportDone()
{
    GetCommandController().UpdateGMReportWindow(1);
    m_bSystemReportFinished = TRUE;
}

void CMarivelApp::OnDisconnected(int reason, int code) { GetCoverPicture().OnDisconnected(reason, code); }
