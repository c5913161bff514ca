// What the login scenes ask of the application, which is built above them:
// the screen fade, the music, the web login (the token exchange), the
// start-up installer, the login server's version check and world list, the
// terms exchange on the authentication connection and the world chosen. The
// application registers its answers at start-up. Without a registered host
// every request fails as the application's does when it cannot do the work:
// no connection is made, nothing is sent, no terms load, the world list is
// empty and the screen has no fade.
#pragma once

#include <vector>

#include "net/CheckVerInfo.h"

struct SCharaMakeRecord;

// One world of the login server's list as the login screens use it.
struct SLoginWorld
{
    SLoginWorld()
        : valid(0), worldId(0), port(0), sortKey(0), state(0), users(0), ruleByte(0), ruleFlags(0), available(FALSE)
    {
    }

    enum { kStateLocked = 8, kStateOpen = 9 };
    enum { kRuleHidesPlain = 0x200 };

    DWORD valid;
    DWORD worldId;
    CStringW name;
    CString host;
    DWORD port;
    DWORD sortKey;  // compared unsigned
    DWORD state;
    int users;
    BYTE ruleByte;
    DWORD ruleFlags;
    // The world carries rules (rule flag bit 0, open, rule byte set).
    BOOL available;
};

// The terms of one kind with the agreement the player gave to them.
class ITermsAgreement
{
public:
    virtual ~ITermsAgreement() {}
    // FALSE when the terms of the entry cannot be loaded.
    virtual BOOL Load(const char* accountName, int accountNumber, int entry) = 0;
    virtual int GetLineCount() = 0;
    virtual LPCWSTR GetLine(int index) = 0;
    // Writes the agreement to the profile (nothing for terms without a version).
    virtual void SetAgreed() = 0;
    virtual void Clear() = 0;
};

class ILoginSceneHost
{
public:
    // The application's connect status and version and world-list statuses.
    enum
    {
        kConnecting = 1,
        kConnected = 3,
        kVersionWaiting = 1,
        kVersionGood = 2,
        kWorldListNone = 0,
        kWorldListRequested = 8,
        kWorldListComplete = 9,
        // The token exchange's result code carrying a detail code.
        kTokenRefused = -152,
    };

    virtual ~ILoginSceneHost() {}

    // The full-screen fade.
    virtual void SetFadeBlack() = 0;
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    virtual BOOL IsFadedIn() = 0;
    virtual BOOL IsFadedOut() = 0;
    virtual BOOL IsFadingIn() = 0;
    virtual BOOL IsFadingOut() = 0;

    // Sound.
    virtual void PlayBgm(int music, float volume) = 0;
    virtual void ReleaseSoundBanks() = 0;
    virtual void SetSoundEnvironment(int environment) = 0;
    // Every sound effect stops but those of banks 6 and 7.
    virtual void StopSoundBanks() = 0;
    virtual void EndMasterFade() = 0;

    // The application's state.
    virtual void ResetLoginFlags() = 0;
    virtual void ResetNetworkState() = 0;
    virtual void ResetAccountInfo() = 0;
    virtual BOOL IsGameWindowMinimized() = 0;
    // The player's age from the web login, 0 when none was received.
    virtual int GetPlayerAge() = 0;

    // The texts of a login failure kind (with its number) and of the
    // question whether to wait on after a time-out of a kind.
    virtual void GetLoginErrorText(int kind, CStringW& out, int number) = 0;
    virtual void GetLoginRetryText(int kind, CStringW& out) = 0;

    // The token exchange: the launcher's access token, sealed in the
    // application, goes out as a bearer header.
    virtual BOOL IsTokenObtained() = 0;
    virtual void GetAccessToken(CString& out) = 0;
    // 1 when the request started.
    virtual int StartTokenExchange(LPCSTR headerLine) = 0;
    virtual BOOL IsWebRequestDone() = 0;
    // The request ended without a result.
    virtual BOOL IsWebRequestAborted() = 0;
    // The finished request's result code (0 success) and detail code.
    virtual int GetWebRequestResult(int* detail) = 0;
    virtual void CloseWebRequest() = 0;

    // The start-up installer (its download of missing data files).
    virtual void StartupDownloadReset() = 0;
    virtual BOOL StartupDownloadHasError() = 0;
    virtual CStringW StartupDownloadErrorText() = 0;
    // No check or install is running or pending.
    virtual BOOL StartupDownloadIsIdle() = 0;
    // A request of the kind is queued; FALSE when the installer cannot take it.
    virtual BOOL StartupDownloadBegin(int kind) = 0;
    // A request is queued or running.
    virtual BOOL StartupDownloadIsBusy() = 0;
    // The installer is finishing in the background.
    virtual BOOL StartupDownloadIsFinishing() = 0;

    // The login server: one unciphered connection for the version check and
    // the world list.
    virtual void BeginLoginConnect() = 0;
    virtual BOOL LoadVersionInfo() = 0;
    virtual DWORD GetExpansionId(int index) = 0;
    virtual DWORD GetClientVersion() = 0;
    virtual BOOL AllocNoticeBuffer() = 0;
    virtual BOOL SetCheckVersionList(const std::vector<CCheckVerInfo>& entries) = 0;
    virtual void BeginVersionCheck() = 0;
    virtual void GetLoginServerAddress(CString& host, int& port) = 0;
    // Connection of the game socket in a mode (1 login, 3 authentication):
    // 0 when the connect was started; otherwise the connection kit's error,
    // kept for GetLastConnectError. Status 1 connecting, 2 failed,
    // 3 connected, 0 closed; the lost flag is set when it failed or closed
    // while a login step waited.
    virtual int Connect(const char* host, int port, int mode) = 0;
    virtual int GetLastConnectError() = 0;
    virtual int GetConnectStatus() = 0;
    virtual BOOL IsConnectionLost() = 0;
    virtual void PrepareVersionSend() = 0;
    virtual BOOL SendVersionCheck() = 0;
    virtual int GetVersionStatus() = 0;
    virtual int GetWorldListStatus() = 0;
    virtual void BeginWorldListRequest() = 0;
    // FALSE when the socket refused the record.
    virtual BOOL SendWorldListRequest() = 0;
    virtual void CloseLoginConnection() = 0;
    // TRUE, with the status reset to 0, once the socket is down.
    virtual BOOL IsLoginConnectionClosed() = 0;
    virtual BOOL FindUpdateRequiredEntry() = 0;
    // The server's notice text (UTF-8) and its pages, cut at each "^p".
    virtual CStringA GetNoticeText() = 0;
    virtual void SplitNoticePages(std::vector<CStringA>& pages) = 0;
    virtual void ReleaseVersionList() = 0;
    virtual void ReleaseNoticeBuffer() = 0;

    virtual void GetAuthServerAddress(CString& host, CString& port) = 0;
    // Terms exchange on the authentication connection: state 1 waiting for
    // the terms reply, 2 arrived (with the reply value, 0 nothing to agree),
    // 3 waiting for the agreement reply, 4 arrived (record flag 1 when its
    // value was 0 or more).
    virtual void BeginTermsQuery() = 0;
    virtual void BeginAgreement() = 0;
    virtual int GetAuthState() = 0;
    virtual int GetTermsReplyValue() = 0;
    virtual int GetAgreementRecordFlag() = 0;
    // Record 12 (query) or 13 (agreement); FALSE when not sent.
    virtual BOOL SendTermsRecord(int record, DWORD first, DWORD serviceCode, DWORD kindCode, DWORD fourth,
                                 const char* accountName, DWORD last) = 0;
    virtual DWORD GetServiceCodeAlt() = 0;
    virtual void GetAccountName(CString& out) = 0;
    // The first account's number, 0 when there is none.
    virtual int GetFirstAccountNumber() = 0;
    virtual ITermsAgreement* GetTermsAgreement() = 0;
    virtual void ClearAgreementFlags() = 0;

    // The world list as the login server sent it.
    virtual void GetWorlds(std::vector<SLoginWorld>& out) = 0;
    // The chosen account's play-period status: 3 expired, 5 none.
    virtual int GetSelectedDateStatus() = 0;
    virtual BOOL IsSpecialAccount() = 0;
    virtual BOOL IsLockedWorldEnabled() = 0;
    virtual BOOL IsWorldRealUsersEnabled() = 0;
    virtual void SetWorldServer(const char* host, int port) = 0;
    virtual void SetCurrentWorldName(LPCWSTR name) = 0;
    virtual DWORD GetWorldRuleFlags() = 0;
    virtual void SetWorldRuleFlags(DWORD flags) = 0;
    virtual DWORD GetAllowedRuleMask() = 0;

    // The world login on the game connection. The pre-login state: 1 waiting,
    // 2 accepted, any other value refused with the refusal reason.
    enum { kPreloginWaiting = 1, kPreloginAccepted = 2 };
    // The game connection's admission: refused by the notice, admitted.
    enum { kAdmissionRefused = 4, kAdmitted = 5 };
    virtual void GetWorldServer(CString& host, int& port) = 0;
    virtual void BeginPrelogin() = 0;
    virtual void ResetPrelogin() = 0;
    virtual int GetPreloginState() = 0;
    virtual int GetPreloginReason() = 0;
    // Opens the sealed account id and password and seals them again.
    virtual void ResealCredentials() = 0;
    // The pre-login request with the two sealed key texts the authentication
    // left; the application opens them itself, so that they never pass
    // through a scene. FALSE when it was not sent.
    virtual BOOL SendPrelogin() = 0;

    // Character selection: the world state cleared before the list is
    // fetched, the new-character marker, the start-up repair download ended
    // when it waits in its last state.
    virtual void ResetWorldState() = 0;
    virtual void ClearNewCharacterMarker() = 0;
    virtual void EndRepairDownload() = 0;
    // The text sent with the entry request: the machine id as 32 lower-case
    // hex digits, empty when it cannot be made.
    virtual void BuildEnterText(CString& out) = 0;
    // The login settings saved when the application keeps local records.
    virtual void SaveLoginAfterEntry() = 0;
    // The world select scene fetches the world list again.
    virtual void ClearWorldListState() = 0;
    // The world position taken over after an entry and the world scene it
    // names (14 to 24).
    virtual void UpdateWorldPosition() = 0;
    virtual int GetWorldSceneId() = 0;
    // The category-10 requests on the game connection: the sender's answer,
    // negative when nothing went out.
    virtual int SendCharacter1(const SCharaMakeRecord& record, DWORD value) = 0;
    virtual int SendCharacter2(DWORD characterId, const char* enterText, DWORD world) = 0;
    virtual int SendCharacter3() = 0;
    virtual int SendCharacter4(DWORD characterId) = 0;
    virtual int SendCharacter5() = 0;
    virtual int SendCharacter6(DWORD characterId, LPCWSTR text1, LPCWSTR text2, BYTE world, DWORD value) = 0;
    virtual int SendCharacter7(DWORD characterId, LPCWSTR text1, LPCWSTR text2) = 0;
};

// The answers without an application: no fade (the screen counts as faded
// either way), no sound, no token, an idle installer that takes no request,
// no version information (the version check fails with its first text), no
// connection and no terms.
// The application derives its host from it.
class CLoginSceneHost : public ILoginSceneHost
{
public:
    void SetFadeBlack() override;
    void FadeIn() override;
    void FadeOut() override;
    BOOL IsFadedIn() override;
    BOOL IsFadedOut() override;
    BOOL IsFadingIn() override;
    BOOL IsFadingOut() override;
    void PlayBgm(int music, float volume) override;
    void ReleaseSoundBanks() override;
    void SetSoundEnvironment(int environment) override;
    void StopSoundBanks() override;
    void EndMasterFade() override;
    void ResetLoginFlags() override;
    void ResetNetworkState() override;
    void ResetAccountInfo() override;
    BOOL IsGameWindowMinimized() override;
    int GetPlayerAge() override;
    void GetLoginErrorText(int kind, CStringW& out, int number) override;
    void GetLoginRetryText(int kind, CStringW& out) override;
    BOOL IsTokenObtained() override;
    void GetAccessToken(CString& out) override;
    int StartTokenExchange(LPCSTR headerLine) override;
    BOOL IsWebRequestDone() override;
    BOOL IsWebRequestAborted() override;
    int GetWebRequestResult(int* detail) override;
    void CloseWebRequest() override;
    void StartupDownloadReset() override;
    BOOL StartupDownloadHasError() override;
    CStringW StartupDownloadErrorText() override;
    BOOL StartupDownloadIsIdle() override;
    BOOL StartupDownloadBegin(int kind) override;
    BOOL StartupDownloadIsBusy() override;
    BOOL StartupDownloadIsFinishing() override;
    void BeginLoginConnect() override;
    BOOL LoadVersionInfo() override;
    DWORD GetExpansionId(int index) override;
    DWORD GetClientVersion() override;
    BOOL AllocNoticeBuffer() override;
    BOOL SetCheckVersionList(const std::vector<CCheckVerInfo>& entries) override;
    void BeginVersionCheck() override;
    void GetLoginServerAddress(CString& host, int& port) override;
    int Connect(const char* host, int port, int mode) override;
    int GetLastConnectError() override;
    int GetConnectStatus() override;
    BOOL IsConnectionLost() override;
    void PrepareVersionSend() override;
    BOOL SendVersionCheck() override;
    int GetVersionStatus() override;
    int GetWorldListStatus() override;
    void BeginWorldListRequest() override;
    BOOL SendWorldListRequest() override;
    void CloseLoginConnection() override;
    BOOL IsLoginConnectionClosed() override;
    BOOL FindUpdateRequiredEntry() override;
    CStringA GetNoticeText() override;
    void SplitNoticePages(std::vector<CStringA>& pages) override;
    void ReleaseVersionList() override;
    void ReleaseNoticeBuffer() override;
    void GetAuthServerAddress(CString& host, CString& port) override;
    void BeginTermsQuery() override;
    void BeginAgreement() override;
    int GetAuthState() override;
    int GetTermsReplyValue() override;
    int GetAgreementRecordFlag() override;
    BOOL SendTermsRecord(int record, DWORD first, DWORD serviceCode, DWORD kindCode, DWORD fourth, const char* accountName, DWORD last) override;
    DWORD GetServiceCodeAlt() override;
    void GetAccountName(CString& out) override;
    int GetFirstAccountNumber() override;
    ITermsAgreement* GetTermsAgreement() override;
    void ClearAgreementFlags() override;
    void GetWorlds(std::vector<SLoginWorld>& out) override;
    int GetSelectedDateStatus() override;
    BOOL IsSpecialAccount() override;
    BOOL IsLockedWorldEnabled() override;
    BOOL IsWorldRealUsersEnabled() override;
    void SetWorldServer(const char* host, int port) override;
    void SetCurrentWorldName(LPCWSTR name) override;
    DWORD GetWorldRuleFlags() override;
    void SetWorldRuleFlags(DWORD flags) override;
    DWORD GetAllowedRuleMask() override;
    void GetWorldServer(CString& host, int& port) override;
    void BeginPrelogin() override;
    void ResetPrelogin() override;
    int GetPreloginState() override;
    int GetPreloginReason() override;
    void ResealCredentials() override;
    BOOL SendPrelogin() override;
    void ResetWorldState() override;
    void ClearNewCharacterMarker() override;
    void EndRepairDownload() override;
    void BuildEnterText(CString& out) override;
    void SaveLoginAfterEntry() override;
    void ClearWorldListState() override;
    void UpdateWorldPosition() override;
    int GetWorldSceneId() override;
    int SendCharacter1(const SCharaMakeRecord& record, DWORD value) override;
    int SendCharacter2(DWORD characterId, const char* enterText, DWORD world) override;
    int SendCharacter3() override;
    int SendCharacter4(DWORD characterId) override;
    int SendCharacter5() override;
    int SendCharacter6(DWORD characterId, LPCWSTR text1, LPCWSTR text2, BYTE world, DWORD value) override;
    int SendCharacter7(DWORD characterId, LPCWSTR text1, LPCWSTR text2) override;
};

ILoginSceneHost* GetLoginSceneHost();
// NULL puts the default answers back. Returns the previous host.
ILoginSceneHost* SetLoginSceneHost(ILoginSceneHost* host);

// The message ids of the login failure kinds (the refusal reason chooses
// among kind 41's texts) and of the time-out question kinds; 0 for none.
UINT GetLoginErrorTextId(int kind, int number);
UINT GetLoginRetryTextId(int kind);

// The notice text cut into pages at each "^p": a CR LF right after a marker
// is dropped, multi-byte sequences are stepped over whole, empty pages are
// skipped.
void SplitNoticeText(const char* text, std::vector<CStringA>& pages);
