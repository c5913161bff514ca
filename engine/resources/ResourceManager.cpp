#include "engine/resources/ResourceManager.h"

#include <stdlib.h>

C3DResource* CResourceCreator::Create(IFile* file)
{
    CRefBuffer bytes;
    if (!ReadFile(file, &bytes))
        return NULL;
    return CreateFromBuffer(bytes);
}

BOOL CResourceCreator::ReadFile(IFile* file, CRefBuffer* out)
{
    const DWORD size = file->GetSize();
    if (!out->Allocate(size))
        return FALSE;
    if (file->Read(out->GetData(), size) == 0)
    {
        out->Release();
        return FALSE;
    }
    return TRUE;
}

CResourceTable::~CResourceTable()
{
    // Resources still held elsewhere delete themselves on their last release.
    for (std::map<UINT, C3DResource*>::iterator it = m_resources.begin(); it != m_resources.end(); ++it)
        it->second->m_pOwner = NULL;
    m_resources.clear();
}

void CResourceTable::Destroy(C3DResource* resource)
{
    std::map<UINT, C3DResource*>::iterator it = m_resources.find(resource->m_id);
    if (it != m_resources.end() && it->second == resource)
        m_resources.erase(it);
    resource->m_pOwner = NULL;
    if (m_pCreator)
        m_pCreator->Destroy(resource);
    else
        delete resource;
}

BOOL CResourceTable::ReadFile(IFile* file, CRefBuffer* out)
{
    return m_pCreator ? m_pCreator->ReadFile(file, out) : FALSE;
}

C3DResource* CResourceTable::Find(UINT id) const
{
    std::map<UINT, C3DResource*>::const_iterator it = m_resources.find(id);
    return it == m_resources.end() ? NULL : it->second;
}

C3DResource* CResourceTable::InsertFromFile(UINT id, IFile* file)
{
    if (!m_pCreator)
        return NULL;
    return Insert(id, m_pCreator->Create(file));
}

C3DResource* CResourceTable::InsertFromBuffer(UINT id, const CRefBuffer& bytes)
{
    if (!m_pCreator)
        return NULL;
    return Insert(id, m_pCreator->CreateFromBuffer(bytes));
}

C3DResource* CResourceTable::Insert(UINT id, C3DResource* resource)
{
    if (!resource)
        return NULL;
    if (!m_resources.insert(std::make_pair(id, resource)).second)
    {
        m_pCreator->Destroy(resource);
        return NULL;
    }
    resource->m_id = id;
    resource->m_pOwner = this;
    return resource;
}

CResourceManager::CResourceManager() : m_kindCount(0), m_pFiles(NULL), m_pTables(NULL)
{
    CLinkedListItem::LinkSentinels(&m_pendingHead, &m_pendingTail);
}

CResourceManager::~CResourceManager()
{
    delete[] m_pTables;
}

BOOL CResourceManager::Init(IFileManager* files, UINT kindCount)
{
    delete[] m_pTables;
    m_pTables = NULL;
    m_kindCount = 0;
    m_pFiles = files;
    m_pTables = new (std::nothrow) CResourceTable[kindCount];
    if (!m_pTables)
        return FALSE;
    m_kindCount = kindCount;
    return TRUE;
}

void CResourceManager::SetCreator(UINT kind, IResourceCreator* creator)
{
    if (!m_pTables || kind >= m_kindCount)
        return;
    CResourceTable& table = m_pTables[kind];
    table.m_kind = kind;
    table.m_pManager = this;
    table.m_pCreator = creator;
}

C3DResource* CResourceManager::Find(UINT kind, UINT id) const
{
    if (!m_pTables || kind >= m_kindCount)
        return NULL;
    return m_pTables[kind].Find(id);
}

C3DResource* CResourceManager::Acquire(UINT kind, UINT id)
{
    if (!m_pTables || kind >= m_kindCount)
        return NULL;
    CResourceTable& table = m_pTables[kind];
    if (C3DResource* found = table.Find(id))
    {
        found->AddRef();
        return found;
    }
    if (!m_pFiles || !table.m_pCreator)
        return NULL;
    IFile* file = m_pFiles->OpenFile(id);
    if (!file)
        return NULL;
    C3DResource* resource = table.InsertFromFile(id, file);
    m_pFiles->CloseFile(file);
    return resource;
}

void CResourceManager::Request(UINT kind, UINT id, IResourceRequest* requester)
{
    if (requester == NULL)
        return;
    if (!m_pTables || kind >= m_kindCount || !m_pFiles || !m_pTables[kind].m_pCreator)
    {
        requester->OnFailed(id, IResourceRequest::kFailedCreate);
        requester->OnFinish(id);
        return;
    }
    CResourceTable& table = m_pTables[kind];
    if (C3DResource* found = table.Find(id))
    {
        found->AddRef();
        requester->OnLoaded(found);
        requester->OnFinish(id);
        return;
    }
    if (CFileRequest* pending = FindPendingRequest(kind, id))
    {
        pending->AddRequester(requester);
        return;
    }
    CFileRequest* request = new (std::nothrow) CFileRequest(requester, &table, id);
    if (request == NULL)
    {
        requester->OnFailed(id, IResourceRequest::kFailedNoMemory);
        requester->OnFinish(id);
        return;
    }
    m_pendingTail.InsertBefore(request);
    m_pFiles->RequestFile(id, request);
}

void CResourceManager::Cancel(UINT kind, IResourceRequest* requester)
{
    Withdraw(&kind, requester);
}

void CResourceManager::CancelAll(IResourceRequest* requester)
{
    Withdraw(NULL, requester);
}

void CResourceManager::Withdraw(const UINT* kind, IResourceRequest* requester)
{
    CLinkedListItem* item = m_pendingHead.m_pNext;
    while (item && item != &m_pendingTail)
    {
        // OnFinish may end other requests; find the next one first.
        CLinkedListItem* next = item->m_pNext;
        CFileRequest* request = static_cast<CFileRequest*>(item);
        if (kind == NULL || request->m_pTable->m_kind == *kind)
            request->RemoveRequester(requester);
        item = next;
    }
}

CResourceManager::CFileRequest* CResourceManager::FindPendingRequest(UINT kind, UINT id) const
{
    for (CLinkedListItem* item = m_pendingHead.m_pNext; item && item != &m_pendingTail; item = item->m_pNext)
    {
        CFileRequest* request = static_cast<CFileRequest*>(item);
        if (request->m_pTable->m_kind == kind && request->m_id == id && request->HasRequesters())
            return request;
    }
    return NULL;
}

//---------------------------------------------------------------------------
// File requests

namespace
{
CResourceManager::PFNALLOCREQUEST g_pfnAllocRequest = NULL;

// Ends one registration of each requester of a list taken out of its request,
// so that callbacks that request or cancel again never see it half-walked.
void FinishAll(std::list<IResourceRequest*>& requesters, UINT id, int reason, BOOL skipCancelled)
{
    for (IResourceRequest* requester : requesters)
    {
        if (!(skipCancelled && requester->IsCancelled(id)))
            requester->OnFailed(id, reason);
        requester->OnFinish(id);
    }
    requesters.clear();
}
}  // namespace

void CResourceManager::SetRequestAllocator(PFNALLOCREQUEST allocate)
{
    g_pfnAllocRequest = allocate;
}

void* CResourceManager::CFileRequest::operator new(size_t bytes, const std::nothrow_t&) noexcept
{
    return g_pfnAllocRequest ? g_pfnAllocRequest(bytes) : malloc(bytes);
}

void CResourceManager::CFileRequest::operator delete(void* p) noexcept
{
    free(p);
}

CResourceManager::CFileRequest::CFileRequest(IResourceRequest* requester, CResourceTable* table, UINT id)
    : m_pTable(table), m_id(id)
{
    m_requesters.push_back(requester);
}

void CResourceManager::CFileRequest::AddRequester(IResourceRequest* requester)
{
    for (IResourceRequest* listed : m_requesters)
        if (listed == requester)
        {
            requester->OnFinish(m_id);
            return;
        }
    m_requesters.push_back(requester);
}

void CResourceManager::CFileRequest::RemoveRequester(IResourceRequest* requester)
{
    for (std::list<IResourceRequest*>::iterator it = m_requesters.begin(); it != m_requesters.end();)
    {
        if (*it != requester)
        {
            ++it;
            continue;
        }
        it = m_requesters.erase(it);
        requester->OnFinish(m_id);
    }
}

BOOL CResourceManager::CFileRequest::IsCancelled(UINT id)
{
    for (std::list<IResourceRequest*>::iterator it = m_requesters.begin(); it != m_requesters.end();)
    {
        IResourceRequest* requester = *it;
        if (!requester->IsCancelled(id))
        {
            ++it;
            continue;
        }
        it = m_requesters.erase(it);
        requester->OnFinish(id);
    }
    return m_requesters.empty();
}

BOOL CResourceManager::CFileRequest::ReadFile(UINT, IFile* file, CRefBuffer* data)
{
    return m_pTable->ReadFile(file, data);
}

void CResourceManager::CFileRequest::OnFileLoaded(UINT id, CRefBuffer* data)
{
    std::list<IResourceRequest*> requesters;
    requesters.swap(m_requesters);
    C3DResource* resource = m_pTable->Find(id);
    if (resource)
        resource->AddRef();
    else if (data)
        resource = m_pTable->InsertFromBuffer(id, *data);
    if (resource == NULL)
    {
        FinishAll(requesters, id, IResourceRequest::kFailedCreate, FALSE);
        return;
    }
    for (IResourceRequest* requester : requesters)
    {
        if (!requester->IsCancelled(id))
        {
            resource->AddRef();
            requester->OnLoaded(resource);
        }
        requester->OnFinish(id);
    }
    // A resource nobody took is destroyed again here.
    C3DResource::Release(resource);
}

void CResourceManager::CFileRequest::OnFileError(UINT id, int)
{
    std::list<IResourceRequest*> requesters;
    requesters.swap(m_requesters);
    FinishAll(requesters, id, IResourceRequest::kFailedRead, TRUE);
}

void CResourceManager::CFileRequest::OnFinish(UINT id)
{
    std::list<IResourceRequest*> requesters;
    requesters.swap(m_requesters);
    Remove();
    for (IResourceRequest* requester : requesters)
        requester->OnFinish(id);
    delete this;
}
