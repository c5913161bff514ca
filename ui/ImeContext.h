// The one input-method context of the run: the manager attached to the main
// frame window and the receiver that every input-method message is forwarded
// to after the manager: the focused edit box, else the default receiver.
#pragma once

#include <windows.h>

class CImeManager;

// What receives the input-method messages; the base ignores them.
class CMvIMETerminal
{
public:
    virtual ~CMvIMETerminal() {}
    virtual void OnImeNotify(UINT message, WPARAM wParam, LPARAM lParam)
    {
        (void)message, (void)wParam, (void)lParam;
    }
};

// The default receiver while no edit box has the focus.
class CChatAttachTerminal : public CMvIMETerminal
{
public:
    void OnImeNotify(UINT, WPARAM, LPARAM) override {}
};

struct SImeContext
{
    SImeContext();
    ~SImeContext();

    // Attaches the manager to the window (or to none) with the input method off.
    void Init(HWND mainWindow);
    void Shutdown();
    // NULL selects the default receiver.
    void SetReceiver(CMvIMETerminal* receiver);
    CMvIMETerminal* GetReceiver() const { return receiver; }
    // The manager first; its answer is returned (FALSE ends the message),
    // and the receiver sees the message whatever the answer.
    BOOL DispatchMessage(UINT message, WPARAM wParam, LPARAM* lParam);
    void HideStatusWindow(BOOL activating);

    BOOL initialised;
    BOOL statusWindowShown;
    CImeManager* manager;
    CMvIMETerminal* receiver;
};

SImeContext& GetImeContext();
inline CImeManager& GetImeManager() { return *GetImeContext().manager; }
