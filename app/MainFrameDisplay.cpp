// The main frame's window placement, screen size and display mode.
#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/MarivelApp.h"
#include "app/settings/DisplayMode.h"
#include "engine/device/DX3DDevice.h"
#include "ui/WindowManager.h"
#include "world/scene/BaseScene.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

namespace
{
const LONG kMaxTrackSize = 32767;
const UINT kMinimizeNoActivate = 7;
}  // namespace

int CMainFrame::PlaceOnAxis(BOOL rememberedEmpty, int remembered, int extent, int workStart, int workEnd)
{
    return PlaceOnWorkAreaAxis(rememberedEmpty, remembered, extent, workStart, workEnd);
}

RECT CMainFrame::PlaceWindow(const RECT& remembered, int width, int height, const RECT& workArea)
{
    const POINT placed = PlaceWindowInWorkArea(remembered, width, height, workArea);
    RECT out;
    out.left = placed.x;
    out.top = placed.y;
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
        GetWindowManager()->OnScreenSize(width, height);
    }
    if (CBaseScene* scene = GetBaseScene())
        scene->OnWindowModeChanged(width, height);
    GetWindowManager()->KeepWindowsOnScreen();
    BuildDisplayModeList();
    CMainScene* mainScene = GetMainScene();
    if (mainScene != NULL && mainScene->HasCamera())
        mainScene->UpdateCameraAspect();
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

// ---------------------------------------------------------------------------
// The application object's part.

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
