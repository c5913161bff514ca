// The resource manager: owns every shared engine resource by kind and id.
// Resources are acquired synchronously (Acquire) or asynchronously (Request)
// through the application's file source (IFileManager) and handed back to their
// kind's creator on the last release. Callers asking for one (kind, id) while
// it is read share one file request, so each file is read once.
#pragma once

#include <list>
#include <map>
#include <new>

#include "engine/FileRequest.h"
#include "engine/File.h"
#include "engine/device/LinkedList.h"
#include "engine/objects/3DResource.h"
#include "engine/resources/ResourceRequest.h"

// Turns file bytes into a resource of one kind.
class IResourceCreator
{
public:
    virtual C3DResource* CreateFromBuffer(const CRefBuffer& bytes) = 0;
    virtual C3DResource* Create(IFile* file) = 0;
    virtual void Destroy(C3DResource* resource) = 0;
    virtual BOOL ReadFile(IFile* file, CRefBuffer* out) = 0;
    virtual ~IResourceCreator() {}
};

// Base of the concrete creators: reads the whole file into a buffer.
class CResourceCreator : public IResourceCreator
{
public:
    C3DResource* Create(IFile* file) override;
    BOOL ReadFile(IFile* file, CRefBuffer* out) override;
};

class CResourceManager;

// The resources of one kind by id; the owner recorded in each of them.
class CResourceTable : public IResourceCreator
{
public:
    CResourceTable() : m_kind(0), m_pManager(NULL), m_pCreator(NULL) {}
    ~CResourceTable();

    C3DResource* CreateFromBuffer(const CRefBuffer&) override { return NULL; }
    C3DResource* Create(IFile*) override { return NULL; }
    void Destroy(C3DResource* resource) override;
    BOOL ReadFile(IFile* file, CRefBuffer* out) override;

    C3DResource* Find(UINT id) const;
    C3DResource* InsertFromFile(UINT id, IFile* file);
    C3DResource* InsertFromBuffer(UINT id, const CRefBuffer& bytes);

    UINT m_kind;
    CResourceManager* m_pManager;
    IResourceCreator* m_pCreator;

private:
    C3DResource* Insert(UINT id, C3DResource* resource);
    std::map<UINT, C3DResource*> m_resources;
};

class CResourceManager
{
public:
    CResourceManager();
    ~CResourceManager();

    BOOL Init(IFileManager* files, UINT kindCount);
    // Ignored before Init or for a kind out of range.
    void SetCreator(UINT kind, IResourceCreator* creator);
    // The live resource or NULL; no reference is added.
    C3DResource* Find(UINT kind, UINT id) const;
    // Found or loaded synchronously, with one reference for the caller; NULL on failure.
    C3DResource* Acquire(UINT kind, UINT id);
    // Asynchronous get: the requester is called back on the main thread, inside
    // Request when the resource is already loaded or cannot be asked for.
    void Request(UINT kind, UINT id, IResourceRequest* requester);
    // Withdraws the requester from the pending reads of one kind, or of all.
    void Cancel(UINT kind, IResourceRequest* requester);
    void CancelAll(IResourceRequest* requester);

    UINT GetKindCount() const { return m_kindCount; }

    class CFileRequest;
    // Allocation of file requests (tests make it fail); NULL restores the heap.
    typedef void* (*PFNALLOCREQUEST)(size_t bytes);
    static void SetRequestAllocator(PFNALLOCREQUEST allocate);

private:
    CFileRequest* FindPendingRequest(UINT kind, UINT id) const;
    void Withdraw(const UINT* kind, IResourceRequest* requester);

    CResourceManager(const CResourceManager&);
    CResourceManager& operator=(const CResourceManager&);

    UINT m_kindCount;
    IFileManager* m_pFiles;
    CResourceTable* m_pTables;
    CLinkedListItem m_pendingHead;
    CLinkedListItem m_pendingTail;
};

// One pending file read of a (kind, id), shared by every requester of it. The
// file source drives it: IsCancelled prunes the withdrawn requesters (TRUE when
// none is left), ReadFile runs on the reader's worker, then OnFileLoaded or
// OnFileError, and OnFinish ends it (it deletes itself there).
class CResourceManager::CFileRequest final : public IFileRequest, public CLinkedListItem
{
public:
    CFileRequest(IResourceRequest* requester, CResourceTable* table, UINT id);

    static void* operator new(size_t bytes, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;

    void OnFinish(UINT id) override;
    BOOL ReadFile(UINT id, IFile* file, CRefBuffer* data) override;
    void OnFileLoaded(UINT id, CRefBuffer* data) override;
    void OnFileError(UINT id, int status) override;
    BOOL IsCancelled(UINT id) override;

    // A requester already listed gets OnFinish at once for the second registration.
    void AddRequester(IResourceRequest* requester);
    // OnFinish for every entry removed.
    void RemoveRequester(IResourceRequest* requester);
    BOOL HasRequesters() const { return !m_requesters.empty(); }

    std::list<IResourceRequest*> m_requesters;
    CResourceTable* m_pTable;
    UINT m_id;

private:
    ~CFileRequest() {}
};
