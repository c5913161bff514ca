// Internet classes of the framework layer over WinInet: a session, an HTTP
// connection, an HTTP request file, the URL parser and the per-thread socket
// start-up.
//
// As with CFile of this layer nothing here throws: a call that would raise
// an Internet exception returns NULL or FALSE (or 0 bytes) and leaves the
// system or WinInet error code in GetLastError() of the object it was made
// on. Each object closes its handle in Close() and in its destructor; a
// connection or a file is deleted by the caller, before the session that
// made it.
#pragma once

#include "platform/afx/AfxCore.h"
#include "platform/afx/AfxString.h"

#include <wininet.h>

// Service types of AfxParseURL.
enum {
    AFX_INET_SERVICE_FTP = INTERNET_SERVICE_FTP,
    AFX_INET_SERVICE_GOPHER = INTERNET_SERVICE_GOPHER,
    AFX_INET_SERVICE_HTTP = INTERNET_SERVICE_HTTP,
    AFX_INET_SERVICE_UNK = 0x1000,
    AFX_INET_SERVICE_FILE = AFX_INET_SERVICE_UNK + 1,
    AFX_INET_SERVICE_HTTPS = AFX_INET_SERVICE_UNK + 11,
};

#define HTTP_VERB_POST 0
#define HTTP_VERB_GET 1
#define HTTP_VERB_HEAD 2
#define HTTP_VERB_PUT 3

// Splits an absolute URL into its service type, server, object path (with
// the query; "/" when the URL has none) and port (the scheme's default when
// none is given). FALSE for a text that is no URL; the outputs are then
// AFX_INET_SERVICE_UNK, empty and 0.
BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port);

// Starts the socket library (version 1.1 or later) once for the calling
// thread; FALSE when it cannot be started.
BOOL AfxSocketInit(WSADATA* data = NULL);

class CHttpConnection;
class CHttpFile;

class CInternetSession : public CObject {
public:
    // No agent text: the application's name is the user agent.
    explicit CInternetSession(LPCTSTR agent = NULL, DWORD_PTR context = 1,
                              DWORD accessType = INTERNET_OPEN_TYPE_PRECONFIG, LPCTSTR proxyName = NULL,
                              LPCTSTR proxyBypass = NULL, DWORD flags = 0);
    virtual ~CInternetSession();

    // FALSE when the internet handle could not be opened.
    BOOL IsOpen() const { return m_hSession != NULL; }
    // A connection to the server; NULL on failure (GetLastError tells why).
    CHttpConnection* GetHttpConnection(LPCTSTR server, INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR userName = NULL, LPCTSTR password = NULL);
    void Close();
    DWORD GetLastError() const { return m_dwError; }
    DWORD_PTR GetContext() const { return m_dwContext; }
    operator HINTERNET() const { return m_hSession; }

private:
    HINTERNET m_hSession;
    DWORD_PTR m_dwContext;
    DWORD m_dwError;
};

class CHttpConnection : public CObject {
public:
    virtual ~CHttpConnection();

    // A request for the object; NULL on failure (GetLastError tells why).
    // A NULL version is "HTTP/1.0".
    CHttpFile* OpenRequest(int verb, LPCTSTR object, LPCTSTR referer = NULL, DWORD_PTR context = 1,
                           LPCTSTR* acceptTypes = NULL, LPCTSTR version = NULL,
                           DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);
    void Close();
    DWORD GetLastError() const { return m_dwError; }
    operator HINTERNET() const { return m_hConnection; }

private:
    friend class CInternetSession;
    CHttpConnection(HINTERNET connection, DWORD_PTR context);

    HINTERNET m_hConnection;
    DWORD_PTR m_dwContext;
    DWORD m_dwError;
};

class CHttpFile : public CObject {
public:
    virtual ~CHttpFile();

    BOOL AddRequestHeaders(LPCTSTR headers, DWORD modifiers = HTTP_ADDREQ_FLAG_ADD_IF_NEW, int length = -1);
    BOOL SendRequest(LPCTSTR headers = NULL, DWORD headersLength = 0, LPVOID optional = NULL,
                     DWORD optionalLength = 0);
    // FALSE when the status code cannot be read.
    BOOL QueryInfoStatusCode(DWORD& statusCode);
    // The Content-Length header; FALSE when there is none.
    BOOL QueryContentLength(ULONGLONG& length);
    // Bytes read; 0 at the end of the reply and on failure (then
    // GetLastError() is not 0).
    UINT Read(void* buffer, UINT count);
    // One line of the reply without its line feed and carriage returns;
    // FALSE when no line is left or reading failed (GetLastError() not 0).
    // A line longer than maxLength bytes ends reading with
    // ERROR_INSUFFICIENT_BUFFER; 0 means no limit.
    BOOL ReadString(CString& line, UINT maxLength = 0);
    void Close();
    DWORD GetLastError() const { return m_dwError; }
    operator HINTERNET() const { return m_hFile; }

private:
    friend class CHttpConnection;
    CHttpFile(HINTERNET file, DWORD_PTR context);
    BOOL FillBuffer();

    HINTERNET m_hFile;
    DWORD_PTR m_dwContext;
    DWORD m_dwError;
    enum { kReadBufferBytes = 4096 };
    char m_buffer[kReadBufferBytes];
    UINT m_nBufferPos;
    UINT m_nBufferLen;
    BOOL m_bEnded;
};
