// What the scene base needs of the layers above the world state: its 2D
// draw link (the window system's), the cursor, the screenshot state, the
// request time-out and the ping tracker (the application's). The application
// registers the one implementation at start; without it a scene has no 2D
// layer and the defaults below hold.
#pragma once

class CMvDrawLink;

// A copy of the warning store's fatal warning: id 0 = none, kind 3 = empty.
struct SSceneWarning
{
    SSceneWarning() : id(0), kind(3) {}
    void Clear()
    {
        id = 0;
        text.Empty();
        caption.Empty();
        kind = 3;
    }
    DWORD id;
    CStringW text;
    CStringW caption;
    DWORD kind;
};

// A confirmation window a scene shows its warnings in; the scene owns it.
class ISceneWarningWindow
{
public:
    virtual ~ISceneWarningWindow() {}
    virtual BOOL IsOpen() = 0;
    // DestroyWindow when open.
    virtual void Close() = 0;
};
typedef void (*PFN_SCENE_WARNING_CLOSED)(void* context);

class ISceneLayerHost
{
public:
    virtual ~ISceneLayerHost() {}
    // A link over the whole game screen with offset (0, 0), registered with
    // the draw-list owner so that it survives a device reset.
    virtual CMvDrawLink* CreateSceneLink() = 0;
    // Removes every primitive, unregisters and deletes the link.
    virtual void DestroySceneLink(CMvDrawLink* link) = 0;
    virtual void DrawSceneLink(CMvDrawLink* link) = 0;
    // Sets the link's rectangle to the game screen again.
    virtual void FitSceneLink(CMvDrawLink* link) = 0;
    // (0, 0, screen width, screen height).
    virtual void GetScreenRect(RECT* out) = 0;
    virtual void ResetCursor() = 0;
    virtual BOOL IsCapturingWithoutInterface() = 0;
    // How long a login request may stay unanswered, in seconds.
    virtual int GetRequestTimeoutSeconds() = 0;
    virtual void ResetPingTracker() = 0;

    // The fatal-warning flow: the warning store's fatal warning (FALSE when
    // none), a confirmation window under the window manager's root (NULL when
    // it cannot be made), the screen fade gone at once, and the way to the
    // error scene.
    virtual BOOL PeekFatalWarning(SSceneWarning& out) = 0;
    virtual ISceneWarningWindow* CreateWarningWindow(LPCWSTR text, PFN_SCENE_WARNING_CLOSED closed, void* context) = 0;
    virtual void ResetScreenFade() = 0;
    virtual void EndToErrorScene() = 0;
};

void SetSceneLayerHost(ISceneLayerHost* host);
// NULL until the application registers one.
ISceneLayerHost* GetSceneLayerHost();

// The game screen; (0, 0, 0, 0) without a host.
void GetScreenRect(RECT* out);
