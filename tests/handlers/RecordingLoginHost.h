// An application host that records what the login and user notice handlers
// ask of it, one line per call.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "handlers/LoginAccountHost.h"

class CRecordingLoginHost : public ILoginAccountHost
{
public:
    void SetLoginResult(BOOL failed, int result) override { Record("LoginResult(%d,%d)", failed ? 1 : 0, result); }
    void SetAccountValue(WORD value) override { Record("AccountValue(%u)", value); }
    void SetLauncherAccountValue(DWORD value) override { Record("LauncherValue(%lu)", (unsigned long)value); }
    void SetAccountNumbers(int accountId, DWORD flags) override
    {
        Record("AccountNumbers(%d,%lx)", accountId, (unsigned long)flags);
    }
    void SetSecondAccountFlags(DWORD flags) override { Record("SecondFlags(%lx)", (unsigned long)flags); }
    void KeepLoginName(const char* name) override { calls.push_back(std::string("LoginName(") + name + ")"); }
    void KeepAccountTokens(const char* accessToken, const char* refreshToken) override
    {
        calls.push_back(std::string("Tokens(") + accessToken + "," + refreshToken + ")");
    }
    BOOL IsBackToSelection() override { return backToSelection; }
    void ResetLoginState() override { calls.push_back("ResetLoginState"); }
    void SetPendingScene(int sceneId, int param) override { Record("PendingScene(%d,%d)", sceneId, param); }
    int GetLoginState() override { return loginState; }
    void ResetAppState() override { calls.push_back("ResetAppState"); }
    void SetBackToSelection(BOOL back) override
    {
        Record("BackToSelection(%d)", back ? 1 : 0);
        backToSelection = back;
    }
    void RequestScene(int sceneId, int param) override { Record("RequestScene(%d,%d)", sceneId, param); }

    std::vector<std::string> calls;
    BOOL backToSelection = FALSE;
    int loginState = 0;

private:
    template <typename... A>
    void Record(const char* format, A... args)
    {
        char line[96];
        snprintf(line, sizeof line, format, args...);
        calls.push_back(line);
    }
};
