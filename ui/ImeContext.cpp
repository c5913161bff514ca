#include "platform/pch.h"

#include "ui/ImeContext.h"

#include "ui/ImeManager.h"

namespace
{
CChatAttachTerminal& DefaultReceiver()
{
    static CChatAttachTerminal receiver;
    return receiver;
}
}  // namespace

SImeContext::SImeContext() : initialised(FALSE), statusWindowShown(FALSE), manager(new CImeManager), receiver(NULL)
{
    receiver = &DefaultReceiver();
}

SImeContext::~SImeContext()
{
    delete manager;
    manager = NULL;
}

void SImeContext::Init(HWND mainWindow)
{
    initialised = manager->Attach(mainWindow, CImeManager::kModeOff);
}

void SImeContext::Shutdown()
{
    if (initialised)
        manager->Detach();
    initialised = FALSE;
}

void SImeContext::SetReceiver(CMvIMETerminal* terminal)
{
    receiver = terminal != NULL ? terminal : &DefaultReceiver();
}

BOOL SImeContext::DispatchMessage(UINT message, WPARAM wParam, LPARAM* lParam)
{
    const BOOL passOn = manager->OnMessage(message, wParam, lParam);
    receiver->OnImeNotify(message, wParam, lParam != NULL ? *lParam : 0);
    return passOn;
}

void SImeContext::HideStatusWindow(BOOL activating)
{
    HWND window = manager->GetWindow();
    HWND imeWindow = window != NULL ? CImeManager::Functions().ImmGetDefaultIMEWnd(window) : NULL;
    if (imeWindow == NULL)
        return;
    if (activating) {
        BOOL shown = FALSE;
        ::SystemParametersInfoA(SPI_GETSHOWIMEUI, 0, &shown, 0);
        statusWindowShown = shown;
        ::SendMessageA(imeWindow, WM_IME_CONTROL, IMC_CLOSESTATUSWINDOW, 0);
    } else if (statusWindowShown) {
        ::SendMessageA(imeWindow, WM_IME_CONTROL, IMC_OPENSTATUSWINDOW, 0);
    }
}

SImeContext& GetImeContext()
{
    static SImeContext context;
    return context;
}
