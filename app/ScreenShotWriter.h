// The screenshot writer: the frame's drawing pass hands it the finished
// picture on the frame of a request; its worker thread writes the file so
// that the frame loop never waits for the disk. The work event is signalled
// from the capture until the worker has finished: the writer's busy state.
#pragma once

class CScreenShotWriter
{
public:
    CScreenShotWriter();
    ~CScreenShotWriter();

    // Creates the quit and work events and starts the worker; FALSE when an
    // event or the thread cannot be made.
    BOOL Start();
    // Lets a running job finish, ends the worker and frees what is held.
    void Stop();
    BOOL IsRunning() const { return m_pThread != NULL; }
    BOOL IsBusy() const;
    BOOL HasWriteError() const { return (m_nFlags & 1) != 0; }
    const CString& GetName() const { return m_strName; }
    void Clear();

    // The per-frame step at the end of the drawing pass: reports a finished
    // job, captures on a request, and always clears the application's request.
    void CaptureStep();
    // The worker's job.
    void WriteFiles();

private:
    static UINT AFX_CDECL WorkerProc(LPVOID param);

    CWinThread* m_pThread;
    DWORD m_nFlags;
    CString m_strName;
    CString m_strBmpPath;
    BOOL m_bHoldsPicture;
    HANDLE m_hQuitEvent;
    HANDLE m_hWorkEvent;
};

CScreenShotWriter& GetScreenShotWriter();
