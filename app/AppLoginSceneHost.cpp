#include "app/AppLoginSceneHost.h"

#include <string>
#include <vector>

#include "app/MarivelApp.h"
#include "app/MarivelBaseApp.h"
#include "app/TermsAgreement.h"
#include "app/online/MMORPGBaseApp.h"
#include "app/settings/ScreenFade.h"
#include "login/scenes/LoginSceneHost.h"
#include "protocol/CharacterMessages.h"
#include "protocol/MvSocket.h"
#include "sound/SoundManager.h"
#include "world/ServerAddress.h"

namespace {

CMMORPGBaseApp* App() { return GetBaseApp(); }
CMarivelApp* MarivelApp() { return dynamic_cast<CMarivelApp*>(AfxGetApp()); }
CMarivelBaseApp* GameApp() { return GetMarivelBaseApp(); }
CMvSocket* GameSocket()
{
    CMarivelBaseApp* app = GameApp();
    return app != NULL ? &app->GetGameSocket() : NULL;
}
// The installer's state while it waits to be ended.
const int kRepairWaitsToEnd = INSTALL_DONE;
CTavrinOnlineGameBaseSocket* Socket()
{
    CMMORPGBaseApp* app = App();
    return app != NULL ? app->GetSocket() : NULL;
}

// The connection kit's answer when there is no socket to connect.
const int kNoSocket = -1;
// The record numbers of the terms query and of the agreement.
const int kTermsQueryRecord = 12;
const int kAgreementRecord = 13;

// The terms record of the application as the terms scene reads it.
class CAppTermsAgreement : public ITermsAgreement
{
public:
    BOOL Load(const char* accountName, int accountNumber, int entry) override
    {
        m_lines.clear();
        if (entry < 0 || !m_terms.Load(accountName, accountNumber, static_cast<UINT>(entry)))
            return FALSE;
        for (const CUStringList::CNode* node = m_terms.GetLines().GetHeadNode(); node != NULL; node = node->pNext)
            m_lines.push_back(std::wstring(static_cast<LPCWSTR>(node->data)));
        return TRUE;
    }
    int GetLineCount() override { return static_cast<int>(m_lines.size()); }
    LPCWSTR GetLine(int index) override
    {
        if (index < 0 || static_cast<size_t>(index) >= m_lines.size())
            return L"";
        return m_lines[static_cast<size_t>(index)].c_str();
    }
    void SetAgreed() override { m_terms.SetAgreed(); }
    void Clear() override
    {
        m_terms.Clear();
        m_lines.clear();
    }

private:
    CTermsAgreement m_terms;
    std::vector<std::wstring> m_lines;
};

// The login scenes' requests carried out by the running application: its
// fade and music, its web request, its start-up installer and its game
// socket. Without an application each request falls back to the login
// layer's answers.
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

    void ResetLoginFlags() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ResetLoginFlags();
    }
    void ResetNetworkState() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ResetNetworkState();
    }
    void ResetAccountInfo() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ResetAccountInfo();
    }
    int GetPlayerAge() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetTokenAge() : 0;
    }

    // The web login.
    BOOL IsTokenObtained() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->IsTokenObtained();
    }
    void GetAccessToken(CString& out) override
    {
        out.Empty();
        if (CMMORPGBaseApp* app = App())
            app->GetLauncherParameter(out);
    }
    int StartTokenExchange(LPCSTR headerLine) override
    {
        CMMORPGBaseApp* app = App();
        if (app == NULL)
            return CLoginSceneHost::StartTokenExchange(headerLine);
        return app->RequestTokenExchange(CString(headerLine));
    }
    BOOL IsWebRequestDone() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->IsWebRequestAnswered();
    }
    BOOL IsWebRequestAborted() override
    {
        CMMORPGBaseApp* app = App();
        return app == NULL || app->IsWebRequestClosed();
    }
    int GetWebRequestResult(int* detail) override
    {
        CMMORPGBaseApp* app = App();
        if (app == NULL)
            return CLoginSceneHost::GetWebRequestResult(detail);
        if (detail != NULL)
            *detail = app->GetWebResultDetail();
        return app->GetWebResult();
    }
    void CloseWebRequest() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ReleaseWebRequest(FALSE);
    }

    // The start-up installer: its state numbers are the download's (1 idle,
    // 6 finishing in the background).
    void StartupDownloadReset() override
    {
        if (CMarivelApp* app = MarivelApp())
            app->GetFileInstaller().Reset();
    }
    BOOL StartupDownloadHasError() override
    {
        CMarivelApp* app = MarivelApp();
        return app != NULL && app->GetFileInstaller().GetErrorKind() != INSTALL_ERROR_NONE;
    }
    CStringW StartupDownloadErrorText() override
    {
        CMarivelApp* app = MarivelApp();
        return app != NULL ? app->GetFileInstaller().GetErrorText() : CStringW();
    }
    BOOL StartupDownloadIsIdle() override
    {
        CMarivelApp* app = MarivelApp();
        return app != NULL && app->GetFileInstaller().IsReadyToStart() && !app->GetFileInstaller().IsRequestPending();
    }
    BOOL StartupDownloadBegin(int kind) override
    {
        CMarivelApp* app = MarivelApp();
        if (app == NULL || kind <= 0 || kind > 0xFF)
            return FALSE;
        return app->GetFileInstaller().RequestInstall(static_cast<BYTE>(kind), 0) != 0;
    }
    BOOL StartupDownloadIsBusy() override
    {
        CMarivelApp* app = MarivelApp();
        if (app == NULL)
            return FALSE;
        const int state = app->GetFileInstaller().GetState();
        return app->GetFileInstaller().IsRequestPending() || state == INSTALL_FIELD || state == INSTALL_MUSIC ||
               state == INSTALL_CREDITS;
    }
    BOOL StartupDownloadIsFinishing() override
    {
        CMarivelApp* app = MarivelApp();
        return app != NULL && app->GetFileInstaller().GetState() == INSTALL_BACKGROUND;
    }

    // The login server's version check and world list.
    void BeginLoginConnect() override
    {
        if (CMMORPGBaseApp* app = App())
            app->BeginLoginConnect();
    }
    BOOL LoadVersionInfo() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->LoadVersionInfo();
    }
    DWORD GetExpansionId(int index) override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? static_cast<DWORD>(app->GetExpansionId(index)) : CLoginSceneHost::GetExpansionId(index);
    }
    DWORD GetClientVersion() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? static_cast<DWORD>(app->GetClientVersion()) : 0;
    }
    BOOL AllocNoticeBuffer() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->AllocNoticeBuffer();
    }
    BOOL SetCheckVersionList(const std::vector<CCheckVerInfo>& entries) override
    {
        CMMORPGBaseApp* app = App();
        if (app == NULL)
            return FALSE;
        m_checks.RemoveAll();
        for (CCheckVerInfo entry : entries)
            m_checks.Add(entry);
        return app->SetCheckVersionList(m_checks);
    }
    void BeginVersionCheck() override
    {
        if (CMMORPGBaseApp* app = App())
            app->BeginVersionCheck();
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
    int Connect(const char* host, int port, int mode) override
    {
        CTavrinOnlineGameBaseSocket* socket = Socket();
        if (socket == NULL || host == NULL || port <= 0 || port > 0xFFFF) {
            m_nLastConnectError = kNoSocket;
            return m_nLastConnectError;
        }
        m_nLastConnectError = socket->Connect(host, static_cast<uint16_t>(port), mode);
        // A refused connect is reported with the connection kit's own code.
        if (m_nLastConnectError != 0 && CVceSocket::GetLastError() != 0)
            m_nLastConnectError = CVceSocket::GetLastError();
        return m_nLastConnectError;
    }
    int GetLastConnectError() override { return m_nLastConnectError; }
    int GetConnectStatus() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetLoginConnectStatus() : 0;
    }
    BOOL IsConnectionLost() override
    {
        CMMORPGBaseApp* app = App();
        return app == NULL || app->IsLoginConnectionLost();
    }
    void PrepareVersionSend() override
    {
        if (CMMORPGBaseApp* app = App())
            app->PrepareVersionSend();
    }
    BOOL SendVersionCheck() override
    {
        CMMORPGBaseApp* app = App();
        CTavrinOnlineGameBaseSocket* socket = Socket();
        if (app == NULL || socket == NULL || m_checks.GetSize() == 0)
            return FALSE;
        return socket->SendVersionCheckList(app->GetVersionServiceCode(), m_checks) > 0;
    }
    int GetVersionStatus() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetVersionStatus() : kVersionWaiting;
    }
    int GetWorldListStatus() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetWorldListStatus() : kWorldListNone;
    }
    void BeginWorldListRequest() override
    {
        if (CMMORPGBaseApp* app = App())
            app->BeginWorldListRequest();
    }
    BOOL SendWorldListRequest() override
    {
        CMMORPGBaseApp* app = App();
        CTavrinOnlineGameBaseSocket* socket = Socket();
        if (app == NULL || socket == NULL)
            return FALSE;
        return socket->SendSystem20(app->GetServiceCode(), 0) > 0;
    }
    void CloseLoginConnection() override
    {
        if (CMMORPGBaseApp* app = App())
            app->CloseLoginConnection();
    }
    BOOL IsLoginConnectionClosed() override
    {
        CMMORPGBaseApp* app = App();
        return app == NULL || app->IsLoginConnectionClosed();
    }
    BOOL FindUpdateRequiredEntry() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->FindUpdateRequiredEntry() != NULL;
    }
    CStringA GetNoticeText() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->GetNoticeText() != NULL ? CStringA(app->GetNoticeText()) : CStringA();
    }
    void ReleaseVersionList() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ReleaseVersionList();
        m_checks.RemoveAll();
    }
    void ReleaseNoticeBuffer() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ReleaseNoticeBuffer();
    }

    // The terms exchange with the authentication server.
    void GetAuthServerAddress(CString& host, CString& port) override
    {
        host = GetServerAddress().GetHost();
        port = GetServerAddress().GetPort();
    }
    void BeginTermsQuery() override
    {
        if (CMMORPGBaseApp* app = App())
            app->BeginTermsQuery();
    }
    void BeginAgreement() override
    {
        if (CMMORPGBaseApp* app = App())
            app->BeginAgreement();
    }
    int GetAuthState() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetAuthState() : 0;
    }
    int GetTermsReplyValue() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetTermsReplyValue() : CLoginSceneHost::GetTermsReplyValue();
    }
    int GetAgreementRecordFlag() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetAgreementRecordFlag() : 0;
    }
    BOOL SendTermsRecord(int record, DWORD first, DWORD serviceCode, DWORD kindCode, DWORD fourth,
                         const char* accountName, DWORD last) override
    {
        // The record's writer puts the fixed first value 1 and the zero
        // fourth value itself.
        CTavrinOnlineGameBaseSocket* socket = Socket();
        if (socket == NULL || first != 1 || fourth != 0)
            return FALSE;
        if (record == kTermsQueryRecord)
            return socket->SendAuth12(serviceCode, accountName, last, kindCode) > 0;
        if (record == kAgreementRecord)
            return socket->SendAuth13(serviceCode, accountName, last, kindCode) > 0;
        return FALSE;
    }
    DWORD GetServiceCodeAlt() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetServiceCodeAlt() : 0;
    }
    void GetAccountName(CString& out) override
    {
        out.Empty();
        if (CMMORPGBaseApp* app = App())
            app->GetAccountId(out);
    }
    int GetFirstAccountNumber() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetAccountNumber() : 0;
    }
    ITermsAgreement* GetTermsAgreement() override { return &m_terms; }
    void ClearAgreementFlags() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ClearAgreementFlags();
    }

    // The world list and the world chosen.
    void GetWorlds(std::vector<SLoginWorld>& out) override
    {
        out.clear();
        CMMORPGBaseApp* app = App();
        if (app == NULL)
            return;
        const CArray<CWorldInfo, const CWorldInfo&>& worlds = app->GetWorldList();
        for (INT_PTR i = 0; i < worlds.GetSize(); ++i) {
            const CWorldInfo& info = worlds[i];
            SLoginWorld world;
            world.valid = info.valid;
            world.worldId = static_cast<DWORD>(info.worldId);
            world.name = info.name;
            world.host = info.host;
            world.port = static_cast<DWORD>(info.port);
            world.sortKey = info.GetSortKey();
            world.state = static_cast<DWORD>(info.GetState());
            world.users = info.GetUsers();
            world.ruleByte = info.GetRuleByte();
            world.ruleFlags = info.GetRuleFlags();
            world.available = info.HasRules();
            out.push_back(world);
        }
    }
    int GetSelectedDateStatus() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetSelectedDateStatus() : 0;
    }
    BOOL IsSpecialAccount() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->IsSpecialAccount();
    }
    BOOL IsLockedWorldEnabled() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->IsLockedWorldEnabled();
    }
    BOOL IsWorldRealUsersEnabled() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL && app->IsWorldRealUsersEnabled();
    }
    void SetWorldServer(const char* host, int port) override
    {
        if (CMMORPGBaseApp* app = App())
            app->SetWorldServer(host, port);
    }
    void SetCurrentWorldName(LPCWSTR name) override
    {
        if (CMMORPGBaseApp* app = App())
            app->SetCurrentWorldName(name);
    }
    DWORD GetWorldRuleFlags() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetWorldRuleFlags() : 0;
    }
    void SetWorldRuleFlags(DWORD flags) override
    {
        if (CMMORPGBaseApp* app = App())
            app->SetWorldRuleFlags(flags);
    }
    DWORD GetAllowedRuleMask() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetAllowedRuleMask() : 0;
    }

    // The world login.
    void GetWorldServer(CString& host, int& port) override
    {
        CMMORPGBaseApp* app = App();
        if (app == NULL) {
            CLoginSceneHost::GetWorldServer(host, port);
            return;
        }
        host = app->GetWorldHost();
        port = app->GetWorldPort();
    }
    void BeginPrelogin() override
    {
        if (CMMORPGBaseApp* app = App())
            app->BeginPrelogin();
    }
    void ResetPrelogin() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ResetPrelogin();
    }
    int GetPreloginState() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetPreloginState() : CLoginSceneHost::GetPreloginState();
    }
    int GetPreloginReason() override
    {
        CMMORPGBaseApp* app = App();
        return app != NULL ? app->GetPreloginReason() : 0;
    }
    void ResealCredentials() override
    {
        CMMORPGBaseApp* app = App();
        if (app == NULL)
            return;
        CString name, password;
        app->GetAccountName(name);
        app->GetAccountPassword(password);
        app->SetAccountCredentials(name, password);
        // The opened texts do not outlive the call.
        SecureZeroMemory(name.GetBuffer(), static_cast<SIZE_T>(name.GetLength()));
        name.ReleaseBuffer(0);
        SecureZeroMemory(password.GetBuffer(), static_cast<SIZE_T>(password.GetLength()));
        password.ReleaseBuffer(0);
    }
    BOOL SendPrelogin() override
    {
        CMMORPGBaseApp* app = App();
        CMvSocket* socket = GameSocket();
        if (app == NULL || socket == NULL)
            return FALSE;
        CString keyA, keyB;
        app->GetPreloginKeyA(keyA);
        app->GetPreloginKeyB(keyB);
        const BOOL sent = socket->SendPrelogin1(keyA, keyB) >= 0;
        SecureZeroMemory(keyA.GetBuffer(), static_cast<SIZE_T>(keyA.GetLength()));
        keyA.ReleaseBuffer(0);
        SecureZeroMemory(keyB.GetBuffer(), static_cast<SIZE_T>(keyB.GetLength()));
        keyB.ReleaseBuffer(0);
        return sent;
    }

    // Character selection.
    void ResetWorldState() override
    {
        if (CMarivelBaseApp* app = GameApp())
            app->ResetWorldState();
    }
    void ClearNewCharacterMarker() override
    {
        if (CMarivelBaseApp* app = GameApp())
            app->ClearNewCharacterMarker();
    }
    void EndRepairDownload() override
    {
        CMarivelApp* app = MarivelApp();
        if (app != NULL && app->GetFileInstaller().GetState() == kRepairWaitsToEnd)
            app->GetFileInstaller().Reset();
    }
    void BuildEnterText(CString& out) override
    {
        out.Empty();
        if (CMarivelBaseApp* app = GameApp())
            app->BuildEnterText(out);
    }
    void SaveLoginAfterEntry() override
    {
        if (CMarivelApp* app = MarivelApp())
            app->SaveLoginSettings();
    }
    void ClearWorldListState() override
    {
        if (CMMORPGBaseApp* app = App())
            app->ClearWorldListState();
    }
    void UpdateWorldPosition() override
    {
        if (CMarivelBaseApp* app = GameApp())
            app->UpdateWorldPosition();
    }
    int GetWorldSceneId() override
    {
        CMarivelBaseApp* app = GameApp();
        return app != NULL ? app->GetWorldSceneId() : CLoginSceneHost::GetWorldSceneId();
    }
    int SendCharacter1(const SCharaMakeRecord& record, DWORD value) override
    {
        CMvSocket* socket = GameSocket();
        return socket != NULL ? socket->SendCharacter1(record, value) : kNoSocket;
    }
    int SendCharacter2(DWORD characterId, const char* enterText, DWORD world) override
    {
        CMvSocket* socket = GameSocket();
        return socket != NULL ? socket->SendCharacter2(characterId, enterText, world) : kNoSocket;
    }
    int SendCharacter3() override
    {
        CMvSocket* socket = GameSocket();
        return socket != NULL ? socket->SendCharacter3() : kNoSocket;
    }
    int SendCharacter4(DWORD characterId) override
    {
        CMvSocket* socket = GameSocket();
        return socket != NULL ? socket->SendCharacter4(characterId) : kNoSocket;
    }
    int SendCharacter5() override
    {
        CMvSocket* socket = GameSocket();
        return socket != NULL ? socket->SendCharacter5() : kNoSocket;
    }
    int SendCharacter6(DWORD characterId, LPCWSTR text1, LPCWSTR text2, BYTE world, DWORD value) override
    {
        CMvSocket* socket = GameSocket();
        return socket != NULL ? socket->SendCharacter6(characterId, text1, text2, world, value) : kNoSocket;
    }
    int SendCharacter7(DWORD characterId, LPCWSTR text1, LPCWSTR text2) override
    {
        CMvSocket* socket = GameSocket();
        return socket != NULL ? socket->SendCharacter7(characterId, text1, text2) : kNoSocket;
    }

private:
    CArray<CCheckVerInfo, CCheckVerInfo&> m_checks;
    int m_nLastConnectError = 0;
    CAppTermsAgreement m_terms;
};

}  // namespace

ILoginSceneHost* GetAppLoginSceneHost()
{
    static CAppLoginSceneHost host;
    return &host;
}
