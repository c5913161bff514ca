#include "app/settings/ProfileStore.h"

namespace
{
class CAppProfileStore : public IProfileStore
{
public:
    int GetInt(LPCSTR section, LPCSTR key, int defaultValue) override
    {
        CWinApp* app = AfxGetApp();
        return app ? static_cast<int>(app->GetProfileInt(section, key, defaultValue)) : defaultValue;
    }
    void WriteInt(LPCSTR section, LPCSTR key, int value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(section, key, value);
    }
    CString GetString(LPCSTR section, LPCSTR key) override
    {
        CWinApp* app = AfxGetApp();
        return app ? app->GetProfileString(section, key, "") : CString();
    }
    void WriteString(LPCSTR section, LPCSTR key, LPCSTR value) override
    {
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileString(section, key, value);
    }
};

CAppProfileStore g_appStore;
IProfileStore* g_pStore = &g_appStore;
}

IProfileStore* GetProfileStore()
{
    return g_pStore;
}

IProfileStore* SetProfileStore(IProfileStore* store)
{
    IProfileStore* previous = g_pStore;
    g_pStore = store ? store : &g_appStore;
    return previous;
}
