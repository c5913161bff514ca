#include "models/common/ModelResources.h"

namespace
{
IModelResources* s_pResources = NULL;
}  // namespace

IModelResources* GetModelResources() { return s_pResources; }

void SetModelResources(IModelResources* resources) { s_pResources = resources; }

C3DResource* AcquireModelResource(UINT kind, UINT id)
{
    return s_pResources != NULL ? s_pResources->Acquire(kind, id) : NULL;
}

CImmediateLoading::CImmediateLoading(BOOL active) : m_active(FALSE), m_previous(TRUE)
{
    if (!active || s_pResources == NULL)
        return;
    m_active = TRUE;
    m_previous = s_pResources->GetAsyncReads();
    s_pResources->SetAsyncReads(FALSE);
}

CImmediateLoading::~CImmediateLoading()
{
    if (m_active && s_pResources != NULL)
        s_pResources->SetAsyncReads(m_previous);
}
