#include "platform/pch.h"

#include "login/scenes/LoginSceneHost.h"

#include "data/MessageText.h"
#include "engine/device/DX3DDevice.h"

namespace {

// The login failure kinds and their message texts; kind 41 is chosen by
// the refusal reason below.
struct SLoginTextRow
{
    int kind;
    UINT textId;
};
const SLoginTextRow kLoginErrorTexts[] = {
    {0, 2501},  {1, 2502},  {2, 2504},  {3, 2505},  {4, 2506},  {5, 2508},  {6, 2507},  {11, 2509},
    {12, 2511}, {13, 2512}, {14, 2513}, {15, 2514}, {16, 2515}, {17, 2516}, {18, 2518}, {19, 2521},
    {20, 2521}, {21, 2522}, {22, 2524}, {23, 2588}, {24, 2589}, {25, 2591}, {26, 2593}, {27, 2595},
    {28, 2527}, {29, 2528}, {30, 2529}, {31, 2530}, {32, 2531}, {33, 2532}, {34, 2533}, {35, 2534},
    {36, 2535}, {37, 2535}, {38, 2536}, {39, 2537}, {40, 2538}, {42, 2542}, {43, 2542}, {44, 2543},
    {45, 2544}, {46, 2545}, {47, 2546}, {48, 21602}, {49, 2540}, {51, 30403}, {52, 30404}, {53, 30405},
    {54, 30406}, {55, 30407}, {56, 30407}, {57, 30409},
};
const int kRefusalKind = 41;
const SLoginTextRow kLoginRetryTexts[] = {
    {0, 2578}, {1, 2579}, {2, 2580}, {3, 2580},  {4, 2581},  {5, 2582},
    {6, 2583}, {7, 2584}, {8, 2587}, {9, 2585}, {10, 2586}, {11, 43715},
};

UINT FindText(const SLoginTextRow* rows, size_t count, int kind)
{
    for (size_t i = 0; i < count; ++i)
        if (rows[i].kind == kind)
            return rows[i].textId;
    return 0;
}

// The text of a login server's refusal reason.
UINT GetRefusalTextId(int reason)
{
    if (reason == -524)
        return 30601;
    if (reason == -510)
        return 2566;
    if (reason >= -506 && reason <= -500)
        return static_cast<UINT>(2555 + (-500 - reason));
    if (reason == -528 || reason == -10)
        return 2559;
    if (reason >= -6119 && reason <= -6115)
        return static_cast<UINT>(30603 + (-6115 - reason));
    if (reason == -6206)
        return 22079;
    return 2539;
}

// What the application answers when it cannot make the web request.
const int kRequestNotCreated = -202;
const int kNoConnection = -1;

const char kPageMarker[] = "^p";
// The world scene when no position names another.
const int kLandScene = 14;

CLoginSceneHost s_defaultHost;
ILoginSceneHost* s_pHost = &s_defaultHost;

}  // namespace

UINT GetLoginErrorTextId(int kind, int number)
{
    if (kind == kRefusalKind)
        return GetRefusalTextId(number);
    return FindText(kLoginErrorTexts, sizeof(kLoginErrorTexts) / sizeof(kLoginErrorTexts[0]), kind);
}

UINT GetLoginRetryTextId(int kind)
{
    return FindText(kLoginRetryTexts, sizeof(kLoginRetryTexts) / sizeof(kLoginRetryTexts[0]), kind);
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

void CLoginSceneHost::GetLoginErrorText(int kind, CStringW& out, int number)
{
    CParamDigit value(number);
    const UINT id = GetLoginErrorTextId(kind, number);
    out = id != 0 ? CStringW(GetMessageText(id, &value)) : CStringW();
}

void CLoginSceneHost::GetLoginRetryText(int kind, CStringW& out)
{
    const UINT id = GetLoginRetryTextId(kind);
    out = id != 0 ? CStringW(GetMessageText(id)) : CStringW();
}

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

int CLoginSceneHost::Connect(const char*, int, int) { return kNoConnection; }
int CLoginSceneHost::GetLastConnectError() { return kNoConnection; }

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

void CLoginSceneHost::GetAuthServerAddress(CString& host, CString& port)
{
    host.Empty();
    port.Empty();
}

void CLoginSceneHost::BeginTermsQuery() {}
void CLoginSceneHost::BeginAgreement() {}
int CLoginSceneHost::GetAuthState() { return 0; }
int CLoginSceneHost::GetTermsReplyValue() { return 1; }
int CLoginSceneHost::GetAgreementRecordFlag() { return 0; }
BOOL CLoginSceneHost::SendTermsRecord(int, DWORD, DWORD, DWORD, DWORD, const char*, DWORD) { return FALSE; }
DWORD CLoginSceneHost::GetServiceCodeAlt() { return 0; }
void CLoginSceneHost::GetAccountName(CString& out) { out.Empty(); }
int CLoginSceneHost::GetFirstAccountNumber() { return 0; }
ITermsAgreement* CLoginSceneHost::GetTermsAgreement() { return NULL; }
void CLoginSceneHost::ClearAgreementFlags() {}
void CLoginSceneHost::GetWorlds(std::vector<SLoginWorld>& out) { out.clear(); }
int CLoginSceneHost::GetSelectedDateStatus() { return 0; }
BOOL CLoginSceneHost::IsSpecialAccount() { return FALSE; }
BOOL CLoginSceneHost::IsLockedWorldEnabled() { return FALSE; }
BOOL CLoginSceneHost::IsWorldRealUsersEnabled() { return FALSE; }
void CLoginSceneHost::SetWorldServer(const char*, int) {}
void CLoginSceneHost::SetCurrentWorldName(LPCWSTR) {}
DWORD CLoginSceneHost::GetWorldRuleFlags() { return 0; }
void CLoginSceneHost::SetWorldRuleFlags(DWORD) {}
DWORD CLoginSceneHost::GetAllowedRuleMask() { return 0; }

void CLoginSceneHost::GetWorldServer(CString& host, int& port)
{
    host.Empty();
    port = 0;
}

void CLoginSceneHost::BeginPrelogin() {}
void CLoginSceneHost::ResetPrelogin() {}
// Without an application no answer ever comes: the pre-login stays refused.
int CLoginSceneHost::GetPreloginState() { return 0; }
int CLoginSceneHost::GetPreloginReason() { return 0; }
void CLoginSceneHost::ResealCredentials() {}
BOOL CLoginSceneHost::SendPrelogin() { return FALSE; }
void CLoginSceneHost::ResetWorldState() {}
void CLoginSceneHost::ClearNewCharacterMarker() {}
void CLoginSceneHost::EndRepairDownload() {}
void CLoginSceneHost::BuildEnterText(CString& out) { out.Empty(); }
void CLoginSceneHost::SaveLoginAfterEntry() {}
void CLoginSceneHost::ClearWorldListState() {}
void CLoginSceneHost::UpdateWorldPosition() {}
int CLoginSceneHost::GetWorldSceneId() { return kLandScene; }
int CLoginSceneHost::SendCharacter1(const SCharaMakeRecord&, DWORD) { return kNoConnection; }
int CLoginSceneHost::SendCharacter2(DWORD, const char*, DWORD) { return kNoConnection; }
int CLoginSceneHost::SendCharacter3() { return kNoConnection; }
int CLoginSceneHost::SendCharacter4(DWORD) { return kNoConnection; }
int CLoginSceneHost::SendCharacter5() { return kNoConnection; }
int CLoginSceneHost::SendCharacter6(DWORD, LPCWSTR, LPCWSTR, BYTE, DWORD) { return kNoConnection; }
int CLoginSceneHost::SendCharacter7(DWORD, LPCWSTR, LPCWSTR) { return kNoConnection; }
