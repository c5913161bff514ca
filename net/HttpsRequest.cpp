#include "net/HttpsRequest.h"

#include <cstddef>
#include <cstring>

#include "platform/afx/AfxInet.h"
#include "platform/afx/AfxWin.h"

namespace
{
LONG s_lastSerial = 0;

const DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE;

CHttpsRequest::SResult* NewResult(LONG serial, LPARAM value, const char* line, size_t length)
{
    const size_t bytes = offsetof(CHttpsRequest::SResult, line) + length + 1;
    CHttpsRequest::SResult* r = static_cast<CHttpsRequest::SResult*>(::HeapAlloc(::GetProcessHeap(), 0, bytes));
    if (!r)
        return nullptr;
    r->serial = serial;
    r->value = value;
    if (length)
        memcpy(r->line, line, length);
    r->line[length] = 0;
    return r;
}
}  // namespace

CHttpsRequest::CHttpsRequest()
    : m_nPort(0), m_bSecure(TRUE), m_hTarget(NULL), m_nMessage(0), m_nCancel(0), m_nSerial(0), m_pThread(NULL)
{
}

CHttpsRequest::~CHttpsRequest()
{
    if (m_pThread) {
        ::WaitForSingleObject(m_pThread->m_hThread, 0);
        delete m_pThread;
    }
}

BOOL CHttpsRequest::Start(const char* url, const char* headers)
{
    if (!AfxSocketInit())
        return FALSE;
    DWORD service = 0;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(url, service, m_strServer, m_strObject, port))
        return FALSE;
    if (service != AFX_INET_SERVICE_HTTP && service != AFX_INET_SERVICE_HTTPS)
        return FALSE;
    m_nPort = port;
    m_nCancel = 0;
    m_bSecure = service == AFX_INET_SERVICE_HTTPS;
    m_strHeaders = headers ? headers : "";
    m_nSerial = ::InterlockedIncrement(&s_lastSerial);
    CWinThread* thread = AfxBeginThread(WorkerProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, NULL);
    if (!thread)
        return FALSE;
    thread->m_bAutoDelete = FALSE;
    m_pThread = thread;
    thread->ResumeThread();
    return TRUE;
}

void CHttpsRequest::Cancel()
{
    m_nCancel = 1;
    PostResult(kKindCancelled, 0);
}

BOOL CHttpsRequest::IsFinished(DWORD timeoutMs) const
{
    return !m_pThread || ::WaitForSingleObject(m_pThread->m_hThread, timeoutMs) == WAIT_OBJECT_0;
}

void CHttpsRequest::Stop(BOOL wait)
{
    if (!m_pThread)
        return;
    ::WaitForSingleObject(m_pThread->m_hThread, wait ? INFINITE : 0);
    delete m_pThread;
    m_pThread = NULL;
}

void CHttpsRequest::PostResult(int kind, LPARAM value)
{
    if (!m_hTarget)
        return;
    SResult* r = NewResult(m_nSerial, value, nullptr, 0);
    if (r && !::PostMessage(m_hTarget, m_nMessage, (WPARAM)kind, (LPARAM)r))
        ::HeapFree(::GetProcessHeap(), 0, r);
}

BOOL CHttpsRequest::PostLine(const CString& line)
{
    SResult* r = NewResult(m_nSerial, 0, line, (size_t)line.GetLength());
    if (!r)
        return FALSE;
    if (!m_hTarget || !::PostMessage(m_hTarget, m_nMessage, kKindLine, (LPARAM)r))
        ::HeapFree(::GetProcessHeap(), 0, r);
    return TRUE;
}

UINT AFX_CDECL CHttpsRequest::WorkerProc(LPVOID param)
{
    return static_cast<CHttpsRequest*>(param)->Work();
}

UINT CHttpsRequest::Work()
{
    if (!AfxSocketInit()) {
        PostResult(kKindSocketStart, 0);
        return 0;
    }
    CInternetSession session(NULL, 1, INTERNET_OPEN_TYPE_PRECONFIG, NULL, NULL, 0);
    CHttpConnection* connection = session.IsOpen() ? session.GetHttpConnection(m_strServer, m_nPort) : NULL;
    if (!connection) {
        PostResult(kKindConnect, 0);
        return 0;
    }
    const DWORD flags = kRequestFlags | (m_bSecure ? INTERNET_FLAG_SECURE : 0);
    CHttpFile* file = connection->OpenRequest(HTTP_VERB_POST, m_strObject, NULL, 1, NULL, NULL, flags);
    if (!file) {
        PostResult(kKindOpen, (LPARAM)connection->GetLastError());
        delete connection;
        return 0;
    }
    int kind = kKindDone;
    LPARAM value = 0;
    if (!m_strHeaders.IsEmpty() && !file->AddRequestHeaders(m_strHeaders, HTTP_ADDREQ_FLAG_ADD_IF_NEW)) {
        PostResult(kKindOpen, 0);
        delete file;
        delete connection;
        return 0;
    }
    if (!m_nCancel && !file->SendRequest()) {
        kind = kKindSend;
        value = (LPARAM)file->GetLastError();
    }
    if (kind == kKindDone && !m_nCancel) {
        CString line;
        int lines = 0;
        while (!m_nCancel && file->ReadString(line, kMaxLineBytes)) {
            // A reply past the line limits is not the service's: it ends here.
            if (++lines > kMaxLines || !PostLine(line)) {
                kind = kKindRead;
                break;
            }
        }
        if (kind == kKindDone && file->GetLastError() == ERROR_INSUFFICIENT_BUFFER)
            kind = kKindRead;
    }
    file->Close();
    delete file;
    connection->Close();
    delete connection;
    session.Close();
    if (!m_nCancel)
        PostResult(kind, value);
    return 0;
}

CCallHttpsRequest::CCallHttpsRequest() : m_nState(-1), m_nLastValue(0), m_pCallback(NULL) {}

CCallHttpsRequest::~CCallHttpsRequest() {}

BOOL CCallHttpsRequest::Init(HWND window, UINT message, HttpsCallback callback)
{
    m_nState = -1;
    m_request.SetTarget(window, message);
    m_lines.RemoveAll();
    m_pCallback = callback;
    return TRUE;
}

void CCallHttpsRequest::FreeMessage(LPARAM data)
{
    if (data)
        ::HeapFree(::GetProcessHeap(), 0, reinterpret_cast<void*>(data));
}

BOOL CCallHttpsRequest::OnMessage(WPARAM kind, LPARAM data)
{
    const CHttpsRequest::SResult* r = reinterpret_cast<const CHttpsRequest::SResult*>(data);
    // Posts of a request replaced since, still queued, are not this one's.
    if (!r || r->serial != m_request.GetSerial()) {
        FreeMessage(data);
        return FALSE;
    }
    if (kind == CHttpsRequest::kKindLine) {
        m_lines.Add(CString(r->line));
        FreeMessage(data);
        return FALSE;
    }
    m_nLastValue = r->value;
    FreeMessage(data);
    if (kind == CHttpsRequest::kKindCancelled) {
        m_nState = CHttpsRequest::kKindCancelled;
        return FALSE;
    }
    m_nState = (int)kind;
    if (m_pCallback)
        m_pCallback((int)kind, this);
    return m_nState == 0;
}
