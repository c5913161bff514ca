// The application's web requests: the one current request, the parked ones
// whose worker still runs, the result the login scenes poll, and what the
// token exchange hands over (kept in the sealed credential store).
#include "app/online/MMORPGBaseApp.h"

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
    const BOOL useTest = ReadSpecialDword(NULL, "auth_test", &test) && test != 0;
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
