#include "app/GameMainFrame.h"

#include "app/GameDevice.h"
#include "app/GameWinApp.h"
#include "world/scene/GameScene.h"

namespace {

SFrameLayout g_frameLayout = {FALSE, 0, 0, 800, 600};

}  // namespace

SFrameLayout& GetFrameLayout() { return g_frameLayout; }

void SetFrameLayout(BOOL fullScreen, int width, int height, int x, int y)
{
    SFrameLayout& layout = g_frameLayout;
    layout.bFullScreen = fullScreen;
    if (x < 0 && y < 0) {
        layout.right = layout.left + width;
        layout.bottom = layout.top + height;
        return;
    }
    layout.left = x;
    layout.top = y;
    layout.right = x + width;
    layout.bottom = y + height;
}

IMPLEMENT_DYNCREATE(CGameMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CGameMainFrame, CFrameWnd)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYENDSESSION()
    ON_WM_ACTIVATEAPP()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_ENTERMENULOOP()
    ON_WM_EXITMENULOOP()
    ON_WM_ENTERSIZEMOVE()
    ON_WM_EXITSIZEMOVE()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCRBUTTONDOWN()
    ON_MESSAGE(CGameMainFrame::kFileReadDoneMessage, OnFileReadDone)
END_MESSAGE_MAP()

CGameMainFrame::CGameMainFrame()
    : m_pScene(NULL), m_nPendingSceneId(0), m_nPendingParam(0), m_bIdleTimer(FALSE)
{
}

CGameMainFrame::~CGameMainFrame()
{
    CGameScene* scene = m_pScene;
    m_pScene = NULL;
    if (scene != NULL)
        scene->Destroy();
}

BOOL CGameMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    if (cs.hMenu != NULL) {
        ::DestroyMenu(cs.hMenu);
        cs.hMenu = NULL;
    }
    const SFrameLayout& layout = GetFrameLayout();
    if (layout.bFullScreen) {
        cs.style = 0;
        cs.dwExStyle = 0;
        cs.x = 0;
        cs.y = 0;
        cs.cx = layout.right - layout.left;
        cs.cy = layout.bottom - layout.top;
    } else {
        // The user cannot resize the window: the back buffer has the layout's size.
        cs.style &= ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    }
    return TRUE;
}

BOOL CGameMainFrame::InitEngine(int* error)
{
    CGameWinApp* app = GetGameWinApp();
    if (app == NULL) {
        if (error != NULL)
            *error = 0;
        return FALSE;
    }
    return app->InitEngine(m_hWnd, NULL, error);
}

// ---------------------------------------------------------------------------
// Scenes.

void CGameMainFrame::SetPendingScene(int sceneId, int param)
{
    m_nPendingSceneId = sceneId;
    m_nPendingParam = param;
}

BOOL CGameMainFrame::RequestScene(CGameScene* requester, BOOL flag, int sceneId, int param)
{
    (void)requester;
    if (flag)
        return FALSE;
    SetPendingScene(sceneId, param);
    return TRUE;
}

CGameScene* CGameMainFrame::CreateScene(CRuntimeClass* sceneClass, C3DDevice* device, int param)
{
    if (sceneClass == NULL)
        return NULL;
    CObject* object = sceneClass->CreateObject();
    if (object == NULL)
        return NULL;
    if (!object->IsKindOf(RUNTIME_CLASS(CGameScene))) {
        delete object;
        return NULL;
    }
    CGameScene* scene = static_cast<CGameScene*>(object);
    scene->SetHost(this);
    if (!scene->Create(device, this, param)) {
        delete scene;
        return NULL;
    }
    return scene;
}

BOOL CGameMainFrame::ChangeScene(CRuntimeClass* sceneClass, int param, BOOL force)
{
    if (!force && m_pScene != NULL && sceneClass != NULL && m_pScene->IsKindOf(sceneClass))
        return TRUE;
    CGameWinApp* app = GetGameWinApp();
    CGameScene* scene = CreateScene(sceneClass, app != NULL ? &app->GetDevice() : NULL, param);
    if (scene == NULL)
        return FALSE;
    CGameScene* old = m_pScene;
    if (old != NULL)
        old->Leave();
    m_pScene = scene;
    scene->Enter(param);
    if (old != NULL)
        old->Destroy();
    return TRUE;
}

BOOL CGameMainFrame::Update(float seconds)
{
    const BOOL result = m_pScene != NULL ? m_pScene->Update(seconds) : TRUE;
    if (m_nPendingSceneId != 0) {
        CGameWinApp* app = GetGameWinApp();
        ChangeScene(app != NULL ? app->GetSceneClass(m_nPendingSceneId) : NULL, m_nPendingParam, FALSE);
        m_nPendingSceneId = 0;
    }
    return result;
}

BOOL CGameMainFrame::Render()
{
    CGameWinApp* app = GetGameWinApp();
    if (app == NULL)
        return TRUE;
    C3DDevice& device = app->GetDevice();
    if (!BeginGameDeviceFrame(device))
        return TRUE;
    if (m_pScene != NULL) {
        m_pScene->Render(&device);
    } else {
        RenderNoScene1(&device);
        RenderNoScene2(&device);
        RenderNoScene3(&device);
        RenderNoScene4(&device);
    }
    PresentGameDevice(device);
    return TRUE;
}

BOOL CGameMainFrame::RenderNoScene1(C3DDevice*) { return TRUE; }
BOOL CGameMainFrame::RenderNoScene2(C3DDevice*) { return TRUE; }
BOOL CGameMainFrame::RenderNoScene3(C3DDevice*) { return TRUE; }
BOOL CGameMainFrame::RenderNoScene4(C3DDevice*) { return TRUE; }

BOOL CGameMainFrame::UpdateCursor() { return FALSE; }

// ---------------------------------------------------------------------------
// Layout.

void CGameMainFrame::StoreFrameLayout()
{
    WINDOWPLACEMENT placement = {};
    if (!GetWindowPlacement(&placement))
        return;
    RECT client;
    GetClientRect(&client);
    SFrameLayout& layout = GetFrameLayout();
    layout.left = placement.rcNormalPosition.left;
    layout.top = placement.rcNormalPosition.top;
    layout.right = layout.left + (client.right - client.left);
    layout.bottom = layout.top + (client.bottom - client.top);
}

void CGameMainFrame::CalcFrameRect(RECT& out) const
{
    const SFrameLayout& layout = GetFrameLayout();
    out.left = 0;
    out.top = 0;
    out.right = layout.right - layout.left;
    out.bottom = layout.bottom - layout.top;
    ::AdjustWindowRectEx(&out, GetStyle(), FALSE, GetExStyle());
}

// ---------------------------------------------------------------------------
// Idle timer.

void CGameMainFrame::StartIdleTimer()
{
    if (m_bIdleTimer)
        return;
    SetTimer(kIdleTimerId, GetIdleTimerInterval());
    m_bIdleTimer = TRUE;
}

void CGameMainFrame::StopIdleTimer()
{
    if (!m_bIdleTimer)
        return;
    KillTimer(kIdleTimerId);
    m_bIdleTimer = FALSE;
}

void CGameMainFrame::OnEnterMenuLoop(BOOL bIsTrackPopupMenu)
{
    CFrameWnd::OnEnterMenuLoop(bIsTrackPopupMenu);
    StartIdleTimer();
}

void CGameMainFrame::OnExitMenuLoop(BOOL bIsTrackPopupMenu)
{
    StopIdleTimer();
    CFrameWnd::OnExitMenuLoop(bIsTrackPopupMenu);
}

void CGameMainFrame::OnEnterSizeMove()
{
    CFrameWnd::OnEnterSizeMove();
    StartIdleTimer();
}

void CGameMainFrame::OnExitSizeMove()
{
    StopIdleTimer();
    CFrameWnd::OnExitSizeMove();
}

void CGameMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    // Inside a modal loop the application takes the idle timer's ticks before
    // they get here; one that arrives here is stray.
    if (nIDEvent == kIdleTimerId) {
        KillTimer(kIdleTimerId);
        m_bIdleTimer = FALSE;
        return;
    }
    CFrameWnd::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------------------
// Window messages.

void CGameMainFrame::OnDestroy()
{
    StopIdleTimer();
    CFrameWnd::OnDestroy();
}

void CGameMainFrame::OnPaint()
{
    // Frames draw everything.
    ValidateRect(NULL);
}

void CGameMainFrame::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == SC_CLOSE) {
        if (GetFrameLayout().bFullScreen)
            return;
        CMenu* menu = GetSystemMenu(FALSE);
        if (menu != NULL) {
            const UINT state = menu->GetMenuState(SC_CLOSE, MF_BYCOMMAND);
            if (state != (UINT)-1 && (state & (MF_GRAYED | MF_DISABLED)) != 0)
                return;
        }
    }
    CFrameWnd::OnSysCommand(nID, lParam);
}

BOOL CGameMainFrame::OnQueryEndSession()
{
    if (!CFrameWnd::OnQueryEndSession())
        return FALSE;
    CGameWinApp* app = GetGameWinApp();
    return app != NULL ? app->m_bShutdownAnswer : TRUE;
}

void CGameMainFrame::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CFrameWnd::OnActivateApp(bActive, dwThreadID);
    if (CGameWinApp* app = GetGameWinApp())
        app->SetActive(bActive);
    if (GetFrameLayout().bFullScreen && !bActive) {
        ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
        ShowWindow(SW_MINIMIZE);
    }
    if (m_pScene != NULL)
        m_pScene->OnActivateApp(bActive);
}

BOOL CGameMainFrame::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (UpdateCursor())
        return TRUE;
    return CFrameWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CGameMainFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pScene == NULL || !m_pScene->OnKeyDown(nChar, nRepCnt, nFlags))
        CFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGameMainFrame::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pScene == NULL || !m_pScene->OnKeyUp(nChar, nRepCnt, nFlags))
        CFrameWnd::OnKeyUp(nChar, nRepCnt, nFlags);
}

// The scene's mouse handler of the same name, else default processing.
#define GAME_FRAME_MOUSE_HANDLER(name)                              \
    void CGameMainFrame::name(UINT nFlags, CPoint point)            \
    {                                                               \
        if (m_pScene == NULL || !m_pScene->name(nFlags, point))     \
            CFrameWnd::name(nFlags, point);                         \
    }

GAME_FRAME_MOUSE_HANDLER(OnLButtonDown)
GAME_FRAME_MOUSE_HANDLER(OnLButtonUp)
GAME_FRAME_MOUSE_HANDLER(OnLButtonDblClk)
GAME_FRAME_MOUSE_HANDLER(OnRButtonDown)
GAME_FRAME_MOUSE_HANDLER(OnRButtonUp)
GAME_FRAME_MOUSE_HANDLER(OnRButtonDblClk)
GAME_FRAME_MOUSE_HANDLER(OnMButtonDown)
GAME_FRAME_MOUSE_HANDLER(OnMButtonUp)
GAME_FRAME_MOUSE_HANDLER(OnMButtonDblClk)
GAME_FRAME_MOUSE_HANDLER(OnMouseMove)

#undef GAME_FRAME_MOUSE_HANDLER

BOOL CGameMainFrame::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (m_pScene != NULL && m_pScene->OnMouseWheel(nFlags, zDelta, pt))
        return TRUE;
    return CFrameWnd::OnMouseWheel(nFlags, zDelta, pt);
}

void CGameMainFrame::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    CWnd::DefWindowProc(WM_NCLBUTTONDOWN, nHitTest, MAKELPARAM(point.x, point.y));
}

void CGameMainFrame::OnNcRButtonDown(UINT nHitTest, CPoint point)
{
    CWnd::DefWindowProc(WM_NCRBUTTONDOWN, nHitTest, MAKELPARAM(point.x, point.y));
}

LRESULT CGameMainFrame::OnFileReadDone(WPARAM wParam, LPARAM lParam)
{
    if (CGameWinApp* app = GetGameWinApp())
        app->OnFileReadDone(reinterpret_cast<CFileReadRequest::CReadEntry*>(lParam), (int)wParam);
    return 0;
}
