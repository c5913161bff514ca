// The program entry and its application object: for now the least
// application that starts the engine frame loop. It opens the frame window,
// creates the device (a program without one still runs its frames), starts
// the frame clock and runs the message loop.
//
// "--exit-after-frames=N" closes the frame after N frames (used to check that
// the program starts and runs).
#include "app/GameDevice.h"
#include "app/GameMainFrame.h"
#include "app/GameWinApp.h"

namespace {

const UINT kFrameResourceId = 128;
const DWORD kFramePeriodMs = 16;
const int kClientWidth = 800;
const int kClientHeight = 600;
const char kExitAfterFramesSwitch[] = "--exit-after-frames=";

class CMarivelStartApp : public CGameWinApp
{
public:
    CMarivelStartApp() : m_nExitAfterFrames(0), m_nFrames(0) {}

    BOOL InitInstance() override
    {
        ReadSwitches();
        SetFrameLayout(FALSE, kClientWidth, kClientHeight, -1, -1);

        CGameMainFrame* frame = new CGameMainFrame;
        m_pMainWnd = frame;
        if (!frame->LoadFrame(kFrameResourceId, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)) {
            m_pMainWnd = NULL;  // the frame deleted itself
            return FALSE;
        }
        frame->SetWindowText(m_pszAppName);
        RECT rect;
        frame->CalcFrameRect(rect);
        frame->SetWindowPos(NULL, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->ShowWindow(m_nCmdShow);
        frame->UpdateWindow();

        int error = 0;
        frame->InitEngine(&error);
        StartFrameClock(kFramePeriodMs);
        return TRUE;
    }

    int ExitInstance() override
    {
        const int code = CGameWinApp::ExitInstance();
        ReleaseGameDevice(GetDevice());
        return code;
    }

    BOOL Update(float seconds) override
    {
        const BOOL result = CGameWinApp::Update(seconds);
        if (m_nExitAfterFrames > 0 && ++m_nFrames == m_nExitAfterFrames && m_pMainWnd != NULL)
            m_pMainWnd->PostMessage(WM_CLOSE);
        return result;
    }

private:
    void ReadSwitches()
    {
        const char* found = m_lpCmdLine != NULL ? strstr(m_lpCmdLine, kExitAfterFramesSwitch) : NULL;
        if (found != NULL)
            m_nExitAfterFrames = atoi(found + strlen(kExitAfterFramesSwitch));
    }

    int m_nExitAfterFrames;
    int m_nFrames;
};

CMarivelStartApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
