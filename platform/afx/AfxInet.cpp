#include "platform/afx/AfxInet.h"

#include "platform/afx/AfxWin.h"

#include <winsock2.h>

#include <string>

// ---------------------------------------------------------------------------
// URL parser and socket start-up.

BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port)
{
    serviceType = AFX_INET_SERVICE_UNK;
    server.Empty();
    object.Empty();
    port = 0;
    if (url == NULL || *url == '\0')
        return FALSE;

    char scheme[INTERNET_MAX_SCHEME_LENGTH + 1] = {};
    char host[INTERNET_MAX_HOST_NAME_LENGTH + 1] = {};
    CString path, extra;
    const DWORD pathRoom = INTERNET_MAX_PATH_LENGTH + 1;
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszScheme = scheme;
    parts.dwSchemeLength = sizeof(scheme);
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    parts.lpszUrlPath = path.GetBuffer(pathRoom);
    parts.dwUrlPathLength = pathRoom;
    parts.lpszExtraInfo = extra.GetBuffer(pathRoom);
    parts.dwExtraInfoLength = pathRoom;
    BOOL cracked = InternetCrackUrlA(url, 0, 0, &parts);
    path.ReleaseBuffer();
    extra.ReleaseBuffer();
    if (!cracked || host[0] == '\0')
        return FALSE;

    switch (parts.nScheme) {
    case INTERNET_SCHEME_HTTP: serviceType = AFX_INET_SERVICE_HTTP; break;
    case INTERNET_SCHEME_HTTPS: serviceType = AFX_INET_SERVICE_HTTPS; break;
    case INTERNET_SCHEME_FTP: serviceType = AFX_INET_SERVICE_FTP; break;
    case INTERNET_SCHEME_GOPHER: serviceType = AFX_INET_SERVICE_GOPHER; break;
    case INTERNET_SCHEME_FILE: serviceType = AFX_INET_SERVICE_FILE; break;
    default: serviceType = AFX_INET_SERVICE_UNK; break;
    }
    server = host;
    object = path + extra;
    if (object.IsEmpty())
        object = "/";
    port = parts.nPort;
    return TRUE;
}

BOOL AfxSocketInit(WSADATA* data)
{
    // One start-up per thread that asks; the library counts them.
    static thread_local BOOL started = FALSE;
    if (started)
        return TRUE;
    WSADATA local;
    if (WSAStartup(MAKEWORD(1, 1), data != NULL ? data : &local) != 0)
        return FALSE;
    started = TRUE;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Session.

CInternetSession::CInternetSession(LPCTSTR agent, DWORD_PTR context, DWORD accessType, LPCTSTR proxyName,
                                   LPCTSTR proxyBypass, DWORD flags)
    : m_hSession(NULL), m_dwContext(context), m_dwError(0)
{
    if (agent == NULL)
        agent = AfxGetAppName();
    if (agent == NULL)
        agent = "";
    m_hSession = InternetOpenA(agent, accessType, proxyName, proxyBypass, flags);
    if (m_hSession == NULL)
        m_dwError = ::GetLastError();
}

CInternetSession::~CInternetSession()
{
    Close();
}

void CInternetSession::Close()
{
    if (m_hSession != NULL) {
        InternetCloseHandle(m_hSession);
        m_hSession = NULL;
    }
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR server, INTERNET_PORT port, LPCTSTR userName,
                                                     LPCTSTR password)
{
    if (m_hSession == NULL) {
        m_dwError = ERROR_INVALID_HANDLE;
        return NULL;
    }
    HINTERNET connection = InternetConnectA(m_hSession, server, port, userName, password,
                                            INTERNET_SERVICE_HTTP, 0, m_dwContext);
    if (connection == NULL) {
        m_dwError = ::GetLastError();
        return NULL;
    }
    m_dwError = 0;
    return new CHttpConnection(connection, m_dwContext);
}

// ---------------------------------------------------------------------------
// Connection.

CHttpConnection::CHttpConnection(HINTERNET connection, DWORD_PTR context)
    : m_hConnection(connection), m_dwContext(context), m_dwError(0)
{
}

CHttpConnection::~CHttpConnection()
{
    Close();
}

void CHttpConnection::Close()
{
    if (m_hConnection != NULL) {
        InternetCloseHandle(m_hConnection);
        m_hConnection = NULL;
    }
}

CHttpFile* CHttpConnection::OpenRequest(int verb, LPCTSTR object, LPCTSTR referer, DWORD_PTR context,
                                        LPCTSTR* acceptTypes, LPCTSTR version, DWORD flags)
{
    static const char* const kVerbs[] = {"POST", "GET", "HEAD", "PUT"};
    if (m_hConnection == NULL || verb < HTTP_VERB_POST || verb > HTTP_VERB_PUT) {
        m_dwError = ERROR_INVALID_PARAMETER;
        return NULL;
    }
    HINTERNET file = HttpOpenRequestA(m_hConnection, kVerbs[verb], object, version != NULL ? version : "HTTP/1.0",
                                      referer, acceptTypes, flags, context);
    if (file == NULL) {
        m_dwError = ::GetLastError();
        return NULL;
    }
    m_dwError = 0;
    return new CHttpFile(file, context);
}

// ---------------------------------------------------------------------------
// Request file.

CHttpFile::CHttpFile(HINTERNET file, DWORD_PTR context)
    : m_hFile(file), m_dwContext(context), m_dwError(0), m_nBufferPos(0), m_nBufferLen(0), m_bEnded(FALSE)
{
}

CHttpFile::~CHttpFile()
{
    Close();
}

void CHttpFile::Close()
{
    if (m_hFile != NULL) {
        InternetCloseHandle(m_hFile);
        m_hFile = NULL;
    }
}

BOOL CHttpFile::AddRequestHeaders(LPCTSTR headers, DWORD modifiers, int length)
{
    if (headers == NULL || *headers == '\0')
        return TRUE;
    if (!HttpAddRequestHeadersA(m_hFile, headers, length < 0 ? (DWORD)-1L : (DWORD)length, modifiers)) {
        m_dwError = ::GetLastError();
        return FALSE;
    }
    return TRUE;
}

BOOL CHttpFile::SendRequest(LPCTSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength)
{
    if (!HttpSendRequestA(m_hFile, headers, headers != NULL ? headersLength : 0, optional, optionalLength)) {
        m_dwError = ::GetLastError();
        return FALSE;
    }
    m_dwError = 0;
    return TRUE;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& statusCode)
{
    DWORD size = sizeof(statusCode);
    statusCode = 0;
    if (!HttpQueryInfoA(m_hFile, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &statusCode, &size, NULL)) {
        m_dwError = ::GetLastError();
        return FALSE;
    }
    return TRUE;
}

BOOL CHttpFile::QueryContentLength(ULONGLONG& length)
{
    char text[32] = {};
    DWORD size = sizeof(text) - 1;
    length = 0;
    if (!HttpQueryInfoA(m_hFile, HTTP_QUERY_CONTENT_LENGTH, text, &size, NULL))
        return FALSE;
    length = _strtoui64(text, NULL, 10);
    return TRUE;
}

UINT CHttpFile::Read(void* buffer, UINT count)
{
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    // Bytes a ReadString left buffered come first.
    if (m_nBufferPos < m_nBufferLen) {
        UINT take = m_nBufferLen - m_nBufferPos < count ? m_nBufferLen - m_nBufferPos : count;
        memcpy(out, m_buffer + m_nBufferPos, take);
        m_nBufferPos += take;
        done = take;
    }
    if (done == count || m_bEnded)
        return done;
    DWORD got = 0;
    if (!InternetReadFile(m_hFile, out + done, count - done, &got)) {
        m_dwError = ::GetLastError();
        return done;
    }
    if (got == 0)
        m_bEnded = TRUE;
    return done + got;
}

BOOL CHttpFile::FillBuffer()
{
    m_nBufferPos = m_nBufferLen = 0;
    if (m_bEnded)
        return FALSE;
    DWORD got = 0;
    if (!InternetReadFile(m_hFile, m_buffer, sizeof(m_buffer), &got)) {
        m_dwError = ::GetLastError();
        m_bEnded = TRUE;
        return FALSE;
    }
    if (got == 0) {
        m_bEnded = TRUE;
        return FALSE;
    }
    m_nBufferLen = got;
    return TRUE;
}

BOOL CHttpFile::ReadString(CString& line, UINT maxLength)
{
    line.Empty();
    std::string text;
    BOOL any = FALSE;
    for (;;) {
        if (m_nBufferPos >= m_nBufferLen && !FillBuffer())
            break;
        any = TRUE;
        while (m_nBufferPos < m_nBufferLen) {
            char c = m_buffer[m_nBufferPos++];
            if (c == '\n') {
                line = text.c_str();
                return TRUE;
            }
            if (c == '\r')
                continue;
            if (maxLength != 0 && text.size() >= maxLength) {
                m_dwError = ERROR_INSUFFICIENT_BUFFER;
                m_bEnded = TRUE;
                m_nBufferPos = m_nBufferLen = 0;
                return FALSE;
            }
            text += c;
        }
    }
    if (m_dwError != 0 || !any)
        return FALSE;
    line = text.c_str();
    return TRUE;
}
