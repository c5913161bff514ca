// A resource manager for the model tests: records every acquire, request and
// cancel in order, delivers what it holds at once or when a test completes a
// pending read, and keeps the asynchronous-read switch's history. Installed
// for the life of the object.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <d3dx9math.h>

#include "models/common/ModelResources.h"

class C3DResource;
class CDXModelDataBase;

class CRecordingModelResources : public IModelResources
{
public:
    struct SCall
    {
        char op;  // 'A' acquire, 'R' request, 'C' cancel
        UINT kind;
        UINT id;
        IResourceRequest* requester;
    };
    struct SPending
    {
        UINT kind;
        UINT id;
        std::vector<IResourceRequest*> requesters;
    };

    CRecordingModelResources();
    ~CRecordingModelResources() override;

    C3DResource* Acquire(UINT kind, UINT id) override;
    void Request(UINT kind, UINT id, IResourceRequest* requester) override;
    void Cancel(UINT kind, IResourceRequest* requester) override;
    BOOL GetAsyncReads() const override { return m_async; }
    void SetAsyncReads(BOOL on) override;

    // What the manager can give: a resource per (kind, id), one reference
    // held here. Ids it does not hold fail to load.
    void Provide(UINT kind, UINT id, C3DResource* resource);
    // Model data with a box, made on demand for any model id (kind 1), and a
    // plain resource for any texture (kind 7); cloth data stays missing.
    void ProvideEverything(BOOL on) { m_everything = on; }
    // Makes what the manager does not hold yet (NULL: missing); kept once made.
    std::function<C3DResource*(UINT kind, UINT id)> maker;
    // Reads of this id fail (and acquires find nothing).
    void Fail(UINT kind, UINT id) { m_failing[Key(kind, id)] = TRUE; }
    // Resources already loaded are delivered inside Request.
    void MarkLoaded(UINT kind, UINT id) { m_loaded[Key(kind, id)] = TRUE; }

    // Completes one pending read (the first of kind and id), or all of them.
    BOOL Complete(UINT kind, UINT id);
    void CompleteAll();
    BOOL HasPending() const { return !m_pending.empty(); }

    // The requests of one kind, in order (as ids).
    std::vector<UINT> RequestedIds(UINT kind) const;
    UINT CountCalls(char op, UINT kind) const;
    void ClearCalls() { calls.clear(); }

    std::vector<SCall> calls;
    std::vector<SPending> m_pending;
    std::vector<BOOL> asyncHistory;

private:
    typedef std::pair<UINT, UINT> KeyType;
    static KeyType Key(UINT kind, UINT id) { return KeyType(kind, id); }
    C3DResource* Find(UINT kind, UINT id);
    void Deliver(const SPending& read);

    std::map<KeyType, C3DResource*> m_resources;
    std::map<KeyType, BOOL> m_loaded;
    std::map<KeyType, BOOL> m_failing;
    BOOL m_async;
    BOOL m_everything;
    IModelResources* m_pPrevious;
};

// Model data built in code: a box and a frame count, no geometry.
CDXModelDataBase* MakeBoxModel(const D3DXVECTOR3& min, const D3DXVECTOR3& max, UINT frames);
