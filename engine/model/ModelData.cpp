#include "engine/model/ModelData.h"

#include "engine/device/RenderState.h"

UINT CDXModelDataBase::s_typeId = NextTypeId();

CDXModelDataBase::CDXModelDataBase()
    : m_boxMin(0, 0, 0), m_boxMax(0, 0, 0), m_pFrames(NULL), m_frameCount(0), m_pAttach(NULL), m_attachCount(0),
      m_hasAttachTable(FALSE)
{
}

CDXModelDataBase::~CDXModelDataBase() {}

void CDXModelDataBase::SetFrames(const SModelFrameRecord* records, WORD count)
{
    m_ownFrames.assign(records, records + count);
    UseFrames(m_ownFrames.empty() ? NULL : &m_ownFrames[0], count);
}

void CDXModelDataBase::SetBoundingBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    m_boxMin = min;
    m_boxMax = max;
}

void CDXModelDataBase::SetAttachTable(const SModelAttachEntry* entries, WORD count)
{
    m_ownAttach.assign(entries, entries + count);
    UseAttachTable(m_ownAttach.empty() ? NULL : &m_ownAttach[0], count);
}

void CDXModelDataBase::UseFrames(const SModelFrameRecord* frames, UINT count)
{
    m_pFrames = frames;
    m_frameCount = frames ? count : 0;
}

void CDXModelDataBase::UseAttachTable(const SModelAttachEntry* entries, UINT count)
{
    m_pAttach = entries;
    m_attachCount = entries ? count : 0;
    m_hasAttachTable = TRUE;
}

UINT CDXModelDataBase::GetAttachCount() const
{
    if (m_hasAttachTable)
        return m_attachCount;
    return m_frameCount == 0 ? 0u : 1u;
}

BOOL CDXModelDataBase::GetAttachEntry(int i, int* ownFrame, int* ownerFrame) const
{
    if (!m_hasAttachTable)
    {
        *ownFrame = 0;
        return FALSE;
    }
    if (i < 0 || (UINT)i >= m_attachCount)
        return FALSE;
    *ownFrame = m_pAttach[i].ownFrame;
    *ownerFrame = m_pAttach[i].ownerFrame;
    return TRUE;
}

void* CDXModelDataBase::CreateObjectState(CChildModelObject*)
{
    return NULL;
}

void CDXModelDataBase::UpdateObjectState(void*, CChildModelObject*, float) {}
void CDXModelDataBase::DestroyObjectState(void*, CChildModelObject*) {}
void CDXModelDataBase::RenderOpaque(C3DDevice*, CChildModelObject*) {}
void CDXModelDataBase::RenderTranslucent(C3DDevice*, CChildModelObject*) {}
void CDXModelDataBase::RenderShadow(C3DDevice*, CChildModelObject*) {}
void CDXModelDataBase::RenderShadowTranslucent(C3DDevice*, CChildModelObject*) {}

void CXKM2TextueTransformParam::Update(CChildModelObject*, float seconds)
{
    m_time += seconds;
    ++m_counter;
}

CDXModelLayeredMesh::CDXModelLayeredMesh()
    : m_layerCountPlusOne(0), m_specialLayers(0), m_blendMode(0), m_pVertices(NULL), m_vertexStride(0),
      m_fvf(0), m_triangleCount(0)
{
}

void CDXModelLayeredMesh::Draw(CDXRenderState* rs)
{
    IDirect3DDevice9* device = rs->GetD3DDevice();
    if (!device || !m_pVertices || m_triangleCount == 0)
        return;
    rs->SetFVF(m_fvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, m_triangleCount, m_pVertices, m_vertexStride);
}

BOOL CDXModelTextureTables::Bind(UINT textureParam, CDXRenderState* rs, UINT stage, const SAnimationTime* time,
                                 UINT)
{
    if (textureParam >= m_textures.size())
        return FALSE;
    const STextureAnimator* animator = textureParam < m_animators.size() ? m_animators[textureParam] : NULL;
    if (animator)
        ApplyTextureAnimator(animator, rs, stage, time);
    else
        rs->DisableTextureTransform(stage);
    rs->SetTexture(stage, m_textures[textureParam]);
    return TRUE;
}
