// The application's web requests: the one current request, the parked ones
// whose worker still runs, the result the login scenes poll, and what the
// token exchange hands over (kept in the sealed credential store).
#include "app/online/MMORPGBaseApp.h"

#include <cstdio>

#include "data/LoginSettings.h"
#include "net/HttpsRequest.h"
#include "world/HttpVelstraCommand.h"

namespace
{
// Live and test token services; "Special" overrides either.
const char kBuiltInTokenHost[] = "127.0.0.1:9443";
const char kTokenExchangePath[] = "/api/v1/secured/tokens/exchange/MRV";

const int kWebResultPending = -1;
const int kWebResultTransfer = -150;
const int kWebResultOther = -152;
const int kWebResultSystem = -153;
const int kWebStarted = 1;
const int kWebNoRequest = -202;
const int kWebNoAddress = -201;
// The address file is a few lines of text; more is not read.
const long kAuthFileMaxBytes = 64 * 1024;

// The web-service address up to its first "/".
CString HostPart(const CString& address)
{
    const int slash = address.Find('/');
    return slash < 0 ? address : address.Left(slash);
}

class CTokenReplyStore : public ITokenReplySink
{
public:
    explicit CTokenReplyStore(CMMORPGBaseApp& app) : m_app(app) {}
    void SetTokenAge(int age) override { m_app.SetTokenAge(age); }
    void SetRefreshToken(const char* token) override { m_app.SetRefreshToken(token); }
    void SetAccessToken(const char* token) override { m_app.SetAccessToken(token); }
    void SetAccountName(const char* name) override { m_app.SetAccountName(name); }
    void SetTokenObtained(BOOL obtained) override { m_app.SetTokenObtained(obtained); }

private:
    CMMORPGBaseApp& m_app;
};

void WebRequestEnded(int kind, CCallHttpsRequest* request)
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app != NULL)
        app->OnWebRequestDone(kind, request);
}
}  // namespace

BOOL CMMORPGBaseApp::CreateWebRequest(int parser)
{
    ReleaseWebRequest(FALSE);
    m_pWebRequest = new CCallHttpsRequest;
    m_nWebParser = parser;
    m_nWebResult = kWebResultPending;
    m_nWebResultDetail = kWebResultPending;
    HWND window = m_pMainWnd != NULL ? m_pMainWnd->GetSafeHwnd() : NULL;
    return m_pWebRequest->Init(window, kWebRequestMessage, WebRequestEnded);
}

void CMMORPGBaseApp::ReleaseWebRequest(BOOL wait)
{
    CCallHttpsRequest* request = m_pWebRequest;
    if (request == NULL)
        return;
    m_pWebRequest = NULL;
    if (wait || request->IsFinished()) {
        request->Stop(wait);
        delete request;
    } else {
        m_parkedWebRequests.Add(request);
    }
}

void CMMORPGBaseApp::PurgeWebRequests()
{
    for (INT_PTR i = 0; i < m_parkedWebRequests.GetSize();) {
        CCallHttpsRequest* request = m_parkedWebRequests[i];
        if (!request->IsFinished()) {
            ++i;
            continue;
        }
        request->Stop(FALSE);
        delete request;
        m_parkedWebRequests.RemoveAt(i);
    }
}

void CMMORPGBaseApp::CancelAllWebRequests()
{
    while (m_parkedWebRequests.GetSize() > 0) {
        CCallHttpsRequest* request = m_parkedWebRequests[0];
        m_parkedWebRequests.RemoveAt(0);
        request->Stop(TRUE);
        delete request;
    }
}

void CMMORPGBaseApp::GetTokenServiceHost(CString& host)
{
    DWORD test = 0;
    const BOOL useTest = ReadProfileDword("auth_test", &test) && test != 0;
    CString configured;
    ReadSpecialString(NULL, useTest ? "TokenTestHost" : "TokenHost", configured);
    configured.Trim();
    host = configured.IsEmpty() ? CString(kBuiltInTokenHost) : configured;
}

int CMMORPGBaseApp::RequestTokenExchange(const CString& headerLine)
{
    if (!CreateWebRequest(kWebParserToken))
        return kWebNoRequest;
    CString host, url;
    GetTokenServiceHost(host);
    url.Format("https://%s%s", (LPCSTR)host, kTokenExchangePath);
    return m_pWebRequest->Start(url, headerLine) ? kWebStarted : kWebResultOther;
}

int CMMORPGBaseApp::RequestAccountList(const char* name, const char* password, const char*, const char*)
{
    if (GetServiceAddress().IsEmpty())
        return kWebNoAddress;
    if (!CreateWebRequest(kWebParserAccountList))
        return kWebNoRequest;
    CString address, url;
    if (!LoadAuthCommandFile(address))
        address = GetServiceAddress();
    CArray<DWORD, DWORD> codes;
    GetServiceCodes(codes);
    const int built = CHttpVelstraCommand::BuildLoginUrl(url, address, name, password, codes, IsCodePageSwitch936(),
                                                         UseHttps());
    if (built != 1)
        return built;
    return m_pWebRequest->Start(url, "") ? kWebStarted : kWebResultOther;
}

int CMMORPGBaseApp::RequestTemporaryAccount()
{
    if (GetServiceAddress().IsEmpty())
        return kWebNoAddress;
    if (!CreateWebRequest(kWebParserTemporaryAccount))
        return kWebNoRequest;
    CString address, headers;
    address.Format("%s/servlet/RegMRVWinTmpCitizenAccount", (LPCSTR)HostPart(GetServiceAddress()));
    const int built = CHttpVelstraCommand::BuildRegisterHeaders(headers, address, UseHttps());
    if (built != 1)
        return built;
    CString url;
    url.Format(UseHttps() ? "https://%s" : "http://%s", (LPCSTR)address);
    return m_pWebRequest->Start(url, headers) ? kWebStarted : kWebResultOther;
}

int CMMORPGBaseApp::RequestReadCommand()
{
    if (GetServiceAddress().IsEmpty())
        return kWebNoAddress;
    // The messages to confirm go with the request: keep a copy before the
    // request replaces anything.
    CArray<CAccountInfo, const CAccountInfo&> messages;
    messages.Copy(m_accountMessages);
    if (!CreateWebRequest(kWebParserNone))
        return kWebNoRequest;
    CString address, url, name, password;
    if (!LoadAuthCommandFile(address))
        address = GetServiceAddress();
    GetAccountName(name);
    GetAccountPassword(password);
    const int built = CHttpVelstraCommand::BuildReadUrl(url, address, name, password, messages, UseHttps());
    if (built != 1)
        return built;
    return m_pWebRequest->Start(url, "") ? kWebStarted : kWebResultOther;
}

void CMMORPGBaseApp::BuildRegistrationMailUrl(CString& out)
{
    CString id, key, plainId, plainKey;
    GetLoginSettings().GetQxId(plainId);
    GetLoginSettings().GetQxRk(plainKey);
    // The key is Base64: its "+", "/" and "=" go encoded in the query.
    CHttpVelstraCommand::UrlEncode(plainId, id);
    CHttpVelstraCommand::UrlEncode(plainKey, key);
    out.Format("https://%s/servlet/RegNvqTmpCitizenMail?code=%s&rk=%s", (LPCSTR)HostPart(GetServiceAddress()),
               (LPCSTR)id, (LPCSTR)key);
}

BOOL CMMORPGBaseApp::LoadAuthCommandFile(CString& address)
{
    address.Empty();
    HKEY key = OpenSpecialKey("AUTH");
    if (key == NULL)
        return FALSE;
    ::RegCloseKey(key);
    DWORD enable = 1;
    if (ReadSpecialDword("AUTH", "Enable", &enable) && enable != 1)
        return FALSE;
    CString fileName;
    if (!ReadSpecialString("AUTH", "Cmd", fileName) || fileName.IsEmpty())
        return FALSE;
    FILE* f = fopen(fileName, "rb");
    if (f == NULL)
        return FALSE;
    CString text;
    char buffer[4096];
    long total = 0;
    for (size_t n; total < kAuthFileMaxBytes && (n = fread(buffer, 1, sizeof buffer, f)) > 0; total += (long)n)
        text.Append(buffer, (int)n);
    fclose(f);
    // The last line that is neither empty nor a comment wins.
    for (int start = 0; start < text.GetLength();) {
        int end = text.Find('\n', start);
        if (end < 0)
            end = text.GetLength();
        CString line = text.Mid(start, end - start);
        line.Trim();
        if (!line.IsEmpty() && line[0] != '#' && line.Left(2) != "//")
            address = line;
        start = end + 1;
    }
    return !address.IsEmpty();
}

BOOL CMMORPGBaseApp::IsWebRequestAnswered() const
{
    return m_pWebRequest != NULL && m_pWebRequest->IsDone();
}

BOOL CMMORPGBaseApp::IsWebRequestClosed() const
{
    return m_pWebRequest != NULL && m_pWebRequest->IsCancelled();
}

LRESULT CMMORPGBaseApp::OnWebRequestMessage(WPARAM kind, LPARAM data)
{
    if (m_pWebRequest == NULL) {
        CCallHttpsRequest::FreeMessage(data);
        return 0;
    }
    return m_pWebRequest->OnMessage(kind, data);
}

void CMMORPGBaseApp::OnWebRequestDone(int kind, CCallHttpsRequest* request)
{
    switch (kind) {
    case CHttpsRequest::kKindDone:
        if (m_nWebParser == kWebParserToken) {
            CTokenReplyStore store(*this);
            m_nWebResult = CHttpVelstraCommand::ParseTokenReply(request->GetLines(), store, &m_nWebResultDetail);
        } else if (m_nWebParser == kWebParserAccountList) {
            ParseAccountList(request->GetLines());
        } else if (m_nWebParser == kWebParserTemporaryAccount) {
            m_nWebResult = CHttpVelstraCommand::ParseRegisterReply(request->GetLines(), &m_nWebResultDetail);
            if (m_nWebResult == 0) {
                CString id, password;
                GetLoginSettings().GetQxId(id);
                GetLoginSettings().GetQxPass(password);
                SetAccountCredentials(id, password);
                GetLoginSettings().SaveQx("login");
            }
        } else {
            m_nWebResult = 0;
        }
        break;
    case CHttpsRequest::kKindSend:
        m_nWebResult = kWebResultTransfer;
        m_nWebResultDetail = static_cast<int>(request->GetLastValue());
        break;
    case CHttpsRequest::kKindOpen:
        m_nWebResult = kWebResultSystem;
        m_nWebResultDetail = static_cast<int>(request->GetLastValue());
        break;
    default:
        m_nWebResult = kWebResultOther;
        m_nWebResultDetail = kind;
        break;
    }
}

void CMMORPGBaseApp::ParseAccountList(const CStringArray& lines)
{
    CArray<CAccountInfo, const CAccountInfo&> accounts;
    const BOOL edition = IsCodePageSwitch936();
    m_nWebResult = CHttpVelstraCommand::ParseLoginReply(lines, accounts, m_accountMessages, edition,
                                                        &m_nWebResultDetail);
    m_fullAccountList.Copy(accounts);
    m_nAccountListExtra = edition ? CHttpVelstraCommand::ExtraValue : 0;
    m_accountList.RemoveAll();
    // The list is the player's only when one account belongs to this client.
    BOOL ours = FALSE;
    for (INT_PTR i = 0; i < accounts.GetSize(); ++i)
        ours = ours || accounts[i].m_nServiceCode == static_cast<int>(GetServiceCode());
    if (ours)
        m_accountList.Copy(accounts);
}
