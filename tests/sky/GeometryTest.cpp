// The segment tests the cloud plane clips and hits its grid with.
#include <gtest/gtest.h>

#include "engine/Geometry.h"

namespace {

D3DXVECTOR4 V(float x, float y, float z = 0.0f) { return D3DXVECTOR4(x, y, z, 1.0f); }

TEST(Geometry, SegmentAgainstRectangle)
{
    const D3DXVECTOR4 lo = V(0, 0), hi = V(10, 10);
    struct Row {
        const char* name;
        D3DXVECTOR4 start, delta;
        BOOL hit;
    } rows[] = {
        {"start inside, no length", V(5, 5), V(0, 0), TRUE},
        {"start on the corner", V(10, 10), V(5, 5), TRUE},
        {"crosses from the left", V(-5, 5), V(10, 0), TRUE},
        {"ends on the edge", V(-5, 5), V(5, 0), TRUE},
        {"stops short", V(-5, 5), V(4, 0), FALSE},
        {"points away", V(-5, 5), V(-10, 0), FALSE},
        {"parallel beside it", V(-5, -1), V(30, 0), FALSE},
        {"diagonal past the corner", V(-5, 6), V(6, 10), FALSE},
        {"diagonal through it", V(-5, 0), V(10, 10), TRUE},
    };
    for (const Row& r : rows) EXPECT_EQ(r.hit, SegmentHitsRect(&r.start, &r.delta, &lo, &hi)) << r.name;
}

TEST(Geometry, SegmentsInThePlane)
{
    struct Row {
        const char* name;
        D3DXVECTOR4 p, dp, q, dq;
        int result;
        float x, y;
    } rows[] = {
        {"cross, dp x dq > 0", V(0, 0), V(2, 0), V(1, -1), V(0, 2), -1, 1.0f, 0.0f},
        {"cross, dp x dq < 0", V(0, 0), V(2, 0), V(1, 1), V(0, -2), 1, 1.0f, 0.0f},
        {"parallel", V(0, 0), V(2, 0), V(0, 1), V(2, 0), 0, 0, 0},
        {"on one line", V(0, 0), V(2, 0), V(1, 0), V(2, 0), 0, 0, 0},
        {"q's segment too short", V(0, 0), V(2, 0), V(1, -2), V(0, 1), 0, 0, 0},
        {"p's segment too short", V(0, 0), V(0.5f, 0), V(1, -1), V(0, 2), 0, 0, 0},
        {"touching at p's end", V(0, 0), V(1, 0), V(1, -1), V(0, 2), -1, 1.0f, 0.0f},
    };
    for (const Row& r : rows) {
        D3DXVECTOR4 hit(-7, -7, 0, 0);
        EXPECT_EQ(r.result, SegmentsIntersect2D(&r.p, &r.dp, &r.q, &r.dq, &hit)) << r.name;
        if (r.result != 0) {
            EXPECT_NEAR(r.x, hit.x, 1e-6f) << r.name;
            EXPECT_NEAR(r.y, hit.y, 1e-6f) << r.name;
        }
    }
}

TEST(Geometry, SegmentAgainstTriangle)
{
    // A triangle in the ground plane; its normal (b - a) x (c - a) points down.
    const D3DXVECTOR4 a = V(0, 0, 0), b = V(4, 0, 0), c = V(0, 0, 4);
    struct Row {
        const char* name;
        D3DXVECTOR4 start, end;
        int result;
        float t;
        D3DXVECTOR4 point;
    } rows[] = {
        {"down through it, from the back", V(1, 3, 1), V(1, -1, 1), -1, 0.75f, V(1, 0, 1)},
        {"up through it, from the front", V(1, -1, 2), V(1, 3, 2), 1, 0.25f, V(1, 0, 2)},
        {"ends on it", V(1, 2, 1), V(1, 0, 1), -1, 1.0f, V(1, 0, 1)},
        {"starts on it", V(1, 0, 1), V(1, -2, 1), -1, 0.0f, V(1, 0, 1)},
        {"stops above it", V(1, 3, 1), V(1, 1, 1), 0, 0, V(0, 0, 0)},
        {"beside the hypotenuse", V(3, 1, 3), V(3, -1, 3), 0, 0, V(0, 0, 0)},
        {"in its plane", V(-1, 0, 1), V(5, 0, 1), 0, 0, V(0, 0, 0)},
    };
    for (const Row& r : rows) {
        D3DXVECTOR4 hit(0, 0, 0, 0), normal(0, 0, 0, 0);
        float t = -1.0f;
        EXPECT_EQ(r.result, SegmentHitsTriangle(&r.start, &r.end, &a, &b, &c, &hit, &normal, &t)) << r.name;
        if (r.result == 0) continue;
        EXPECT_NEAR(r.t, t, 1e-6f) << r.name;
        EXPECT_NEAR(r.point.x, hit.x, 1e-5f) << r.name;
        EXPECT_NEAR(r.point.y, hit.y, 1e-5f) << r.name;
        EXPECT_NEAR(r.point.z, hit.z, 1e-5f) << r.name;
        EXPECT_EQ(1.0f, hit.w) << r.name;
        EXPECT_EQ(D3DXVECTOR4(0, -16, 0, 0), normal) << r.name;
    }
}

}  // namespace
