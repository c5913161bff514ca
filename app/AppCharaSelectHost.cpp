#include "app/AppCharaSelectHost.h"

#include "app/MarivelBaseApp.h"
#include "login/select/CharaSelectHost.h"
#include "ui/UrlOpener.h"

namespace {

// The names and the creation permission live in the base; the application
// adds its connection phase, its service pages and the browser.
class CAppCharaSelectHost : public CCharaSelectHost
{
public:
    void SetPlayPhase(BOOL play) override
    {
        if (CMarivelBaseApp* app = GetMarivelBaseApp())
            app->SetCharacterActive(play);
    }
    CString GetServicePageUrl(EServicePage page) override
    {
        CMarivelBaseApp* app = GetMarivelBaseApp();
        if (app == NULL)
            return CString();
        switch (page) {
        case kHomePage: return app->GetHomePageUrl();
        case kInformationPage: return app->GetInformationPageUrl();
        default: return CString();
        }
    }
    // The frame opens it (in the browser, or in its own page window when no
    // program takes the address); tests put a recorder in the frame's place.
    void OpenUrl(LPCSTR address) override
    {
        if (address != NULL && *address != '\0')
            OpenUrlInFrame(address);
    }
};

}  // namespace

CCharaSelectHost* GetAppCharaSelectHost()
{
    static CAppCharaSelectHost host;
    return &host;
}
