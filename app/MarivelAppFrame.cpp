// The application object's engine start, its frame and its message pump.
#include "app/MarivelApp.h"

#include "app/GameDevice.h"
#include "app/MainFrame.h"
#include "app/scenes/GameScenes.h"
#include "app/settings/CursorManager.h"
#include "app/settings/DeviceGraphicView.h"
#include "app/settings/RenderSettings.h"
#include "app/settings/ScreenFade.h"
#include "battle/AccessoryManager.h"
#include "battle/BattleLog.h"
#include "data/Checksum.h"
#include "data/TextureCreator.h"
#include "data/text/BadWordChecker.h"
#include "detailinfo/DetailPanel.h"
#include "scenes/CoverPicture.h"
#include "scenes/KeyBindings.h"
#include "sound/SoundManager.h"
#include "ui/GlyphCache.h"
#include "ui/ImeContext.h"
#include "ui/ImeManager.h"
#include "ui/InputModeIndicator.h"
#include "ui/LightSets.h"
#include "ui/ScreenOverlay.h"
#include "ui/command/TipText.h"
#include "ui/StillCache.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

namespace {

// The pump removes the first queued keyboard message of this range.
const UINT kLastKeyboardMessage = 0x109;
const UINT kMapToCharacter = 2;
const UINT kEnterCharacter = 13;

BOOL Fail(int* error, int code)
{
    if (error != NULL)
        *error = code;
    return FALSE;
}

}  // namespace

// ---------------------------------------------------------------------------
// Engine start.

BOOL CMarivelApp::InitEngine(HWND window, CDX3DDeviceRequirement* requirement, int* error)
{
    CGraphicOptions& options = GetGraphicOptions();
    options.LoadStartupSettings();

    if (requirement == NULL)
        requirement = &GetSelectedRequirement();
    if (!CMarivelBaseApp::InitEngine(window, requirement, error))
        return FALSE;

    {
        CDX3DGraphicDevice view(&m_device);
        options.InitFromDevice(&view);
    }
    SetCurrent3DDevice(&m_device);
    RegisterDeviceObject(&GetRestoreManager());
    const SGraphicSettings& settings = options.m_current;
    GetGraphicManager().SetDrawSetSettings(0, settings.tex2d, settings.mipmap);
    GetGraphicManager().SetDrawSetSettings(1, settings.tex2d, settings.texSize3d);

    {
        CDX3DGraphicDevice view(&m_device);
        InitTextureFormatSupport(&view, settings.texSize3d, options.GetVideoMemoryMB());
    }

    if (window != NULL) {
        ::ShowWindow(window, SW_SHOW);
        ::UpdateWindow(window);
    }

    if (!InitKeyBindings())
        return Fail(error, kErrorKeyBindings);
    if (!GetTextRenderer().Init())
        return Fail(error, kErrorTextRenderer);
    GetImeContext().Init(window);
    CMvBadWordChecker::GetInstance().Load();
    CMvBadWordChecker2::GetInstance().Load();
    CMvBadNameChecker::GetInstance().Load();
    SetFontSampleOption(settings.fontSample);
    if (!InitFontCaches())
        return Fail(error, kErrorFontCache1);
    if (!InitSmallFontCache())
        return Fail(error, kErrorFontCache2);
    if (!GetGraphicManager().LoadCommonGraphics())
        return Fail(error, kErrorGraphicManager);
    RegisterDeviceObject(&GetGraphicManager());
    GetAccessoryManager().Init();
    RegisterDeviceObject(&GetAccessoryManager());
    CDxCursorManager& cursors = GetCursorManager();
    if (!cursors.Start(&m_device))
        return Fail(error, kErrorCursorManager);
    RegisterDeviceObject(&cursors);
    cursors.SetCursor(0);
    GetScreenFade().Create(&m_device);
    GetCoverPicture().Init(&m_device);

    m_device.SetDefaultState();
    m_device.ApplyAll();

    GetLightSet1().Init();
    GetLightSet2().Init();
    CDxWindowManager* windows = GetWindowManager();
    windows->Reset();
    GetDetailPanel()->Reset();
    RECT client = {0, 0, 0, 0};
    if (window != NULL)
        ::GetClientRect(window, &client);
    windows->OnScreenSize(client.right - client.left, client.bottom - client.top);
    CDxWindowManager::SetMainWindow(window);

    SetEventManagers(new CEventManager, new CServerEventManager);

    SetStillTextureOption(settings.tex2d);
    InitStillSets(GetStillSets());  // a set that cannot open draws nothing; the start goes on
    InitTipText();
    InitScreenOverlay();
    InitInputModeIndicator();
    if (CMainFrame::s_pInstance != NULL)
        CMainFrame::s_pInstance->CreateChatWindow();
    GetSoundManager().StartPlayers();

    // No usable display mode fails the start; the error code stays as it was.
    return ChooseDisplayMode(TRUE);
}

// ---------------------------------------------------------------------------
// One frame.

BOOL CMarivelApp::BeginDeviceFrame() { return BeginGameDeviceFrame(m_device); }

void CMarivelApp::PresentDeviceFrame() { PresentGameDevice(m_device); }

BOOL CMarivelApp::OnFrame()
{
    if (m_dwFrameInterval == 0)
        return FALSE;
    const DWORD now = GetGameClockNow();
    const DWORD elapsed = TickDiff(m_dwLastFrameTime, now);
    const BOOL moviePlays = m_pMovieWindow != NULL;
    if (elapsed < m_dwFrameInterval && !moviePlays)
        return TRUE;

    CGraphicOptions& options = GetGraphicOptions();
    if (!GetTextureFormatSupport().ready) {
        CDX3DGraphicDevice view(&m_device);
        UpdateTextureFormatSupport(&view, options.m_current.texSize3d, options.GetVideoMemoryMB());
    }

    ResetTipText();
    const float seconds = static_cast<float>(elapsed) * 0.001f;
    GetSoundManager().Tick();
    m_dwLastFrameTime = now;
    UpdateKeyBindings();
    Update(seconds);
    m_fileInstaller.Step(seconds);

    if (!moviePlays) {
        UpdateInputModeIndicator();
        GetScreenFade().Update(&m_device, seconds);
        GetCoverPicture().Update(&m_device, seconds);

        CMainFrame* frame = CMainFrame::s_pInstance;
        CGameScene* scene = frame != NULL ? frame->GetScene() : NULL;
        if (scene != NULL && scene->IsKindOf(RUNTIME_CLASS(CHomeScene)) && !BeginDeviceFrame())
            static_cast<CHomeScene*>(scene)->OnDeviceBeginFailed();

        if (BeginDeviceFrame()) {
            HWND main = m_pMainWnd != NULL ? m_pMainWnd->GetSafeHwnd() : NULL;
            if (main != NULL && !::IsIconic(main) && ::GetForegroundWindow() == main) {
                CDxCursorManager& cursors = GetCursorManager();
                cursors.SetCursorPosition(&m_device, cursors.GetCursorPos(main));
            }
            GetAccessoryManager().Draw(&m_device);
            GetBattleLog().Draw(&m_device);
            GetRestoreManager().RefreshLinks();
            ServiceFontCaches();
            ServiceSmallFontCache();
            Render();
            PresentDeviceFrame();
            m_device.SetViewport(0, 0, m_device.GetBackBufferWidth(), m_device.GetBackBufferHeight());
        }
    }

    PlaceScreenOverlay();
    PlaceInputModeIndicator();
    return TRUE;
}

BOOL CMarivelApp::Update(float seconds)
{
    const BOOL result = CMarivelBaseApp::Update(seconds);
    // "--exit-after-frames=N" closes the frame after N frames (start-up checks).
    if (m_nExitAfterFrames > 0 && ++m_nFramesRun == m_nExitAfterFrames && m_pMainWnd != NULL)
        m_pMainWnd->PostMessage(WM_CLOSE);
    return result;
}

// ---------------------------------------------------------------------------
// Message pump.

BOOL CMarivelApp::PumpMessage()
{
    MSG msg;
    if (!::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        IdleSleep();
        return TRUE;
    }
    if (m_pMainWnd == NULL)
        return CWinApp::PumpMessage();

    CImeManager& ime = GetImeManager();
    const UINT key = static_cast<UINT>(msg.wParam);
    if (msg.message == WM_KEYDOWN) {
        CDxWindowManager* windows = GetWindowManager();
        CMainFrame* frame = CMainFrame::s_pInstance;
        if (frame != NULL && windows->GetKeyboardTarget() == NULL &&
            (windows->GetActiveWindow() == NULL || frame->IsChatWindowActive())) {
            if (::MapVirtualKeyA(key, kMapToCharacter) == kEnterCharacter && !frame->IsChatInputFocused())
                frame->FocusChatInput();
        }
        if (ime.IsCandidateKey(key)) {
            // While candidates show, the auto-repeat of a navigation key is
            // dropped: holding it moves the selection once.
            ::PeekMessage(&msg, NULL, WM_KEYDOWN, kLastKeyboardMessage, PM_REMOVE);
            return TRUE;
        }
        ime.RememberCandidateKey(key);
        return CWinApp::PumpMessage();
    }
    if (msg.message == WM_KEYUP && ime.IsCandidateKey(key))
        ime.ForgetCandidateKey();
    return CWinApp::PumpMessage();
}
