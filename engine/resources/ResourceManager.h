// The resource manager: owns every shared engine resource by kind and id.
// Resources are acquired synchronously through the application's file source
// (IFileManager) and handed back to their kind's creator on the last release.
#pragma once

#include <map>

#include "engine/FileRequest.h"
#include "engine/File.h"
#include "engine/device/LinkedList.h"
#include "engine/objects/3DResource.h"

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

    UINT GetKindCount() const { return m_kindCount; }

private:
    CResourceManager(const CResourceManager&);
    CResourceManager& operator=(const CResourceManager&);

    UINT m_kindCount;
    IFileManager* m_pFiles;
    CResourceTable* m_pTables;
    CLinkedListItem m_pendingHead;
    CLinkedListItem m_pendingTail;
};
