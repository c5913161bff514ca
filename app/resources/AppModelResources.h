// The application's resources as the character, ship and creature models
// reach them: its resource manager and its asynchronous-read switch.
#pragma once

#include "models/common/ModelResources.h"

class CMarivelBaseApp;

class CAppModelResources : public IModelResources
{
public:
    explicit CAppModelResources(CMarivelBaseApp* app) : m_pApp(app) {}

    C3DResource* Acquire(UINT kind, UINT id) override;
    void Request(UINT kind, UINT id, IResourceRequest* requester) override;
    void Cancel(UINT kind, IResourceRequest* requester) override;
    BOOL GetAsyncReads() const override;
    void SetAsyncReads(BOOL on) override;

private:
    CMarivelBaseApp* m_pApp;
};
