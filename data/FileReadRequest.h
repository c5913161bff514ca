// The application's asynchronous file loader. The main thread queues reads for
// requesters; one worker thread opens each file (a loose file, or an entry of a
// package file) and lets the requester read it; the completion is posted to the
// frame window, and the main thread delivers it to the requester.
#pragma once

#include <windows.h>

#include "engine/FileRequest.h"

class CFileReadRequest
{
public:
    class CReadEntry;
    class CReadPool;

    static constexpr UINT kNoId = 0xFFFFFFFF;
    static constexpr DWORD kLooseFile = 0xFFFFFFFF;  // offset of a read of a loose file
    static constexpr UINT kCompletionMessage = 0x8001;  // WM_APP + 1
    static constexpr UINT kDefaultBatchSize = 10;
    static constexpr UINT kDefaultPoolSize = 100;
    static constexpr DWORD kPackageIdleCloseMs = 600000;
    static constexpr int kPackageCacheLimit = 20;

    // Completion statuses (wParam of the completion message).
    enum EStatus
    {
        kStatusOk = 0,
        kStatusOpenFailed = 6,
        kStatusReadFailed = 7,
    };

    // Entry states.
    enum EState
    {
        kStateFree = 0,
        kStateQueued = 1,
        kStateHanded = 2,
        kStateCancelled = 3,
        kStateReleased = 4,
    };

    // Direct3D behaviour flags that choose the worker's priority.
    static constexpr DWORD kHardwareVertexProcessing = 0x40;
    static constexpr DWORD kMixedVertexProcessing = 0x80;

    CFileReadRequest();
    virtual ~CFileReadRequest();

    // The vertex-processing behaviour of the device settings in force; read by
    // Start to choose the worker's priority (hardware: below normal, mixed:
    // normal, software: above normal). Hardware until told otherwise.
    void SetDeviceBehaviour(DWORD behaviourFlags) { m_dwDeviceBehaviour = behaviourFlags; }
    static int ThreadPriorityFor(DWORD behaviourFlags);

    BOOL Start(HWND window, UINT message, UINT batchSize, UINT poolSize);
    // Ends the worker, then frees every pool; every read not yet finished gets
    // OnFinish.
    void Stop();

    // An entry of a package file: offset is the entry's number in the package.
    BOOL QueueRead(LPCSTR path, DWORD offset, UINT id, IFileRequest* requester);
    // A loose file.
    BOOL QueueRead(LPCSTR path, UINT id, IFileRequest* requester);

    BOOL CancelFor(IFileRequest* requester);
    BOOL CancelById(UINT id);
    BOOL CancelAll();

    // One pass of the main thread's bookkeeping, before every frame.
    void Service();
    BOOL IsIdle() const;

    // The completion message's handler: wParam is the status, lParam the entry.
    // FALSE for an entry that is not one of this reader's or has no completion
    // outstanding (a stale message after a stop).
    BOOL Deliver(CReadEntry* entry, int status);
    BOOL Deliver(WPARAM wParam, LPARAM lParam);

protected:
    // The worker loop.
    virtual UINT Run();

private:
    CFileReadRequest(const CFileReadRequest&) = delete;
    CFileReadRequest& operator=(const CFileReadRequest&) = delete;

    enum ECancelMatch
    {
        kMatchRequester,
        kMatchId,
        kMatchAll,
    };

    static DWORD WINAPI ThreadEntry(LPVOID param);

    CReadEntry* TakeFreeEntry();
    CReadPool* AddPool();
    BOOL Cancel(ECancelMatch match, IFileRequest* requester, UINT id);
    void WaitWhileWorking() const;
    BOOL IsWorking() const;
    CReadPool* NextPool(CReadPool* pool);
    void ReadBatch(class CPackageFileManagerList& packages);
    void Post(CReadEntry* entry, int status);
    BOOL OwnsEntry(const CReadEntry* entry) const;

    CReadPool* m_pHead;
    CReadPool* m_pTail;
    UINT m_nPoolSize;
    UINT m_nBatchSize;
    HANDLE m_hThread;
    HANDLE m_hStopEvent;
    HANDLE m_hWorkEvent;
    HWND m_hWindow;
    UINT m_nMessage;
    DWORD m_dwDeviceBehaviour;
    CRITICAL_SECTION m_lock;
};
