// What the start, warning, start-select and start-information scenes ask of
// the application, which is built above them: the screen fade, the music,
// the web login (the token exchange), the start-up installer and the login
// server's version check and world list. The application registers its
// answers at start-up. Without a registered host every request fails as the
// application's does when it cannot do the work, and the screen has no fade.
#pragma once

#include <vector>

// One version-check entry: a component the login server verifies.
struct CCheckVerInfo
{
    DWORD id;
    DWORD version;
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

    // The texts of a login failure and of the question whether to wait on.
    virtual CStringW GetLoginErrorText(int kind, int number) = 0;
    virtual CStringW GetLoginRetryText(int kind) = 0;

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
    // 0 when the connection is under way; otherwise the connection kit's
    // last error code in *error.
    virtual int ConnectLoginServer(LPCSTR host, int port, int* error) = 0;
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
    virtual BOOL IsLoginConnectionClosed() = 0;
    virtual BOOL FindUpdateRequiredEntry() = 0;
    // The server's notice text (UTF-8) and its pages, cut at each "^p".
    virtual CStringA GetNoticeText() = 0;
    virtual void SplitNoticePages(std::vector<CStringA>& pages) = 0;
    virtual void ReleaseVersionList() = 0;
    virtual void ReleaseNoticeBuffer() = 0;
};

// The answers without an application: no fade (the screen counts as faded
// either way), no sound, no token, an idle installer that takes no request,
// and no version information, so the version check fails with its first text.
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
    CStringW GetLoginErrorText(int kind, int number) override;
    CStringW GetLoginRetryText(int kind) override;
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
    int ConnectLoginServer(LPCSTR host, int port, int* error) override;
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
};

ILoginSceneHost* GetLoginSceneHost();
// NULL puts the default answers back. Returns the previous host.
ILoginSceneHost* SetLoginSceneHost(ILoginSceneHost* host);

// The text ids of the login failure kinds these scenes show.
UINT GetLoginErrorTextId(int kind);

// The notice text cut into pages at each "^p": a CR LF right after a marker
// is dropped, multi-byte sequences are stepped over whole, empty pages are
// skipped.
void SplitNoticeText(const char* text, std::vector<CStringA>& pages);
