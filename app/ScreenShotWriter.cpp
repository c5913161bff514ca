#include "app/ScreenShotWriter.h"

#include "app/MarivelApp.h"
#include "world/services/ServiceCallObserver.h"

CScreenShotWriter::CScreenShotWriter()
    : m_pThread(NULL), m_nFlags(0), m_bHoldsPicture(FALSE), m_hQuitEvent(NULL), m_hWorkEvent(NULL)
{
}

CScreenShotWriter::~CScreenShotWriter()
{
    // The application stops the writer at exit; this only covers a program
    // that ended without its exit order.
    if (m_pThread != NULL || m_hQuitEvent != NULL || m_hWorkEvent != NULL)
        Stop();
}

BOOL CScreenShotWriter::Start()
{
    if (m_pThread != NULL)
        return TRUE;
    if (m_hQuitEvent == NULL)
        m_hQuitEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    if (m_hQuitEvent == NULL)
        return FALSE;
    if (m_hWorkEvent == NULL)
        m_hWorkEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    if (m_hWorkEvent == NULL)
        return FALSE;
    CWinThread* thread = AfxBeginThread(WorkerProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    if (thread == NULL)
        return FALSE;
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    m_pThread = thread;
    return TRUE;
}

void CScreenShotWriter::Stop()
{
    if (m_pThread != NULL) {
        while (IsBusy())
            ::Sleep(0);
        ::SetEvent(m_hQuitEvent);
        ::WaitForSingleObject(m_pThread->m_hThread, INFINITE);
        delete m_pThread;
        m_pThread = NULL;
    }
    if (m_hQuitEvent != NULL)
        ::CloseHandle(m_hQuitEvent);
    if (m_hWorkEvent != NULL)
        ::CloseHandle(m_hWorkEvent);
    m_hQuitEvent = NULL;
    m_hWorkEvent = NULL;
    Clear();
}

BOOL CScreenShotWriter::IsBusy() const
{
    return m_hWorkEvent != NULL && ::WaitForSingleObject(m_hWorkEvent, 0) == WAIT_OBJECT_0;
}

void CScreenShotWriter::Clear()
{
    m_bHoldsPicture = FALSE;
    m_strName.Empty();
    m_strBmpPath.Empty();
    m_nFlags &= ~1u;
}

void CScreenShotWriter::CaptureStep()
{
    CMarivelApp* app = GetApp();
    if (!IsBusy()) {
        if (m_bHoldsPicture) {
            NotifyServiceCall(HasWriteError() ? "ScreenShotWriter::Report(error)" : "ScreenShotWriter::Report(%s.JPG)",
                              static_cast<LPCSTR>(m_strName));
            Clear();
        }
        if (app != NULL && app->IsScreenshotRequested() && m_hWorkEvent != NULL) {
            // The back-buffer copy belongs to the device layer; here the
            // request is taken and the worker woken.
            NotifyServiceCall("ScreenShotWriter::Capture");
            m_bHoldsPicture = TRUE;
            ::SetEvent(m_hWorkEvent);
        }
    }
    if (app != NULL)
        app->ClearScreenshotRequest();
}

// No picture is taken or encoded yet, so no file is written: the job ends as
// a failed write and the report says so.
void CScreenShotWriter::WriteFiles() { m_nFlags |= 1u; }

UINT AFX_CDECL CScreenShotWriter::WorkerProc(LPVOID param)
{
    CScreenShotWriter* writer = static_cast<CScreenShotWriter*>(param);
    HANDLE events[2] = {writer->m_hQuitEvent, writer->m_hWorkEvent};
    for (;;) {
        const DWORD which = ::WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (which != WAIT_OBJECT_0 + 1)
            return 0;
        writer->WriteFiles();
        ::ResetEvent(writer->m_hWorkEvent);
    }
}

CScreenShotWriter& GetScreenShotWriter()
{
    static CScreenShotWriter writer;
    return writer;
}
