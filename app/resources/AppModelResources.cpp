#include "app/resources/AppModelResources.h"

#include "app/MarivelBaseApp.h"

C3DResource* CAppModelResources::Acquire(UINT kind, UINT id) { return m_pApp->GetResourceManager().Acquire(kind, id); }

void CAppModelResources::Request(UINT kind, UINT id, IResourceRequest* requester)
{
    m_pApp->GetResourceManager().Request(kind, id, requester);
}

void CAppModelResources::Cancel(UINT kind, IResourceRequest* requester)
{
    m_pApp->GetResourceManager().Cancel(kind, requester);
}

BOOL CAppModelResources::GetAsyncReads() const { return m_pApp->IsAsyncFileReads(); }

void CAppModelResources::SetAsyncReads(BOOL on) { m_pApp->SetAsyncFileReads(on); }
