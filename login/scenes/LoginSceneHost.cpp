#include "platform/pch.h"

#include "login/scenes/LoginSceneHost.h"

#include "data/MessageText.h"
#include "engine/device/DX3DDevice.h"

namespace {

// The failure kinds of the login scenes and their message texts.
struct SLoginErrorRow
{
    int kind;
    UINT textId;
};
const SLoginErrorRow kLoginErrorTexts[] = {
    {0, 2501},  {1, 2502},  {2, 2504},  {3, 2505},  {4, 2506},  {5, 2508},  {6, 2507},  {11, 2509},
    {12, 2511}, {13, 2512}, {14, 2513}, {15, 2514}, {16, 2515}, {18, 2518}, {19, 2521},
};
const UINT kRetryTextId = 2578;
// What the application answers when it cannot make the web request.
const int kRequestNotCreated = -202;
const int kNoConnection = -1;

const char kPageMarker[] = "^p";

CLoginSceneHost s_defaultHost;
ILoginSceneHost* s_pHost = &s_defaultHost;

}  // namespace

UINT GetLoginErrorTextId(int kind)
{
    for (const SLoginErrorRow& row : kLoginErrorTexts)
        if (row.kind == kind)
            return row.textId;
    return 0;
}

void SplitNoticeText(const char* text, std::vector<CStringA>& pages)
{
    pages.clear();
    if (text == NULL)
        return;
    CStringA page;
    const char* p = text;
    while (*p != '\0') {
        if (p[0] == kPageMarker[0] && p[1] == kPageMarker[1]) {
            if (!page.IsEmpty())
                pages.push_back(page);
            page.Empty();
            p += 2;
            if (p[0] == '\r' && p[1] == '\n')
                p += 2;
            continue;
        }
        // A lead byte and its continuation bytes go together, so a marker
        // is never found inside a character.
        int length = 1;
        const BYTE lead = static_cast<BYTE>(*p);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        for (int i = 0; i < length && *p != '\0'; ++i)
            page += *p++;
    }
    if (!page.IsEmpty())
        pages.push_back(page);
}

ILoginSceneHost* GetLoginSceneHost() { return s_pHost; }

ILoginSceneHost* SetLoginSceneHost(ILoginSceneHost* host)
{
    ILoginSceneHost* previous = s_pHost;
    s_pHost = host != NULL ? host : &s_defaultHost;
    return previous;
}

void CLoginSceneHost::SetFadeBlack() {}
void CLoginSceneHost::FadeIn() {}
void CLoginSceneHost::FadeOut() {}
BOOL CLoginSceneHost::IsFadedIn() { return TRUE; }
BOOL CLoginSceneHost::IsFadedOut() { return TRUE; }
BOOL CLoginSceneHost::IsFadingIn() { return FALSE; }
BOOL CLoginSceneHost::IsFadingOut() { return FALSE; }

void CLoginSceneHost::PlayBgm(int, float) {}
void CLoginSceneHost::ReleaseSoundBanks() {}
void CLoginSceneHost::SetSoundEnvironment(int) {}
void CLoginSceneHost::StopSoundBanks() {}
void CLoginSceneHost::EndMasterFade() {}

void CLoginSceneHost::ResetLoginFlags() {}
void CLoginSceneHost::ResetNetworkState() {}
void CLoginSceneHost::ResetAccountInfo() {}

BOOL CLoginSceneHost::IsGameWindowMinimized()
{
    C3DDevice* device = GetCurrent3DDevice();
    return device != NULL && device->IsMinimized();
}

int CLoginSceneHost::GetPlayerAge() { return 0; }

CStringW CLoginSceneHost::GetLoginErrorText(int kind, int number)
{
    CParamDigit value(number);
    return CStringW(GetMessageText(GetLoginErrorTextId(kind), &value));
}

CStringW CLoginSceneHost::GetLoginRetryText(int) { return CStringW(GetMessageText(kRetryTextId)); }

BOOL CLoginSceneHost::IsTokenObtained() { return FALSE; }
void CLoginSceneHost::GetAccessToken(CString& out) { out.Empty(); }
int CLoginSceneHost::StartTokenExchange(LPCSTR) { return kRequestNotCreated; }
BOOL CLoginSceneHost::IsWebRequestDone() { return FALSE; }
BOOL CLoginSceneHost::IsWebRequestAborted() { return TRUE; }

int CLoginSceneHost::GetWebRequestResult(int* detail)
{
    if (detail != NULL)
        *detail = 0;
    return kNoConnection;
}

void CLoginSceneHost::CloseWebRequest() {}

void CLoginSceneHost::StartupDownloadReset() {}
BOOL CLoginSceneHost::StartupDownloadHasError() { return FALSE; }
CStringW CLoginSceneHost::StartupDownloadErrorText() { return CStringW(); }
BOOL CLoginSceneHost::StartupDownloadIsIdle() { return TRUE; }
BOOL CLoginSceneHost::StartupDownloadBegin(int) { return FALSE; }
BOOL CLoginSceneHost::StartupDownloadIsBusy() { return FALSE; }
BOOL CLoginSceneHost::StartupDownloadIsFinishing() { return FALSE; }

void CLoginSceneHost::BeginLoginConnect() {}
BOOL CLoginSceneHost::LoadVersionInfo() { return FALSE; }
DWORD CLoginSceneHost::GetExpansionId(int) { return 10000; }
DWORD CLoginSceneHost::GetClientVersion() { return 0; }
BOOL CLoginSceneHost::AllocNoticeBuffer() { return FALSE; }
BOOL CLoginSceneHost::SetCheckVersionList(const std::vector<CCheckVerInfo>&) { return FALSE; }
void CLoginSceneHost::BeginVersionCheck() {}

void CLoginSceneHost::GetLoginServerAddress(CString& host, int& port)
{
    host.Empty();
    port = 0;
}

int CLoginSceneHost::ConnectLoginServer(LPCSTR, int, int* error)
{
    if (error != NULL)
        *error = 0;
    return kNoConnection;
}

int CLoginSceneHost::GetConnectStatus() { return 0; }
BOOL CLoginSceneHost::IsConnectionLost() { return TRUE; }
void CLoginSceneHost::PrepareVersionSend() {}
BOOL CLoginSceneHost::SendVersionCheck() { return FALSE; }
int CLoginSceneHost::GetVersionStatus() { return kVersionWaiting; }
int CLoginSceneHost::GetWorldListStatus() { return kWorldListNone; }
void CLoginSceneHost::BeginWorldListRequest() {}
BOOL CLoginSceneHost::SendWorldListRequest() { return FALSE; }
void CLoginSceneHost::CloseLoginConnection() {}
BOOL CLoginSceneHost::IsLoginConnectionClosed() { return TRUE; }
BOOL CLoginSceneHost::FindUpdateRequiredEntry() { return FALSE; }
CStringA CLoginSceneHost::GetNoticeText() { return CStringA(); }
void CLoginSceneHost::SplitNoticePages(std::vector<CStringA>& pages) { SplitNoticeText(GetNoticeText(), pages); }
void CLoginSceneHost::ReleaseVersionList() {}
void CLoginSceneHost::ReleaseNoticeBuffer() {}
