// What the login, logout and user notice handlers change of the application:
// its login state, account data and sealed texts, and the frame's pending
// scene. The application sits above the handlers, so it implements this and
// installs itself at start-up; with none installed those handlers change
// nothing of the application.
#pragma once

class ILoginAccountHost
{
public:
    // Failed: state 4 with the result; else state 2 and the ping timer restarted.
    virtual void SetLoginResult(BOOL failed, int result) = 0;
    virtual void SetAccountValue(WORD value) = 0;
    // The 32-bit account value of the launcher login.
    virtual void SetLauncherAccountValue(DWORD value) = 0;
    // The account id (kept twice) and the account flags.
    virtual void SetAccountNumbers(int accountId, DWORD flags) = 0;
    // The second account record takes the flags too.
    virtual void SetSecondAccountFlags(DWORD flags) = 0;
    // The login name, sealed; the second sealed text is cleared.
    virtual void KeepLoginName(const char* name) = 0;
    // The access-token and refresh-token slots of the sealed credentials.
    virtual void KeepAccountTokens(const char* accessToken, const char* refreshToken) = 0;
    // 1 while the player leaves the world towards the character selection.
    virtual BOOL IsBackToSelection() = 0;
    // Login state 0 and the game connection closed.
    virtual void ResetLoginState() = 0;
    virtual void SetPendingScene(int sceneId, int param) = 0;
    // The application's login state: 1 logging in, 2 logged in, 3 in the world.
    virtual int GetLoginState() = 0;
    // The application's login state and ping clock start over.
    virtual void ResetAppState() = 0;
    virtual void SetBackToSelection(BOOL back) = 0;
    // The frame changes to the scene at the end of its update (refused while
    // the frame refuses changes).
    virtual void RequestScene(int sceneId, int param) = 0;

protected:
    ~ILoginAccountHost() {}
};

// Installs the host (NULL: none); returns the one it replaces.
ILoginAccountHost* SetLoginAccountHost(ILoginAccountHost* host);
ILoginAccountHost* GetLoginAccountHost();

// Account flags of the login.
const DWORD kStandardAccountFlags = 0x40000000;
const DWORD kPreloginClass12Flags = 0x20000000;
