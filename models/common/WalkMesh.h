// The walkable floor of a land or building scene as the characters use it:
// the corner points of a walk, the wall a step would cross, the nearest
// walkable point and the seats of the map cells. The terrain code owns the
// real mesh; the character reaches it only through this interface, which the
// main scene hands out (NULL: no walk mesh, the character does not move).
#pragma once

#include <d3dx9math.h>

#include "platform/afx/AfxColl.h"

// A point of the ground plane in walk-mesh order: the world z first, the world
// x second.
struct CPosition2D {
    float first;   // world z
    float second;  // world x
};

// A path: corner points from the start to the goal.
typedef CArray<CPosition2D, const CPosition2D&> CWalkPath;

// A triangle index of 65535 means none.
const unsigned int kWalkNone = 65535;

// Where a segment leaves the floor.
struct SWalkWallHit {
    int kind;                    // 1: a walk-mesh boundary
    unsigned int edge;           // index of the boundary edge hit
    const unsigned int* vertices;  // that edge's vertex-index pair
    D3DXVECTOR4 point;           // crossing point (w 1)
    D3DXVECTOR4 normal;          // the edge's horizontal normal, not normalised (w 0)
};

// A seat of a map cell: kind 0 is a single seat at its position; kinds 1 and
// 2 are benches between two ends (kind 2 is sat on from its front side only,
// the side its direction points to).
struct SWalkSeat {
    D3DXVECTOR4 position;
    D3DXVECTOR4 direction;
    D3DXVECTOR4 ends[2];
    int kind;
};

class IWalkMesh {
public:
    virtual ~IWalkMesh() {}

    virtual BOOL IsLoaded() const = 0;
    // 1 when path holds the corner points from start to goal (the start and
    // the goal moved onto the floor where they lay off it), 0 when none was
    // found; the path is then left as it was.
    virtual int FindPath(const CPosition2D& start, const CPosition2D& goal, CWalkPath& path) = 0;
    // The triangle under a point, kWalkNone off the floor.
    virtual unsigned int FindTriangle(const CPosition2D& point) = 0;
    // 1 when the segment (two world points, only x and z used) leaves the
    // floor, with the crossing in hit; else 0 and hit untouched.
    virtual int HitBoundary(const D3DXVECTOR4 segment[2], SWalkWallHit* hit) = 0;
    // A walkable point near one that lies off the floor; answers its triangle.
    virtual unsigned int FindNearestWalkable(const CPosition2D& point, CPosition2D* out) = 0;
    // TRUE when the seat list holds a seat for the map cell.
    virtual BOOL FindSeatAtCell(int cellX, int cellZ, SWalkSeat* seat) = 0;
};

// A map cell is 10 world units on a side.
struct SMapCell {
    int x;
    int z;
};

void WorldToMapPosition(SMapCell* cell, const D3DXVECTOR4& position);
void MapPointToWorldPosition(D3DXVECTOR4* position, const SMapCell& cell);
