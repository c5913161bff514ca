#include "engine/objects/3DResource.h"

#include "engine/resources/ResourceManager.h"

UINT C3DResource::s_typeId = NextTypeId();

int C3DResource::Release(C3DResource* resource)
{
    if (!resource)
        return 0;
    const int previous = resource->m_refCount--;
    if (previous != 1)
        return resource->m_refCount;
    if (resource->m_pOwner)
        resource->m_pOwner->Destroy(resource);
    else
        delete resource;
    return 0;
}
