// The base of the models' asynchronous-load requesters: it remembers the one
// resource id it waits for, so that a late answer for an id no longer wanted
// is recognised (the manager asks IsCancelled before delivering). A requester
// is pending exactly while its wanted id is not kResIdNone.
#pragma once

#include "engine/resources/ResourceRequest.h"
#include "models/common/ModelResources.h"

class CDXModelDataBase;

class CResourceRequest : public IResourceRequest
{
public:
    // Reason the requesters give themselves when asked for id -1.
    enum { kFailedNoResource = 5 };

    CResourceRequest() : m_wantedId(kResIdNone), m_pTarget(NULL) {}

    BOOL IsCancelled(UINT id) override { return m_wantedId != id; }
    // The request for id is over; a newer wanted id stays.
    void OnFinish(UINT id) override;

    BOOL IsPending() const { return m_wantedId != kResIdNone; }
    UINT GetWantedId() const { return m_wantedId; }

protected:
    UINT m_wantedId;
    void* m_pTarget;
};

// A requester of one resource kind with the shared Request/Cancel contract:
// asking for the id already wanted does nothing; a pending request is
// withdrawn first; id -1 fails at once with reason 5 (clearing the target).
class CKindResourceRequest : public CResourceRequest
{
public:
    explicit CKindResourceRequest(UINT kind) : m_kind(kind) {}

    void Request(UINT id);
    void Cancel();
    UINT GetKind() const { return m_kind; }

private:
    UINT m_kind;
};

// Loads model data into a pointer slot that holds one reference.
class CMvModelDataRequest : public CKindResourceRequest
{
public:
    CMvModelDataRequest() : CKindResourceRequest(kResModel) {}

    void SetTarget(CDXModelDataBase** slot) { m_pTarget = slot; }

    void OnLoaded(C3DResource* resource) override;
    void OnFailed(UINT id, int reason) override;
};
