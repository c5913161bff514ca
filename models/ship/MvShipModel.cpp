#include "models/ship/MvShipModel.h"

#include "models/character/MvCharacter.h"

UINT CMvShipModel::s_typeId = NextTypeId();

CMvShipModel::CMvShipModel()
    : m_pCharacter(NULL), m_shown(FALSE), m_lowDetail(FALSE), m_sinking(0.0f), m_pWaterMask(NULL)
{
}

CMvShipModel::~CMvShipModel() {}

void CMvShipModel::SetVisible(BOOL on)
{
    const BOOL turnsOn = on && !m_shown;
    m_shown = on;
    // A ship coming into view is posed before its first draw.
    if (turnsOn)
        CModelObject::Update(0.0f);
}

void CMvShipModel::RenderWaterMask(C3DDevice* device)
{
    if (!m_pWaterMask || m_sinking >= 0.05f)
        return;
    if (m_pCharacter && m_pCharacter->GetCharaKind() == 48)
        return;
    m_pWaterMask->Render(device);
}
