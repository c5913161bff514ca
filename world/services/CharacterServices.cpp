#include "platform/pch.h"

#include "world/services/CharacterServices.h"

#include <math.h>

#include "world/GameCore.h"
#include "world/services/NetServices.h"
#include "world/services/ServiceCallObserver.h"

IMPLEMENT_DYNCREATE(CMvCharacter, CGameObject)

namespace {
}  // namespace

CMvCharacter::CMvCharacter()
    : m_state(0),
      m_kind(0),
      m_ownerId(0),
      m_actionState(0),
      m_attribute(0),
      m_modelState(0),
      m_modelReady(FALSE),
      m_present(FALSE),
      m_markShown(FALSE),
      m_hasLandModel(FALSE),
      m_hasShipModel(FALSE),
      m_hasGroundObject(FALSE),
      m_modelBusy(0),
      m_shipSinkingCount(0),
      m_appearanceVersion(0),
      m_inLandBattle(FALSE),
      m_lastMotion(-1),
      m_lastAction(-1),
      m_reuses(0),
      m_modelReleases(0) {
    m_position.x = m_position.y = m_position.z = 0.0f;
    m_position.w = 1.0f;
    m_moveVector = m_position;
    m_moveVector.w = 0.0f;
    m_shipActionCounters[0] = m_shipActionCounters[1] = 0;
}

BOOL CMvCharacter::IsPlayer() const {
    CGameCore* core = GetGameCore();
    return core != NULL && this == &core->GetPlayer();
}

BOOL CMvCharacter::SendInfoRequest(int subCommand) {
    const DWORD id = (DWORD)m_nID;
    BOOL sent = FALSE;
    DWORD wanted = 0;
    switch (subCommand) {
    case 41: wanted = kCharaWantBasic; sent = SendCharacter41(id); break;
    case 42: wanted = kCharaWantSecond; sent = SendCharacter42(id); break;
    case 43: wanted = kCharaWantLandLook; sent = SendCharacter43(id, 0, m_appearanceVersion); break;
    case 44: wanted = kCharaWantSeaLook; sent = SendCharacter44(id, 1, m_appearanceVersion); break;
    case 45: wanted = kCharaWantLandEquip; sent = SendCharacter45(id); break;
    case 46: wanted = kCharaWantSeaEquip; sent = SendCharacter46(id); break;
    default: return FALSE;
    }
    if (sent) m_state = (m_state & ~wanted) | (wanted << kCharaAskedShift);
    return sent;
}

void CMvCharacter::SetMotion(int motion) {
    m_lastMotion = motion;
    NotifyServiceCall("SetMotion(%d,%d)", m_nID, motion);
}

void CMvCharacter::DoAction(int action) {
    m_lastAction = action;
    NotifyServiceCall("DoAction(%d,%d)", m_nID, action);
}

void CMvCharacter::ResetForReuse() {
    ++m_reuses;
    m_position.x = m_position.y = m_position.z = 0.0f;
    m_position.w = 1.0f;
}

void CMvCharacter::RestartMovement(const CPosition3D& position, float heading) {
    NotifyServiceCall("RestartMovement(%d,%.2f)", m_nID, heading);
    m_position = position;
}

void CMvCharacter::ReleaseLandModel() { m_hasLandModel = FALSE; }
void CMvCharacter::ReleaseShipModel() { m_hasShipModel = FALSE; }
void CMvCharacter::ReleaseGroundObject() { m_hasGroundObject = FALSE; }

void CMvCharacter::ReleaseModels() {
    ReleaseLandModel();
    ReleaseShipModel();
    ReleaseGroundObject();
    ++m_modelReleases;
}

BOOL IsSpecialFieldMode() {
    CGameCore* core = GetGameCore();
    if (core == NULL) return FALSE;
    const CMvMap& map = core->GetMap();
    return map.IsFieldKind0() || map.IsFieldKind13() || map.IsFieldKind21() || map.IsFieldKind24() ||
           map.IsFieldKindGroupA();
}

signed char DirectionToByte(const CPosition3D& vector) {
    double degrees = atan2((double)vector.x, -(double)vector.z) * 180.0 / 3.14159265358979;
    return (signed char)(int)floor(degrees / 2.0 + 0.5);
}

void ClearSkillUseMap() { NotifyServiceCall("ClearSkillUseMap"); }

void PlayBgm(int musicId, float volume) { NotifyServiceCall("PlayBgm(%d,%.2f)", musicId, volume); }
void PlayBgmOnce(int musicId, float volume) { NotifyServiceCall("PlayBgmOnce(%d,%.2f)", musicId, volume); }
// No music plays until the sound system is built.
BOOL IsBgmPlaying() { return AnswerServiceQuery("IsBgmPlaying", FALSE); }

// The sound system is not built: no ambient sound starts, and the players say so.
BOOL PlayAmbientSound(int a, int b) {
    NotifyServiceCall("PlayAmbientSound(%d,%d)", a, b);
    return FALSE;
}

BOOL PlayAmbientSoundEx(int a, int b, int c, int d, int e) {
    NotifyServiceCall("PlayAmbientSoundEx(%d,%d,%d,%d,%d)", a, b, c, d, e);
    return FALSE;
}

BOOL PlayAmbientPreset(int preset, int value) {
    NotifyServiceCall("PlayAmbientPreset(%d,%d)", preset, value);
    return FALSE;
}

BOOL StopAmbientSound() {
    NotifyServiceCall("StopAmbientSound");
    return TRUE;
}
