#include "platform/pch.h"

#include "login/scenes/LoginServerHost.h"

#include "data/MessageText.h"

namespace {

// The message texts of the failure and time-out kinds these screens report.
struct SKindText
{
    int kind;
    UINT messageId;
};
const SKindText kErrorTexts[] = {
    {28, 2527}, {29, 2528}, {30, 2529}, {31, 2530}, {32, 2531}, {33, 2532}, {34, 2533},
    {51, 30403}, {52, 30404}, {53, 30405}, {54, 30406}, {55, 30407}, {56, 30407}, {57, 30409},
};
const SKindText kRetryTexts[] = {{1, 2579}};

UINT FindText(const SKindText* rows, size_t count, int kind)
{
    for (size_t i = 0; i < count; ++i)
        if (rows[i].kind == kind)
            return rows[i].messageId;
    return 0;
}

// An application that cannot reach any server.
class CNoLoginServerHost : public ILoginServerHost
{
public:
    void BeginLoginConnect() override {}
    int Connect(const char*, int, int) override { return -1; }
    int GetLastConnectError() override { return -1; }
    int GetConnectStatus() override { return 0; }
    BOOL IsConnectionLost() override { return FALSE; }
    void CloseLoginConnection() override {}
    BOOL IsLoginConnectionClosed() override { return TRUE; }
    void GetLoginServerAddress(CString& host, int& port) override
    {
        host.Empty();
        port = 0;
    }
    void GetAuthServerAddress(CString& host, CString& port) override
    {
        host.Empty();
        port.Empty();
    }
    void GetLoginErrorText(int kind, CStringW& out, int number) override
    {
        CParamDigit digit(number);
        const UINT id = FindText(kErrorTexts, sizeof(kErrorTexts) / sizeof(kErrorTexts[0]), kind);
        out = id != 0 ? GetMessageText(id, &digit) : L"";
    }
    void GetLoginRetryText(int kind, CStringW& out) override
    {
        const UINT id = FindText(kRetryTexts, sizeof(kRetryTexts) / sizeof(kRetryTexts[0]), kind);
        out = id != 0 ? GetMessageText(id) : L"";
    }
    void BeginTermsQuery() override {}
    void BeginAgreement() override {}
    int GetAuthState() override { return 0; }
    int GetTermsReplyValue() override { return 1; }
    int GetAgreementRecordFlag() override { return 0; }
    BOOL SendTermsRecord(int, DWORD, DWORD, DWORD, DWORD, const char*, DWORD) override { return FALSE; }
    DWORD GetServiceCodeAlt() override { return 0; }
    void GetAccountName(CString& out) override { out.Empty(); }
    int GetFirstAccountNumber() override { return 0; }
    ITermsAgreement* GetTermsAgreement() override { return NULL; }
    void ClearAgreementFlags() override {}
    int GetWorldListStatus() override { return 0; }
    void BeginWorldListRequest() override {}
    BOOL SendWorldListRequest() override { return FALSE; }
    void GetWorlds(std::vector<SLoginWorld>& out) override { out.clear(); }
    int GetSelectedDateStatus() override { return 0; }
    BOOL IsSpecialAccount() override { return FALSE; }
    BOOL IsLockedWorldEnabled() override { return FALSE; }
    BOOL IsWorldRealUsersEnabled() override { return FALSE; }
    void SetWorldServer(const char*, int) override {}
    void SetCurrentWorldName(LPCWSTR) override {}
    DWORD GetWorldRuleFlags() override { return 0; }
    void SetWorldRuleFlags(DWORD) override {}
    DWORD GetAllowedRuleMask() override { return 0; }
};

CNoLoginServerHost g_noHost;
ILoginServerHost* g_pHost = NULL;

}  // namespace

ILoginServerHost* GetLoginServerHost() { return g_pHost != NULL ? g_pHost : &g_noHost; }

ILoginServerHost* SetLoginServerHost(ILoginServerHost* host)
{
    ILoginServerHost* previous = g_pHost;
    g_pHost = host;
    return previous;
}
