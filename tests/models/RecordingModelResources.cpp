#include "tests/models/RecordingModelResources.h"

#include <algorithm>

#include "engine/model/ModelData.h"
#include "engine/objects/3DResource.h"
#include "engine/resources/ResourceRequest.h"

CDXModelDataBase* MakeBoxModel(const D3DXVECTOR3& min, const D3DXVECTOR3& max, UINT frames)
{
    CDXModelDataBase* model = new CDXModelDataBase();
    std::vector<SModelFrameRecord> records(frames);
    for (UINT i = 0; i < frames; ++i) {
        SModelFrameRecord& r = records[i];
        memset(&r, 0, sizeof(r));
        r.parent = i == 0 ? kNoParentFrame : (WORD)(i - 1);
        r.scale[0] = r.scale[1] = r.scale[2] = 1.0f;
        r.rotation[3] = 1.0f;
    }
    if (frames > 0)
        model->SetFrames(records.data(), (WORD)frames);
    model->SetBoundingBox(min, max);
    return model;
}

CRecordingModelResources::CRecordingModelResources() : m_async(TRUE), m_everything(FALSE), m_pPrevious(GetModelResources())
{
    SetModelResources(this);
}

CRecordingModelResources::~CRecordingModelResources()
{
    SetModelResources(m_pPrevious);
    for (auto& entry : m_resources)
        C3DResource::Release(entry.second);
}

void CRecordingModelResources::SetAsyncReads(BOOL on)
{
    m_async = on;
    asyncHistory.push_back(on);
}

void CRecordingModelResources::Provide(UINT kind, UINT id, C3DResource* resource)
{
    C3DResource*& slot = m_resources[Key(kind, id)];
    C3DResource::Release(slot);
    slot = resource;
}

C3DResource* CRecordingModelResources::Find(UINT kind, UINT id)
{
    if (m_failing.count(Key(kind, id)))
        return NULL;
    auto found = m_resources.find(Key(kind, id));
    if (found != m_resources.end())
        return found->second;
    C3DResource* made = NULL;
    if (maker) {
        made = maker(kind, id);
        if (made != NULL)
            m_resources[Key(kind, id)] = made;
        return made;
    }
    if (!m_everything)
        return NULL;
    if (kind == kResModel)
        made = MakeBoxModel(D3DXVECTOR3(-10.0f, 0.0f, -10.0f), D3DXVECTOR3(10.0f, 20.0f + (id & 0xFF), 10.0f), 24);
    else if (kind == kResCharaTexture)
        made = new C3DResource();
    if (made != NULL) {
        made->m_id = id;
        m_resources[Key(kind, id)] = made;
    }
    return made;
}

C3DResource* CRecordingModelResources::Acquire(UINT kind, UINT id)
{
    calls.push_back({'A', kind, id, NULL});
    C3DResource* resource = Find(kind, id);
    if (resource != NULL)
        resource->AddRef();
    return resource;
}

void CRecordingModelResources::Request(UINT kind, UINT id, IResourceRequest* requester)
{
    calls.push_back({'R', kind, id, requester});
    if (m_loaded.count(Key(kind, id)) || !m_async) {
        SPending now = {kind, id, {requester}};
        Deliver(now);
        return;
    }
    for (SPending& read : m_pending) {
        if (read.kind != kind || read.id != id)
            continue;
        if (std::find(read.requesters.begin(), read.requesters.end(), requester) != read.requesters.end())
            requester->OnFinish(id);
        else
            read.requesters.push_back(requester);
        return;
    }
    m_pending.push_back({kind, id, {requester}});
}

void CRecordingModelResources::Cancel(UINT kind, IResourceRequest* requester)
{
    calls.push_back({'C', kind, 0, requester});
    std::vector<UINT> finished;
    for (auto read = m_pending.begin(); read != m_pending.end();) {
        auto it = std::find(read->requesters.begin(), read->requesters.end(), requester);
        if (read->kind == kind && it != read->requesters.end()) {
            read->requesters.erase(it);
            finished.push_back(read->id);
        }
        if (read->requesters.empty())
            read = m_pending.erase(read);
        else
            ++read;
    }
    for (UINT id : finished)
        requester->OnFinish(id);
}

void CRecordingModelResources::Deliver(const SPending& read)
{
    C3DResource* resource = Find(read.kind, read.id);
    for (IResourceRequest* requester : read.requesters) {
        if (requester->IsCancelled(read.id))
            continue;
        if (resource != NULL) {
            resource->AddRef();
            requester->OnLoaded(resource);
        } else {
            requester->OnFailed(read.id, IResourceRequest::kFailedRead);
        }
    }
    for (IResourceRequest* requester : read.requesters)
        requester->OnFinish(read.id);
}

BOOL CRecordingModelResources::Complete(UINT kind, UINT id)
{
    for (auto read = m_pending.begin(); read != m_pending.end(); ++read) {
        if (read->kind == kind && read->id == id) {
            SPending done = *read;
            m_pending.erase(read);
            Deliver(done);
            return TRUE;
        }
    }
    return FALSE;
}

void CRecordingModelResources::CompleteAll()
{
    // Deliveries may ask for more (the cloth chain): run until none is left.
    for (int guard = 0; guard < 1000 && !m_pending.empty(); ++guard) {
        SPending done = m_pending.front();
        m_pending.erase(m_pending.begin());
        Deliver(done);
    }
}

std::vector<UINT> CRecordingModelResources::RequestedIds(UINT kind) const
{
    std::vector<UINT> ids;
    for (const SCall& c : calls)
        if (c.op == 'R' && c.kind == kind)
            ids.push_back(c.id);
    return ids;
}

UINT CRecordingModelResources::CountCalls(char op, UINT kind) const
{
    UINT n = 0;
    for (const SCall& c : calls)
        n += c.op == op && c.kind == kind;
    return n;
}
