// Characters that stand still turn towards what they look at: figures towards
// the player who comes close or targets them, any figure towards what an event
// script names. Here also the pose the character is drawn in and the volume
// the mouse picks it by.
#include "models/character/MvCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/objects/Camera.h"
#include "models/character/CharacterMotionLink.h"
#include "models/character/CharacterMoveWorld.h"
#include "models/character/CharacterMovement.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelScene.h"
#include "models/common/ModelTables.h"

namespace {

// Below these cosines a look target is far enough aside to turn to.
const float kCosFiveDegrees = 0.9961947f;
const float kCosTwentyDegrees = 0.9396926f;
const float kCosSixtyDegrees = 0.5f;
// Without a turn motion a turn takes this long.
const float kDefaultTurnSeconds = 0.6f;
// Face motions of the turns.
const int kTurnLeftFace = 275;
const int kTurnRightFace = 274;
// Bones of the body: the head, the hips and the two feet.
const int kHeadBone = 9;
const int kHipBone = 1;
const int kLyingBoneA = 7;
const int kLyingBoneB = 4;
// The top of the pick volume lies this far behind the head bone.
const float kHeadBackOffset = 30.0f;
const float kLandBattlePickRadius = 50.0f;
// A ship is picked by a capsule this long and this wide.
const float kShipPickLength = 2200.0f;
const float kShipPickRadius = 600.0f;
// Below this alpha a faded character cannot be picked.
const float kPickMinAlpha = 0.1f;

BOOL IsZeroVector(const D3DXVECTOR4& v) {
    return std::fabs(v.x) < 1e-6f && std::fabs(v.y) < 1e-6f && std::fabs(v.z) < 1e-6f;
}

// The translation of a bone; FALSE without the model or the bone.
BOOL BoneOf(CMvCharacterModel* model, int bone, D3DXMATRIX* matrix) {
    if (model == NULL || bone < 0 || (UINT)bone >= model->GetNodeSet().m_count) return FALSE;
    CModelNode* node = model->GetNodeMatrix((UINT)bone);
    if (node == NULL) return FALSE;
    *matrix = node->m_world;
    return TRUE;
}

D3DXVECTOR4 Translation(const D3DXMATRIX& m) { return D3DXVECTOR4(m._41, m._42, m._43, 1.0f); }

// Rotates a horizontal direction about the vertical axis by an angle (the
// sense of a positive angle turns +x towards -z).
D3DXVECTOR4 RotateAboutVertical(const D3DXVECTOR4& d, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return D3DXVECTOR4(d.x * c + d.z * s, 0.0f, d.z * c - d.x * s, 0.0f);
}

// The signed angle that turns a towards b about the vertical axis.
float SignedAngle(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
    const float angle = AngleBetween(a, b);
    return a.z * b.x - a.x * b.z >= 0.0f ? angle : -angle;
}

// The time a look turn takes: the length of the turn's face motion.
float TurnSeconds(CMvCharacterModel* model) {
    const float length = GetModelOverlayLength(model);
    return length > 0.0f ? length : kDefaultTurnSeconds;
}

float Dot3(const D3DXVECTOR4& a, const D3DXVECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A segment (start o, displacement v) against a flat-ended cylinder (base p,
// unit axis d, length l, radius r).
BOOL SegmentHitsCylinder(const D3DXVECTOR4& p, const D3DXVECTOR4& d, float l, float r, const D3DXVECTOR4& o,
                         const D3DXVECTOR4& v) {
    const D3DXVECTOR4 m(o.x - p.x, o.y - p.y, o.z - p.z, 0.0f);
    D3DXVECTOR4 n(d.y * v.z - d.z * v.y, d.z * v.x - d.x * v.z, d.x * v.y - d.y * v.x, 0.0f);
    float tIn, tOut;
    if (std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f && std::fabs(n.z) < 1e-6f) {
        const float s = -Dot3(v, m);
        if (!(Dot3(m, m) - s * s < r * r)) return FALSE;
        tIn = Dot3(d, v) >= 0.0f ? s : s - l;
        tOut = Dot3(d, v) >= 0.0f ? s + l : s;
    } else {
        n /= std::sqrt(Dot3(n, n));
        if (std::fabs(Dot3(m, n)) > r) return FALSE;
        const float e = Dot3(d, v);
        const float f = Dot3(d, m);
        float tNear = 0.0f, tFar = 1.0f;
        const BOOL useEnds = std::fabs(e) >= 1e-6f;
        if (useEnds) {
            tNear = (l - f) / e;
            tFar = -f / e;
            if (tNear > tFar) std::swap(tNear, tFar);
            if (tFar < 0.0f || tNear > 1.0f) return FALSE;
        } else if (f < 0.0f || f > l) {
            return FALSE;
        }
        const float a = Dot3(v, v) - e * e;
        const float b = Dot3(v, m) - f * e;
        const float c = Dot3(m, m) - f * f - r * r;
        const float disc = b * b - a * c;
        if (disc < 0.0f) return FALSE;
        tIn = (-b - std::sqrt(disc)) / a;
        tOut = (std::sqrt(disc) - b) / a;
        if (useEnds) {
            if (tFar < tIn || tOut < tNear) return FALSE;
            tIn = std::max(tIn, tNear);
            tOut = std::min(tOut, tFar);
        }
    }
    return tOut >= 0.0f && tIn <= 1.0f;
}

// A pick ray reaches this far.
const float kPickRayLength = 100000.0f;

// The ray (origin, direction) against the capsule's cylinder, flat-ended.
BOOL RayHitsCapsule(const CMvCharacter::SPickCapsule& capsule, const D3DXVECTOR4 ray[2]) {
    D3DXVECTOR4 direction = ray[1];
    direction.w = 0.0f;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length <= 0.0f) return FALSE;
    return SegmentHitsCylinder(capsule.base, capsule.axis, capsule.length, capsule.radius, ray[0],
                               direction * (kPickRayLength / length));
}

}  // namespace

// ---------------------------------------------------------------------------
// Look-at

void CMvCharacter::LookAtPlayer() {
    CMvCharacter* player = GetCharacterWorld().GetPlayerCharacter();
    m_lookAtMode = kLookCharacter;
    m_lookAtId = player != NULL ? (DWORD)player->m_nID : 0;
}

void CMvCharacter::EventLookAtPoint(const D3DXVECTOR4& point) {
    m_lookAtMode = kLookEventPoint;
    m_lookAtPoint = point;
}

void CMvCharacter::EventLookAtPlayer() {
    CMvCharacter* player = GetCharacterWorld().GetPlayerCharacter();
    m_lookAtMode = kLookEventPlayer;
    m_lookAtId = player != NULL ? (DWORD)player->m_nID : 0;
}

void CMvCharacter::EventClearLook() { m_lookAtMode = kLookNoneAuto; }

BOOL CMvCharacter::GetLookTarget(D3DXVECTOR4* direction) const {
    IMvCharacterWorld& world = GetCharacterWorld();
    if (IsPlayer()) {
        if (world.IsMovementLocked() || world.IsLandBattleRunning()) return FALSE;
    } else if (m_battleState == 5 || m_battleState == 6) {
        return FALSE;
    }
    D3DXVECTOR4 look;
    switch (m_lookAtMode) {
    case kLookNone:
    case kLookNoneAuto:
        if (IsPlayer()) return FALSE;
        look = m_targetDirection;
        break;
    case kLookCharacter:
    case kLookEventPlayer: {
        CMvCharacter* player = world.GetPlayerCharacter();
        const CMvCharacter* target =
            player != NULL && (DWORD)player->m_nID == m_lookAtId ? player : world.FindCharacter(m_lookAtId);
        if (target == NULL) return FALSE;
        look = target->m_position - m_position;
        break;
    }
    case kLookFieldObject: {
        D3DXVECTOR4 position;
        if (!GetCharacterMoveWorld().GetFieldObjectPosition(m_lookAtId, &position)) return FALSE;
        look = position - m_position;
        break;
    }
    default:
        look = m_lookAtPoint;
        break;
    }
    if (IsZeroVector(look)) return FALSE;
    // Facing is horizontal: a target straight above gives no direction.
    const float length = std::sqrt(look.x * look.x + look.z * look.z);
    if (length < 1e-6f) return FALSE;
    *direction = D3DXVECTOR4(look.x / length, 0.0f, look.z / length, 0.0f);
    return TRUE;
}

void CMvCharacter::ResetLookAt() {
    m_turnTimer = -1.0f;
    if (m_model != NULL) SetFace(-1, TRUE);
    if (m_lookAtMode >= kLookNoneAuto) m_lookAtMode = kLookNone;
}

void CMvCharacter::TurnLeft() {
    m_turnTimer = 0.0f;
    if (m_model != NULL) SetFace(kTurnLeftFace, TRUE);
}

void CMvCharacter::TurnRight() {
    m_turnTimer = 0.0f;
    if (m_model != NULL) SetFace(kTurnRightFace, TRUE);
}

BOOL CMvCharacter::IsTurnBlockedByMark() const { return IsMarkShown() || IsMarkedTemplate(); }

BOOL CMvCharacter::IsTurning() const { return m_turnTimer >= 0.0f && !IsTurnBlockedByMark(); }

BOOL CMvCharacter::IsFollowingPlayer() const {
    if (m_lookAtMode != kLookCharacter || IsTurnBlockedByMark()) return FALSE;
    CMvCharacter* player = GetCharacterWorld().GetPlayerCharacter();
    return player != NULL && m_lookAtId == (DWORD)player->m_nID;
}

void CMvCharacter::TurnTowardsLookTarget(float dt) {
    D3DXVECTOR4 look;
    if (!GetLookTarget(&look)) {
        ResetLookAt();
        return;
    }
    const float fraction = m_turnTimer / TurnSeconds(m_model);
    if (fraction < 1.0f) {
        m_direction = RotateAboutVertical(m_direction, SignedAngle(m_direction, look) * fraction);
        const float length = std::sqrt(m_direction.x * m_direction.x + m_direction.z * m_direction.z);
        if (length > 0.0f) m_direction /= length;
        m_turnTimer += dt;
        return;
    }
    m_direction = look;
    ResetLookAt();
}

void CMvCharacter::UpdateNpcFacing(float /*dt*/) {
    if (IsPlayer() || ((DWORD)m_nID >> 24) == 0) return;
    IMvCharacterWorld& world = GetCharacterWorld();
    IMvCharacterMoveWorld& moveWorld = GetCharacterMoveWorld();
    CMvCharacter* player = world.GetPlayerCharacter();

    BYTE decision = 0;
    const BOOL quiet = IsSpecialFieldMode() || m_kind == 9 || m_kind == 10 || m_kind == 24 ||
                       (IsSpecialState() && m_fixModelValue != 0) || !IsPresent() || player == NULL ||
                       !player->IsPresent() || world.IsEventPlaying() || moveWorld.IsServerEventActive();
    if (!quiet) {
        if (!moveWorld.IsCommandTargetCharacter((DWORD)m_nID)) decision = m_lookAtMode != kLookNone ? 1 : 0;
        else decision = m_kind != 41 ? 2 : 1;
    }
    m_npcLookDecision = decision;

    if (decision == 0 && m_lookAtMode == kLookNone) return;
    if (!IsTurnBlockedByMark() && m_turnTimer >= 0.0f) return;

    if (!IsSpecialFieldMode() && !IsSpecialActionPlaying()) {
        if (decision == 0) {
            if (m_lookAtMode == kLookTransient) m_lookAtMode = kLookNone;
        } else if (decision == 1) {
            m_lookAtMode = kLookNone;
        } else {
            LookAtPlayer();
        }
    }

    const SCharaStateEntry* entry = GetCharaStateEntry(m_charaState);
    if (entry != NULL && (entry->flags & 1) != 0) return;
    D3DXVECTOR4 look;
    if (!GetLookTarget(&look)) return;
    float threshold = kCosFiveDegrees;
    if (IsFollowingPlayer()) threshold = player != NULL && player->IsWalking() ? kCosSixtyDegrees : kCosTwentyDegrees;
    const float dot = m_direction.x * look.x + m_direction.y * look.y + m_direction.z * look.z;
    if (dot >= threshold) return;
    if (look.z * m_direction.x - look.x * m_direction.z > 0.0f) TurnLeft();
    else TurnRight();
}

BOOL CMvCharacter::GetBonePosition(const CMvCharacter& character, int bone, D3DXVECTOR4* out) const {
    D3DXMATRIX matrix;
    if (!BoneOf(character.m_model, bone, &matrix)) return FALSE;
    *out = Translation(matrix);
    return TRUE;
}

// The head bone; a marked figure whose body has too few bones uses bone 0.
static int HeadBoneOf(const CMvCharacter& character) {
    if (character.m_model == NULL) return kHeadBone;
    const BOOL marked = character.m_kind == kKindMarked || character.IsHighBody();
    return marked && character.m_model->GetNodeSet().m_count <= (UINT)kHeadBone ? 0 : kHeadBone;
}

BOOL CMvCharacter::GetLookAtPoint(D3DXVECTOR4* point) const {
    if (m_kind == 9) return FALSE;
    if (m_actionId >= 0 && m_actionId < kActionLimit && IsModelBusy()) {
        const SActionEntry* action = GetActionEntry(m_actionId);
        if (action != NULL && action->noLook != 0) return FALSE;
    }
    IMvCharacterWorld& world = GetCharacterWorld();
    IMvCharacterMoveWorld& moveWorld = GetCharacterMoveWorld();
    const CMvCharacter* targetCharacter = NULL;
    BOOL hasObjectTarget = FALSE;
    D3DXVECTOR4 objectPoint;
    if (IsPlayer()) {
        const DWORD id = moveWorld.GetCommandTargetCharacterId();
        if (id != 0) {
            targetCharacter = world.FindCharacter(id);
        } else if (CMvCharacter* person = moveWorld.GetCommandTargetPerson()) {
            hasObjectTarget = moveWorld.GetPersonHeadPoint(person, &objectPoint);
            if (!hasObjectTarget) return FALSE;
        } else if (const DWORD object = moveWorld.GetCommandTargetFieldObject()) {
            hasObjectTarget = moveWorld.GetFieldObjectHeadPoint(object, &objectPoint);
            if (!hasObjectTarget) return FALSE;
        }
    } else if (m_lookAtMode == kLookCharacter || m_lookAtMode == kLookEventPlayer) {
        CMvCharacter* player = world.GetPlayerCharacter();
        targetCharacter =
            player != NULL && (DWORD)player->m_nID == m_lookAtId ? player : world.FindCharacter(m_lookAtId);
    } else if (m_lookAtMode == kLookFieldObject) {
        hasObjectTarget = moveWorld.GetFieldObjectHeadPoint(m_lookAtId, &objectPoint);
        if (!hasObjectTarget) return FALSE;
    }

    if (hasObjectTarget) {
        *point = objectPoint;
        D3DXVECTOR4 head;
        if (m_lookAtMode == kLookNone && GetBonePosition(*this, HeadBoneOf(*this), &head)) point->y = head.y;
        return TRUE;
    }
    if (targetCharacter != NULL) {
        if (targetCharacter->m_model == NULL) {
            if (!IsPlayer() || !targetCharacter->IsSpecialState()) return FALSE;
            *point = targetCharacter->m_position;
            return TRUE;
        }
        return GetBonePosition(*targetCharacter, HeadBoneOf(*targetCharacter), point);
    }
    if (m_lookAtMode == kLookPoint || m_lookAtMode == kLookEventPoint) {
        D3DXVECTOR4 head;
        if (!GetBonePosition(*this, HeadBoneOf(*this), &head)) return FALSE;
        *point = head + m_lookAtPoint;
        point->w = 1.0f;
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Display pose and picking

void CMvCharacter::GetDisplayPose(D3DXVECTOR4* position, D3DXVECTOR4* direction) const {
    *position = m_position;
    *direction = m_direction;
    if (GetStateKind() != 2) return;
    *position = m_position + (m_seatPosition - m_position) * m_seatBlend;
    position->w = 1.0f;
    *direction = RotateAboutVertical(m_direction, SignedAngle(m_direction, m_seatDirection) * m_seatBlend);
}

BOOL CMvCharacter::GetBodyScale(float* out) const {
    if (m_shipModel != NULL || m_model == NULL) return FALSE;
    *out = m_model->GetBodyScale();
    return TRUE;
}

BOOL CMvCharacter::GetBodySize(float* out) const {
    if (m_shipModel != NULL || m_model == NULL) return FALSE;
    *out = m_model->GetBodySize2();
    return TRUE;
}

BOOL CMvCharacter::GetBodyHeight(float* out) const {
    if (IsSpecialState()) {
        *out = GetPickShapeHeight();
        return TRUE;
    }
    if (m_shipModel != NULL || m_model == NULL) return FALSE;
    *out = m_model->GetBodySize3();
    return TRUE;
}

BOOL CMvCharacter::GetPickVolume(SPickCapsule* capsule) const {
    if (m_shipModel != NULL) {
        capsule->base = m_position;
        capsule->axis = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
        capsule->length = kShipPickLength;
        capsule->radius = kShipPickRadius;
        return TRUE;
    }
    if (m_model == NULL) return FALSE;
    if ((m_kind == kKindMarked || IsHighBody()) && !IsMarkShown() && !IsMarkedTemplate()) return FALSE;
    float bodyHeight = 0.0f;
    if (!GetBodyHeight(&bodyHeight)) return FALSE;

    D3DXMATRIX head;
    if (!BoneOf(m_model, HeadBoneOf(*this), &head)) return FALSE;
    D3DXVECTOR4 top = Translation(head);
    D3DXVECTOR4 back(head._21, head._22, head._23, 0.0f);
    const float backLength = std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z);
    if (backLength > 0.0f) top -= back * (kHeadBackOffset / backLength);

    D3DXVECTOR4 base;
    if (GetStateKind() == 3) {
        D3DXVECTOR4 a, b;
        if (!GetBonePosition(*this, kLyingBoneA, &a) || !GetBonePosition(*this, kLyingBoneB, &b)) return FALSE;
        base = (a + b) * 0.5f;
        base.y = m_position.y + bodyHeight;
    } else {
        if (!GetBonePosition(*this, kHipBone, &base)) return FALSE;
        base.y = m_position.y;
    }
    base.w = 1.0f;
    D3DXVECTOR4 axis = top - base;
    axis.w = 0.0f;
    const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (length > 0.0f) axis /= length;
    capsule->base = base;
    capsule->axis = axis;
    capsule->length = length;
    capsule->radius = IsInLandBattle() ? kLandBattlePickRadius : bodyHeight;
    return TRUE;
}

BOOL CMvCharacter::HitTest(const D3DXVECTOR4 ray[2]) const {
    if (!IsTargetable()) return FALSE;
    if (IsSpecialState()) return PickShapeHitTest(ray);
    if (m_model != NULL && m_model->GetAlpha() < kPickMinAlpha) return FALSE;
    // Ships are picked by their hull box, which the ship model answers.
    if (m_shipModel != NULL) return FALSE;
    SPickCapsule capsule;
    if (!GetPickVolume(&capsule)) return FALSE;
    return RayHitsCapsule(capsule, ray);
}

BOOL CMvCharacter::GetViewDepth(C3DDevice* device, float* depth) const {
    if (!IsTargetable()) return FALSE;
    if (m_model != NULL) return m_model->CheckVisible(device, depth);
    if (m_shipModel != NULL) return FALSE;
    if (!IsSpecialState()) return FALSE;
    IModelScene* scene = GetModelScene();
    const CCamera* camera = scene != NULL ? scene->GetCamera() : NULL;
    if (camera == NULL) return FALSE;
    D3DXVECTOR4 placed;
    const D3DXVECTOR4 point = GetPickShapePosition();
    D3DXVec4Transform(&placed, &point, &camera->GetViewMatrix());
    *depth = placed.z;
    return placed.z >= -camera->GetFar() && placed.z <= 0.0f;
}

// The special kinds carry a pick shape of their own; until it is embedded in
// the character they stand at their position with no height and cannot be
// picked.
float CMvCharacter::GetPickShapeHeight() const { return 0.0f; }

D3DXVECTOR4 CMvCharacter::GetPickShapePosition() const { return m_position; }

BOOL CMvCharacter::PickShapeHitTest(const D3DXVECTOR4* /*ray*/) const { return FALSE; }
