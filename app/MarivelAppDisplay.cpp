// The application object's display modes: the list, the choice from the
// remembered record and the switch between windows and full screen.
#include "app/MarivelApp.h"

#include "app/MainFrame.h"
#include "app/settings/DeviceGraphicView.h"

namespace {

const char kWindowSection[] = "window";
// A window's corner stays at least this far inside the work area's right and
// bottom edges, so that the window can still be grabbed.
const int kWorkAreaGripPixels = 32;

RECT GetWorkArea()
{
    RECT work = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

}  // namespace

CAppDX3DDeviceRequirement& GetEnumerationRequirement()
{
    static CAppDX3DDeviceRequirement requirement;
    return requirement;
}

CAppDX3DDeviceRequirement& GetSelectedRequirement()
{
    static CAppDX3DDeviceRequirement requirement;
    return requirement;
}

POINT ClampWindowCorner(POINT corner, const RECT& workArea)
{
    POINT out;
    out.x = std::min<LONG>(corner.x, workArea.right - kWorkAreaGripPixels);
    out.y = std::min<LONG>(corner.y, workArea.bottom - kWorkAreaGripPixels);
    return out;
}

RECT CentreWindowOn(const RECT& oldWindow, int width, int height)
{
    const LONG centreX = oldWindow.left + (oldWindow.right - oldWindow.left) / 2;
    const LONG centreY = oldWindow.top + (oldWindow.bottom - oldWindow.top) / 2;
    RECT out;
    out.left = std::max<LONG>(0, centreX - width / 2);
    out.top = std::max<LONG>(0, centreY - height / 2);
    out.right = out.left + width;
    out.bottom = out.top + height;
    return out;
}

BOOL CMarivelApp::IsDeviceWindowed() { return m_device.IsWindowed(); }

void CMarivelApp::SetDeviceFullScreenMode(const SDX3DDeviceMode& mode) { m_device.SwitchFullScreenMode(mode); }

void CMarivelApp::ToggleDeviceScreenMode() { m_device.ToggleScreenMode(); }

int CMarivelApp::EnumerateDisplayModes(CApp3DDeviceInfoList& list)
{
    return ::BuildDisplayModeList(GetEnumerationRequirement(), &m_device, list);
}

int CMarivelApp::BuildDisplayModeList() { return EnumerateDisplayModes(m_displayModes); }

void CMarivelApp::SetWorkAreaLimits() { GetEnumerationRequirement().SetWorkAreaLimits(); }

BOOL CMarivelApp::ChooseDisplayMode(BOOL allowFallback)
{
    if (BuildDisplayModeList() <= 0)
        return FALSE;
    SSelectDevice choice;
    ReadSelectDevice(kWindowSection, m_displayModes, &choice);
    const CApp3DDeviceInfo* entry = ::ChooseDisplayMode(m_displayModes, choice, allowFallback);
    if (entry == NULL)
        return FALSE;
    // A copy: applying may rebuild nothing, but the list is the settings
    // dialog's to rebuild whenever it likes.
    ApplyDisplayMode(*entry);
    return TRUE;
}

void CMarivelApp::ApplyDisplayMode(CApp3DDeviceInfo entry)
{
    const int width = static_cast<int>(entry.mode.width);
    const int height = static_cast<int>(entry.mode.height);
    SetFrameLayout(!entry.windowed, width, height, -1, -1);
    GetSelectedRequirement().SetRequestedMode(entry.windowed != 0, entry.mode.width, entry.mode.height,
                                              entry.mode.format);

    HWND window = m_pMainWnd != NULL ? m_pMainWnd->GetSafeHwnd() : NULL;
    RECT windowRect = {0, 0, 0, 0};
    RECT clientRect = {0, 0, 0, 0};
    if (window != NULL) {
        ::GetWindowRect(window, &windowRect);
        ::GetClientRect(window, &clientRect);
    }
    const int borderWidth = (windowRect.right - windowRect.left) - (clientRect.right - clientRect.left);
    const int borderHeight = (windowRect.bottom - windowRect.top) - (clientRect.bottom - clientRect.top);

    const BOOL deviceWindowed = IsDeviceWindowed();
    if (entry.windowed && deviceWindowed) {
        if (window != NULL) {
            POINT corner = {windowRect.left, windowRect.top};
            corner = ClampWindowCorner(corner, GetWorkArea());
            ::MoveWindow(window, corner.x, corner.y, width + borderWidth, height + borderHeight, TRUE);
        }
    } else if (!entry.windowed && !deviceWindowed) {
        SetDeviceFullScreenMode(entry.mode);
    } else if (entry.windowed) {
        ToggleDeviceScreenMode();
        if (window != NULL) {
            // The window style is back: measure the border again.
            ::GetWindowRect(window, &windowRect);
            ::GetClientRect(window, &clientRect);
            const int clientWidth = clientRect.right - clientRect.left;
            const int clientHeight = clientRect.bottom - clientRect.top;
            if (clientWidth != width || clientHeight != height) {
                const int newWidth = width + (windowRect.right - windowRect.left) - clientWidth;
                const int newHeight = height + (windowRect.bottom - windowRect.top) - clientHeight;
                const RECT placed = CentreWindowOn(windowRect, newWidth, newHeight);
                ::MoveWindow(window, placed.left, placed.top, newWidth, newHeight, TRUE);
            }
        }
    } else {
        SetDeviceFullScreenMode(entry.mode);
        ToggleDeviceScreenMode();
    }

    if (window != NULL && CMainFrame::s_pInstance != NULL)
        CMainFrame::s_pInstance->OnScreenSizeChanged();
}
