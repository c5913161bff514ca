// A worker thread that is made suspended with a start event and runs its
// procedure once, after the first time the event is set. It is named for the
// debugger and counted by references: Release at 0 closes both handles.
#pragma once

#include <windows.h>

class CSimpleThread;
typedef DWORD (*SimpleThreadProc)(CSimpleThread* thread, void* param);

class CSimpleThread
{
public:
    // Priority indexes: idle, lowest, below normal, normal, above normal,
    // highest, time-critical.
    enum { kPriorityIdle = 0, kPriorityLowest, kPriorityBelowNormal, kPriorityNormal, kPriorityAboveNormal,
           kPriorityHighest, kPriorityTimeCritical, kPriorityCount };

    // NULL when the event or the thread cannot be made.
    static CSimpleThread* Create(SimpleThreadProc proc, void* param, DWORD stackBytes, int priority,
                                 const char* name);

    // Wakes the thread (the first time: lets it run its procedure).
    BOOL SetEvent() { return ::SetEvent(m_hStartEvent); }
    // Blocks until the next SetEvent; for the procedure's own use.
    void WaitEvent() { WaitForSingleObject(m_hStartEvent, INFINITE); }
    // Waits until the thread has ended and returns its exit code (whatever
    // it is, 259 included).
    DWORD Join();
    void AddRef() { InterlockedIncrement(&m_nRefs); }
    void Release();
    HANDLE GetHandle() const { return m_hThread; }

private:
    CSimpleThread() : m_hThread(NULL), m_hStartEvent(NULL), m_nRefs(1), m_proc(NULL), m_param(NULL) {}
    ~CSimpleThread();
    static DWORD WINAPI ThreadMain(LPVOID self);

    HANDLE m_hThread;
    HANDLE m_hStartEvent;
    LONG m_nRefs;
    SimpleThreadProc m_proc;
    void* m_param;
};
