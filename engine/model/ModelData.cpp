#include "engine/model/ModelData.h"

#include "engine/device/RenderState.h"
#include "engine/resources/ModelMaterial.h"

UINT CDXModelDataBase::s_typeId = NextTypeId();

CDXModelDataBase::CDXModelDataBase() : m_hasLinkTable(FALSE), m_boxMin(0, 0, 0), m_boxMax(0, 0, 0) {}

CDXModelDataBase::~CDXModelDataBase() {}

void CDXModelDataBase::SetNodes(const SModelNodeRecord* records, WORD count)
{
    m_nodes.assign(records, records + count);
}

void CDXModelDataBase::SetBoundingBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max)
{
    m_boxMin = min;
    m_boxMax = max;
}

void CDXModelDataBase::SetLinkTable(const WORD* pairs, WORD count)
{
    m_links.assign(pairs, pairs + 2u * count);
    m_hasLinkTable = TRUE;
}

UINT CDXModelDataBase::GetLinkCount() const
{
    if (m_hasLinkTable)
        return (UINT)(m_links.size() / 2);
    return m_nodes.empty() ? 0u : 1u;
}

BOOL CDXModelDataBase::GetLink(UINT i, UINT* ownNode, UINT* parentNode) const
{
    if (!m_hasLinkTable || i >= m_links.size() / 2)
    {
        *ownNode = 0;
        return FALSE;
    }
    *ownNode = m_links[2 * i];
    *parentNode = m_links[2 * i + 1];
    return TRUE;
}

void* CDXModelDataBase::CreateObjectState(CChildModelObject*)
{
    return NULL;
}

void CDXModelDataBase::UpdateObjectState(void*, CChildModelObject*, float) {}
void CDXModelDataBase::DestroyObjectState(void*, CChildModelObject*) {}
void CDXModelDataBase::DrawOpaque(C3DDevice*, CChildModelObject*) {}
void CDXModelDataBase::DrawTranslucent(C3DDevice*, CChildModelObject*) {}
void CDXModelDataBase::DrawShadow(C3DDevice*, CChildModelObject*) {}
void CDXModelDataBase::DrawShadowTranslucent(C3DDevice*, CChildModelObject*) {}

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
