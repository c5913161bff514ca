#include "engine/resources/ResourceManager.h"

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
