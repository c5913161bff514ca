// The online layer of the application: start-up order and boot errors, the
// localisation record, the "Special" registry switches, the single-instance
// rule, the resource library and main window class, the services started
// before the frame (socket, network library, recent chat log), the sealed
// credential store, and the network service with the connection, version,
// world-list, notice and login state it keeps.
#pragma once

#include "app/GameWinApp.h"
#include "app/online/OnlineServices.h"
#include "data/objects/MutexObject.h"
#include "world/services/CharacterServices.h"

class CTavrinOnlineGameBaseSocket;
class CVceSocket;
class CCallHttpsRequest;
class CMMORPGBaseVersionInfo;

class CMMORPGBaseApp : public CGameWinApp
{
    DECLARE_DYNAMIC(CMMORPGBaseApp)

public:
    enum { kChatLogBytes = 65536, kNoticeTextBytes = 8192, kReplyTimeoutSeconds = 10 };
    static const DWORD kRuleMaskBits = 0x1FF;

    explicit CMMORPGBaseApp(LPCTSTR lpszAppName = NULL);
    virtual ~CMMORPGBaseApp();

    // Framework and engine operations replaced here.
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual void GetAppTitle(CString& title);
    virtual BOOL OnIdleFrame(LONG count);
    virtual void IdleSleep();
    virtual void LoadSettings();
    virtual const char* GetProfileName();

    // Login and phase state.
    virtual void SetCharacterActive(BOOL active);
    virtual BOOL IsExpectedClose(int reason);
    virtual int IsCloseReasonReported(int reason) { (void)reason; return 0; }
    // The first answer entry in state 2 (a newer version is required), NULL when none.
    virtual CVersionUpdateInfo* FindUpdateRequiredEntry();
    virtual void UpdateVersionReplyLevel();
    virtual BOOL IsLocalDataNoticeSet() { return m_nLocalDataNoticeValue != 0; }
    virtual BOOL IsStaffAccount();
    virtual BOOL IsCodePageSwitch936() = 0;
    virtual BOOL IsCodePageSwitchAlt() = 0;
    virtual BOOL UseHttps();
    virtual BOOL IsWorldRealUsersEnabled();
    virtual BOOL IsLockedWorldEnabled();
    virtual void GetServiceCodes(CArray<DWORD, DWORD>& codes);
    virtual BOOL LoadAuthCommandFile(CString& address);
    virtual BOOL LoadServerListFile(CArray<CSwpIpInfo, const CSwpIpInfo&>& list, int* mode);
    virtual void MergeServerList();
    virtual BOOL UpdateNetwork();
    virtual void UpdateKeepAlive() {}
    virtual const char* GetMutexName() { return "Tavrin MMORPG Games Mutex"; }
    virtual const char* GetFrameClassName() { return "Tavrin MMORPG Games MainFrame"; }
    virtual UINT GetFrameClassStyle() { return 0; }
    virtual HCURSOR GetFrameClassCursor() { return ::LoadCursor(NULL, IDC_ARROW); }
    virtual HBRUSH GetFrameClassBrush() { return NULL; }
    virtual HICON GetFrameClassIcon() { return NULL; }
    virtual HICON GetFrameClassSmallIcon() { return NULL; }
    virtual const char* GetResourceDllName() { return NULL; }
    // The frame period (the engine's frame clock keeps the running one).
    virtual DWORD GetFramePeriod() { return 50; }
    virtual DWORD GetNetworkInterval() { return 200; }
    virtual DWORD GetPingInterval() { return 30000; }
    virtual void ResetPingTimer();
    virtual BOOL IsOnline();
    virtual CTavrinOnlineGameBaseSocket* GetSocket() = 0;
    // The chat-server socket, run with the game socket; none in this layer.
    virtual CVceSocket* GetChatSocket() { return NULL; }
    virtual DWORD GetServiceCode() = 0;
    virtual DWORD GetServiceCodeAlt() = 0;
    virtual int GetExpansionId(int n) { return n + 10000; }
    virtual const char* GetLoginServerHost() = 0;
    virtual int GetLoginServerPort() = 0;
    virtual const char* GetProductName() { return m_strProductName; }
    virtual int GetBaseExpansionId() { return GetExpansionId(0); }
    virtual int GetClientKindCode() { return 40000; }
    virtual DWORD GetVersionServiceCode() { return GetServiceCode(); }
    virtual int GetClientVersion() { return m_nClientVersion; }
    virtual BOOL ReadClientVersion(CMMORPGBaseVersionInfo& info);
    virtual BOOL LoadClientVersion();
    virtual int GetDefaultCodePage() { return (int)::GetACP(); }
    virtual int ValidateCodePage(int cp) { return IsSupportedCodePage(cp) ? cp : GetDefaultCodePage(); }
    virtual BOOL IsSupportedCodePage(int cp) { return cp == 932 || cp == 949 || cp == 950; }
    virtual DWORD GetServiceCodeChecked() { return GetServiceCode(); }
    virtual void OnSystemReportFailed() {}
    virtual void OnSystemReportDone() {}
    virtual int InitServices();
    virtual void ExitServices();
    virtual BOOL LoadLocalizeFromResource(int id, int code, int type);
    virtual BOOL LoadLocalizeFromFile(const char* name, int code);
    virtual const char* GetLocalizeFileName() { return NULL; }
    virtual int GetLocalizeCode() { return 0; }
    virtual BOOL GetLocalizeResource(int* id, int* type) { (void)id; (void)type; return FALSE; }
    virtual void LoadRegistrySettings();
    virtual void ShowNoticeBox() {}
    virtual void OnSocketEvent(int kind, int a, int b, int c, void* d);
    virtual void OnBaseMessage(int kind, int type, int b, int code, void* record);
    virtual void OnAuthMessage(int kind, int type, int b, int c, void* values);
    virtual void OnGameMessage(int kind, int category, int a, int b, void* c) { (void)kind; (void)category; (void)a; (void)b; (void)c; }
    virtual void OnConnectionError(int reason);
    virtual void OnDisconnected(int why, int reason) { (void)why; (void)reason; }
    virtual void OnRequestFailed(int kind, int reason) { (void)kind; (void)reason; }
    virtual void OnBootError(int code);

    // Web requests: one current request, parked ones whose worker still runs.
    enum EWebParser { kWebParserNone, kWebParserToken, kWebParserAccountList, kWebParserTemporaryAccount };
    enum { kWebRequestMessage = 0x8201 };
    BOOL CreateWebRequest(int parser);
    void ReleaseWebRequest(BOOL wait);
    void PurgeWebRequests();
    void CancelAllWebRequests();
    int RequestTokenExchange(const CString& headerLine);
    int RequestAccountList(const char* name, const char* password, const char* third, const char* fourth);
    int RequestTemporaryAccount();
    int RequestReadCommand();
    void BuildRegistrationMailUrl(CString& out);
    CArray<CAccountInfo, const CAccountInfo&>& GetAccountList() { return m_accountList; }
    CArray<CAccountInfo, const CAccountInfo&>& GetFullAccountList() { return m_fullAccountList; }
    // The account messages of the last account list, confirmed by the read command.
    CArray<CAccountInfo, const CAccountInfo&>& GetAccountMessages() { return m_accountMessages; }
    int GetAccountListExtra() const { return m_nAccountListExtra; }
    // The token service's host[:port]: the "Special" override of the host
    // that "auth_test" picks when set and not empty, else the built-in one.
    void GetTokenServiceHost(CString& host);
    BOOL IsWebRequestAnswered() const;
    BOOL IsWebRequestClosed() const;
    LRESULT OnWebRequestMessage(WPARAM kind, LPARAM data);
    void OnWebRequestDone(int kind, CCallHttpsRequest* request);
    void ParseAccountList(const CStringArray& lines);
    int GetWebResult() const { return m_nWebResult; }
    int GetWebResultDetail() const { return m_nWebResultDetail; }
    CCallHttpsRequest* GetWebRequest() const { return m_pWebRequest; }
    INT_PTR GetParkedWebRequestCount() const { return m_parkedWebRequests.GetSize(); }
    void SetTokenAge(int age) { m_nTokenAge = age; }
    int GetTokenAge() const { return m_nTokenAge; }
    void SetTokenObtained(BOOL obtained) { m_bTokenObtained = obtained; }
    BOOL IsTokenObtained() const { return m_bTokenObtained; }

    // Start of the game's clocks (frame and network).
    void StartClocks();

    // Sealed credential store.
    void GetAccountName(CString& out) { OpenSlot(m_sealedAccount, out); }
    void GetAccountPassword(CString& out) { OpenSlot(m_sealedPassword, out); }
    void GetThirdCredential(CString& out) { OpenSlot(m_sealedThird, out); }
    void GetFourthCredential(CString& out) { OpenSlot(m_sealedFourth, out); }
    void GetLauncherParameter(CString& out) { OpenSlot(m_sealedLauncher, out); }
    void GetAccessToken(CString& out) { OpenSlot(m_sealedAccess, out); }
    void GetRefreshToken(CString& out) { OpenSlot(m_sealedRefresh, out); }
    void SetAccountCredentials(const char* name, const char* password)
    {
        SealSlot(m_sealedAccount, name);
        SealSlot(m_sealedPassword, password);
    }
    void SetAccountName(const char* name) { SealSlot(m_sealedAccount, name); }
    void SetThirdCredential(const char* text) { SealSlot(m_sealedThird, text); }
    void SetLauncherParameter(const char* text) { SealSlot(m_sealedLauncher, text); }
    void SetAccessToken(const char* text) { SealSlot(m_sealedAccess, text); }
    void SetRefreshToken(const char* text) { SealSlot(m_sealedRefresh, text); }
    void ClearFourthCredential() { m_sealedFourth.Empty(); }
    void OpenSealedText(CString& out, const char* sealed);
    void SealText(CString& out, const char* plain);

    BOOL OpenUrl(const char* address);

    // System-information report lines and recent chat log.
    void StartSystemReport(HWND window, UINT message);
    LRESULT OnSystemReportMessage(WPARAM kind, LPARAM data);
    const CStringArray& GetReportLines() const { return m_reportLines; }
    CSystemInfoCollector& GetReportCollector() { return m_reportCollector; }
    void ClearReportLines() { m_reportLines.RemoveAll(); }
    BOOL AppendChatLog(int number, const wchar_t* name, const wchar_t* text);
    BOOL SnapshotChatLog();
    const char* GetChatLogSnapshot() const { return m_pChatLogSnapshot; }
    void EndChatLogSnapshot() {}
    const char* GetChatLog() const { return m_pChatLog; }

    DWORD GetGameClockNow() const;
    int GetCodePage() const { return m_nCodePage; }
    BOOL IsMultiInstance() const { return m_bMultiInstance; }
    int GetNetworkTimeout() const { return m_nNetworkTimeout; }
    // While at least 1 the main window shows the wait cursor.
    int m_nWaitCursorCount;
    __int64 m_calendarTime;

    // Connection and phase state.
    void BeginConnect() { m_nConnectionState = 1; m_bCloseFlag = FALSE; }
    BOOL ReleaseConnection();
    void CloseGameConnection();
    void BeginVersionCheck() { m_nVersionReplyLevel = 1; }
    void RaiseVersionReplyLevel(int level);
    void ResetWorldListState() { m_nWorldListState = 0; ResetPingTimer(); }
    void BeginWorldListWait() { m_nWorldListState = 8; ResetPingTimer(); }
    void BeginLocalDataNotice() { m_nLocalDataNoticeState = 1; }
    void ResetLoginState() { m_nLoginState = 0; m_dwPingInterval = 0; }
    void BeginLogin() { m_nLoginState = 1; m_nLoginResult = 0; }
    void SetLoginResult(BOOL failed, int code);
    void BeginAuthentication() { m_nAuthState = 1; m_nAuthValue = 1; }
    void BeginAuthenticationCheck() { m_nAuthState = 3; m_bAuthResult = FALSE; }
    void ResetLocalDataNotice() { m_nLocalDataNoticeValue = 1; m_bNoLocalData = FALSE; }
    void SetAccountNumbers(int number, DWORD flags) { m_nAccountNumber = m_nAccountNumberCopy = number; m_dwAccountFlags = flags; }
    int GetAccountNumber() const { return m_nAccountNumber; }
    DWORD GetAccountFlags() const { return m_dwAccountFlags; }
    void SetWorldAddress(const char* address, int port) { m_strWorldAddress = address ? address : ""; m_nWorldPort = port; }
    const CString& GetWorldAddress() const { return m_strWorldAddress; }
    int GetWorldPort() const { return m_nWorldPort; }
    void SetSlotCount(WORD n) { m_wSlotCount = n; }
    WORD GetSlotCount() const { return m_wSlotCount; }
    void SetServiceAddress(const char* address) { m_strServiceAddress = address ? address : ""; }
    const CString& GetServiceAddress() const { return m_strServiceAddress; }
    static int AgreementStateToCode(int state);

    // Version-update list, notice text, world list.
    // The answer list of a version check, one entry per check; FALSE when empty.
    BOOL SetCheckVersionList(const CArray<CCheckVerInfo, CCheckVerInfo&>& checks);
    void ReleaseVersionList();
    CVersionUpdateInfo* FindUpdateInfo(DWORD serviceCode, DWORD kindCode);
    CVersionUpdateInfoList* GetUpdateInfoList() const { return m_pUpdateList; }
    BOOL AllocNoticeText();
    void FreeNoticeText();
    void AppendNoticeText(const void* bytes, int n);
    // Lines between the "^p" markers, copied out so that they outlive the block.
    BOOL SplitNoticeText(CStringArray& lines);
    const char* GetNoticeText() const { return m_pNoticeText; }
    int GetNoticeLength() const { return m_nNoticeLength; }
    BOOL SetWorldCount(int n);
    CWorldInfo* StoreWorldInfo(const CWorldInfo& record);
    BOOL HasOpenSpecialWorld();
    CArray<CWorldInfo, const CWorldInfo&>& GetWorldList() { return m_worlds; }
    void GetLoginServerAddress(CString& host, int& port);

    // What the login scenes call: the login connection, the version check,
    // the world list and the chosen world, the terms exchange, the web login
    // values and the chosen account.
    void BeginLoginConnect() { BeginConnect(); }
    void CloseLoginConnection();
    // TRUE, with the status back to 0, once the socket neither connects nor is connected.
    BOOL IsLoginConnectionClosed() { return ReleaseConnection(); }
    int GetLoginConnectStatus() const { return m_nConnectionState; }
    BOOL IsLoginConnectionLost() const { return m_bCloseFlag; }
    virtual void ResetNetworkState();
    void ResetLoginFlags() { m_nLoginFlagA = 1; m_nLoginFlagB = 0; }
    int GetLoginFlagA() const { return m_nLoginFlagA; }
    int GetLoginFlagB() const { return m_nLoginFlagB; }
    // Seconds after which a waiting login step gives up.
    int GetReplyTimeoutSeconds() const { return kReplyTimeoutSeconds; }
    BOOL LoadVersionInfo() { return LoadClientVersion(); }
    int GetVersionStatus() const { return m_nVersionReplyLevel; }
    BOOL AllocNoticeBuffer() { return AllocNoticeText(); }
    void ReleaseNoticeBuffer() { FreeNoticeText(); }
    BOOL SplitNoticePages(CStringArray& pages) { return SplitNoticeText(pages); }
    void PrepareVersionSend() { ResetWorldListState(); }
    void BeginWorldListRequest() { BeginWorldListWait(); }
    void ClearWorldListState() { ResetWorldListState(); }
    int GetWorldListStatus() const { return m_nWorldListState; }
    BOOL HasKind9World() { return HasOpenSpecialWorld(); }
    void AddWorldRuleFlags(DWORD flags) { m_dwWorldRuleFlags |= flags; }
    DWORD GetWorldRuleFlags() const { return m_dwWorldRuleFlags; }
    void SetWorldRuleFlags(DWORD flags) { m_dwWorldRuleFlags = flags; }
    void SetAllowedRuleMask(DWORD mask) { m_dwAllowedRuleMask = mask & kRuleMaskBits; }
    DWORD GetAllowedRuleMask() const { return m_dwAllowedRuleMask; }
    void SetWorldServer(const char* host, int port) { SetWorldAddress(host, port); }
    const CString& GetWorldHost() const { return GetWorldAddress(); }
    void SetCurrentWorldName(const wchar_t* name) { m_strCurrentWorldName = name != NULL ? name : L""; }
    const CStringW& GetCurrentWorldName() const { return m_strCurrentWorldName; }
    void BeginTermsQuery() { BeginAuthentication(); }
    void BeginAgreement() { BeginAuthenticationCheck(); }
    int GetAuthState() const { return m_nAuthState; }
    int GetTermsReplyValue() const { return m_nAuthValue; }
    BOOL GetAgreementRecordFlag() const { return m_bAuthResult; }
    void ClearAgreementFlags() { m_nAuthValue = 0; m_bAuthResult = FALSE; }
    // The web login's player age (0 without a web login); whether this run
    // already holds the exchanged token is the web block's flag.
    int GetPlayerAge() const { return m_nPlayerAge; }
    void SetPlayerAge(int age) { m_nPlayerAge = age; }
    void GetAccountId(CString& out) { GetAccountName(out); }
    void SetSelectedAccount(int number, DWORD second) { SetAccountNumbers(number, second); }
    int GetSelectedAccount() const { return m_nAccountNumber; }
    void SetSelectedServiceCode(DWORD code) { m_dwSelectedServiceCode = code; }
    DWORD GetSelectedServiceCode() const { return m_dwSelectedServiceCode; }
    void SetSelectedDateStatus(BYTE status) { m_bySelectedDateStatus = status; }
    BYTE GetSelectedDateStatus() const { return m_bySelectedDateStatus; }
    BOOL IsSpecialAccount() { return IsStaffAccount(); }
    void ResetAccountInfo();
    // The pre-login on the game connection: 1 waiting, 2 accepted, 4 refused
    // with the reason; its two key texts are the access-token and
    // refresh-token slots the authentication left.
    void BeginPrelogin() { BeginLogin(); }
    void ResetPrelogin() { m_nLoginState = 0; }
    int GetPreloginState() const { return m_nLoginState; }
    int GetPreloginReason() const { return m_nLoginResult; }
    void GetPreloginKeyA(CString& out) { GetAccessToken(out); }
    void GetPreloginKeyB(CString& out) { GetRefreshToken(out); }

    // A version record as the socket decodes it (types 34 and 36).
    struct CVersionRecord
    {
        DWORD serviceCode;
        DWORD kindCode;
        int count;
        int index;
        const BYTE* chunk;
        int chunkLength;
        const char* firstText;
        const char* secondText;
        int result;
    };
    void OnVersionRecord(int type, const CVersionRecord& record);

    int m_nConnectionState;
    BOOL m_bCloseFlag;
    int m_nVersionReplyLevel;
    int m_nWorldListState;
    int m_nLocalDataNoticeState;
    int m_nLoginState;
    int m_nLoginResult;
    int m_nLoginSubState;
    int m_nAuthState;
    int m_nAuthValue;
    BOOL m_bAuthResult;
    int m_nLocalDataNoticeValue;
    BOOL m_bNoLocalData;
    DWORD m_dwNetworkInterval;
    DWORD m_dwNetworkTime;
    DWORD m_dwPingInterval;
    DWORD m_dwPingTime;

protected:
    // The network library start (0 or its error) and the chat-log block
    // allocation, kept apart so that a failing system can be stood in for.
    virtual int StartNetworkLibrary();
    virtual char* AllocChatLogBlock();
    // Reads a DWORD of "Special" (or of a subkey of it); FALSE when missing or not a DWORD.
    HKEY OpenProfileKey(const char* subKey);
    HKEY OpenSpecialKey(const char* subKey);
    BOOL ReadSpecialDword(const char* subKey, const char* value, DWORD* out);
    // Reads a DWORD of the application's own key ("auth_test").
    BOOL ReadProfileDword(const char* value, DWORD* out);
    BOOL ReadSpecialString(const char* subKey, const char* value, CString& out);

    int m_nCodePage;
    CString m_strProductName;
    int m_nClientVersion;
    CMutexObject m_instanceMutex;
    BOOL m_bMultiInstance;
    int m_nNetworkTimeout;
    HINSTANCE m_hResourceDll;

private:
    void OpenSlot(const CString& slot, CString& out);
    void SealSlot(CString& slot, const char* plain);

    CString m_sealedAccount, m_sealedPassword, m_sealedThird, m_sealedFourth;
    CString m_sealedLauncher, m_sealedAccess, m_sealedRefresh;
    char* m_pChatLog;
    char* m_pChatLogSnapshot;
    CStringArray m_reportLines;
    CSystemInfoCollector m_reportCollector;
    UINT m_nTimerPeriod;
    DWORD m_dwClockStartTime;

    CString m_strServiceAddress;
    CVersionUpdateInfoList* m_pUpdateList;
    char* m_pNoticeText;
    int m_nNoticeLength;
    CArray<CWorldInfo, const CWorldInfo&> m_worlds;
    CString m_strWorldAddress;
    int m_nWorldPort;
    WORD m_wSlotCount;
    CCallHttpsRequest* m_pWebRequest;
    CArray<CCallHttpsRequest*, CCallHttpsRequest*> m_parkedWebRequests;
    int m_nWebParser;
    int m_nWebResult;
    int m_nWebResultDetail;
    int m_nTokenAge;
    BOOL m_bTokenObtained;
    CArray<CAccountInfo, const CAccountInfo&> m_accountList;
    CArray<CAccountInfo, const CAccountInfo&> m_fullAccountList;
    CArray<CAccountInfo, const CAccountInfo&> m_accountMessages;
    int m_nAccountListExtra;
    int m_nAccountNumber;
    int m_nAccountNumberCopy;
    DWORD m_dwAccountFlags;
    int m_nLoginFlagA = 0;
    int m_nLoginFlagB = 0;
    DWORD m_dwWorldRuleFlags = 0;
    DWORD m_dwAllowedRuleMask = 0;
    CStringW m_strCurrentWorldName;
    int m_nPlayerAge = 0;
    DWORD m_dwSelectedServiceCode = 0;
    BYTE m_bySelectedDateStatus = 0;
};

// The running application object as the online layer (NULL when there is none).
CMMORPGBaseApp* GetBaseApp();
int GetClientCodePage();
