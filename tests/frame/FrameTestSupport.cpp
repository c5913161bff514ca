#include "FrameTestSupport.h"

#include "app/settings/RenderSettings.h"
#include "battle/SeaBattleOverlay.h"
#include "chat/ChatRoomManager.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "platform/seams/MessageBoxSeam.h"
#include "script/FlowList.h"
#include "scenes/CoverPicture.h"
#include "ui/CutInList.h"
#include "ui/StillSprite.h"
#include "ui/WindowManager.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/WorldNames.h"

IMPLEMENT_DYNCREATE(CRecScene, CBaseScene)
IMPLEMENT_DYNCREATE(CFailScene, CBaseScene)
IMPLEMENT_DYNCREATE(CRecMainScene, CMainScene)

CRuntimeClass* CFrameTestApp::GetSceneClass(int sceneId)
{
    switch (sceneId) {
    case kRecSceneId: return RUNTIME_CLASS(CRecScene);
    case kFailSceneId: return RUNTIME_CLASS(CFailScene);
    case kRecMainSceneId: return RUNTIME_CLASS(CRecMainScene);
    default: return CMarivelBaseApp::GetSceneClass(sceneId);
    }
}

int CRecScene::s_nextTag = 1;

CRecScene::CRecScene() : m_nTag(s_nextTag++) {}

BOOL CRecScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    StandInLogAdd("Scene%d.Create(%d)", m_nTag, param);
    return CBaseScene::Create(device, frame, param);
}

BOOL CRecScene::Destroy()
{
    StandInLogAdd("Scene%d.Destroy", m_nTag);
    return CBaseScene::Destroy();
}

void CRecScene::Enter(int param) { StandInLogAdd("Scene%d.Enter(%d)", m_nTag, param); }
void CRecScene::Leave() { StandInLogAdd("Scene%d.Leave", m_nTag); }

BOOL CRecScene::Update(float)
{
    StandInLogAdd("Scene%d.Update", m_nTag);
    return TRUE;
}

BOOL CRecScene::PreRender(C3DDevice*)
{
    StandInLogAdd("Scene.PreRender");
    return TRUE;
}

BOOL CRecScene::BeginRender(C3DDevice*)
{
    StandInLogAdd("Scene.BeginRender");
    return TRUE;
}

BOOL CRecScene::Render(C3DDevice* device)
{
    StandInLogAdd("Scene.Render");
    // On a real device it draws as a scene renderer does: in a scene of its own.
    if (device != NULL && BeginDeviceScene(device->GetD3DDevice())) {
        device->GetD3DDevice()->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
        EndDeviceScene(device->GetD3DDevice());
    }
    return TRUE;
}

void CRecScene::OnReleaseCapture() { StandInLogAdd("Scene.OnReleaseCapture"); }

BOOL CRecScene::OnLButtonDown(UINT, POINT)
{
    StandInLogAdd("Scene.OnLButtonDown");
    return TRUE;
}

BOOL CRecScene::OnRButtonDown(UINT, POINT)
{
    StandInLogAdd("Scene.OnRButtonDown");
    return TRUE;
}

BOOL CRecScene::OnKeyDown(UINT key, UINT, UINT)
{
    StandInLogAdd("Scene.OnKeyDown(%u)", key);
    return TRUE;
}

void CRecScene::OnWindowModeChanged(int width, int height)
{
    StandInLogAdd("Scene.OnWindowModeChanged(%d,%d)", width, height);
}

BOOL CRecMainScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    StandInLogAdd("MainScene.Create(%d)", param);
    // The frame tests carry no world graphic set: the scene base's creation
    // is what the frame relies on.
    return CBaseScene::Create(device, frame, param);
}

BOOL CRecMainScene::Destroy()
{
    StandInLogAdd("MainScene.Destroy");
    return CMainScene::Destroy();
}

void CRecMainScene::UpdateCameraAspect() { StandInLogAdd("UpdateCameraAspect"); }

BOOL CRecMainScene::OnRButtonUp(UINT, POINT)
{
    StandInLogAdd("MainScene.OnRButtonUp");
    return TRUE;
}

CTestFrame::CTestFrame()
    : m_bDataOk(TRUE),
      m_bDeviceFound(TRUE),
      m_bNamedStarts(TRUE),
      m_bDefaultStarts(TRUE),
      m_bCtrl(FALSE),
      m_bShift(FALSE),
      m_bAlt(FALSE),
      m_pMovie(NULL),
      m_hArrowCursor(NULL),
      m_bScreenshotPending(FALSE),
      m_bHideInterface(FALSE),
      m_bWriterBusy(FALSE),
      m_bDisplayModeOk(TRUE)
{
}

BOOL CTestFrame::LoadGameData(int* error)
{
    StandInLogAdd("LoadGameData");
    if (!m_bDataOk && error != NULL)
        *error = 0x10000001;
    return m_bDataOk;
}

BOOL CTestFrame::StartEngine(int*)
{
    StandInLogAdd("BaseEngineStart");
    return TRUE;
}

BOOL CTestFrame::FindSoundDevice(const char* name, GUID* device)
{
    StandInLogAdd("FindSoundDevice(%s)", name);
    ZeroMemory(device, sizeof(*device));
    return m_bDeviceFound;
}

BOOL CTestFrame::StartSoundOutput(const GUID* device)
{
    StandInLogAdd("StartSoundOutput(%s)", device != NULL ? "named" : "default");
    return device != NULL ? m_bNamedStarts : m_bDefaultStarts;
}

void CTestFrame::GetModifierKeys(BOOL* ctrl, BOOL* shift, BOOL* alt)
{
    *ctrl = m_bCtrl;
    *shift = m_bShift;
    *alt = m_bAlt;
}

void CTestFrame::RequestScreenshot(BOOL firstVariant, BOOL secondVariant)
{
    StandInLogAdd("RequestScreenshot(%d,%d)", firstVariant ? 1 : 0, secondVariant ? 1 : 0);
}

BOOL CTestFrame::ChooseDisplayMode(BOOL allowFallback)
{
    StandInLogAdd("ChooseDisplayMode(%d)", allowFallback ? 1 : 0);
    return m_bDisplayModeOk;
}

BOOL CTestFrame::CreateTestWindow()
{
    // What the application's start-up does before it makes the frame.
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    CMMORPGBaseApp* app = GetBaseApp();
    if (app == NULL)
        return FALSE;
    WNDCLASSEXA existing;
    if (!::GetClassInfoExA(AfxGetInstanceHandle(), app->GetFrameClassName(), &existing)) {
        WNDCLASSEXA wc;
        ZeroMemory(&wc, sizeof(wc));
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = AfxGetAfxWndProc();
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = app->GetFrameClassName();
        if (!::RegisterClassExA(&wc))
            return FALSE;
    }
    SetFrameLayout(FALSE, 320, 240, 10, 10);
    return LoadFrame(128, WS_OVERLAPPEDWINDOW);
}

BOOL CLogWindow::CreateAt(int x, int y, int width, int height, int kind, DWORD style, CDxWindow* parent)
{
    const RECT rc = {x, y, x + width, y + height};
    const BOOL created = Create(&rc, kind, style, 0, parent);
    StandInLogClear();
    return created;
}

CLogWindow& FrameLogWindow()
{
    // The manager's state first, so that it outlives the window.
    CDxWindowManager::GetDesktopRoot();
    static CLogWindow s_window("Window");
    return s_window;
}

void ResetFrameStandIns()
{
    StandInLogClear();
    CDxWindowManager* windows = GetWindowManager();
    windows->Shutdown();
    windows->Reset();
    FrameLogWindow().CreateAt(0, 0, 1, 1, CDxWindow::kTopLevel, 0, NULL);
    FrameLogWindow().ShowWindow(2);
    StandInLogClear();
    GetOperationManager() = COperationManager();
    GetCommandController() = CCommandController();
    GetPlayerShortcutState() = SPlayerShortcutState();
    GetChatRoomManager().Reset();
    GetWorldNameTable().Reset();
    GetFlowList() = CFlowList();
    GetCutInList() = CCutInList();
    GetSeaBattleOverlay().m_bShown = FALSE;
    StillSpriteSlot() = NULL;
    GetCoverPicture().Clear();
    SetRequestsRefused(FALSE);
    GetGraphicOptions().m_current.dvrst = 0;
    StandInLogClear();
}

std::vector<std::string> LogFrom(const std::string& prefix)
{
    const std::vector<std::string>& log = StandInLog();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].compare(0, prefix.size(), prefix) == 0)
            return std::vector<std::string>(log.begin() + static_cast<long>(i), log.end());
    }
    return std::vector<std::string>();
}

bool LogContains(const std::string& line) { return StandInLogHas(line); }

std::vector<SRecordedBox> CBoxRecorder::s_boxes;

namespace
{
int RecordBox(HWND, const char* text, const char*, UINT type)
{
    CBoxRecorder::s_boxes.push_back(SRecordedBox{text != NULL ? text : "", type});
    return IDOK;
}
}  // namespace

CBoxRecorder::CBoxRecorder()
{
    s_boxes.clear();
    m_previous = reinterpret_cast<void*>(SetMessageBoxHandler(RecordBox));
}

CBoxRecorder::~CBoxRecorder() { SetMessageBoxHandler(reinterpret_cast<PFN_MESSAGE_BOX>(m_previous)); }

void DrainThreadMessages(MSG* quit)
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT && quit != NULL)
            *quit = msg;
    }
}
