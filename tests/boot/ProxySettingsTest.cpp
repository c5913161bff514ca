#include <gtest/gtest.h>

#include "app/install/ProxySettings.h"
#include "platform/Vidizizuvu/SealedText.h"
#include "tests/boot/BootTestSupport.h"

namespace {

class ProxySettings : public ::testing::Test {
protected:
    ProxySettings() : m_app("ProxySettingsTest") {}

    std::string LoginPath() const { return m_app.KeyPath() + "\\Login"; }
    BOOL LoginKeyExists() const
    {
        HKEY key = NULL;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, LoginPath().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return FALSE;
        RegCloseKey(key);
        return TRUE;
    }
    void SetString(const char* name, const std::string& text)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_CURRENT_USER, LoginPath().c_str(), name, REG_SZ, text.c_str(),
                                                 static_cast<DWORD>(text.size() + 1)));
    }
    void SetDword(const char* name, DWORD value)
    {
        ASSERT_EQ(ERROR_SUCCESS,
                  RegSetKeyValueA(HKEY_CURRENT_USER, LoginPath().c_str(), name, REG_DWORD, &value, sizeof value));
    }
    std::string Sealed(const char* plain)
    {
        std::string sealed;
        EXPECT_TRUE(SealText(sealed, plain));
        return sealed;
    }

    CScratchApp m_app;
};

} // namespace

TEST_F(ProxySettings, MissingKeyMeansEmptySettingsAndIsNeverCreated)
{
    CProxySettings proxy;
    EXPECT_TRUE(proxy.ReadProxySettings());
    EXPECT_EQ(CProxySettings::kProxySystem, proxy.GetMode());
    EXPECT_TRUE(proxy.GetServer().IsEmpty());
    EXPECT_TRUE(proxy.GetPassword().IsEmpty());
    EXPECT_FALSE(LoginKeyExists());
    HKEY appKey = NULL;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, m_app.KeyPath().c_str(), 0, KEY_READ, &appKey))
        << "not even the application key is made";
}

TEST_F(ProxySettings, UseProxyAndServerChooseTheMode)
{
    struct {
        const char* what;
        const char* server;
        int useProxy;  // -1 absent, -2 a string "0", else a DWORD
        int mode;
    } rows[] = {
        { "nothing set", NULL, -1, CProxySettings::kProxySystem },
        { "direct chosen", "proxy.example:8080", 0, CProxySettings::kProxyDirect },
        { "direct without a server", NULL, 0, CProxySettings::kProxyDirect },
        { "proxy chosen", "proxy.example:8080", 1, CProxySettings::kProxyNamed },
        { "no choice, a server", "proxy.example:8080", -1, CProxySettings::kProxyNamed },
        { "choice of the wrong type", "proxy.example:8080", -2, CProxySettings::kProxyNamed },
        { "proxy chosen without a server", NULL, 1, CProxySettings::kProxySystem },
    };
    for (const auto& row : rows) {
        RegDeleteTreeA(HKEY_CURRENT_USER, LoginPath().c_str());
        SetString("ProxyUser", "sailor");
        if (row.server)
            SetString("ProxyServer", row.server);
        if (row.useProxy == -2)
            SetString("UseProxy", "0");
        else if (row.useProxy >= 0)
            SetDword("UseProxy", static_cast<DWORD>(row.useProxy));
        CProxySettings proxy;
        EXPECT_TRUE(proxy.ReadProxySettings()) << row.what;
        EXPECT_EQ(row.mode, proxy.GetMode()) << row.what;
        EXPECT_STREQ(row.server ? row.server : "", proxy.GetServer()) << row.what;
        EXPECT_STREQ("sailor", proxy.GetUser()) << row.what;
    }
}

TEST_F(ProxySettings, PasswordOpensThroughTheSealingLibraryOrMakesTheSettingsUnreadable)
{
    SetString("ProxyServer", "proxy.example:8080");
    SetString("ProxyUser", "sailor");
    SetString("ProxyPasswd", Sealed("wind&tide"));
    CProxySettings proxy;
    ASSERT_TRUE(proxy.ReadProxySettings());
    EXPECT_STREQ("wind&tide", proxy.GetPassword());
    CString server, user, password;
    EXPECT_EQ(CProxySettings::kProxyNamed, proxy.GetProxyConfig(server, user, password));
    EXPECT_STREQ("proxy.example:8080", server);
    EXPECT_STREQ("sailor", user);
    EXPECT_STREQ("wind&tide", password);

    // Direct connections pass no proxy strings on.
    SetDword("UseProxy", 0);
    ASSERT_TRUE(proxy.ReadProxySettings());
    EXPECT_EQ(CProxySettings::kProxyDirect, proxy.GetProxyConfig(server, user, password));
    EXPECT_TRUE(server.IsEmpty());
    EXPECT_TRUE(password.IsEmpty());

    // A password kept in the clear, or sealed under another context, does not open.
    std::string foreign;
    ASSERT_TRUE(SealTextWithContext(foreign, "wind&tide", kClientSealContext + 1));
    for (const std::string& stored : { std::string("wind&tide"), foreign }) {
        SetString("ProxyPasswd", stored);
        EXPECT_FALSE(proxy.ReadProxySettings()) << stored;
        EXPECT_EQ(CProxySettings::kProxySystem, proxy.GetMode());
        EXPECT_TRUE(proxy.GetServer().IsEmpty());
        EXPECT_TRUE(proxy.GetPassword().IsEmpty());
    }
}
