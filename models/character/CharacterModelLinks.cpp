// The character model's links to its neighbours: the owning character, the
// motion controller, the main scene and the application's item tables. Each
// answers as "none" (no character, no motion, no scene, no table entry)
// while its side is not there.
#include "models/character/MvCharacterModel.h"

#include "engine/device/DX3DDevice.h"
#include "models/character/CharacterModelController.h"
#include "models/character/GroundAttachment.h"
#include "models/character/MvCharacter.h"
#include "models/common/ModelScene.h"
#include "models/common/ModelTables.h"

void CMvCharacterModel::CreateLinks()
{
    m_pMotionController = new CMvCharacterModelController(this);
    SetController(m_pMotionController);
    m_pGroundAttachment = new CMvGroundAttachment(this);
}

void CMvCharacterModel::DestroyLinks()
{
    ClearEffects();
    SetController(NULL);
    delete m_pMotionController;
    m_pMotionController = NULL;
    delete m_pGroundAttachment;
    m_pGroundAttachment = NULL;
}

int CMvCharacterModel::GetConnectBone(int connector) const { return GetPartConnectIndex(m_bodyId, connector); }

BOOL CMvCharacterModel::IsPlayerModel() const { return m_pCharacter != NULL && m_pCharacter->IsPlayer(); }

int CMvCharacterModel::GetCharacterKind() const { return m_pCharacter != NULL ? m_pCharacter->GetCharaKind() : -1; }

UINT CMvCharacterModel::GetCharacterStateFlags() const { return m_pCharacter != NULL ? m_pCharacter->m_stateFlags : 0; }

BOOL CMvCharacterModel::IsCharacterTransparent() const { return FALSE; }

// The application's option that hides slot-4 equipment is not kept yet.
BOOL CMvCharacterModel::IsEquipmentHidden() const { return FALSE; }

// The head-gear, costume and hand-item effect tables are not loaded yet.
BOOL CMvCharacterModel::HasPartEffect(UINT, int) const { return FALSE; }

// Without the item display table an item shows as itself.
int CMvCharacterModel::RedirectItemId(int itemId) const { return itemId; }

// Without the item display table no item has a carry kind.
BOOL CMvCharacterModel::GetCarryKind(int, int*) const { return FALSE; }

BOOL CMvCharacterModel::HasHandsMotion() const
{
    return m_pMotionController && m_pMotionController->GetHandsLayer().motion;
}

int CMvCharacterModel::GetPlayedMotionId() const
{
    return m_pMotionController ? m_pMotionController->GetMotionId() : -1;
}

// After a body change: the face motion of the old body goes, the remembered
// motion plays again for the new one and poses it at once.
void CMvCharacterModel::ReplayMotion()
{
    if (m_pMotionController == NULL)
        return;
    m_pMotionController->DropFaceMotion();
    m_pMotionController->ReplayMotion(this);
    m_pMotionController->Update(this, 0.0f);
}

void CMvCharacterModel::DropFaceMotion()
{
    if (m_pMotionController)
        m_pMotionController->DropFaceMotion();
}

void CMvCharacterModel::RestartCostumeLayer()
{
    if (m_pMotionController)
        m_pMotionController->RestartCostumeLayer(this);
}

BOOL CMvCharacterModel::QueryGround(float x, float z, SGroundInfo* out) const
{
    IModelScene* scene = GetModelScene();
    if (scene == NULL)
        return FALSE;
    scene->GetGroundInfo(x, z, out);
    return TRUE;
}

void CMvCharacterModel::DrawGroundShadow(C3DDevice* device)
{
    IModelScene* scene = GetModelScene();
    if (scene == NULL)
        return;
    const D3DXVECTOR4 position(m_world._41, m_world._42, m_world._43, 1.0f);
    scene->DrawGroundShadow(device, &position, m_shadowAlpha);
}
