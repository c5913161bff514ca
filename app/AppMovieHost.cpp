#include "app/AppMovieHost.h"

#include "app/MarivelApp.h"
#include "app/settings/RenderSettings.h"
#include "login/movie/MovieHost.h"

namespace {

CMarivelApp* App() { return dynamic_cast<CMarivelApp*>(AfxGetApp()); }

class CAppMovieHost : public IMovieHost
{
public:
    BOOL IsAppActive() override
    {
        CMarivelApp* app = App();
        return app != NULL && app->IsActive();
    }
    int GetMovieSetting() override { return GetSoundOptions().movieSet; }
    CWnd* GetMovieWindow() override
    {
        CMarivelApp* app = App();
        return app != NULL ? app->GetMovieWindow() : NULL;
    }
    void SetMovieWindow(CWnd* window) override
    {
        if (CMarivelApp* app = App())
            app->SetMovieWindow(window);
    }
    void SetMultisampling(BOOL on) override { GetSelectedRequirement().multisampleAllowed = on ? 1 : 0; }
    CWnd* GetFrameWindow() override { return AfxGetMainWnd(); }
};

}  // namespace

IMovieHost* GetAppMovieHost()
{
    static CAppMovieHost host;
    return &host;
}
