// The application's side of the scene base: the scene's 2D layer is a draw
// link of the window system kept by the restore manager; the cursor, the
// screenshot state, the request time-out and the ping tracker are the
// application's.
#include "platform/pch.h"

#include "app/MarivelApp.h"
#include "app/MarivelBaseApp.h"
#include "app/settings/CursorManager.h"
#include "net/PingTracker.h"
#include "scenes/base/MainSceneHost.h"
#include "scenes/base/WarningMessageStore.h"
#include "ui/DrawPrimitive.h"
#include "ui/MessageWindow.h"
#include "ui/RestoreManager.h"
#include "ui/WindowManager.h"
#include "world/scene/SceneLayer.h"

namespace {

// How long a login request may stay unanswered.
const int kRequestTimeoutSec = 10;

// The scene's confirmation window for a fatal warning.
class CAppSceneWarningWindow : public ISceneWarningWindow
{
public:
    BOOL Create(LPCWSTR text, PFN_SCENE_WARNING_CLOSED closed, void* context)
    {
        if (!m_window.Create(CDxWindowManager::GetDesktopRoot(), text, closed, context))
            return FALSE;
        m_window.ShowWindow(0);
        return TRUE;
    }
    BOOL IsOpen() override { return m_window.IsCreated(); }
    void Close() override
    {
        if (m_window.IsCreated())
            m_window.DestroyWindow();
    }

private:
    CErrorSceneWindow m_window;
};

class CAppSceneLayerHost : public ISceneLayerHost
{
public:
    CMvDrawLink* CreateSceneLink() override
    {
        CMvDrawLink* link = new CMvDrawLink;
        FitSceneLink(link);
        link->SetOffsetXY(0, 0);
        CRestoreManager::AddLink(link);
        return link;
    }

    void DestroySceneLink(CMvDrawLink* link) override
    {
        link->RemoveAll(TRUE);
        CRestoreManager::RemoveLink(link);
        delete link;
    }

    void DrawSceneLink(CMvDrawLink* link) override { link->Draw(); }

    void FitSceneLink(CMvDrawLink* link) override
    {
        RECT screen;
        GetScreenRect(&screen);
        link->SetRect(&screen);
    }

    void GetScreenRect(RECT* out) override { CDxWindowManager::GetScreenRect(out); }

    void ResetCursor() override { GetCursorManager().SetCursor(0); }

    BOOL IsCapturingWithoutInterface() override
    {
        CMarivelApp* app = GetApp();
        return app != NULL && app->IsInterfaceHiddenForScreenshot();
    }

    int GetRequestTimeoutSeconds() override { return kRequestTimeoutSec; }

    void ResetPingTracker() override
    {
        if (CMarivelBaseApp* app = GetMarivelBaseApp())
            app->GetPingTracker().Reset();
    }

    BOOL PeekFatalWarning(SSceneWarning& out) override;

    ISceneWarningWindow* CreateWarningWindow(LPCWSTR text, PFN_SCENE_WARNING_CLOSED closed, void* context) override
    {
        CAppSceneWarningWindow* window = new CAppSceneWarningWindow;
        if (!window->Create(text, closed, context)) {
            delete window;
            return NULL;
        }
        return window;
    }

    void ResetScreenFade() override
    {
        if (IMainSceneHost* host = GetMainSceneHost())
            host->ResetFade();
    }

    void EndToErrorScene() override
    {
        if (IMainSceneHost* host = GetMainSceneHost())
            host->EndToErrorScene();
    }
};

BOOL CAppSceneLayerHost::PeekFatalWarning(SSceneWarning& out)
{
    CWarningMessageElement element;
    if (!GetWarningMessageStore().PeekFatalWarning(element))
        return FALSE;
    out.id = element.id;
    out.text = element.text;
    out.caption = element.caption;
    out.kind = element.kind;
    return TRUE;
}

}  // namespace

ISceneLayerHost* GetAppSceneLayerHost()
{
    static CAppSceneLayerHost host;
    return &host;
}
