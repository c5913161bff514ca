// A walk mesh whose answers the test scripts: the path search returns the
// points it is given (or fails), the wall test answers from a list of walls
// (segments that a step may not cross) and the seat list holds the seats set
// per map cell. Every query is counted.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "models/common/WalkMesh.h"

class CScriptedWalkMesh : public IWalkMesh {
public:
    CScriptedWalkMesh() : m_loaded(TRUE), m_pathFound(TRUE), m_straightPath(TRUE), m_onFloor(TRUE), m_pathSearches(0), m_wallTests(0) {
        m_nearest.first = 0;
        m_nearest.second = 0;
    }

    BOOL IsLoaded() const override { return m_loaded; }

    int FindPath(const CPosition2D& start, const CPosition2D& goal, CWalkPath& path) override {
        ++m_pathSearches;
        m_lastStart = start;
        m_lastGoal = goal;
        if (!m_pathFound) return 0;
        path.RemoveAll();
        if (m_straightPath) {
            path.Add(start);
            path.Add(goal);
        } else {
            for (const CPosition2D& p : m_path) path.Add(p);
        }
        return 1;
    }

    unsigned int FindTriangle(const CPosition2D&) override { return m_onFloor ? 0 : kWalkNone; }

    // A wall: two world points (x, z); a segment crossing it leaves the floor.
    void AddWall(float x0, float z0, float x1, float z1) { m_walls.push_back({x0, z0, x1, z1}); }

    int HitBoundary(const D3DXVECTOR4 segment[2], SWalkWallHit* hit) override {
        ++m_wallTests;
        m_lastSegment[0] = segment[0];
        m_lastSegment[1] = segment[1];
        for (const Wall& w : m_walls) {
            const float px = segment[0].x, pz = segment[0].z;
            const float dx = segment[1].x - px, dz = segment[1].z - pz;
            const float ex = w.x1 - w.x0, ez = w.z1 - w.z0;
            const float denom = dx * ez - dz * ex;
            if (denom == 0.0f) continue;
            const float t = ((w.x0 - px) * ez - (w.z0 - pz) * ex) / denom;
            const float u = ((w.x0 - px) * dz - (w.z0 - pz) * dx) / denom;
            if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) continue;
            hit->kind = 1;
            hit->edge = 0;
            hit->vertices = NULL;
            hit->point = D3DXVECTOR4(px + dx * t, 0.0f, pz + dz * t, 1.0f);
            // (x, z) = (-(B.z - A.z), B.x - A.x): the walk mesh's normal form.
            hit->normal = D3DXVECTOR4(-ez, 0.0f, ex, 0.0f);
            return 1;
        }
        return 0;
    }

    unsigned int FindNearestWalkable(const CPosition2D&, CPosition2D* out) override {
        *out = m_nearest;
        return 0;
    }

    BOOL FindSeatAtCell(int cellX, int cellZ, SWalkSeat* seat) override {
        auto it = m_seats.find(std::make_pair(cellX, cellZ));
        if (it == m_seats.end()) return FALSE;
        *seat = it->second;
        return TRUE;
    }

    struct Wall {
        float x0, z0, x1, z1;
    };

    BOOL m_loaded;
    BOOL m_pathFound;
    BOOL m_straightPath;            // FALSE: answer m_path
    BOOL m_onFloor;                 // FindTriangle finds a triangle
    std::vector<CPosition2D> m_path;
    CPosition2D m_nearest;
    std::vector<Wall> m_walls;
    std::map<std::pair<int, int>, SWalkSeat> m_seats;
    int m_pathSearches;
    int m_wallTests;
    CPosition2D m_lastStart, m_lastGoal;
    D3DXVECTOR4 m_lastSegment[2];
};
