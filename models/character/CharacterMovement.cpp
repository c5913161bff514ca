#include "models/character/CharacterMovement.h"

#include <algorithm>
#include <cmath>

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
