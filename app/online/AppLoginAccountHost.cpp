#include "app/online/AppLoginAccountHost.h"

#include "app/GameMainFrame.h"
#include "app/online/MMORPGBaseApp.h"

CAppLoginAccountHost::CAppLoginAccountHost(CMMORPGBaseApp* app)
    : m_pApp(app), m_wAccountValue(0), m_dwLauncherAccountValue(0), m_dwSecondAccountFlags(0),
      m_bBackToSelection(FALSE)
{
}

void CAppLoginAccountHost::SetLoginResult(BOOL failed, int result)
{
    m_pApp->SetLoginResult(failed, result);
}

void CAppLoginAccountHost::SetAccountNumbers(int accountId, DWORD flags)
{
    m_pApp->SetAccountNumbers(accountId, flags);
}

// The launcher login carries no password: the name is kept alone.
void CAppLoginAccountHost::KeepLoginName(const char* name)
{
    m_pApp->SetAccountCredentials(name ? name : "", "");
}

void CAppLoginAccountHost::KeepAccountTokens(const char* accessToken, const char* refreshToken)
{
    m_pApp->SetAccessToken(accessToken ? accessToken : "");
    m_pApp->SetRefreshToken(refreshToken ? refreshToken : "");
}

void CAppLoginAccountHost::ResetLoginState()
{
    m_pApp->CloseGameConnection();
}

void CAppLoginAccountHost::SetPendingScene(int sceneId, int param)
{
    CGameMainFrame* frame = DYNAMIC_DOWNCAST(CGameMainFrame, m_pApp->m_pMainWnd);
    if (frame != NULL)
        frame->SetPendingScene(sceneId, param);
}

int CAppLoginAccountHost::GetLoginState()
{
    return m_pApp->GetPreloginState();
}

void CAppLoginAccountHost::ResetAppState()
{
    m_pApp->ResetLoginState();
}

void CAppLoginAccountHost::RequestScene(int sceneId, int param)
{
    CGameMainFrame* frame = DYNAMIC_DOWNCAST(CGameMainFrame, m_pApp->m_pMainWnd);
    if (frame != NULL)
        frame->RequestScene(NULL, FALSE, sceneId, param);
}
