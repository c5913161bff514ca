// Hit tests of cylinders, ellipsoids, boxes and polygons, as tables of cases
// with the answers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/ShapeTests.h"

namespace
{
D3DXVECTOR4 P(float x, float y, float z)
{
    return D3DXVECTOR4(x, y, z, 1.0f);
}

D3DXVECTOR4 V(float x, float y, float z)
{
    return D3DXVECTOR4(x, y, z, 0.0f);
}

// The unit-sphere ellipsoid scaled by (sx, sy, sz) about a centre.
SEllipsoid MakeEllipsoid(const D3DXVECTOR4& centre, float sx, float sy, float sz)
{
    SEllipsoid e;
    e.unitToWorld[0] = V(sx, 0, 0);
    e.unitToWorld[1] = V(0, sy, 0);
    e.unitToWorld[2] = V(0, 0, sz);
    e.centre = centre;
    D3DXMatrixScaling(&e.worldToUnit, 1.0f / sx, 1.0f / sy, 1.0f / sz);
    return e;
}

// The 2 by 2 rectangle about the origin in the plane y = 0.
SRectangle GroundSquare()
{
    SRectangle r;
    r.axisP = V(1, 0, 0);
    r.axisQ = V(0, 0, 1);
    r.normal = V(0, 1, 0);
    r.centre = P(0, 0, 0);
    r.halfP = 1.0f;
    r.halfQ = 1.0f;
    return r;
}
}  // namespace

TEST(ShapeTest, CylinderAgainstSegments)
{
    // Upright, from the origin 10 high, radius 2.
    SCylinder cylinder = {P(0, 0, 0), V(0, 1, 0), 10.0f, 2.0f};
    struct
    {
        const char* what;
        D3DXVECTOR4 origin;
        D3DXVECTOR4 move;
        BOOL hit;
        float tIn;
        float tOut;
    } cases[] = {
        {"along the axis inside the radius", P(1, -5, 0), V(0, 20, 0), TRUE, 0.25f, 0.75f},
        {"along the axis, unit step, from above", P(0, 12, 0), V(0, -1, 0), FALSE, 0, 0},
        {"along the axis, short, ending inside", P(0, -1, 0), V(0, 3, 0), TRUE, 1.0f / 3.0f, 11.0f / 3.0f},
        {"parallel to the axis outside the radius", P(3, -5, 0), V(0, 20, 0), FALSE, 0, 0},
        {"across the side", P(-5, 5, 0), V(10, 0, 0), TRUE, 0.3f, 0.7f},
        {"across, passing beside", P(-5, 5, 2.5f), V(10, 0, 0), FALSE, 0, 0},
        {"parallel to the ends above the length", P(0, 11, -5), V(0, 0, 10), FALSE, 0, 0},
        {"parallel to the ends below the base", P(0, -1, -5), V(0, 0, 10), FALSE, 0, 0},
        {"starting inside: entry is the exit", P(0, 5, 0), V(10, 0, 0), TRUE, 0.2f, 0.2f},
        {"stopping short of the side", P(-10, 5, 0), V(5, 0, 0), FALSE, 0, 0},
        {"slanting in through the top cap", P(0, 12, 0), V(1, -4, 0), TRUE, 0.5f, 2.0f},
        {"zero length inside", P(1, 5, 0), V(0, 0, 0), TRUE, 0.0f, 0.0f},
        {"zero length outside", P(1, 11, 0), V(0, 0, 0), FALSE, 0, 0},
    };
    for (const auto& c : cases)
    {
        D3DXVECTOR4 segment[2] = {c.origin, c.move};
        float tIn = -99.0f;
        float tOut = -99.0f;
        EXPECT_EQ(c.hit, cylinder.IntersectSegmentEx(&tIn, &tOut, segment)) << c.what;
        EXPECT_EQ(c.hit, cylinder.IntersectSegment(segment)) << c.what;
        if (c.hit)
        {
            EXPECT_NEAR(c.tIn, tIn, 1e-5f) << c.what;
            EXPECT_NEAR(c.tOut, tOut, 1e-5f) << c.what;
        }
    }
}

TEST(ShapeTest, EllipsoidAgainstRays)
{
    const SEllipsoid e = MakeEllipsoid(P(10, 0, 0), 2.0f, 4.0f, 2.0f);
    struct
    {
        const char* what;
        D3DXVECTOR4 origin;
        D3DXVECTOR4 direction;
        BOOL hit;
    } cases[] = {
        {"from inside, any way", P(10, 3, 0), V(0, 1, 0), TRUE},
        {"from inside, away", P(11, 0, 0), V(1, 0, 0), TRUE},
        {"from outside towards the centre", P(0, 0, 0), V(1, 0, 0), TRUE},
        {"from outside away", P(0, 0, 0), V(-1, 0, 0), FALSE},
        {"passing inside the long axis only", P(0, 3.5f, 0), V(1, 0, 0), TRUE},
        {"passing beyond the long axis", P(0, 4.5f, 0), V(1, 0, 0), FALSE},
        {"past the short axis", P(10, 0, -10), V(0, 0, 1), TRUE},
        {"beside the short axis", P(12.5f, 0, -10), V(0, 0, 1), FALSE},
    };
    for (const auto& c : cases)
    {
        D3DXVECTOR4 ray[2] = {c.origin, c.direction};
        EXPECT_EQ(c.hit, e.IntersectRay(ray)) << c.what;
    }
}

TEST(ShapeTest, EllipsoidAgainstRectangles)
{
    struct
    {
        const char* what;
        D3DXVECTOR4 centre;
        BOOL hit;
        float pointX;
        float pointY;
        float pointZ;
    } cases[] = {
        {"0.5 above the middle", P(0, 0.5f, 0), TRUE, 0, 0, 0},
        {"exactly 1 above", P(0, 1.0f, 0), FALSE, 0, 0, 0},
        {"0.5 below the middle", P(0.3f, -0.5f, 0.2f), TRUE, 0.3f, 0, 0.2f},
        {"0.5 above, 0.8 beyond an edge", P(1.8f, 0.5f, 0), TRUE, 1.0f, 0, 0},
        {"0.5 above, 0.9 beyond an edge", P(1.9f, 0.5f, 0), FALSE, 1.0f, 0, 0},
        {"0.5 above, beyond a corner by 0.5 and 0.5", P(1.5f, 0.5f, 1.5f), TRUE, 1.0f, 0, 1.0f},
        {"0.5 above, beyond a corner by 0.7 and 0.7", P(1.7f, 0.5f, 1.7f), FALSE, 1.0f, 0, 1.0f},
    };
    const SRectangle square = GroundSquare();
    for (const auto& c : cases)
    {
        const SEllipsoid e = MakeEllipsoid(c.centre, 1.0f, 1.0f, 1.0f);
        D3DXVECTOR4 point(-7, -7, -7, -7);
        EXPECT_EQ(c.hit, e.IntersectRect(&point, &square)) << c.what;
        if (fabsf(c.centre.y) < 1.0f)
        {
            // The nearest point of the rectangle.
            EXPECT_NEAR(c.pointX, point.x, 1e-5f) << c.what;
            EXPECT_NEAR(c.pointY, point.y, 1e-5f) << c.what;
            EXPECT_NEAR(c.pointZ, point.z, 1e-5f) << c.what;
        }
    }

    // A flattened ellipsoid reaches the plane only where its short axis
    // allows: 0.5 above with half height 0.4 misses, with 0.6 touches.
    EXPECT_FALSE(MakeEllipsoid(P(0, 0.5f, 0), 3.0f, 0.4f, 3.0f).IntersectRect(NULL, &square));
    EXPECT_TRUE(MakeEllipsoid(P(0, 0.5f, 0), 3.0f, 0.6f, 3.0f).IntersectRect(NULL, &square));
}

TEST(ShapeTest, RectangleWithoutAreaTouchesNothing)
{
    const SEllipsoid sphere = MakeEllipsoid(P(0, 0.5f, 0), 1.0f, 1.0f, 1.0f);
    struct
    {
        const char* what;
        D3DXVECTOR4 p;
        D3DXVECTOR4 q;
    } cases[] = {
        {"no edge P", V(0, 0, 0), V(0, 0, 1)},
        {"no edge Q", V(1, 0, 0), V(0, 0, 0)},
        {"both edges along one line", V(1, 0, 0), V(2, 0, 0)},
        {"no edges at all", V(0, 0, 0), V(0, 0, 0)},
    };
    for (const auto& c : cases)
    {
        SRectangle r = GroundSquare();
        r.axisP = c.p;
        r.axisQ = c.q;
        D3DXVECTOR4 point(-7, -7, -7, -7);
        EXPECT_FALSE(sphere.IntersectRect(&point, &r)) << c.what;
    }
}

TEST(ShapeTest, RaysAgainstBoxesCylindersAndPolygons)
{
    SOrientedBox box;
    box.centre = P(0, 5, 0);
    box.halfSize = V(1, 5, 2);
    D3DXMatrixRotationY(&box.axes, 0.7853982f);  // turned 45 degrees
    D3DXVECTOR4 intoBox[2] = {P(-10, 5, 0), V(1, 0, 0)};
    D3DXVECTOR4 pastBox[2] = {P(-10, 11, 0), V(1, 0, 0)};
    D3DXVECTOR4 awayFromBox[2] = {P(-10, 5, 0), V(-1, 0, 0)};
    EXPECT_TRUE(RayHitsOrientedBox(&box, intoBox));
    EXPECT_FALSE(RayHitsOrientedBox(&box, pastBox));
    EXPECT_FALSE(RayHitsOrientedBox(&box, awayFromBox));

    // Segments end where rays go on.
    const D3DXVECTOR4 lo(-1, 0, -1, 1);
    const D3DXVECTOR4 hi(1, 2, 1, 1);
    const D3DXVECTOR4 from(-5, 1, 0, 1);
    const D3DXVECTOR4 through(5, 1, 0, 1);
    const D3DXVECTOR4 shortOf(-2, 1, 0, 1);
    const D3DXVECTOR4 above(5, 5, 0, 1);
    EXPECT_TRUE(SegmentHitsAlignedBox(&from, &through, &lo, &hi));
    EXPECT_FALSE(SegmentHitsAlignedBox(&from, &shortOf, &lo, &hi));
    EXPECT_FALSE(SegmentHitsAlignedBox(&from, &above, &lo, &hi));
    EXPECT_TRUE(SegmentHitsAlignedBox(&through, &from, &lo, &hi));

    SCylinder cylinder = {P(0, 0, 0), V(0, 1, 0), 200.0f, 50.0f};
    D3DXVECTOR4 farAhead[2] = {P(0, 100, -1000), V(0, 0, 1)};
    D3DXVECTOR4 behind[2] = {P(0, 100, -1000), V(0, 0, -1)};
    D3DXVECTOR4 overTop[2] = {P(0, 201, -1000), V(0, 0, 1)};
    EXPECT_TRUE(RayHitsCylinder(&cylinder, farAhead));
    EXPECT_FALSE(RayHitsCylinder(&cylinder, behind));
    EXPECT_FALSE(RayHitsCylinder(&cylinder, overTop));

    const D3DXVECTOR4 quad[4] = {P(-1, 0, 5), P(-1, 2, 5), P(1, 2, 5), P(1, 0, 5)};
    const D3DXVECTOR4 normal = V(0, 0, 1);
    D3DXVECTOR4 front[2] = {P(0, 1, 0), V(0, 0, 1)};
    D3DXVECTOR4 back[2] = {P(0, 1, 10), V(0, 0, -1)};
    D3DXVECTOR4 beside[2] = {P(1.5f, 1, 0), V(0, 0, 1)};
    D3DXVECTOR4 along[2] = {P(0, 1, 0), V(1, 0, 0)};
    EXPECT_TRUE(RayHitsPolygon(front, 4, quad, &normal));
    EXPECT_TRUE(RayHitsPolygon(back, 4, quad, &normal));
    EXPECT_FALSE(RayHitsPolygon(beside, 4, quad, &normal));
    EXPECT_FALSE(RayHitsPolygon(along, 4, quad, &normal));
    EXPECT_FALSE(RayHitsPolygon(front, 2, quad, &normal));
}
