// The reference-counted base of every loaded engine resource. The byte buffer
// in which file data reaches the creators (CRefBuffer) is in engine/File.h.
#pragma once

#include "engine/objects/3DObject.h"

class IResourceCreator;

class C3DResource : public ITypeID
{
public:
    static UINT s_typeId;

    C3DResource() : m_refCount(1), m_id(0), m_pOwner(NULL) {}
    virtual ~C3DResource() {}

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId; }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return id == s_typeId ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override
    {
        return id == s_typeId ? dynamic_cast<const void*>(this) : NULL;
    }

    void AddRef() { ++m_refCount; }
    // Drops one reference; the last one hands the resource to its owner's
    // Destroy (or deletes it when it has none). Returns the remaining count.
    static int Release(C3DResource* resource);

    int m_refCount;
    UINT m_id;
    IResourceCreator* m_pOwner;
};
