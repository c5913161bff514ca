// The small steps a character's walk is made of: the angle between two
// facings, the turn of one frame, speeding up and slowing down, following the
// corner points of a path and the speed that catches up with a moving point.
// Directions are horizontal (y ignored, w 0) and kept normalised.
#pragma once

#include <d3dx9math.h>

#include "models/common/WalkMesh.h"

// Below this an angle, a distance or a speed difference counts as zero.
const float kMoveEpsilon = 1.1920929e-07f;
// Base walking speed of figures the server moves, and the walk/run threshold.
const float kWalkSpeed = 400.0f;
// Speeding up and slowing down, units per second squared.
const float kMoveAcceleration = 400.0f;
// The player's basic speed.
const float kPlayerBaseSpeed = 560.0f;
// A speed that catches up never leaves [kCatchUpMinSpeed, kMaxMoveSpeed].
const float kCatchUpMinSpeed = 80.0f;
const float kMaxMoveSpeed = 800.0f;
// A server move that has not arrived after this long jumps to its target.
const float kServerMoveGiveUpSeconds = 8000.0f;
// Party members within this distance count for the speed bonus.
const float kPartyBonusRange = 2000.0f;

// The angle between two horizontal directions; 0 when below kMoveEpsilon.
// The dot product is clamped to [-1, 1]: a rounded 1.0000001 has no arc cosine.
float AngleBetween(const D3DXVECTOR4& a, const D3DXVECTOR4& b);

// One frame of turning direction towards target at one full turn a second
// (dt above 1 counts as 1). TRUE when the turn is complete: the direction is
// then exactly the target.
BOOL TurnStep(D3DXVECTOR4* direction, const D3DXVECTOR4& target, float dt);

// Moves speed towards target speed by the acceleration times dt.
void AccelerationStep(float* speed, float targetSpeed, float dt);

// One frame along a path of corner points (z first, x second): the position's
// x and z move by speed x dt along the points and the direction turns towards
// the current segment. Passed points are dropped. TRUE when the follow is
// finished (fewer than two points, or the last one reached: the path is then
// empty). Segments of zero length are skipped.
BOOL FollowPath(CWalkPath& path, D3DXVECTOR4* position, D3DXVECTOR4* direction, float speed, float dt);

// The target speed with which position reaches target together with a point
// that starts at reference and moves at speed towards it; FALSE when the
// reference is already there (the target speed is then kept).
BOOL ComputeCatchUpSpeed(const D3DXVECTOR4& position, const D3DXVECTOR4& target, const D3DXVECTOR4& reference,
                         float speed, float* targetSpeed);

// The combo table of land battles: for a motion with a listed follow-up, the
// time after which it follows and the action that follows (for the given body
// index and combo count). FALSE for motions not listed and body indexes above 7.
BOOL FindComboFollowUp(int motionId, int bodyIndex, int comboCount, float* time, int* followUp);

// The horizontal unit direction from one point to another; FALSE (and out
// untouched) when both horizontal differences are below minDelta.
BOOL HorizontalDirection(const D3DXVECTOR4& from, const D3DXVECTOR4& to, float minDelta, D3DXVECTOR4* out);
