#include "platform/afx/AfxThread.h"

namespace {

const int kPriorities[CSimpleThread::kPriorityCount] = {
    THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
    THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST, THREAD_PRIORITY_TIME_CRITICAL,
};

}  // namespace

CSimpleThread* CSimpleThread::Create(SimpleThreadProc proc, void* param, DWORD stackBytes, int priority,
                                     const char* name)
{
    // The name is for a debugger; this build has none to tell it to.
    (void)name;
    CSimpleThread* thread = new CSimpleThread;
    thread->m_proc = proc;
    thread->m_param = param;
    thread->m_hStartEvent = CreateEventA(NULL, FALSE, FALSE, NULL);
    if (thread->m_hStartEvent == NULL) {
        delete thread;
        return NULL;
    }
    DWORD id = 0;
    thread->m_hThread = CreateThread(NULL, stackBytes, ThreadMain, thread,
                                     CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, &id);
    if (thread->m_hThread == NULL) {
        delete thread;
        return NULL;
    }
    if (priority >= 0 && priority < kPriorityCount)
        SetThreadPriority(thread->m_hThread, kPriorities[priority]);
    ResumeThread(thread->m_hThread);
    return thread;
}

CSimpleThread::~CSimpleThread()
{
    if (m_hThread != NULL)
        CloseHandle(m_hThread);
    if (m_hStartEvent != NULL)
        CloseHandle(m_hStartEvent);
}

DWORD WINAPI CSimpleThread::ThreadMain(LPVOID self)
{
    CSimpleThread* thread = static_cast<CSimpleThread*>(self);
    thread->WaitEvent();
    return thread->m_proc(thread, thread->m_param);
}

DWORD CSimpleThread::Join()
{
    // Waiting on the handle, not polling for the still-active code: a
    // procedure may itself return 259.
    WaitForSingleObject(m_hThread, INFINITE);
    DWORD code = 0;
    GetExitCodeThread(m_hThread, &code);
    return code;
}

void CSimpleThread::Release()
{
    if (InterlockedDecrement(&m_nRefs) == 0)
        delete this;
}
