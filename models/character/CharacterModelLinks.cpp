// The character model's links to its neighbours: the owning character, the
// motion controller, the main scene and the application's item tables. Each
// answers as "none" (no character, no motion, no scene, no table entry)
// while its side is not there.
#include "models/character/MvCharacterModel.h"

namespace
{
const int kLastConnector = 19;
}  // namespace

void CMvCharacterModel::CreateLinks() {}

void CMvCharacterModel::DestroyLinks() {}

int CMvCharacterModel::GetConnectBone(int connector)
{
    return connector >= 0 && connector <= kLastConnector ? connector : 0;
}

BOOL CMvCharacterModel::IsPlayerModel() const { return FALSE; }

int CMvCharacterModel::GetCharacterKind() const { return -1; }

UINT CMvCharacterModel::GetCharacterStateFlags() const { return 0; }

BOOL CMvCharacterModel::IsCharacterTransparent() const { return FALSE; }

// The application's option that hides slot-4 equipment is not kept yet.
BOOL CMvCharacterModel::IsEquipmentHidden() const { return FALSE; }

// The head-gear, costume and hand-item effect tables are not loaded yet.
BOOL CMvCharacterModel::HasPartEffect(UINT, int) const { return FALSE; }

// Without the item display table an item shows as itself.
int CMvCharacterModel::RedirectItemId(int itemId) const { return itemId; }

// Without the item display table no item has a carry kind.
BOOL CMvCharacterModel::GetCarryKind(int, int*) const { return FALSE; }

BOOL CMvCharacterModel::HasHandsMotion() const { return FALSE; }

int CMvCharacterModel::GetPlayedMotionId() const { return -1; }

void CMvCharacterModel::ReplayMotion() {}

void CMvCharacterModel::DropFaceMotion() {}

void CMvCharacterModel::RestartCostumeLayer() {}

BOOL CMvCharacterModel::QueryGround(float, float, SMvGroundRecord*) const { return FALSE; }

void CMvCharacterModel::DrawGroundShadow() {}
