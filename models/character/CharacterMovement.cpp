#include "models/character/CharacterMovement.h"

#include <algorithm>
#include <cmath>

#include "models/character/CharaController.h"
#include "models/character/CharacterMotionLink.h"
#include "models/character/CharacterMoveWorld.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelScene.h"
#include "protocol/CharacterRequests.h"

namespace {

const float kTwoPi = 6.28318530718f;

// One row of the land-battle combo table. Rows whose time depends on the body
// give one time per body index 0-7 (time[0] < 0 marks a fixed time).
struct SComboRow {
    int motion;
    float fixedTime;
    const float* bodyTimes;
    int followUp;
};

const float kCombo151[8] = {1.361f, 1.361f, 1.361f, 1.394f, 1.361f, 1.394f, 1.361f, 1.411f};
const float kCombo152[8] = {0.431f, 0.464f, 0.431f, 0.498f, 0.431f, 0.498f, 0.581f, 0.514f};
const float kCombo158[8] = {0.813f, 0.813f, 0.813f, 0.813f, 0.813f, 0.813f, 0.763f, 0.813f};
const float kCombo159[8] = {0.431f, 0.431f, 0.431f, 0.431f, 0.431f, 0.431f, 0.448f, 0.431f};

// Motions 248 and 249 follow with 158 on the last hit of a combo, else 157.
const int kComboFinisher = -1;

const SComboRow kComboRows[] = {
    {137, 0.68f, NULL, 81},   {138, 0.315f, NULL, 82},   {139, 0.315f, NULL, 81},
    {144, 0.68f, NULL, 88},   {145, 0.348f, NULL, 89},   {146, 0.348f, NULL, 88},
    {151, 0, kCombo151, 95},  {152, 0, kCombo152, 96},   {153, 0, kCombo152, 95},
    {158, 0, kCombo158, 102}, {159, 0, kCombo159, 103},  {160, 0, kCombo159, 102},
    {165, 0.63f, NULL, 109},  {166, 0.581f, NULL, 110},  {167, 0.298f, NULL, 109},
    {172, 1.394f, NULL, 116}, {173, 0.68f, NULL, 117},   {174, 0.763f, NULL, 116},
    {201, 0, kCombo151, 133}, {202, 0, kCombo152, 134},  {203, 0, kCombo152, 133},
    {248, 0.691f, NULL, kComboFinisher},
    {249, 0.451f, NULL, kComboFinisher},
};

float HorizontalLength(float dx, float dz) { return std::sqrt(dx * dx + dz * dz); }

}  // namespace

float AngleBetween(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z;
    if (dot > 1.0f) dot = 1.0f;
    if (dot < -1.0f) dot = -1.0f;
    const float angle = std::acos(dot);
    return angle < kMoveEpsilon ? 0.0f : angle;
}

BOOL TurnStep(D3DXVECTOR4* direction, const D3DXVECTOR4& target, float dt) {
    const float angle = AngleBetween(*direction, target);
    const float limit = kTwoPi * (dt > 1.0f ? 1.0f : dt);
    // A turn that this frame may finish lands exactly on the target: rotating
    // by an arc cosine of nearly 1 leaves a rounding residue that would
    // otherwise keep the turn, and with it the walk, from ever completing.
    if (angle < kMoveEpsilon || angle <= limit) {
        *direction = target;
        return TRUE;
    }
    // Sense of the turn: the vertical component of direction x target.
    const float cross = direction->z * target.x - direction->x * target.z;
    const float step = cross >= 0.0f ? limit : -limit;
    const float c = std::cos(step);
    const float s = std::sin(step);
    const float x = direction->x * c + direction->z * s;
    const float z = direction->z * c - direction->x * s;
    const float length = HorizontalLength(x, z);
    if (length > 0.0f) {
        direction->x = x / length;
        direction->z = z / length;
    }
    direction->y = 0.0f;
    direction->w = 0.0f;
    return FALSE;
}

void AccelerationStep(float* speed, float targetSpeed, float dt) {
    if (targetSpeed - *speed >= kMoveEpsilon) {
        *speed += kMoveAcceleration * dt;
        if (*speed > targetSpeed) *speed = targetSpeed;
    } else {
        *speed -= kMoveAcceleration * dt;
        if (*speed < targetSpeed) *speed = targetSpeed;
    }
}

BOOL FollowPath(CWalkPath& path, D3DXVECTOR4* position, D3DXVECTOR4* direction, float speed, float dt) {
    // Leading zero-length segments have no direction to project on.
    while (path.GetSize() >= 2 && path[0].first == path[1].first && path[0].second == path[1].second)
        path.RemoveAt(0);
    if (path.GetSize() < 2) {
        path.RemoveAll();
        return TRUE;
    }
    // Project the position on the first segment, clamped to it.
    const CPosition2D& a = path[0];
    const CPosition2D& b = path[1];
    const float segZ = b.first - a.first;
    const float segX = b.second - a.second;
    float t = ((position->z - a.first) * segZ + (position->x - a.second) * segX) / (segZ * segZ + segX * segX);
    if (t < 0.0f) t = 0.0f;
    if (t > 1.0f) t = 1.0f;
    float curZ = a.first + segZ * t;
    float curX = a.second + segX * t;

    float remaining = speed * dt;
    INT_PTR next = 1;
    const INT_PTR count = path.GetSize();
    for (; next < count; ++next) {
        const float dz = path[next].first - curZ;
        const float dx = path[next].second - curX;
        const float distance = HorizontalLength(dx, dz);
        if (distance > remaining) {
            curZ += dz / distance * remaining;
            curX += dx / distance * remaining;
            break;
        }
        remaining -= distance;
        curZ = path[next].first;
        curX = path[next].second;
    }
    const BOOL reachedLast = next >= count;
    position->x = curX;
    position->z = curZ;

    // Turn towards the current segment (the last one when the end was
    // reached); zero-length segments are passed over for their direction.
    INT_PTR segment = reachedLast ? count - 1 : next;
    while (segment >= 1) {
        const float dz = path[segment].first - path[segment - 1].first;
        const float dx = path[segment].second - path[segment - 1].second;
        const float length = HorizontalLength(dx, dz);
        if (length > 0.0f) {
            const D3DXVECTOR4 target(dx / length, 0.0f, dz / length, 0.0f);
            TurnStep(direction, target, dt);
            break;
        }
        --segment;
    }

    if (reachedLast) {
        path.RemoveAll();
        return TRUE;
    }
    if (next > 1) path.RemoveAt(0, next - 1);
    return FALSE;
}

BOOL ComputeCatchUpSpeed(const D3DXVECTOR4& position, const D3DXVECTOR4& target, const D3DXVECTOR4& reference,
                         float speed, float* targetSpeed) {
    // p: the point speed units from the reference towards the target.
    D3DXVECTOR4 p = reference;
    const float rx = target.x - reference.x;
    const float rz = target.z - reference.z;
    const float rLength = HorizontalLength(rx, rz);
    if (rLength > 0.0f) {
        p.x += rx / rLength * speed;
        p.z += rz / rLength * speed;
    }
    const D3DXVECTOR4 fromP(p.x - target.x, p.y - target.y, p.z - target.z, 0.0f);
    const D3DXVECTOR4 fromR(reference.x - target.x, reference.y - target.y, reference.z - target.z, 0.0f);
    const D3DXVECTOR4 fromPos(position.x - target.x, position.y - target.y, position.z - target.z, 0.0f);
    const float m = std::min(std::sqrt(fromP.x * fromP.x + fromP.y * fromP.y + fromP.z * fromP.z),
                             std::sqrt(fromR.x * fromR.x + fromR.y * fromR.y + fromR.z * fromR.z));
    if (!(m > kMoveEpsilon)) return FALSE;
    const float c = std::sqrt(fromPos.x * fromPos.x + fromPos.y * fromPos.y + fromPos.z * fromPos.z);
    float result = c * speed / m;
    if (result > speed * 1.1f) result = speed * 1.1f;
    if (result < kCatchUpMinSpeed) result = kCatchUpMinSpeed;
    *targetSpeed = result;
    return TRUE;
}

BOOL FindComboFollowUp(int motionId, int bodyIndex, int comboCount, float* time, int* followUp) {
    for (const SComboRow& row : kComboRows) {
        if (row.motion != motionId) continue;
        if (row.bodyTimes != NULL) {
            if (bodyIndex < 0 || bodyIndex > 7) return FALSE;
            *time = row.bodyTimes[bodyIndex];
        } else {
            *time = row.fixedTime;
        }
        *followUp = row.followUp == kComboFinisher ? (comboCount == 1 ? 158 : 157) : row.followUp;
        return TRUE;
    }
    return FALSE;
}

BOOL HorizontalDirection(const D3DXVECTOR4& from, const D3DXVECTOR4& to, float minDelta, D3DXVECTOR4* out) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    if (std::fabs(dx) < minDelta && std::fabs(dz) < minDelta) return FALSE;
    const float length = HorizontalLength(dx, dz);
    *out = D3DXVECTOR4(dx / length, 0.0f, dz / length, 0.0f);
    return TRUE;
}

void WorldToMapPosition(SMapCell* cell, const D3DXVECTOR4& position) {
    cell->x = (int)(position.x * 0.1f);
    cell->z = (int)(position.z * 0.1f);
}

void MapPointToWorldPosition(D3DXVECTOR4* position, const SMapCell& cell) {
    *position = D3DXVECTOR4(cell.x * 10.0f, 0.0f, cell.z * 10.0f, 1.0f);
}

// ---------------------------------------------------------------------------
// The character's movement


namespace {

// A bench seat keeps a sitter this far from both of its ends; the approach
// pose lies this far in front of the seat.
const float kBenchEndMargin = 25.0f;
const float kSeatApproachDistance = 50.0f;
// A seat the scene reserves counts within 80 units.
const float kReservedSeatRangeSquared = 6400.0f;
// The touch test raises the segment of a step by this much.
const float kTouchHeight = 50.0f;

BOOL IsKindAmong(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (kind == k) return TRUE;
    return FALSE;
}

// A sitting or lying posture; starting to walk makes the player stand.
BOOL IsRestingPosture(int posture) {
    return IsKindAmong(posture, {3, 5, 11, 17, 38, 43, 44, 45, 51, 59, 60, 65, 66});
}

CPosition2D ToMesh(const D3DXVECTOR4& p) {
    CPosition2D q;
    q.first = p.z;
    q.second = p.x;
    return q;
}

IWalkMesh* LoadedWalkMesh(IModelScene* scene) {
    if (scene == NULL || !scene->IsWalkMeshLoaded()) return NULL;
    IWalkMesh* mesh = scene->GetWalkMesh();
    return mesh != NULL && mesh->IsLoaded() ? mesh : NULL;
}

BOOL CrossesWall(IWalkMesh* mesh, const D3DXVECTOR4& from, const D3DXVECTOR4& to, SWalkWallHit* hit) {
    if (mesh == NULL) return FALSE;
    const D3DXVECTOR4 segment[2] = {from, to};
    return mesh->HitBoundary(segment, hit) != 0;
}

// The translation of a bone of a character's model; FALSE without one.
BOOL BoneTranslation(CMvCharacterModel* model, int bone, D3DXVECTOR4* out) {
    if (model == NULL || bone < 0 || (UINT)bone >= model->GetNodeSet().m_count) return FALSE;
    CModelNode* node = model->GetNodeMatrix((UINT)bone);
    if (node == NULL) return FALSE;
    *out = D3DXVECTOR4(node->m_world._41, node->m_world._42, node->m_world._43, 1.0f);
    return TRUE;
}

}  // namespace

CCharaControllerLand* CMvCharacter::GetLandWalkController() const {
    return static_cast<CCharaControllerLand*>(GetLandController());
}

void CMvCharacter::SetPlacement(const D3DXVECTOR4& position, const D3DXVECTOR4& direction) {
    m_position = position;
    m_targetPosition = position;
    m_direction = direction;
    m_targetDirection = direction;
    StopMove();
}

void CMvCharacter::WarpTo(const D3DXVECTOR4& position, const D3DXVECTOR4& direction) {
    if (!IsModelShown() || IsSpecialFieldMode()) return;
    D3DXVECTOR4 placed = position;
    IModelScene* scene = GetModelScene();
    if (scene != NULL) placed.y = scene->GetGroundHeight(placed.x, placed.z);
    SetPlacement(placed, direction);
    if (m_model != NULL) m_model->SetPositionDirection(&m_position, &m_direction);
    CCharaControllerLand* land = GetLandWalkController();
    if (IsPlayer() && land != NULL) land->StopAndSendPosition();
}

void CMvCharacter::SetPosition(const D3DXVECTOR4& targetPosition, const D3DXVECTOR4& targetDirection, float speed,
                               BOOL keepDirection) {
    IModelScene* scene = GetModelScene();
    if (scene == NULL) return;
    D3DXVECTOR4 direction = targetDirection;
    direction.w = 0.0f;
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0.0f) direction /= length;
    m_targetDirection = direction;
    m_targetPosition = targetPosition;

    IWalkMesh* mesh = LoadedWalkMesh(scene);
    if (mesh == NULL) return;
    IMvCharacterWorld& world = GetCharacterWorld();
    const int level = world.GetFieldLevel();
    if (world.GetFieldKind() == 11 && level >= 2 && level <= 5 && scene->IsMovementLocked()) return;

    CCharaControllerLand* land = GetLandWalkController();
    if (land == NULL || !land->IsDirectMode()) {
        if (!mesh->FindPath(ToMesh(m_position), ToMesh(m_targetPosition), m_path)) {
            m_path.RemoveAll();
            StopMove();
            return;
        }
        const INT_PTR count = m_path.GetSize();
        m_position.z = m_path[0].first;
        m_position.x = m_path[0].second;
        m_targetPosition.z = m_path[count - 1].first;
        m_targetPosition.x = m_path[count - 1].second;
        CMvCharacter* player = world.GetPlayerCharacter();
        const BOOL followsLastSegment =
            IsPlayer() || (IsKindAmong(m_kind, {1, 45, 46}) && player != NULL && player->m_afterKind == 3);
        if (!keepDirection && followsLastSegment && count > 2) {
            D3DXVECTOR4 from(m_path[count - 2].second, 0.0f, m_path[count - 2].first, 1.0f);
            D3DXVECTOR4 to(m_path[count - 1].second, 0.0f, m_path[count - 1].first, 1.0f);
            HorizontalDirection(from, to, 0.0f, &m_targetDirection);
        }
    } else {
        CPosition2D here = ToMesh(m_position);
        if (mesh->FindTriangle(here) == kWalkNone) {
            CPosition2D walkable;
            mesh->FindNearestWalkable(here, &walkable);
            here = walkable;
            m_position.z = here.first;
            m_position.x = here.second;
        }
        m_path.RemoveAll();
        m_path.Add(here);
        m_path.Add(ToMesh(m_targetPosition));
    }

    if (IsPlayer()) {
        if (!IsWalking()) {
            m_speed = kWalkSpeed;
            m_targetSpeed = kWalkSpeed;
        }
    } else {
        const D3DXVECTOR4 delta = m_targetPosition - m_position;
        const float distanceSquared = delta.x * delta.x + delta.y * delta.y + delta.z * delta.z;
        if (distanceSquared < kMoveEpsilon && AngleBetween(m_direction, m_targetDirection) < kMoveEpsilon) {
            StopMove();
            return;
        }
        if (m_speed == 0.0f) {
            m_speed = speed * 0.2f;
            m_targetSpeed = speed * 0.9f;
        }
    }
    StartMove();
}

void CMvCharacter::SetServerMove(const D3DXVECTOR4& position, const D3DXVECTOR4& direction) {
    if (IsPlayer()) return;
    SetPosition(position, direction, kWalkSpeed, TRUE);
    m_serverMoveTimer = kMoveEpsilon;
    const float dx = m_targetPosition.x - m_position.x;
    const float dy = m_targetPosition.y - m_position.y;
    const float dz = m_targetPosition.z - m_position.z;
    const float wanted = 1.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    if (wanted > m_targetSpeed) m_targetSpeed = std::min(wanted, kMaxMoveSpeed);
}

void CMvCharacter::SetCatchUpSpeed(const D3DXVECTOR4& reference, float speed) {
    if (!IsWalking()) return;
    ComputeCatchUpSpeed(m_position, m_targetPosition, reference, speed, &m_targetSpeed);
}

BOOL CMvCharacter::IsSpeedBonusField() const {
    const int kind = GetCharacterWorld().GetFieldKind();
    return kind == 3 || kind == 5;
}

void CMvCharacter::StartMove() {
    m_stateFlags |= kCharaWalking;
    if (IsPlayer() && m_kind == 0 && (m_stateFlags & kCharaSpeedBonus) == 0 && IsSpeedBonusField() &&
        !IsInLandBattle() && GetBestPartyBonus() > 0)
        m_stateFlags |= kCharaSpeedBonus;
    m_actionToStart = -1;
    m_requestedAction = -1;
    if (IsPlayer() && IsRestingPosture(m_postureId)) {
        m_postureId = 0;
        m_seatFlags &= ~1;
        CMvSocket* socket = GetCharacterWorld().GetGameSocket();
        if (socket != NULL) SendPosture(*socket, 0, 0);
    }
}

void CMvCharacter::StopMove() {
    m_stateFlags &= ~kCharaWalking;
    if (IsPlayer() && m_kind == 0 && (m_stateFlags & kCharaSpeedBonus) != 0 && IsSpeedBonusField() && m_model != NULL)
        m_stateFlags &= ~kCharaSpeedBonus;
    m_targetPosition = m_position;
    m_targetDirection = m_direction;
    m_serverMoveTimer = -1.0f;
    m_speed = 0.0f;
    m_targetSpeed = 0.0f;
}

void CMvCharacter::StopMovement() {
    CCharaControllerLand* land = GetLandWalkController();
    if (IsPlayer() && !IsSpecialFieldMode() && IsWalking() && land != NULL) land->StopAndSendPosition();
}

void CMvCharacter::ResumeWalk() {
    CCharaControllerLand* land = GetLandWalkController();
    if (IsPlayer() && !IsSpecialFieldMode() && CanAct() && land != NULL) land->ResumeWalk();
}

void CMvCharacter::SetSpeedBonus(int bonus) {
    if (m_speed < 0.0f) return;
    m_targetSpeed = kPlayerBaseSpeed;
    if (bonus > 0 && IsSpeedBonusField()) m_targetSpeed = (bonus * 10 + 100) / 100.0f * kPlayerBaseSpeed;
}

int CMvCharacter::GetBestPartyBonus() const {
    IMvCharacterWorld& world = GetCharacterWorld();
    const CMvCharacter* player = world.GetPlayerCharacter();
    if (player == NULL) return 0;
    int best = (int)player->m_partyValue;
    D3DXVECTOR4 playerPosition, playerDirection;
    player->GetDisplayPose(&playerPosition, &playerDirection);
    const int count = world.GetPartyCount();
    for (int i = 0; i < count; ++i) {
        const DWORD id = world.GetPartyMemberId(i);
        if (id == (DWORD)player->m_nID) continue;
        const CMvCharacter* member = world.FindCharacter(id);
        if (member == NULL || (int)member->m_partyValue <= best || member->IsInLandBattle()) continue;
        D3DXVECTOR4 position, direction;
        member->GetDisplayPose(&position, &direction);
        const D3DXVECTOR4 d = position - playerPosition;
        if (d.x * d.x + d.y * d.y + d.z * d.z <= kPartyBonusRange * kPartyBonusRange) best = (int)member->m_partyValue;
    }
    return best;
}

void CMvCharacter::UpdateMovement(float dt) {
    if (GetModelScene() == NULL || IsFieldGroupA()) return;
    // At sea the ship's course moves the character.
    if (IsSeaField()) return;
    const D3DXVECTOR4 before = m_position;
    if (IsWalking()) {
        if (IsPlayer()) PlayerWalk(dt);
        else ServerWalk(dt);
    } else if (IsTurning()) {
        TurnTowardsLookTarget(dt);
    }
    UpdateHeight();
    if (IsPlayer() && GetCharacterWorld().CanTouchFieldObjects()) TouchFieldObjects(before);
}

void CMvCharacter::UpdateHeight() {
    if (m_model == NULL) {
        IModelScene* scene = GetModelScene();
        if (scene != NULL) m_position.y = scene->GetGroundHeight(m_position.x, m_position.z);
        return;
    }
    IMvCharacterWorld& world = GetCharacterWorld();
    const SMarkRecord* mark = IsMarkShown() && m_carrierId != 0 ? world.FindMark(m_mark) : NULL;
    CMvCharacter* carrier = mark != NULL && mark->carriedFlag != 0 ? world.FindCharacter(m_carrierId) : NULL;
    if (carrier != NULL && carrier->m_model != NULL) {
        D3DXVECTOR4 a, b;
        if (!IsKindAmong(carrier->m_kind, {0, 43, 44})) {
            if (BoneTranslation(carrier->m_model, mark->bone, &a)) {
                m_position = a;
                return;
            }
        } else if (BoneTranslation(carrier->m_model, 18, &a) && BoneTranslation(carrier->m_model, 17, &b)) {
            m_position = (a + b) * 0.5f;
            m_position.w = 1.0f;
            return;
        }
    }
    m_position.y = m_model->GetGroundHeight();
}

void CMvCharacter::TouchFieldObjects(const D3DXVECTOR4& before) {
    D3DXVECTOR4 from = before, to = m_position;
    from.y += kTouchHeight;
    to.y += kTouchHeight;
    IMvCharacterMoveWorld& world = GetCharacterMoveWorld();
    const DWORD touched = world.FindTouchedFieldObject(from, to);
    if (touched == 0) return;
    CCharaControllerLand* land = GetLandWalkController();
    if (land != NULL) land->StopAndSendPosition();
    world.RequestPersonCommandsAgain(touched);
}

void CMvCharacter::PlayerWalk(float dt) {
    if (!IsWalking()) return;
    CCharaControllerLand* land = GetLandWalkController();
    AccelerationStep(&m_speed, m_targetSpeed, dt);
    BOOL ended = FALSE;
    if (land != NULL && land->IsDirectMode()) {
        IWalkMesh* mesh = LoadedWalkMesh(GetModelScene());
        const float dx = m_targetPosition.x - m_position.x;
        const float dz = m_targetPosition.z - m_position.z;
        BOOL arrived = dx == 0.0f && dz == 0.0f;
        D3DXVECTOR4 step(0, 0, 0, 0);
        if (!arrived) {
            const float remaining = std::sqrt(dx * dx + dz * dz);
            const D3DXVECTOR4 unit(dx / remaining, 0.0f, dz / remaining, 0.0f);
            step = unit * (dt * m_speed);
            const float stepLength = dt * m_speed;
            D3DXVECTOR4 probe = m_position + (stepLength > 1.0f ? step : unit);
            SWalkWallHit hit;
            if (!CrossesWall(mesh, m_position, probe, &hit)) {
                arrived = stepLength > remaining;
            } else {
                // Slide along the wall: the step's share along it, at least
                // half the step in size.
                D3DXVECTOR4 along(hit.normal.z, 0.0f, -hit.normal.x, 0.0f);
                const float alongLength = std::sqrt(along.x * along.x + along.z * along.z);
                if (alongLength > 0.0f) along /= alongLength;
                float share = step.x * along.x + step.z * along.z;
                const float least = 0.5f * stepLength;
                if (std::fabs(share) < least) share = share < 0.0f ? -least : least;
                step = along * share;
                probe = m_position + (std::fabs(share) > 1.0f ? step : (share < 0.0f ? -along : along));
                if (alongLength == 0.0f || CrossesWall(mesh, m_position, probe, &hit)) step = D3DXVECTOR4(0, 0, 0, 0);
                const D3DXVECTOR4 targetDirection = m_targetDirection;
                SetPosition(m_targetPosition + step, targetDirection, kWalkSpeed, TRUE);
                land->ReportStep(m_position + step, m_targetDirection, m_speed);
            }
        }
        const BOOL turned = TurnStep(&m_direction, m_targetDirection, dt);
        if (arrived) {
            m_position.x = m_targetPosition.x;
            m_position.z = m_targetPosition.z;
            ended = turned;
        } else {
            m_position += step;
            m_position.w = 1.0f;
        }
    } else if (FollowCurrentPath(dt)) {
        ended = TRUE;
        const int action = m_actionToStart < kActionLimit ? m_actionToStart : m_requestedAction;
        const int actionClass = action >= 0 && action < kActionLimit ? GetLandBattleActionClass(action) : -1;
        if (IsInLandBattle() && (actionClass == 2 || actionClass == 3 || actionClass == 4)) {
            CMvCharacter* target = GetCharacterWorld().FindCharacter(GetCharacterMoveWorld().GetLandBattleTargetId());
            if (target != NULL && IsModelShown() && target->IsModelShown())
                HorizontalDirection(m_position, target->m_position, 1e-6f, &m_direction);
        } else {
            ended = TurnStep(&m_direction, m_targetDirection, dt);
        }
    }
    if (ended) {
        StopMove();
        if (land != NULL) land->StopAndSendPosition();
    } else if (land != NULL) {
        land->SendPositionWhenDue();
    }
}

BOOL CMvCharacter::FollowCurrentPath(float dt) {
    if (m_path.GetSize() < 2) {
        m_targetPosition.x = m_position.x;
        m_targetPosition.z = m_position.z;
    }
    return FollowPath(m_path, &m_position, &m_direction, m_speed, dt);
}

void CMvCharacter::ServerWalk(float dt) {
    if (!IsWalking()) {
        m_serverMoveTimer = -1.0f;
        return;
    }
    if (m_serverMoveTimer >= 0.0f) {
        m_serverMoveTimer += dt;
        if (m_serverMoveTimer >= kServerMoveGiveUpSeconds) {
            m_position = m_targetPosition;
            m_direction = m_targetDirection;
            m_path.RemoveAll();
        }
    }
    AccelerationStep(&m_speed, m_targetSpeed, dt);
    if (FollowCurrentPath(dt) && TurnStep(&m_direction, m_targetDirection, dt)) {
        m_stateFlags &= ~kCharaWalking;
        if (m_serverMoveTimer >= 0.0f) StopMove();
    }
}

// ---------------------------------------------------------------------------
// Seats

BOOL CMvCharacter::FindSeat(SWalkSeat* seat, BOOL markUse) {
    IModelScene* scene = GetModelScene();
    if (scene == NULL) return FALSE;
    IWalkMesh* mesh = LoadedWalkMesh(scene);
    SMapCell cell;
    WorldToMapPosition(&cell, m_position);
    if (mesh != NULL && mesh->FindSeatAtCell(cell.x, cell.z, seat)) return TRUE;
    const SReservedSeat* reserved = scene->FindReservedSeat(m_nID, 1);
    if (reserved == NULL) return FALSE;
    const float dx = reserved->position.x - m_position.x;
    const float dz = reserved->position.z - m_position.z;
    if (dx * dx + dz * dz >= kReservedSeatRangeSquared) return FALSE;
    seat->position = D3DXVECTOR4(reserved->position.x, scene->GetGroundHeight(reserved->position.x, reserved->position.z),
                                 reserved->position.z, 1.0f);
    seat->direction = reserved->direction;
    seat->ends[0] = seat->ends[1] = seat->position;
    seat->kind = 0;
    if (markUse) m_seatFlags |= 1;
    return TRUE;
}

BOOL CMvCharacter::SitDown() {
    SWalkSeat seat;
    if (FindSeat(&seat, TRUE) && !IsBodyMode5()) {
        D3DXVECTOR4 seatPoint = seat.position;
        D3DXVECTOR4 approach = m_position;
        D3DXVECTOR4 direction = m_direction;
        D3DXVECTOR4 opposite = approach, oppositeDirection = direction;
        if (seat.kind == 0) {
            if ((m_seatFlags & 1) != 0) direction = seat.direction;
            else HorizontalDirection(seat.position, m_position, 0.0f, &direction);
            approach = seat.position + direction * kSeatApproachDistance;
        } else if (seat.kind == 1 || seat.kind == 2) {
            D3DXVECTOR4 line = seat.ends[1] - seat.ends[0];
            line.y = 0.0f;
            line.w = 0.0f;
            const float length = std::sqrt(line.x * line.x + line.z * line.z);
            float t = 0.5f * length;
            if (length > 0.0f) {
                line /= length;
                t = (m_position.x - seat.ends[0].x) * line.x + (m_position.z - seat.ends[0].z) * line.z;
                t = std::max(kBenchEndMargin, std::min(length - kBenchEndMargin, t));
                if (length < 2.0f * kBenchEndMargin) t = 0.5f * length;
            }
            seatPoint = seat.ends[0] + line * t;
            seatPoint.w = 1.0f;
            D3DXVECTOR4 normal(line.z, 0.0f, -line.x, 0.0f);
            const D3DXVECTOR4 side = seat.kind == 2 ? seat.direction : m_position - seatPoint;
            if (normal.x * side.x + normal.z * side.z < 0.0f) normal = -normal;
            direction = normal;
            approach = seatPoint + normal * kSeatApproachDistance;
            oppositeDirection = -normal;
            opposite = seatPoint - normal * kSeatApproachDistance;
        }
        approach.w = 1.0f;
        IWalkMesh* mesh = LoadedWalkMesh(GetModelScene());
        SWalkWallHit hit;
        BOOL blocked = CrossesWall(mesh, seatPoint, approach, &hit);
        if (blocked && seat.kind == 1 && !CrossesWall(mesh, seatPoint, opposite, &hit)) {
            blocked = FALSE;
            approach = opposite;
            direction = oppositeDirection;
        }
        if (!blocked) {
            m_seatPosition = approach;
            m_seatDirection = direction;
            m_seatBlend = 0.0f;
            SetCharaState(GetSitPosture());
            return TRUE;
        }
    }
    if (m_model != NULL && (HasBodyMode() || IsBodyMode5()) && m_postureId != 60 && m_postureId != 66) {
        if (m_kind != 27) return FALSE;
        if ((m_modeWord & 1) != 0 && m_model->GetGroundValue() == 0) m_postureId = 5;
    }
    SetCharaState(m_postureId);
    return TRUE;
}

void CMvCharacter::UpdateSeatBlend(float dt) {
    if (m_model == NULL || GetStateKind() != 2) return;
    const BOOL standingUp = GetModelMotionId(m_model) == 46;
    if (!standingUp) {
        m_seatBlend = std::min(1.0f, m_seatBlend + 2.0f * dt);
        return;
    }
    const BOOL wasSeated = m_seatBlend >= 1.0f;
    m_seatBlend = std::max(0.0f, m_seatBlend - 2.0f * dt);
    if (!wasSeated) return;
    m_position.x = m_seatPosition.x;
    m_position.y = m_seatPosition.y;
    m_position.z = m_seatPosition.z;
    if (!IsWalking()) {
        m_position.y = m_model->GetGroundHeight();
        const int actionToStart = m_actionToStart;
        const int requested = m_requestedAction;
        SetPosition(m_position, m_seatDirection, kWalkSpeed, TRUE);
        m_actionToStart = actionToStart;
        m_requestedAction = requested;
    } else if (!HorizontalDirection(m_seatPosition, m_targetPosition, 0.000001f, &m_direction)) {
        m_direction = m_seatDirection;
    }
}
