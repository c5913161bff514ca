#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/GameDevice.h"
#include "app/GameText.h"
#include "app/MarivelApp.h"
#include "app/MarivelBaseApp.h"
#include "app/ScreenShotWriter.h"
#include "app/frame/OutlineCache.h"
#include "app/scenes/BaseScene.h"
#include "app/settings/CursorManager.h"
#include "app/settings/RenderSettings.h"
#include "app/settings/ScreenFade.h"
#include "battle/SeaBattleOverlay.h"
#include "chat/ChatRoomManager.h"
#include "chat/ChatWindow.h"
#include "data/SoundEffects.h"
#include "detailinfo/DetailPanel.h"
#include "engine/device/DX3DDevice.h"
#include "platform/seams/MessageBoxSeam.h"
#include "scenes/CoverPicture.h"
#include "scenes/KeyBindings.h"
#include "script/FlowList.h"
#include "sound/SoundManager.h"
#include "ui/CandidateWindow.h"
#include "ui/CutInList.h"
#include "ui/ImeManager.h"
#include "ui/SideMenuCursor.h"
#include "ui/StillSprite.h"
#include "ui/WindowManager.h"
#include "world/GameCore.h"
#include "world/GameOptions.h"
#include "world/NaviInfo.h"
#include "world/services/BattleServices.h"
#include "world/services/ChatServices.h"
#include "world/services/FeatureServices.h"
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
const WORD kScreenshotSound = 1549;
const WORD kShipHornSound = 877;
const int kSoundCooperativeLevel = 2;  // priority
const int kSoundSamplesPerSecond = 44100;
const int kSoundChannels = 2;
const int kSoundBits = 16;
const int kChatWindowWidth = 608;
const int kChatWindowHeight = 160;
const LONG kMaxTrackSize = 32767;
const int kLoginStateLogin = 2;
const UINT kPostureSit = 3;
const WORD kFlagCommandAnchor = 233;
const UINT kMinimizeNoActivate = 7;
const DWORD kSystemModalError = 0x1010;

// ---------------------------------------------------------------------------
// The action table: flags, hidden, name (text id, or menu command id with the
// top bit), dialog order.

const int kMenu = kActionNameIsMenuCommand;

struct SMenuAction
{
    BYTE action;
    WORD command;
};

// Actions that open windows through a menu command.
const SMenuAction kMenuActions[] = {
    {18, 15},   {19, 16},   {20, 17},   {21, 18},   {22, 24},   {23, 25},   {24, 26},   {25, 27},
    {26, 28},   {27, 29},   {28, 32},   {29, 33},   {30, 34},   {31, 35},   {32, 36},   {33, 38},
    {34, 39},   {35, 40},   {36, 41},   {37, 42},   {38, 43},   {39, 44},   {40, 48},   {72, 19},
    {73, 20},   {74, 170},  {75, 30},   {76, 31},   {77, 37},   {80, 23},   {83, 47},   {84, 221},
    {104, 235}, {105, 22},  {106, 236}, {111, 286}, {112, 475}, {113, 278}, {114, 312}, {115, 321},
    {116, 329}, {117, 323}, {118, 297}, {119, 346}, {120, 370}, {128, 340}, {134, 234}, {135, 219},
    {136, 468},
};

int MenuCommandOf(DWORD action)
{
    for (const SMenuAction& entry : kMenuActions) {
        if (entry.action == action)
            return entry.command;
    }
    return 0;
}

struct SNamedAction
{
    BYTE action;
    BYTE hidden;
    int name;
    UINT order;
};

const SNamedAction kNamedActions[] = {
    // Actions named by a message text.
    {14, 0, 373, 1},      {15, 0, 721, 2},      {16, 0, 1394, 3},     {17, 0, 434, 8},
    {123, 0, 478, 4},     {124, 0, 479, 5},     {125, 0, 480, 6},     {126, 0, 481, 7},
    {129, 0, 34009, 9},   {130, 0, 1546, 10},   {121, 0, 15709, 508}, {122, 0, 1515, 509},
    {127, 0, 49002, 514}, {128, 0, 41927, 515}, {131, 0, 16224, 516}, {132, 0, 8990, 517},
    {133, 0, 20809, 518}, {134, 0, 482, 519},   {135, 0, 22104, 520},
    // Actions named by their menu command.
    {18, 0, kMenu | 15, 100},  {19, 0, kMenu | 16, 101},  {104, 0, kMenu | 235, 102}, {20, 0, kMenu | 17, 103},
    {21, 0, kMenu | 18, 104},  {72, 0, kMenu | 19, 105},  {73, 0, kMenu | 20, 106},   {80, 0, kMenu | 23, 107},
    {22, 0, kMenu | 24, 200},  {23, 0, kMenu | 25, 201},  {24, 0, kMenu | 26, 202},   {105, 0, kMenu | 22, 203},
    {25, 0, kMenu | 27, 300},  {84, 0, kMenu | 221, 301}, {26, 0, kMenu | 28, 302},   {111, 0, kMenu | 286, 303},
    {112, 0, kMenu | 475, 304}, {27, 0, kMenu | 29, 305}, {75, 0, kMenu | 30, 306},   {76, 0, kMenu | 31, 307},
    {114, 0, kMenu | 312, 308}, {28, 0, kMenu | 32, 309}, {106, 0, kMenu | 236, 310}, {115, 0, kMenu | 321, 311},
    {116, 0, kMenu | 329, 312}, {117, 0, kMenu | 323, 313}, {119, 0, kMenu | 346, 314}, {136, 0, kMenu | 468, 315},
    {30, 0, kMenu | 34, 400},  {31, 0, kMenu | 35, 401},  {32, 0, kMenu | 36, 402},   {77, 0, kMenu | 37, 403},
    {33, 0, kMenu | 38, 404},  {34, 0, kMenu | 39, 406},  {35, 0, kMenu | 40, 407},   {29, 0, kMenu | 33, 408},
    {113, 0, kMenu | 278, 409}, {118, 0, kMenu | 297, 410}, {37, 0, kMenu | 42, 501},  {38, 0, kMenu | 43, 502},
    {39, 0, kMenu | 44, 503},  {74, 0, kMenu | 170, 505}, {120, 0, kMenu | 370, 507}, {83, 0, kMenu | 47, 512},
    {40, 0, kMenu | 48, 513},
    // Hidden actions that still carry a name.
    {36, 1, kMenu | 41, 500},  {79, 1, kMenu | 45, 504},  {81, 1, kMenu | 46, 510},   {110, 1, kMenu | 269, 405},
};

struct SActionTable
{
    SActionInfo entries[kActionTableSize];

    SActionTable()
    {
        for (int i = 0; i < kActionTableSize; ++i) {
            entries[i].flags = GetActionFlags(static_cast<DWORD>(i));
            entries[i].hidden = 1;
            entries[i].name = 0;
            entries[i].order = 0;
        }
        for (const SNamedAction& named : kNamedActions) {
            SActionInfo& entry = entries[named.action];
            entry.hidden = named.hidden;
            entry.name = named.name;
            entry.order = named.order;
        }
    }
};

CMarivelBaseApp* BaseApp() { return GetMarivelBaseApp(); }

BOOL IsSeaField()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL && app->IsSeaField();
}

BOOL IsPortField()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL && app->IsPortField();
}

BOOL IsEventRunning()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL && app->IsEventRunning();
}

BOOL IsInSeaBattle()
{
    CGameCore* core = GetGameCore();
    return core != NULL && core->GetSeaBattle().IsInBattle();
}

BOOL IsInLandBattle()
{
    CGameCore* core = GetGameCore();
    return core != NULL && core->GetLandBattle().IsActive();
}

BOOL IsSkillPanelInState2() { return GetOperationManager().GetPartState(COperationManager::kSkillPanel) == 2; }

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

int SessionValueA()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL ? app->GetSessionValueA() : 0;
}

DWORD PlayerObjectId()
{
    CGameCore* core = GetGameCore();
    if (core != NULL && core->GetPlayer().GetID() != 0)
        return static_cast<DWORD>(core->GetPlayer().GetID());
    return GetPlayerShortcutState().objectId;
}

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

const SActionInfo* GetActionInfo(DWORD action)
{
    static const SActionTable table;
    return action < static_cast<DWORD>(kActionTableSize) ? &table.entries[action] : NULL;
}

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
    if (GetImeManager().FilterMessage(message, wParam, lParam) == 0)
        return 0;
    return CMMORPGBaseMainFrame::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Window creation and placement.

int CMainFrame::PlaceOnAxis(BOOL rememberedEmpty, int remembered, int extent, int workStart, int workEnd)
{
    const int centred = workStart + std::max(0, (workEnd - workStart - extent) / 2);
    if (rememberedEmpty)
        return centred;
    if (remembered + extent < workStart || remembered > workEnd)
        return centred;
    if (remembered < workStart)
        return workStart;
    if (remembered + extent > workEnd)
        return std::max(workStart, workEnd - extent);
    return remembered;
}

RECT CMainFrame::PlaceWindow(const RECT& remembered, int width, int height, const RECT& workArea)
{
    const BOOL empty = ::IsRectEmpty(&remembered);
    RECT out;
    out.left = PlaceOnAxis(empty, remembered.left, width, workArea.left, workArea.right);
    out.top = PlaceOnAxis(empty, remembered.top, height, workArea.top, workArea.bottom);
    out.right = out.left + width;
    out.bottom = out.top + height;
    return out;
}

void CMainFrame::GetWorkArea(RECT* out)
{
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, out, 0))
        ::SetRect(out, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

BOOL CMainFrame::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* ctx)
{
    if (!CMMORPGBaseMainFrame::LoadFrame(id, style & ~static_cast<DWORD>(kTitleFlag), parent, ctx))
        return FALSE;
    CString title;
    if (CGameWinApp* app = GetGameWinApp())
        app->GetAppTitle(title);
    SetWindowText(title);
    if (HMENU menu = ::GetMenu(m_hWnd)) {
        ::SetMenu(m_hWnd, NULL);
        ::DestroyMenu(menu);
    }
    if (m_hMenuDefault != NULL) {
        if (::IsMenu(m_hMenuDefault))
            ::DestroyMenu(m_hMenuDefault);
        m_hMenuDefault = NULL;
    }
    RECT frame;
    CalcFrameRect(frame);
    RECT work;
    GetWorkArea(&work);
    RECT remembered;
    GetRememberedWindowRect(&remembered);
    const RECT placed = PlaceWindow(remembered, frame.right - frame.left, frame.bottom - frame.top, work);
    SetWindowPos(NULL, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
                 SWP_NOZORDER);
    return TRUE;
}

void CMainFrame::GetRememberedWindowRect(RECT* out) const
{
    const SFrameLayout& layout = GetFrameLayout();
    ::SetRect(out, layout.left, layout.top, layout.right, layout.bottom);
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
// Scenes.

CMainScene* CMainFrame::GetMainScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CMainScene)) ? static_cast<CMainScene*>(m_pScene)
                                                                               : NULL;
}

CBaseScene* CMainFrame::GetBaseScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CBaseScene)) ? static_cast<CBaseScene*>(m_pScene)
                                                                               : NULL;
}

CPrepareScene* CMainFrame::GetPrepareScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CPrepareScene))
               ? static_cast<CPrepareScene*>(m_pScene)
               : NULL;
}

const SSceneParamRecord* CMainFrame::GetSceneParamRecord()
{
    CMainScene* scene = s_pInstance != NULL ? s_pInstance->GetMainScene() : NULL;
    return scene != NULL ? scene->GetSceneParamRecord() : NULL;
}

BOOL CMainFrame::RequestScene(CGameScene* requester, BOOL flag, int sceneId, int param)
{
    CGameMainFrame::RequestScene(requester, flag, sceneId, param);
    return TRUE;
}

BOOL CMainFrame::ChangeScene(CRuntimeClass* sceneClass, int param, BOOL force)
{
    GetCommandController().ClearCommandTarget();
    if (!force && m_pScene != NULL && sceneClass != NULL && m_pScene->IsKindOf(sceneClass))
        return TRUE;
    // The old scene goes first, so that two scenes never hold the device at once.
    BOOL oldInWorld = FALSE;
    if (CGameScene* old = m_pScene) {
        oldInWorld = old->IsKindOf(RUNTIME_CLASS(CMainScene));
        m_pScene = NULL;
        old->Leave();
        old->Destroy();
    }
    const BOOL newInWorld = sceneClass != NULL && sceneClass->IsDerivedFrom(RUNTIME_CLASS(CMainScene));
    if (oldInWorld || newInWorld) {
        const int reset = GetGraphicOptions().m_current.dvrst;
        if (reset == 1)
            EvictManagedResources();
        else if (reset == 2)
            ResetDeviceForScene();
    }
    CGameScene* scene = CreateScene(sceneClass, GetDevice(), param);
    if (scene == NULL)
        return FALSE;
    m_pScene = scene;
    scene->Enter(param);
    return TRUE;
}

void CMainFrame::EvictManagedResources()
{
    C3DDevice* device = GetDevice();
    if (device != NULL && device->GetD3DDevice() != NULL)
        device->GetD3DDevice()->EvictManagedResources();
}

void CMainFrame::ResetDeviceForScene()
{
    C3DDevice* device = GetDevice();
    if (device != NULL && device->GetD3DDevice() != NULL)
        device->ResetDevice();
}

C3DDevice* CMainFrame::GetDevice()
{
    CGameWinApp* app = GetGameWinApp();
    return app != NULL ? &app->GetDevice() : NULL;
}

void CMainFrame::OnSceneChangeFailed()
{
    m_bSceneFailed = TRUE;
    SetPendingScene(kErrorSceneId, 0);
    ShowWindow(SW_MINIMIZE);
    const CString text = LoadFatalStartText();
    ShowMessageBox(m_hWnd, text, AfxGetAppName(), kSystemModalError);
    // The orderly way out: the application's exit stops its threads, saves the
    // display record and removes its temporary files before the code returns.
    AfxPostQuitMessage(-1);
}

BOOL CMainFrame::Update(float seconds)
{
    if (m_bSceneFailed)
        return TRUE;
    const BOOL result = m_pScene != NULL ? m_pScene->Update(seconds) : TRUE;
    GetWindowManager()->Tick();
    GetSideMenuCursor().Update(seconds);
    if (m_nPendingSceneId != 0) {
        CMarivelBaseApp* app = BaseApp();
        CRuntimeClass* sceneClass = app != NULL ? app->GetSceneClass(m_nPendingSceneId) : NULL;
        if (!ChangeScene(sceneClass, m_nPendingParam, TRUE)) {
            OnSceneChangeFailed();
            return result;
        }
        m_nPendingSceneId = 0;
        if (::GetCapture() == NULL)
            PostMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_hWnd), 0);
    }
    return result;
}

// ---------------------------------------------------------------------------
// Drawing.

BOOL CMainFrame::Render()
{
    if (m_bSceneFailed)
        return TRUE;
    C3DDevice* device = GetDevice();
    if (device == NULL || !BeginGameDeviceFrame(*device))
        return TRUE;
    RenderFrame(device);
    PresentGameDevice(*device);
    return TRUE;
}

BOOL CMainFrame::RenderFrame(C3DDevice* device)
{
    if (m_bSceneFailed)
        return TRUE;
    const BOOL hideInterface = IsInterfaceHiddenForScreenshot();
    CDxCursorManager& cursors = GetCursorManager();
    if (m_pScene == NULL) {
        RenderNoScene1(device);
        RenderNoScene2(device);
        RenderNoScene3(device);
        if (!hideInterface)
            RenderNoScene4(device);
    } else {
        if (CBaseScene* scene = GetBaseScene()) {
            cursors.SetCursor(0);
            scene->PreRender(device);
            if (scene->m_bRenderFull && !GetScreenFade().IsBlack() && !GetCoverPicture().IsUp()) {
                scene->BeginRender(device);
                scene->Render(device);
                if (!hideInterface) {
                    DrawBattleOverlay();
                    GetWindowManager()->DrawWindows();
                    GetDetailPanel()->DrawDetailInfo();
                    GetSideMenuCursor().Draw();
                    GetFlowList().DrawCurrentFlow();
                    GetCutInList().DrawCurrent();
                    DrawOptionOverlay();
                    DrawStillSprite();
                    DrawCandidateWindow();
                }
            } else if (scene->m_bRenderPlain) {
                scene->BeginRender(device);
                scene->Render(device);
            } else {
                GetWindowManager()->DrawWindows();
            }
        }
        GetCoverPicture().Render(device);
        std::vector<SOverlayItem> overlay;
        GetScreenFade().Render(&overlay);
        cursors.RenderSoftwareCursor(device);
        if (device != NULL) {
            device->SetDefaultState();
            device->SetDefaultTextureState();
        }
    }
    cursors.UpdateHardwareCursor(device);
    RunScreenshotCapture();
    cursors.SetCursor(5);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Cursor.

BOOL CMainFrame::UpdateCursor()
{
    CDxCursorManager& cursors = GetCursorManager();
    if (cursors.GetCount() == 0 || GetBaseScene() == NULL) {
        ::SetCursor(NULL);
        return TRUE;
    }
    const POINT point = cursors.GetCursorPos(m_hWnd);
    RECT client;
    GetClientRect(&client);
    const BOOL windowed = !GetFrameLayout().bFullScreen;
    C3DDevice* device = GetDevice();
    if (::PtInRect(&client, point)) {
        if (GetMovieWindow() == NULL) {
            ::SetCursor(NULL);
            cursors.ShowCursor(device, TRUE);
        } else {
            cursors.ShowCursor(device, FALSE);
            ::SetCursor(windowed ? GetArrowCursor() : NULL);
        }
    } else {
        cursors.ShowCursor(device, FALSE);
        ::SetCursor(windowed ? ::LoadCursor(NULL, IDC_ARROW) : NULL);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Keyboard shortcuts.

SKeyLookupState CMainFrame::BuildKeyLookupState()
{
    SKeyLookupState state;
    ZeroMemory(&state, sizeof(state));
    GetModifierKeys(&state.ctrl, &state.shift, &state.alt);
    CMainScene* mainScene = GetMainScene();
    const BOOL otherWindowActive = GetWindowManager()->GetActiveWnd() != NULL && !IsChatWindowActive();
    state.restricted = GetWindowManager()->HasModal() || mainScene == NULL ||
                       GetCommandController().IsCommandRunning() || IsChatInputFocused() || otherWindowActive;
    state.skillPanelState2 = IsSkillPanelInState2();
    state.seaBattle = IsInSeaBattle();
    state.landBattle = IsInLandBattle();
    state.flowLocked = mainScene != NULL && mainScene->IsFlowLocked();
    return state;
}

void CMainFrame::GetModifierKeys(BOOL* ctrl, BOOL* shift, BOOL* alt)
{
    *ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    *shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    *alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    const UINT message = pMsg->message;
    const BOOL press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const BOOL release = message == WM_KEYUP || message == WM_SYSKEYUP;
    if ((press || release) && (pMsg->lParam & 0xFF) == 1 && GetBaseScene() != NULL && GetMovieWindow() == NULL) {
        const SKeyLookupState state = BuildKeyLookupState();
        const UINT key = static_cast<UINT>(pMsg->wParam);
        const DWORD action = release ? GetKeyUpAction(key, state) : GetKeyDownAction(key, state);
        if (action >= static_cast<DWORD>(kFirstActionCode) && action < static_cast<DWORD>(kActionTableSize)) {
            const BOOL modal = GetWindowManager()->HasModal();
            if (DispatchAction(action, modal))
                return TRUE;
        }
    }
    return CMMORPGBaseMainFrame::PreTranslateMessage(pMsg);
}

BOOL CMainFrame::DispatchAction(DWORD action, BOOL modal)
{
    if (const int command = MenuCommandOf(action)) {
        GetCommandController().ExecuteMenuCommand(command, TRUE);
        return TRUE;
    }
    switch (action) {
    case 11:
    case 12:
    case 13:
        if (CanTakeScreenshot()) {
            PlaySoundEffect(kScreenshotSound);
            RequestScreenshot(action == 11, action == 12);
        }
        return TRUE;
    case 14:
    case 15:
    case 16:
        if (!modal && !IsEventRunning()) {
            static const int kMessages[] = {1, 2, 0};
            GetOperationManager().SendToParts(COperationManager::kSkillPanel, kMessages[action - 14], 0);
        }
        return TRUE;
    case 17:
        if (!modal && ChatWindowUsable() && m_pChatWindow->IsEnabled() && m_pChatWindow->CanTakeInput())
            m_pChatWindow->SendCommand(kChatEnterCommand, 0, 1);
        return TRUE;
    case 41: case 42: case 43: case 44: case 45: case 46: case 47:
        if (!IsInSeaBattle())
            return FALSE;
        UseSeaBattleCommand(static_cast<int>(action) - 41);
        return TRUE;
    case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55:
        if (!IsSkillPanelInState2())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kSkillPanel, 4, static_cast<LPARAM>(action - 48));
        return TRUE;
    case 56:
    case 57:
        if (!modal)
            CycleChatChannel(action == 56);
        return TRUE;
    case 58:
    case 61:
        if (!modal && ChatWindowUsable())
            m_pChatWindow->SetChannel(action == 58 ? 0 : 1, L"");
        return TRUE;
    case 59:
    case 60:
        if (!modal && ChatWindowUsable()) {
            m_pChatWindow->SetChannel(0, L"");
            m_pChatWindow->SetInputText(action == 59 ? L"/shout " : L"/nshout ");
        }
        return TRUE;
    case 62:
    case 63:
    case 64:
        if (!modal)
            SelectChatRoomChannel(static_cast<int>(action) - 62);
        return TRUE;
    case 65:
        if (!modal && PlayerHasCompany() && ChatWindowUsable())
            m_pChatWindow->SetChannel(5, L"");
        return TRUE;
    case 66:
        if (!modal) {
            CCommandController& controller = GetCommandController();
            CStringW name = controller.FindTargetCharacter();
            if (!name.IsEmpty()) {
                const DWORD world = controller.GetTargetWorldId();
                if (world != 0 && world != CWorldNameTable::GetOwnWorldId())
                    name += CWorldNameTable::GetName2(world);
                StartChatInput(name);
            }
        }
        return TRUE;
    case 67:
    case 68:
    case 69:
        if (!modal) {
            CChatRoomManager& rooms = GetChatRoomManager();
            CRecentNameList& list = action == 67   ? rooms.GetRecentNames()
                                    : action == 68 ? rooms.GetRecentNames2()
                                                   : rooms.GetRecentNames3();
            const CStringW name = list.GetLatest();
            if (!name.IsEmpty())
                StartChatInput(name);
        }
        return TRUE;
    case 70:
        if (!modal)
            FocusChatInput();
        return TRUE;
    case 71:
        if (!modal && GetMainScene() != NULL && ChatWindowUsable() && !IsSpecialFieldMode())
            SendPosture(kPostureSit, 1);
        return TRUE;
    case 78:
        if (!modal && HasSchool() && ChatWindowUsable())
            m_pChatWindow->SetChannel(6, L"");
        return TRUE;
    case 82:
        if (!modal && !IsEventRunning()) {
            GetCommandController().ClearPending(TRUE);
            GetCommandController().RequestUseItemFromFrame();
        }
        return TRUE;
    case 95:
        if (IsInLandBattle())
            GetOperationManager().SendToParts(COperationManager::kLandBattlePanel, 10, 0);
        // Esc still closes the topmost window and reaches the scene.
        return FALSE;
    case 96: case 97: case 98: case 99:
        if (!IsInLandBattle())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kLandBattlePanel, 8, static_cast<LPARAM>(action - 96));
        return TRUE;
    case 100: case 101: case 102: case 103:
        if (!IsInLandBattle())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kLandBattlePanel, 9, static_cast<LPARAM>(action - 100));
        return TRUE;
    case 108:
    case 109:
        if (!IsSkillPanelInState2())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kSkillPanel, 5, static_cast<LPARAM>(action - 108));
        return TRUE;
    case 121:
        if (IsSeaField() && CanRequestCharacter71())
            SendCharacter71();
        return TRUE;
    case 122:
        if (!IsSeaField() && !IsPortField() && CanRequestCharacter74())
            SendCharacter74();
        return TRUE;
    case 123: case 124: case 125: case 126: {
        SPlayerShortcutState& player = GetPlayerShortcutState();
        const DWORD id = player.pendingEntries[action - 123];
        if (id != 0 && SendCharacter65(id) != -1) {
            GetCommandController().CountEntryRequest();
            for (DWORD& entry : player.pendingEntries) {
                if (entry == id)
                    entry = 0;
            }
        }
        return TRUE;
    }
    case 127:
        if (IsSeaField() && GetPlayerShortcutState().shipOfKind4) {
            PlayPlayerShipSoundAbove(kShipHornSound);
            SendCharacter112();
        }
        return TRUE;
    case 129: {
        CGameCore* core = GetGameCore();
        if (core != NULL && core->GetNaviInfo().GetPhonographTrack() != 0) {
            core->GetNaviInfo().ClearPhonographTrack();
            QueueMessageAffair(34011, 3, 0);
        } else {
            QueueMessageAffair(34010, 2, 0);
        }
        return TRUE;
    }
    case 130:
        StartPlayerAction199(TRUE);
        return TRUE;
    case 131:
        if (IsSeaField() && !IsInSeaBattle())
            SendFlagCommand(kFlagCommandAnchor, 0, PlayerObjectId());
        return TRUE;
    case 132:
        SendCommand450();
        return TRUE;
    case 133:
        SendLandBattleCommand9();
        return TRUE;
    default:
        // 79, 81, 85 to 94, 107 and 110 go on to the windows and the scene.
        return FALSE;
    }
}

// ---------------------------------------------------------------------------
// Chat window.

BOOL CMainFrame::ChatWindowUsable() const
{
    return m_pChatWindow != NULL && m_pChatWindow->IsCreated() && m_pChatWindow->IsShown();
}

BOOL CMainFrame::CreateChatWindow()
{
    if (m_pChatWindow == NULL)
        m_pChatWindow = new CChatWindow;
    RECT rect = {0, 0, kChatWindowWidth, kChatWindowHeight};
    return m_pChatWindow->Create(rect, kChatWindowId);
}

BOOL CMainFrame::StartChatInput(LPCWSTR text)
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->StartInput(text);
    return TRUE;
}

BOOL CMainFrame::FocusChatInput()
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->FocusInput();
    return TRUE;
}

BOOL CMainFrame::IsChatInputFocused() { return ChatWindowUsable() && m_pChatWindow->IsInputFocused(); }
BOOL CMainFrame::IsChatEditFocused() { return ChatWindowUsable() && m_pChatWindow->IsAnyEditFocused(); }
BOOL CMainFrame::IsChatWindowActive() { return ChatWindowUsable() && m_pChatWindow->IsActive(); }

BOOL CMainFrame::FoldChatWindow()
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->Fold();
    return TRUE;
}

BOOL CMainFrame::UnfoldChatWindow()
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->Unfold();
    return TRUE;
}

BOOL CMainFrame::SetChatFoldMode(int value)
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->SetFoldMode(value);
    return TRUE;
}

BOOL CMainFrame::SelectChatRoomChannel(int room)
{
    if (!ChatWindowUsable())
        return FALSE;
    CChatRoomManager& rooms = GetChatRoomManager();
    CChatRoom* found = rooms.FindRoom(rooms.GetRoomId(room));
    if (found == NULL)
        return FALSE;
    m_pChatWindow->SetChannel(2 + room, found->GetName());
    return TRUE;
}

BOOL CMainFrame::CycleChatChannel(BOOL forward)
{
    if (!ChatWindowUsable())
        return FALSE;
    const int count = CChatWindow::kChannelCount;
    CChatRoomManager& rooms = GetChatRoomManager();
    int channel = m_pChatWindow->GetChannel();
    for (int tries = 0; tries < count; ++tries) {
        channel = forward ? (channel + 1) % count : (channel + count - 1) % count;
        CStringW name;
        BOOL available = FALSE;
        switch (channel) {
        case 2:
        case 3:
        case 4:
            if (CChatRoom* room = rooms.FindRoom(rooms.GetRoomId(channel - 2))) {
                name = room->GetName();
                available = TRUE;
            }
            break;
        case 5: available = PlayerHasCompany(); break;
        case 6: available = HasSchool(); break;
        case 8: available = SessionValueA() != 0; break;
        default: available = TRUE; break;
        }
        if (available) {
            m_pChatWindow->SetChannel(channel, name);
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Mouse capture.

void CMainFrame::SetCaptureFlag(DWORD bits)
{
    if ((m_nCaptureFlags & (kCaptureLeft | kCaptureRight)) == 0)
        SetCapture();
    m_nCaptureFlags |= bits;
}

void CMainFrame::ClearCaptureFlag(DWORD bits)
{
    m_nCaptureFlags &= ~bits;
    if ((m_nCaptureFlags & (kCaptureLeft | kCaptureRight)) == 0)
        ::ReleaseCapture();
}

BOOL CMainFrame::IsFlowLocked()
{
    CMainScene* scene = GetMainScene();
    return scene != NULL && scene->IsFlowLocked();
}

// ---------------------------------------------------------------------------
// Screenshots and small operations.

BOOL CMainFrame::CanTakeScreenshot()
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app == NULL || !app->IsLocalDataNoticeSet() || app->m_bNoLocalData)
        return FALSE;
    return !IsScreenshotPending() && !IsScreenshotWriterBusy();
}

void CMainFrame::CaptureScreenshot() { RunScreenshotCapture(); }

void CMainFrame::PlayUiSound(int id) { PlaySoundEffect(static_cast<WORD>(id)); }

void CMainFrame::OnScreenSizeChanged()
{
    C3DDevice* device = GetDevice();
    int width = 0;
    int height = 0;
    if (device != NULL && device->GetBackBufferWidth() != 0 && device->GetBackBufferHeight() != 0) {
        const BOOL windowed = device->IsWindowed();
        width = static_cast<int>(device->GetBackBufferWidth());
        height = static_cast<int>(device->GetBackBufferHeight());
        StoreDisplayRequirement(windowed, static_cast<UINT>(width), static_cast<UINT>(height), 0);
        SetFrameLayout(!windowed, width, height, -1, -1);
        GetWindowManager()->SetScreenSize(width, height);
    }
    if (CBaseScene* scene = GetBaseScene())
        scene->OnWindowModeChanged(width, height);
    GetWindowManager()->Relayout();
    BuildDisplayModeList();
    CMainScene* mainScene = GetMainScene();
    if (mainScene != NULL && mainScene->HasCamera())
        mainScene->UpdateCameraAspect();
}

// Game-master calls.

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
    GetWindowManager()->SetActive(bActive);
    GetImeManager().OnActivateApp(bActive);
    GetSoundManager().Activate(bActive);
}

void CMainFrame::OnCancelMode()
{
    ClearHeldKeys();
    m_nCaptureFlags = 0;
    ::ReleaseCapture();
    if (m_pScene != NULL)
        m_pScene->OnReleaseCapture();
    Default();
}

void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    OnScreenSizeChanged();
    CMMORPGBaseMainFrame::OnSize(nType, cx, cy);
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    Default();
    lpMMI->ptMaxTrackSize.x = kMaxTrackSize;
    lpMMI->ptMaxTrackSize.y = kMaxTrackSize;
}

void CMainFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL flowLocked = IsFlowLocked();
    if ((nChar == VK_SPACE || nChar == VK_UP || nChar == VK_DOWN) && flowLocked)
        return;
    if (nChar == VK_ESCAPE) {
        if (flowLocked || GetFlowList().CloseFirstFlow() || GetCutInList().Skip())
            return;
    }
    if (nChar == VK_TAB) {
        if (GetPlayerShortcutState().controlMode == 3)
            return;
        const BOOL firstPress = nRepCnt == 1 && (nFlags & 0x4000) == 0;
        if (firstPress) {
            const BOOL backward = IsShiftTabBackward(::GetFocus() == m_hWnd);
            if (GetWindowManager()->MoveTabFocus(!backward))
                return;
        }
    }
    if (GetWindowManager()->OnKeyDown(nChar, nRepCnt, nFlags))
        return;
    PressKey(nChar);
    CMMORPGBaseMainFrame::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMainFrame::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    ReleaseKey(nChar);
    if (GetWindowManager()->OnKeyUp(nChar, nRepCnt, nFlags))
        return;
    CMMORPGBaseMainFrame::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CMainFrame::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    PressKey(nChar);
    Default();
}

void CMainFrame::OnSysKeyUp(UINT nChar, UINT, UINT)
{
    ReleaseKey(nChar);
    Default();
}

void CMainFrame::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!GetWindowManager()->OnChar(nChar, nRepCnt, nFlags))
        Default();
}

void CMainFrame::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetCaptureFlag(kCaptureLeft);
    if (IsFlowLocked())
        return;
    GetFlowList().CloseFirstFlow();
    GetCutInList().OnClick(point.x, point.y);
    if (!GetWindowManager()->OnLButtonDown(nFlags, &point))
        CMMORPGBaseMainFrame::OnLButtonDown(nFlags, point);
}

void CMainFrame::OnLButtonUp(UINT nFlags, CPoint point)
{
    ClearCaptureFlag(kCaptureLeft);
    if (!GetWindowManager()->OnLButtonUp(nFlags, &point))
        CMMORPGBaseMainFrame::OnLButtonUp(nFlags, point);
}

void CMainFrame::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsFlowLocked())
        return;
    if (!GetWindowManager()->OnLButtonDblClk(nFlags, &point))
        CMMORPGBaseMainFrame::OnLButtonDblClk(nFlags, point);
}

void CMainFrame::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetCaptureFlag(kCaptureRight);
    if (IsFlowLocked())
        return;
    if (GetFlowList().CloseFirstFlow())
        return;
    if (GetCutInList().OnClick(point.x, point.y))
        return;
    if (!GetWindowManager()->OnRButtonDown(nFlags, &point))
        CMMORPGBaseMainFrame::OnRButtonDown(nFlags, point);
}

void CMainFrame::OnRButtonUp(UINT nFlags, CPoint point)
{
    ClearCaptureFlag(kCaptureRight);
    if (GetWindowManager()->OnRButtonUp(nFlags, &point)) {
        if (CMainScene* scene = GetMainScene())
            scene->EndRightDrag();
        return;
    }
    CMMORPGBaseMainFrame::OnRButtonUp(nFlags, point);
}

void CMainFrame::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsFlowLocked())
        return;
    if (!GetWindowManager()->OnRButtonDblClk(nFlags, &point))
        CMMORPGBaseMainFrame::OnRButtonDblClk(nFlags, point);
}

void CMainFrame::OnMButtonDown(UINT nFlags, CPoint point)
{
    if (!GetWindowManager()->OnMButtonDown(nFlags, &point))
        CMMORPGBaseMainFrame::OnMButtonDown(nFlags, point);
}

void CMainFrame::OnMButtonUp(UINT nFlags, CPoint point)
{
    if (!GetWindowManager()->OnMButtonUp(nFlags, &point))
        CMMORPGBaseMainFrame::OnMButtonUp(nFlags, point);
}

void CMainFrame::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!GetWindowManager()->OnMouseMove(nFlags, &point))
        CMMORPGBaseMainFrame::OnMouseMove(nFlags, point);
}

BOOL CMainFrame::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (GetWindowManager()->OnMouseWheel(nFlags, zDelta, &pt))
        return TRUE;
    return CMMORPGBaseMainFrame::OnMouseWheel(nFlags, zDelta, pt);
}

LRESULT CMainFrame::OnSettingChange(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    if (wParam != 0)
        return result;
    SetWorkAreaLimits();
    BuildDisplayModeList();
    if (!GetFrameLayout().bFullScreen && !ChooseDisplayMode(FALSE)) {
        ShowWindow(kMinimizeNoActivate);
        m_bRestoreDisplay = TRUE;
    }
    return result;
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
// The application object's part (CMarivelApp), the screenshot writer and the
// display modes.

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

BOOL CMainFrame::ChooseDisplayMode(BOOL allowFallback)
{
    CMarivelApp* app = GetApp();
    return app != NULL && app->ChooseDisplayMode(allowFallback);
}

void CMainFrame::SetWorkAreaLimits()
{
    if (CMarivelApp* app = GetApp())
        app->SetWorkAreaLimits();
}

void CMainFrame::BuildDisplayModeList()
{
    if (CMarivelApp* app = GetApp())
        app->BuildDisplayModeList();
}

void CMainFrame::StoreDisplayRequirement(BOOL windowed, UINT width, UINT height, UINT refreshRate)
{
    (void)refreshRate;
    CMarivelApp* app = GetApp();
    if (app == NULL)
        return;
    CAppDX3DDeviceRequirement* requirement = app->GetDisplayRequirement();
    requirement->startWindowed = windowed ? 1 : 0;
    requirement->preferredWidth = width;
    requirement->preferredHeight = height;
}
