#include "app/AppLoginSceneHost.h"

#include "app/online/MMORPGBaseApp.h"
#include "app/settings/ScreenFade.h"
#include "login/scenes/LoginSceneHost.h"
#include "sound/SoundManager.h"

namespace {

CMMORPGBaseApp* App() { return dynamic_cast<CMMORPGBaseApp*>(AfxGetApp()); }

// The fade, the music, the launcher's token and the login server's address
// come from the application; the web requests, the installer and the version
// check answer as the scenes' defaults until the application carries them.
class CAppLoginSceneHost : public CLoginSceneHost
{
public:
    void SetFadeBlack() override { GetScreenFade().ResetBlack(); }
    void FadeIn() override { GetScreenFade().StartBrighten(); }
    void FadeOut() override { GetScreenFade().StartDarken(); }
    BOOL IsFadedIn() override { return GetScreenFade().IsClear(); }
    BOOL IsFadedOut() override { return GetScreenFade().IsBlack(); }
    BOOL IsFadingIn() override { return GetScreenFade().IsBrightening(); }
    BOOL IsFadingOut() override { return GetScreenFade().IsDarkening(); }

    void PlayBgm(int music, float volume) override { GetSoundManager().PlayBgm(music, volume); }

    void GetAccessToken(CString& out) override
    {
        out.Empty();
        if (CMMORPGBaseApp* app = App())
            app->GetLauncherParameter(out);
    }
    void GetLoginServerAddress(CString& host, int& port) override
    {
        CMMORPGBaseApp* app = App();
        if (app == NULL) {
            CLoginSceneHost::GetLoginServerAddress(host, port);
            return;
        }
        app->GetLoginServerAddress(host, port);
    }
};

}  // namespace

ILoginSceneHost* GetAppLoginSceneHost()
{
    static CAppLoginSceneHost host;
    return &host;
}
