// One web request (a POST with no body over HTTP or HTTPS) on a worker thread
// of its own. The worker reports every reply line and the outcome to a window
// of the main thread as a private message: the kind in wParam and, in lParam,
// a process-heap record naming the request (its serial) with the value or the
// line. The receiver frees every record (CCallHttpsRequest::FreeMessage).
#pragma once


#include <atomic>

class CWinThread;

class CHttpsRequest
{
public:
    // Kinds of the result messages.
    enum {
        kKindDone = 0,
        kKindLine = 1,
        kKindSocketStart = 2,
        kKindConnect = 3,
        kKindSend = 4,
        kKindRead = 5,
        kKindOpen = 6,
        kKindCancelled = 7,
    };
    // A reply ends as kind 5 past these: the longest line and the most lines.
    enum { kMaxLineBytes = 64 * 1024, kMaxLines = 4096 };

    // What lParam of a result message points to.
    struct SResult
    {
        LONG serial;
        LPARAM value;
        char line[1];  // kind 1: the line and its terminator
    };

    CHttpsRequest();
    virtual ~CHttpsRequest();

    void SetTarget(HWND window, UINT message)
    {
        m_hTarget = window;
        m_nMessage = message;
    }
    // FALSE (nothing posted) when the socket layer does not start, the URL
    // does not parse or is neither http nor https, or no thread could be made.
    BOOL Start(const char* url, const char* headers);
    // Sets the cancel flag and posts kind 7 at once.
    void Cancel();
    BOOL IsFinished(DWORD timeoutMs) const;
    // Waits for the worker (forever with wait, else not at all) and forgets
    // it; never ends a running thread.
    void Stop(BOOL wait);
    // The serial of the last start; 0 before it.
    LONG GetSerial() const { return m_nSerial; }

private:
    static UINT AFX_CDECL WorkerProc(LPVOID param);
    UINT Work();
    void PostResult(int kind, LPARAM value);
    BOOL PostLine(const CString& line);

    CString m_strServer;
    CString m_strObject;
    CString m_strHeaders;
    WORD m_nPort;
    BOOL m_bSecure;
    HWND m_hTarget;
    UINT m_nMessage;
    std::atomic<int> m_nCancel;
    LONG m_nSerial;
    CWinThread* m_pThread;
};

class CCallHttpsRequest;
typedef void (*HttpsCallback)(int kind, CCallHttpsRequest* request);

// What the application holds: collects the lines on the main thread, keeps
// the outcome and calls the callback once when the request has ended.
class CCallHttpsRequest
{
public:
    CCallHttpsRequest();
    virtual ~CCallHttpsRequest();

    BOOL Init(HWND window, UINT message, HttpsCallback callback);
    BOOL Start(const char* url, const char* headers) { return m_request.Start(url, headers); }
    void Cancel() { m_request.Cancel(); }
    void Stop(BOOL wait) { m_request.Stop(wait); }
    BOOL IsFinished() const { return m_request.IsFinished(0); }
    BOOL IsDone() const { return m_nState >= 0 && m_nState <= 6 && m_nState != 1; }
    BOOL IsCancelled() const { return m_nState == 7; }

    // One result message; frees its record. TRUE when the request ended with
    // kind 0. Records of another request are dropped.
    BOOL OnMessage(WPARAM kind, LPARAM data);
    // Frees a result record that no request takes.
    static void FreeMessage(LPARAM data);

    int GetState() const { return m_nState; }
    LPARAM GetLastValue() const { return m_nLastValue; }
    const CStringArray& GetLines() const { return m_lines; }

private:
    int m_nState;
    LPARAM m_nLastValue;
    CHttpsRequest m_request;
    CStringArray m_lines;
    HttpsCallback m_pCallback;
};
