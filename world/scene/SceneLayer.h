// What the scene base needs of the layers above the world state: its 2D
// draw link (the window system's), the cursor, the screenshot state, the
// request time-out and the ping tracker (the application's). The application
// registers the one implementation at start; without it a scene has no 2D
// layer and the defaults below hold.
#pragma once

class CMvDrawLink;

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
};

void SetSceneLayerHost(ISceneLayerHost* host);
// NULL until the application registers one.
ISceneLayerHost* GetSceneLayerHost();

// The game screen; (0, 0, 0, 0) without a host.
void GetScreenRect(RECT* out);
