// What the terms and world select scenes ask of the application, which is
// built above them: the game socket's login and authentication connections,
// the state the socket events leave, the terms record, the world list and
// the world chosen. The application registers its answers at start-up.
// Without a registered host every request fails the way the application's
// does when it cannot do the work: no connection is made, nothing is sent,
// no terms load and the world list is empty.
#pragma once

#include <vector>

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

class ILoginServerHost
{
public:
    virtual ~ILoginServerHost() {}

    // Connection of the game socket: status 1 connecting, 2 failed,
    // 3 connected, 0 closed; the lost flag is set when it failed or closed
    // while a login step waited.
    virtual void BeginLoginConnect() = 0;
    // 0 when the connect was started; otherwise the connection kit's error.
    virtual int Connect(const char* host, int port, int mode) = 0;
    virtual int GetLastConnectError() = 0;
    virtual int GetConnectStatus() = 0;
    virtual BOOL IsConnectionLost() = 0;
    virtual void CloseLoginConnection() = 0;
    // TRUE, with the status reset to 0, once the socket is down.
    virtual BOOL IsLoginConnectionClosed() = 0;
    virtual void GetLoginServerAddress(CString& host, int& port) = 0;
    virtual void GetAuthServerAddress(CString& host, CString& port) = 0;

    // Login texts of a failure kind (with its number) and of a time-out kind.
    virtual void GetLoginErrorText(int kind, CStringW& out, int number) = 0;
    virtual void GetLoginRetryText(int kind, CStringW& out) = 0;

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

    // World list: status 9 once the end-of-list record arrived.
    virtual int GetWorldListStatus() = 0;
    virtual void BeginWorldListRequest() = 0;
    // FALSE when the request was not sent.
    virtual BOOL SendWorldListRequest() = 0;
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
};

ILoginServerHost* GetLoginServerHost();
// NULL puts the default answers back. Returns the previous host.
ILoginServerHost* SetLoginServerHost(ILoginServerHost* host);
