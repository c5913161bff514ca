// The application's side of the login and user notice handlers: they set the
// login state, the account data and the sealed texts through this, and lead
// the frame to the end-of-connection scene.
#pragma once

#include "handlers/LoginAccountHost.h"

class CMMORPGBaseApp;

class CAppLoginAccountHost : public ILoginAccountHost
{
public:
    explicit CAppLoginAccountHost(CMMORPGBaseApp* app);

    void SetLoginResult(BOOL failed, int result) override;
    void SetAccountValue(WORD value) override { m_wAccountValue = value; }
    void SetLauncherAccountValue(DWORD value) override { m_dwLauncherAccountValue = value; }
    void SetAccountNumbers(int accountId, DWORD flags) override;
    void SetSecondAccountFlags(DWORD flags) override { m_dwSecondAccountFlags = flags; }
    void KeepLoginName(const char* name) override;
    void KeepAccountTokens(const char* accessToken, const char* refreshToken) override;
    BOOL IsBackToSelection() override { return m_bBackToSelection; }
    void ResetLoginState() override;
    void SetPendingScene(int sceneId, int param) override;
    int GetLoginState() override;
    void ResetAppState() override;
    // Set when the player leaves the world towards the character selection.
    void SetBackToSelection(BOOL back) override { m_bBackToSelection = back; }
    void RequestScene(int sceneId, int param) override;
    WORD GetAccountValue() const { return m_wAccountValue; }
    DWORD GetLauncherAccountValue() const { return m_dwLauncherAccountValue; }
    DWORD GetSecondAccountFlags() const { return m_dwSecondAccountFlags; }

private:
    CMMORPGBaseApp* m_pApp;
    WORD m_wAccountValue;
    DWORD m_dwLauncherAccountValue;
    DWORD m_dwSecondAccountFlags;
    BOOL m_bBackToSelection;
};
