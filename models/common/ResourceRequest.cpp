#include "models/common/ResourceRequest.h"

#include "engine/model/ModelData.h"
#include "engine/objects/3DResource.h"

void CResourceRequest::OnFinish(UINT id)
{
    if (id == m_wantedId)
        m_wantedId = kResIdNone;
}

void CKindResourceRequest::Request(UINT id)
{
    if (id == m_wantedId)
        return;
    IModelResources* resources = GetModelResources();
    if (m_wantedId != kResIdNone && resources != NULL)
        resources->Cancel(m_kind, this);
    m_wantedId = id;
    if (id == kResIdNone) {
        OnFailed(kResIdNone, kFailedNoResource);
        return;
    }
    if (resources == NULL) {
        // Nobody to load from: the request fails as a read would.
        OnFailed(id, kFailedRead);
        OnFinish(id);
        return;
    }
    resources->Request(m_kind, id, this);
}

void CKindResourceRequest::Cancel()
{
    IModelResources* resources = GetModelResources();
    if (resources != NULL)
        resources->Cancel(m_kind, this);
    m_wantedId = kResIdNone;
}

void CMvModelDataRequest::OnLoaded(C3DResource* resource)
{
    CDXModelDataBase** slot = static_cast<CDXModelDataBase**>(m_pTarget);
    CDXModelDataBase* data = dynamic_cast<CDXModelDataBase*>(resource);
    if (slot == NULL || data == NULL || *slot == data) {
        C3DResource::Release(resource);
        return;
    }
    // The slot takes over the request's reference.
    C3DResource::Release(*slot);
    *slot = data;
}

void CMvModelDataRequest::OnFailed(UINT, int)
{
    CDXModelDataBase** slot = static_cast<CDXModelDataBase**>(m_pTarget);
    if (slot == NULL)
        return;
    C3DResource::Release(*slot);
    *slot = NULL;
}
