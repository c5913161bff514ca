// Pick shapes: panels and cylinders against mouse rays, the kinds without a
// volume, and a shape freed twice.
#include <gtest/gtest.h>

#include "models/common/PickShape.h"

namespace
{
struct SRayCase
{
    const char* what;
    D3DXVECTOR4 origin;
    D3DXVECTOR4 direction;
    int hit;
};

void ExpectHits(const SPickShape& shape, const SRayCase* cases, size_t count, const char* shapeName)
{
    for (size_t i = 0; i < count; ++i)
    {
        const D3DXVECTOR4 ray[2] = {cases[i].origin, cases[i].direction};
        EXPECT_EQ(cases[i].hit, shape.HitTest(ray)) << shapeName << ": " << cases[i].what;
    }
}
}  // namespace

TEST(PickShapeTest, PanelOfKindOneIsTheRectangleInItsPlane)
{
    SPickShape shape;
    shape.kind = 1;
    shape.position = D3DXVECTOR4(1000.0f, 10.0f, 500.0f, 1.0f);
    shape.direction = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    shape.halfWidth = 50.0f;
    shape.height = 200.0f;
    shape.Build();
    ASSERT_EQ(4u, shape.pointCount);
    EXPECT_NEAR(0.0f, shape.normal.x, 1e-6f);
    EXPECT_NEAR(1.0f, shape.normal.z, 1e-6f);
    EXPECT_NEAR(950.0f, shape.points[0].x, 1e-3f);
    EXPECT_NEAR(10.0f, shape.points[0].y, 1e-3f);
    EXPECT_NEAR(210.0f, shape.points[2].y, 1e-3f);
    EXPECT_NEAR(1050.0f, shape.points[2].x, 1e-3f);

    const SRayCase cases[] = {
        {"through (0, 100) of the plane", D3DXVECTOR4(1000, 110, 0, 1), D3DXVECTOR4(0, 0, 1, 0), 1},
        {"through (0, 100) from behind", D3DXVECTOR4(1000, 110, 900, 1), D3DXVECTOR4(0, 0, -1, 0), 1},
        {"near the corner (49, 199)", D3DXVECTOR4(1049, 209, 0, 1), D3DXVECTOR4(0, 0, 1, 0), 1},
        {"beside the edge (51, 100)", D3DXVECTOR4(1051, 110, 0, 1), D3DXVECTOR4(0, 0, 1, 0), 0},
        {"above the top (0, 201)", D3DXVECTOR4(1000, 211, 0, 1), D3DXVECTOR4(0, 0, 1, 0), 0},
        {"pointing away", D3DXVECTOR4(1000, 110, 0, 1), D3DXVECTOR4(0, 0, -1, 0), 0},
        {"slanting onto the middle", D3DXVECTOR4(900, 110, 400, 1), D3DXVECTOR4(1, 0, 1, 0), 1},
    };
    ExpectHits(shape, cases, sizeof(cases) / sizeof(cases[0]), "kind 1");
}

TEST(PickShapeTest, CylinderKindsAndKindsWithoutVolume)
{
    const SRayCase cases[] = {
        {"through the middle", D3DXVECTOR4(0, 100, -500, 1), D3DXVECTOR4(0, 0, 1, 0), 1},
        {"inside the radius", D3DXVECTOR4(40, 100, -500, 1), D3DXVECTOR4(0, 0, 1, 0), 1},
        {"outside the radius", D3DXVECTOR4(60, 100, -500, 1), D3DXVECTOR4(0, 0, 1, 0), 0},
        {"above the top", D3DXVECTOR4(0, 210, -500, 1), D3DXVECTOR4(0, 0, 1, 0), 0},
        {"down through the top", D3DXVECTOR4(0, 1000, 0, 1), D3DXVECTOR4(0, -1, 0, 0), 1},
    };
    const WORD cylinderKinds[] = {0, 2, 4, 5, 6, 7};
    for (WORD kind : cylinderKinds)
    {
        SPickShape shape;
        shape.kind = kind;
        shape.halfWidth = 50.0f;
        shape.height = 200.0f;
        shape.Build();
        EXPECT_EQ(0u, shape.pointCount) << "kind " << kind;
        ExpectHits(shape, cases, sizeof(cases) / sizeof(cases[0]), "cylinder kind");
    }

    const WORD noVolume[] = {8, 9, 100};
    for (WORD kind : noVolume)
    {
        SPickShape shape;
        shape.kind = kind;
        shape.halfWidth = 50.0f;
        shape.height = 200.0f;
        shape.Build();
        for (const SRayCase& c : cases)
        {
            const D3DXVECTOR4 ray[2] = {c.origin, c.direction};
            EXPECT_EQ(0, shape.HitTest(ray)) << "kind " << kind << ": " << c.what;
        }
    }
}

TEST(PickShapeTest, ResetTwiceAndRebuildAsAnotherKind)
{
    SPickShape shape;
    shape.kind = 3;
    shape.halfWidth = 10.0f;
    shape.height = 10.0f;
    shape.direction = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
    shape.Build();
    ASSERT_EQ(4u, shape.pointCount);
    EXPECT_NEAR(1.0f, shape.normal.x, 1e-6f);
    shape.Reset();
    shape.Reset();
    EXPECT_EQ(0u, shape.pointCount);
    EXPECT_EQ(NULL, shape.points);
    EXPECT_FLOAT_EQ(1.0f, shape.normal.z);

    shape.Build();
    shape.kind = 8;
    shape.Build();
    EXPECT_EQ(0u, shape.pointCount);
    const D3DXVECTOR4 ray[2] = {D3DXVECTOR4(-100, 5, 0, 1), D3DXVECTOR4(1, 0, 0, 0)};
    EXPECT_EQ(0, shape.HitTest(ray));
}
