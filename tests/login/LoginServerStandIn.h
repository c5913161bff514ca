// The application's side of the terms and world select scenes as the tests
// play it: each call is recorded, each answer is what the test set. The
// stand-in connects nothing: the test moves the connect status itself. The
// fixture registers it.
#pragma once

#include <string>
#include <vector>

#include "login/scenes/LoginSceneHost.h"

struct SSentTermsRecord
{
    int record;
    DWORD first, serviceCode, kindCode, fourth;
    std::string account;
    DWORD last;
};

struct SConnectCall
{
    std::string host;
    int port;
    int mode;
};

class CTermsStandIn : public ITermsAgreement
{
public:
    BOOL Load(const char* accountName, int accountNumber, int entry) override;
    int GetLineCount() override { return static_cast<int>(lines.size()); }
    LPCWSTR GetLine(int index) override { return lines[static_cast<size_t>(index)].c_str(); }
    void SetAgreed() override { ++agreedWrites; }
    void Clear() override { ++clears; }

    BOOL loadable = TRUE;
    std::vector<std::wstring> lines;
    std::vector<int> loadedEntries;
    std::string loadedAccount;
    int agreedWrites = 0;
    int clears = 0;
};

class CLoginServerStandIn : public CLoginSceneHost
{
public:
    void BeginLoginConnect() override;
    int Connect(const char* host, int port, int mode) override;
    int GetLastConnectError() override { return connectError; }
    int GetConnectStatus() override { return status; }
    BOOL IsConnectionLost() override { return lost; }
    void CloseLoginConnection() override;
    BOOL IsLoginConnectionClosed() override;
    void GetLoginServerAddress(CString& host, int& port) override;
    void GetAuthServerAddress(CString& host, CString& port) override;
    void GetLoginErrorText(int kind, CStringW& out, int number) override;
    void GetLoginRetryText(int kind, CStringW& out) override;
    void BeginTermsQuery() override { authState = 1; termsReply = 1; }
    void BeginAgreement() override { authState = 3; recordFlag = 0; }
    int GetAuthState() override { return authState; }
    int GetTermsReplyValue() override { return termsReply; }
    int GetAgreementRecordFlag() override { return recordFlag; }
    BOOL SendTermsRecord(int record, DWORD first, DWORD serviceCode, DWORD kindCode, DWORD fourth,
                         const char* accountName, DWORD last) override;
    DWORD GetServiceCodeAlt() override { return 501301; }
    void GetAccountName(CString& out) override { out = "tester"; }
    int GetFirstAccountNumber() override { return 0; }
    ITermsAgreement* GetTermsAgreement() override { return &terms; }
    void ClearAgreementFlags() override { ++agreementFlagClears; }
    int GetWorldListStatus() override { return worldListStatus; }
    void BeginWorldListRequest() override { worldListStatus = 8; }
    BOOL SendWorldListRequest() override;
    void GetWorlds(std::vector<SLoginWorld>& out) override { out = worlds; }
    int GetSelectedDateStatus() override { return dateStatus; }
    BOOL IsSpecialAccount() override { return specialAccount; }
    BOOL IsLockedWorldEnabled() override { return lockedWorldSwitch; }
    BOOL IsWorldRealUsersEnabled() override { return realUsersSwitch; }
    void SetWorldServer(const char* host, int port) override;
    void SetCurrentWorldName(LPCWSTR name) override { worldName = name; }
    DWORD GetWorldRuleFlags() override { return ruleFlags; }
    void SetWorldRuleFlags(DWORD flags) override { ruleFlags = flags; }
    DWORD GetAllowedRuleMask() override { return allowedRuleMask; }

    // What the socket events would leave after a connect and a reply.
    void Connected() { status = 3; }
    void TermsReply(int value) { authState = 2; termsReply = value; }
    void AgreementReply(int flag) { authState = 4; recordFlag = flag; }

    // The error kinds asked for, in order.
    std::vector<int> errorKinds;
    std::vector<int> retryKinds;
    std::vector<SConnectCall> connects;
    std::vector<SSentTermsRecord> sent;
    int closes = 0;
    int worldListRequests = 0;
    std::string worldHost;
    int worldPort = -1;
    std::wstring worldName;

    int connectResult = 0;
    int connectError = 0;
    int status = 0;
    BOOL lost = FALSE;
    BOOL sendable = TRUE;
    int authState = 0;
    int termsReply = 1;
    int recordFlag = 0;
    int agreementFlagClears = 0;
    int worldListStatus = 0;
    std::vector<SLoginWorld> worlds;
    int dateStatus = 0;
    BOOL specialAccount = FALSE;
    BOOL lockedWorldSwitch = FALSE;
    BOOL realUsersSwitch = FALSE;
    DWORD ruleFlags = 0;
    DWORD allowedRuleMask = 0;
    CTermsStandIn terms;
};

// A world of the list: in the list, with the server's order key or none.
SLoginWorld MakeWorld(DWORD id, LPCWSTR name, DWORD state, int users, BOOL withKey = FALSE, DWORD key = 0);

#include "LoginTestSupport.h"
#include "app/GameMainFrame.h"
#include "world/scene/GameScene.h"

class CPrepareScene;

// A login scene on the stand-in application with a manual clock: frames are
// run one by one and the scenes asked for are kept.
class LoginServerSceneTest : public LoginTest, public ISceneHost
{
public:
    void SetUp() override;
    void TearDown() override;
    BOOL RequestScene(CGameScene*, BOOL flag, int sceneId, int) override;
    // Creates and enters the scene (owned by the fixture).
    BOOL Start(CPrepareScene* scene);
    void Frames(int n);
    void Advance(DWORD ms) { m_clock += ms; }
    // The scene's message box text, empty when none is open.
    std::wstring SceneMessage();
    // Closes the scene's message box as the player does.
    void CloseSceneMessage();

    CGameMainFrame m_frame;
    CLoginServerStandIn m_host;
    std::vector<int> m_requested;
    CPrepareScene* m_pScene = NULL;
    volatile DWORD m_clock = 100000;
};
