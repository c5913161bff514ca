#include "data/FileReadRequest.h"

#include <functional>
#include <new>
#include <vector>

#include "data/package/PackageFileManager.h"
#include "engine/File.h"

namespace
{
struct SFinish
{
    IFileRequest* requester;
    UINT id;
};

void CallFinishes(const std::vector<SFinish>& finishes)
{
    for (const SFinish& f : finishes)
        f.requester->OnFinish(f.id);
}
}  // namespace

// ---------------------------------------------------------------------------
// Entries and pools

class CFileReadRequest::CReadEntry
{
public:
    CReadEntry()
        : m_pPrev(NULL), m_pNext(NULL), m_pPool(NULL), m_nId(kNoId), m_pRequester(NULL), m_dwOffset(kLooseFile),
          m_nState(kStateFree), m_nPendingPosts(0)
    {
    }

    CReadEntry* m_pPrev;
    CReadEntry* m_pNext;
    CReadPool* m_pPool;
    UINT m_nId;
    IFileRequest* m_pRequester;
    DWORD m_dwOffset;
    int m_nState;
    CString m_strPath;
    CRefBuffer m_data;
    // Completion messages posted and not yet delivered. The entry is not reused
    // while one is on its way, so a late message never reaches a new read.
    volatile LONG m_nPendingPosts;
};

namespace
{
typedef CFileReadRequest::CReadEntry CReadEntry;

class CEntryList
{
public:
    CEntryList() : m_pHead(NULL), m_pTail(NULL) {}

    CReadEntry* Head() const { return m_pHead; }
    BOOL IsEmpty() const { return m_pHead == NULL; }

    void Append(CReadEntry* entry)
    {
        entry->m_pNext = NULL;
        entry->m_pPrev = m_pTail;
        if (m_pTail)
            m_pTail->m_pNext = entry;
        else
            m_pHead = entry;
        m_pTail = entry;
    }

    void Remove(CReadEntry* entry)
    {
        if (entry->m_pPrev)
            entry->m_pPrev->m_pNext = entry->m_pNext;
        else
            m_pHead = entry->m_pNext;
        if (entry->m_pNext)
            entry->m_pNext->m_pPrev = entry->m_pPrev;
        else
            m_pTail = entry->m_pPrev;
        entry->m_pPrev = entry->m_pNext = NULL;
    }

    // Appends every entry of other, in order, and empties it.
    void TakeAll(CEntryList& other)
    {
        while (CReadEntry* entry = other.Head())
        {
            other.Remove(entry);
            Append(entry);
        }
    }

private:
    CReadEntry* m_pHead;
    CReadEntry* m_pTail;
};
}  // namespace

class CFileReadRequest::CReadPool
{
public:
    explicit CReadPool(UINT size) : m_pPrev(NULL), m_pNext(NULL), m_pEntries(NULL), m_nSize(0)
    {
        m_pEntries = new (std::nothrow) CReadEntry[size ? size : 1];
        if (m_pEntries == NULL)
            return;
        m_nSize = size ? size : 1;
        for (UINT i = 0; i < m_nSize; ++i)
        {
            m_pEntries[i].m_pPool = this;
            m_free.Append(&m_pEntries[i]);
        }
    }
    ~CReadPool() { delete[] m_pEntries; }

    BOOL Contains(const CReadEntry* entry) const
    {
        std::less<const CReadEntry*> before;
        if (m_pEntries == NULL || before(entry, m_pEntries) || !before(entry, m_pEntries + m_nSize))
            return FALSE;
        size_t distance = reinterpret_cast<const BYTE*>(entry) - reinterpret_cast<const BYTE*>(m_pEntries);
        return distance % sizeof(CReadEntry) == 0;
    }

    CReadPool* m_pPrev;
    CReadPool* m_pNext;
    CReadEntry* m_pEntries;
    UINT m_nSize;
    CEntryList m_queued;
    CEntryList m_handed;
    CEntryList m_done;
    CEntryList m_free;
};

namespace
{
void Recycle(CReadEntry* entry)
{
    entry->m_nId = CFileReadRequest::kNoId;
    entry->m_pRequester = NULL;
    entry->m_strPath.Empty();
    entry->m_data.Release();
    entry->m_dwOffset = CFileReadRequest::kLooseFile;
    entry->m_nState = CFileReadRequest::kStateFree;
    entry->m_pPool->m_free.Append(entry);
}

void MarkCancelled(CReadEntry* entry)
{
    entry->m_nState = CFileReadRequest::kStateCancelled;
    entry->m_nId = CFileReadRequest::kNoId;
    entry->m_pRequester = NULL;
}

BOOL IsUnwanted(const CReadEntry* entry)
{
    return entry->m_nId == CFileReadRequest::kNoId || entry->m_pRequester == NULL ||
           entry->m_pRequester->IsCancelled(entry->m_nId);
}
}  // namespace

// ---------------------------------------------------------------------------
// CFileReadRequest

CFileReadRequest::CFileReadRequest()
    : m_pHead(NULL), m_pTail(NULL), m_nPoolSize(kDefaultPoolSize), m_nBatchSize(kDefaultBatchSize), m_hThread(NULL),
      m_hStopEvent(NULL), m_hWorkEvent(NULL), m_hWindow(NULL), m_nMessage(kCompletionMessage),
      m_dwDeviceBehaviour(kHardwareVertexProcessing)
{
    InitializeCriticalSection(&m_lock);
}

CFileReadRequest::~CFileReadRequest()
{
    Stop();
    DeleteCriticalSection(&m_lock);
}

int CFileReadRequest::ThreadPriorityFor(DWORD behaviourFlags)
{
    if (behaviourFlags & kHardwareVertexProcessing)
        return THREAD_PRIORITY_BELOW_NORMAL;
    if (behaviourFlags & kMixedVertexProcessing)
        return THREAD_PRIORITY_NORMAL;
    return THREAD_PRIORITY_ABOVE_NORMAL;
}

CFileReadRequest::CReadPool* CFileReadRequest::AddPool()
{
    CReadPool* pool = new (std::nothrow) CReadPool(m_nPoolSize);
    if (pool == NULL || pool->m_pEntries == NULL)
    {
        delete pool;
        return NULL;
    }
    EnterCriticalSection(&m_lock);
    pool->m_pPrev = m_pTail;
    if (m_pTail)
        m_pTail->m_pNext = pool;
    else
        m_pHead = pool;
    m_pTail = pool;
    LeaveCriticalSection(&m_lock);
    return pool;
}

CFileReadRequest::CReadPool* CFileReadRequest::NextPool(CReadPool* pool)
{
    EnterCriticalSection(&m_lock);
    CReadPool* next = pool ? pool->m_pNext : m_pHead;
    LeaveCriticalSection(&m_lock);
    return next;
}

BOOL CFileReadRequest::Start(HWND window, UINT message, UINT batchSize, UINT poolSize)
{
    if (m_hThread != NULL)
        return FALSE;
    m_nBatchSize = batchSize ? batchSize : 1;
    m_nPoolSize = poolSize ? poolSize : 1;
    if (m_pHead == NULL && AddPool() == NULL)
        return FALSE;
    m_hWindow = window;
    m_nMessage = message;
    m_hStopEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hWorkEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
    if (m_hStopEvent == NULL || m_hWorkEvent == NULL)
        return FALSE;
    m_hThread = CreateThread(NULL, 0, ThreadEntry, this, CREATE_SUSPENDED, NULL);
    if (m_hThread == NULL)
        return FALSE;
    SetThreadPriority(m_hThread, ThreadPriorityFor(m_dwDeviceBehaviour));
    ResumeThread(m_hThread);
    return TRUE;
}

void CFileReadRequest::Stop()
{
    if (m_hThread != NULL)
    {
        SetEvent(m_hStopEvent);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    if (m_hStopEvent)
        CloseHandle(m_hStopEvent);
    if (m_hWorkEvent)
        CloseHandle(m_hWorkEvent);
    m_hStopEvent = m_hWorkEvent = NULL;
    m_hWindow = NULL;

    // Every read still under way is finished once; the callbacks run after the
    // pools are gone, so they cannot reach into them.
    std::vector<SFinish> finishes;
    EnterCriticalSection(&m_lock);
    CReadPool* pool = m_pHead;
    m_pHead = m_pTail = NULL;
    LeaveCriticalSection(&m_lock);
    while (pool != NULL)
    {
        for (UINT i = 0; i < pool->m_nSize; ++i)
        {
            const CReadEntry& entry = pool->m_pEntries[i];
            if (entry.m_nState != kStateCancelled && entry.m_pRequester != NULL)
                finishes.push_back(SFinish{entry.m_pRequester, entry.m_nId});
        }
        CReadPool* next = pool->m_pNext;
        delete pool;
        pool = next;
    }
    CallFinishes(finishes);
}

CFileReadRequest::CReadEntry* CFileReadRequest::TakeFreeEntry()
{
    for (CReadPool* pool = m_pHead; pool != NULL; pool = pool->m_pNext)
    {
        if (CReadEntry* entry = pool->m_free.Head())
        {
            pool->m_free.Remove(entry);
            return entry;
        }
    }
    CReadPool* pool = AddPool();
    if (pool == NULL)
        return NULL;
    CReadEntry* entry = pool->m_free.Head();
    pool->m_free.Remove(entry);
    return entry;
}

BOOL CFileReadRequest::QueueRead(LPCSTR path, DWORD offset, UINT id, IFileRequest* requester)
{
    CReadEntry* entry = TakeFreeEntry();
    if (entry == NULL)
        return FALSE;
    entry->m_strPath = path;
    entry->m_dwOffset = offset;
    entry->m_nId = id;
    entry->m_pRequester = requester;
    entry->m_nState = kStateQueued;
    entry->m_pPool->m_queued.Append(entry);
    return TRUE;
}

BOOL CFileReadRequest::QueueRead(LPCSTR path, UINT id, IFileRequest* requester)
{
    return QueueRead(path, kLooseFile, id, requester);
}

BOOL CFileReadRequest::IsWorking() const
{
    return m_hWorkEvent != NULL && WaitForSingleObject(m_hWorkEvent, 0) == WAIT_OBJECT_0;
}

void CFileReadRequest::WaitWhileWorking() const
{
    while (IsWorking())
        Sleep(1);
}

void CFileReadRequest::Service()
{
    // 1. Finished or unwanted results leave the done list.
    std::vector<SFinish> finishes;
    for (CReadPool* pool = m_pHead; pool != NULL; pool = pool->m_pNext)
    {
        for (CReadEntry* entry = pool->m_done.Head(); entry != NULL;)
        {
            CReadEntry* next = entry->m_pNext;
            BOOL settled = entry->m_nState == kStateCancelled || entry->m_nState == kStateReleased;
            if (settled || IsUnwanted(entry))
            {
                if (entry->m_nState != kStateCancelled && entry->m_pRequester != NULL)
                    finishes.push_back(SFinish{entry->m_pRequester, entry->m_nId});
                if (entry->m_nPendingPosts > 0)
                {
                    MarkCancelled(entry);
                }
                else
                {
                    pool->m_done.Remove(entry);
                    Recycle(entry);
                }
            }
            entry = next;
        }
    }
    CallFinishes(finishes);
    finishes.clear();

    // 2. The worker still has the last batch.
    if (IsWorking())
        return;

    // 3. Its batch is done.
    for (CReadPool* pool = m_pHead; pool != NULL; pool = pool->m_pNext)
        pool->m_done.TakeAll(pool->m_handed);

    // 4. Hand over the next batch.
    UINT handed = 0;
    for (CReadPool* pool = m_pHead; pool != NULL && handed < m_nBatchSize; pool = pool->m_pNext)
    {
        while (handed < m_nBatchSize)
        {
            CReadEntry* entry = pool->m_queued.Head();
            if (entry == NULL)
                break;
            pool->m_queued.Remove(entry);
            if (entry->m_nState == kStateCancelled)
            {
                Recycle(entry);
            }
            else if (IsUnwanted(entry))
            {
                if (entry->m_pRequester != NULL)
                    finishes.push_back(SFinish{entry->m_pRequester, entry->m_nId});
                Recycle(entry);
            }
            else
            {
                entry->m_nState = kStateHanded;
                pool->m_handed.Append(entry);
                ++handed;
            }
        }
    }
    // 5.
    if (handed > 0 && m_hWorkEvent != NULL)
        SetEvent(m_hWorkEvent);
    CallFinishes(finishes);
}

BOOL CFileReadRequest::IsIdle() const
{
    for (CReadPool* pool = m_pHead; pool != NULL; pool = pool->m_pNext)
    {
        if (!pool->m_queued.IsEmpty() || !pool->m_handed.IsEmpty() || !pool->m_done.IsEmpty())
            return FALSE;
    }
    return TRUE;
}

BOOL CFileReadRequest::Cancel(ECancelMatch match, IFileRequest* requester, UINT id)
{
    auto matches = [&](const CReadEntry* entry) {
        return match == kMatchAll || (match == kMatchRequester && entry->m_pRequester == requester) ||
               (match == kMatchId && entry->m_nId == id);
    };
    auto finishOnce = [](CReadEntry* entry, std::vector<SFinish>& finishes) {
        if (entry->m_nState != kStateCancelled && entry->m_pRequester != NULL)
            finishes.push_back(SFinish{entry->m_pRequester, entry->m_nId});
    };
    std::vector<SFinish> finishes;
    for (CReadPool* pool = m_pHead; pool != NULL; pool = pool->m_pNext)
    {
        for (CReadEntry* entry = pool->m_queued.Head(); entry != NULL;)
        {
            CReadEntry* next = entry->m_pNext;
            if (matches(entry))
            {
                finishOnce(entry, finishes);
                pool->m_queued.Remove(entry);
                Recycle(entry);
            }
            entry = next;
        }
        for (CReadEntry* entry = pool->m_done.Head(); entry != NULL; entry = entry->m_pNext)
        {
            if (matches(entry))
            {
                finishOnce(entry, finishes);
                MarkCancelled(entry);
            }
        }
        // Handed entries are the worker's until its batch is over.
        WaitWhileWorking();
        for (CReadEntry* entry = pool->m_handed.Head(); entry != NULL; entry = entry->m_pNext)
        {
            if (matches(entry))
            {
                finishOnce(entry, finishes);
                MarkCancelled(entry);
            }
        }
    }
    CallFinishes(finishes);
    return TRUE;
}

BOOL CFileReadRequest::CancelFor(IFileRequest* requester)
{
    return Cancel(kMatchRequester, requester, kNoId);
}

BOOL CFileReadRequest::CancelById(UINT id)
{
    return Cancel(kMatchId, NULL, id);
}

BOOL CFileReadRequest::CancelAll()
{
    return Cancel(kMatchAll, NULL, kNoId);
}

BOOL CFileReadRequest::OwnsEntry(const CReadEntry* entry) const
{
    for (CReadPool* pool = m_pHead; pool != NULL; pool = pool->m_pNext)
    {
        if (pool->Contains(entry))
            return TRUE;
    }
    return FALSE;
}

BOOL CFileReadRequest::Deliver(WPARAM wParam, LPARAM lParam)
{
    return Deliver(reinterpret_cast<CReadEntry*>(lParam), static_cast<int>(wParam));
}

BOOL CFileReadRequest::Deliver(CReadEntry* entry, int status)
{
    if (entry == NULL || !OwnsEntry(entry) || entry->m_nPendingPosts <= 0)
        return FALSE;
    InterlockedDecrement(&entry->m_nPendingPosts);
    if (entry->m_nState != kStateCancelled)
    {
        IFileRequest* requester = entry->m_pRequester;
        UINT id = entry->m_nId;
        // Settled before the callbacks, which may queue or cancel reads.
        entry->m_nState = kStateReleased;
        entry->m_nId = kNoId;
        entry->m_pRequester = NULL;
        if (id != kNoId && requester != NULL && !requester->IsCancelled(id))
        {
            CRefBuffer data;
            data = entry->m_data;
            entry->m_data.Release();
            if (status == kStatusOk)
                requester->OnFileLoaded(id, &data);
            else
                requester->OnFileError(id, status);
        }
        if (requester != NULL)
            requester->OnFinish(id);
        return TRUE;
    }
    entry->m_nState = kStateReleased;
    entry->m_data.Release();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Worker thread

DWORD WINAPI CFileReadRequest::ThreadEntry(LPVOID param)
{
    return static_cast<CFileReadRequest*>(param)->Run();
}

UINT CFileReadRequest::Run()
{
    CPackageFileManagerList packages;
    HANDLE events[2] = {m_hStopEvent, m_hWorkEvent};
    for (;;)
    {
        DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (woken != WAIT_OBJECT_0 + 1)
            break;
        ReadBatch(packages);
        packages.ExpireIdle(kPackageIdleCloseMs);
        ResetEvent(m_hWorkEvent);
    }
    packages.RemoveAll();
    return 0;
}

void CFileReadRequest::ReadBatch(CPackageFileManagerList& packages)
{
    for (CReadPool* pool = NextPool(NULL); pool != NULL; pool = NextPool(pool))
    {
        for (CReadEntry* entry = pool->m_handed.Head(); entry != NULL; entry = entry->m_pNext)
        {
            if (entry->m_nState != kStateHanded || entry->m_pRequester == NULL)
                continue;
            if (entry->m_dwOffset == kLooseFile)
            {
                CWinFile file;
                if (!file.Open(entry->m_strPath))
                {
                    Post(entry, kStatusOpenFailed);
                    continue;
                }
                BOOL read = entry->m_pRequester->ReadFile(entry->m_nId, &file, &entry->m_data);
                file.Close();
                Post(entry, read ? kStatusOk : kStatusReadFailed);
                continue;
            }
            CPackageFileManager* package = packages.FindByPath(entry->m_strPath);
            if (package == NULL)
            {
                package = new (std::nothrow) CPackageFileManager(kPackageCacheLimit);
                if (package == NULL || !package->Open(entry->m_strPath))
                {
                    delete package;
                    Post(entry, kStatusOpenFailed);
                    continue;
                }
                packages.AddTail(package);
            }
            // The handle outlives the memory file over its block.
            CPackedDataHandle handle;
            if (!package->ReadEntry(entry->m_dwOffset, handle) || handle.m_dwSize == 0)
            {
                Post(entry, kStatusReadFailed);
                continue;
            }
            CWinMemFile file(handle.m_pBlock, handle.m_dwSize);
            BOOL read = entry->m_pRequester->ReadFile(entry->m_nId, &file, &entry->m_data);
            Post(entry, read ? kStatusOk : kStatusReadFailed);
        }
    }
}

void CFileReadRequest::Post(CReadEntry* entry, int status)
{
    if (m_hWindow == NULL || !IsWindow(m_hWindow))
        return;
    InterlockedIncrement(&entry->m_nPendingPosts);
    if (!PostMessageA(m_hWindow, m_nMessage, static_cast<WPARAM>(status), reinterpret_cast<LPARAM>(entry)))
        InterlockedDecrement(&entry->m_nPendingPosts);
}
