// Engine math against D3DX where D3DX has the same operation, and against
// the documented numbers (the generator's first output, the half-angle wrap).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/Color.h"
#include "engine/objects/EngineMath.h"
#include "engine/shader/MatrixBuilders.h"

namespace
{
void ExpectMatrixNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, float tolerance, const char* what)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance) << what << " [" << i << "][" << j << "]";
}

void ExpectRowsNear(const D3DXMATRIX& expected, const D3DXMATRIX& actual, int rows, float tolerance, const char* what)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance) << what << " [" << i << "][" << j << "]";
}
}  // namespace

TEST(EngineMathTest, RotationsAndQuaternionsAgreeWithD3DX)
{
    const float angles[][3] = {{0.3f, -1.2f, 2.0f}, {3.0f, 0.1f, -0.7f}, {-2.5f, 2.9f, 1.4f}};
    for (const auto& a : angles)
    {
        D3DXMATRIX ours, q, rx, ry, rz, d3dx;
        D3DXMatrixIdentity(&ours);
        MatrixRotationXYZ(&ours, a[0], a[1], a[2]);
        D3DXMatrixRotationX(&rx, a[0]);
        D3DXMatrixRotationY(&ry, a[1]);
        D3DXMatrixRotationZ(&rz, a[2]);
        d3dx = rx * ry * rz;
        ExpectRowsNear(d3dx, ours, 3, 1e-5f, "rotation XYZ");

        D3DXQUATERNION quat;
        QuaternionFromAngles(&quat, a[0], a[1], a[2]);
        D3DXMatrixIdentity(&q);
        MatrixFromQuaternion(&q, &quat);
        ExpectRowsNear(d3dx, q, 3, 2e-5f, "quaternion from angles");
        D3DXMATRIX fromD3DX;
        D3DXMatrixRotationQuaternion(&fromD3DX, &quat);
        ExpectRowsNear(fromD3DX, q, 3, 1e-5f, "matrix from quaternion");

        D3DXVECTOR4 axis(a[0], a[1], a[2], 0.0f);
        D3DXVec3Normalize((D3DXVECTOR3*)&axis, (D3DXVECTOR3*)&axis);
        D3DXMATRIX aboutAxis, d3dxAxis;
        D3DXMatrixIdentity(&aboutAxis);
        MatrixRotateAxisAngle(&aboutAxis, &axis, a[1]);
        D3DXMatrixRotationAxis(&d3dxAxis, (D3DXVECTOR3*)&axis, a[1]);
        // The half-angle polynomial is about 1e-4 off near a half turn.
        ExpectRowsNear(d3dxAxis, aboutAxis, 3, 1e-3f, "axis angle");

        D3DXVECTOR4 v(1.0f, -2.0f, 0.5f, 7.0f), rotated;
        VectorRotateQuaternion(&rotated, &quat, &v);
        D3DXVECTOR3 expected;
        D3DXVec3TransformNormal(&expected, (D3DXVECTOR3*)&v, &fromD3DX);
        EXPECT_NEAR(expected.x, rotated.x, 1e-5f);
        EXPECT_NEAR(expected.y, rotated.y, 1e-5f);
        EXPECT_NEAR(expected.z, rotated.z, 1e-5f);
        EXPECT_EQ(7.0f, rotated.w);
    }

    D3DXQUATERNION a, b, ours, d3dx;
    D3DXQuaternionRotationYawPitchRoll(&a, 0.4f, -0.2f, 1.1f);
    D3DXQuaternionRotationYawPitchRoll(&b, -1.3f, 0.8f, 0.3f);
    QuaternionProduct(&ours, &a, &b);
    D3DXQuaternionMultiply(&d3dx, &b, &a);
    EXPECT_NEAR(d3dx.x, ours.x, 1e-6f);
    EXPECT_NEAR(d3dx.w, ours.w, 1e-6f);
    QuaternionSlerpTo(&ours, &a, &b, 0.3f);
    D3DXQuaternionSlerp(&d3dx, &a, &b, 0.3f);
    EXPECT_NEAR(d3dx.y, ours.y, 1e-6f);
    // Raising to t = 0.5 twice gives the quaternion back.
    D3DXQUATERNION half = a, twice;
    QuaternionScaleAngle(&half, 0.5f);
    QuaternionProduct(&twice, &half, &half);
    EXPECT_NEAR(a.x, twice.x, 1e-5f);
    EXPECT_NEAR(a.w, twice.w, 1e-5f);

    // The shortest rotation between vectors; equal gives identity, opposite a half turn.
    const D3DXVECTOR4 x(1, 0, 0, 0), y(0, 1, 0, 0), minusX(-1, 0, 0, 0);
    D3DXQUATERNION q;
    QuaternionFromVectors(&q, &x, &y);
    D3DXVECTOR4 turned;
    VectorRotateQuaternion(&turned, &q, &x);
    EXPECT_NEAR(1.0f, turned.y, 1e-6f);
    QuaternionFromVectors(&q, &x, &x);
    EXPECT_EQ(1.0f, q.w);
    QuaternionFromVectors(&q, &x, &minusX);
    EXPECT_EQ(0.0f, q.w);
    EXPECT_NEAR(0.0f, q.x, 1e-6f);
}

// The axes turn as directions (D3DXVec3TransformNormal); the translation
// stays; the matrix may be turned in place.
TEST(EngineMathTest, RotateAxesTurnsTheAxisRowsAndKeepsThePosition)
{
    D3DXMATRIX frame, turn, expected;
    D3DXMatrixRotationYawPitchRoll(&frame, 0.7f, -0.4f, 1.9f);
    frame._41 = 5.0f, frame._42 = -6.0f, frame._43 = 7.0f;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixRotationAxis(&turn, &up, 0.6f);
    D3DXMatrixMultiply(&expected, &frame, &turn);
    expected._41 = 5.0f, expected._42 = -6.0f, expected._43 = 7.0f;

    MatrixRotateAxes(&frame, &frame, &turn);
    ExpectMatrixNear(expected, frame, 1e-5f, "axes turned in place");
}

TEST(EngineMathTest, InversesAgreeWithD3DX)
{
    D3DXMATRIX rotation, translation, scale, rigid, affine, d3dx, ours;
    D3DXMatrixRotationYawPitchRoll(&rotation, 0.7f, -0.3f, 1.9f);
    D3DXMatrixTranslation(&translation, 3.0f, -4.0f, 5.5f);
    D3DXMatrixScaling(&scale, 2.0f, 0.5f, 3.0f);
    rigid = rotation * translation;
    affine = scale * rotation * translation;

    D3DXMatrixInverse(&d3dx, NULL, &rigid);
    MatrixInverseRigid(&ours, &rigid);
    ExpectMatrixNear(d3dx, ours, 1e-5f, "rigid");
    MatrixInverseRigidTransposed(&ours, &rigid);
    ExpectMatrixNear(d3dx, ours, 1e-5f, "rigid transposed");
    D3DXMatrixInverse(&d3dx, NULL, &affine);
    MatrixInverseAffine(&ours, &affine);
    ExpectMatrixNear(d3dx, ours, 1e-5f, "affine");
    MatrixInverseRigid(&ours, &affine);
    EXPECT_GT(fabsf(ours._11 - d3dx._11), 0.01f);  // a rigid inverse ignores scale

    // Gauss-Jordan with a zero first pivot succeeds thanks to the row swap.
    D3DXMATRIX general(0, 2, 1, 0, 1, 0, 3, 1, 2, 1, 0, 4, 1, 1, 1, 1), g;
    D3DXMatrixInverse(&d3dx, NULL, &general);
    MatrixInverseGaussJordan(&g, &general);
    ExpectMatrixNear(d3dx, g, 1e-5f, "gauss-jordan");

    D3DXVECTOR4 solved, v(1.0f, 2.0f, 3.0f, 9.0f);
    VectorSolve3x3(&solved, &affine, &v);
    D3DXVECTOR3 back;
    D3DXVec3TransformNormal(&back, (D3DXVECTOR3*)&solved, &affine);
    EXPECT_NEAR(1.0f, back.x, 1e-4f);
    EXPECT_NEAR(3.0f, back.z, 1e-4f);
}

TEST(EngineMathTest, FramesFromDirectionsAndTheHalfAngleWrap)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._41 = 5.0f;
    const D3DXVECTOR4 up(0, 1, 0, 0);
    MatrixFromDirection(&m, &up, &up);
    EXPECT_FLOAT_EQ(1.0f, m._11);
    EXPECT_FLOAT_EQ(1.0f, m._32);
    EXPECT_NEAR(1.0f, fabsf(m._23), 1e-6f);
    EXPECT_FLOAT_EQ(5.0f, m._41);

    D3DXMATRIX basis;
    const D3DXVECTOR3 vertical(0, 1, 0), upward(0, 1, 0);
    MatrixBasisFromDirection(&basis, &vertical, &upward);
    // Reference (0, 0, -1): row 0 = reference x row 2.
    EXPECT_FLOAT_EQ(1.0f, basis._11);
    EXPECT_FLOAT_EQ(1.0f, basis._32);

    // The wrap: 2 pi gives the values of 0, pi those of -pi.
    float s0, c0, s1, c1;
    SinCosHalfAngle(&s0, &c0, 0.0f);
    SinCosHalfAngle(&s1, &c1, 2.0f * D3DX_PI);
    EXPECT_NEAR(s0, s1, 1e-6f);
    EXPECT_NEAR(c0, c1, 1e-6f);
    SinCosHalfAngle(&s0, &c0, D3DX_PI);
    SinCosHalfAngle(&s1, &c1, -D3DX_PI);
    EXPECT_EQ(s1, s0);
    EXPECT_EQ(c1, c0);
    EXPECT_NEAR(-1.0f, s0, 2e-4f);  // four terms: about 1e-4 off at the ends of the range
    EXPECT_NEAR(0.0f, c0, 1e-3f);
    const float angles[] = {0.5f, -1.0f, 1.9f, 7.0f};
    for (float angle : angles)
    {
        float s, co;
        SinCosHalfAngle(&s, &co, angle);
        const float wrapped = angle > D3DX_PI ? angle - 2.0f * D3DX_PI : angle;
        EXPECT_NEAR(sinf(wrapped / 2), s, 3e-5f) << angle;
        EXPECT_NEAR(cosf(wrapped / 2), co, 3e-5f) << angle;
    }

    D3DXMATRIX rot;
    const D3DXVECTOR3 zAxis(0, 0, 1);
    D3DXMatrixRotationAxis(&rot, &zAxis, 1.0f);
    D3DXVECTOR4 rv;
    MatrixToRotationVector(&rv, &rot);
    EXPECT_NEAR(0.0f, rv.x, 1e-5f);
    EXPECT_NEAR(2.0f * tanf(0.5f), fabsf(rv.z), 1e-4f);

    D3DXMATRIX shadow;
    const D3DXVECTOR4 light(0, 1, 0, 0), plane(0, 1, 0, 0);
    MatrixShadow(&shadow, &light, &plane);  // light on the plane: d = 1
    EXPECT_FLOAT_EQ(0.0f, shadow._22);
    EXPECT_FLOAT_EQ(1.0f, shadow._11);
}

TEST(EngineMathTest, RandomNumbersFollowTheTwisterSeededWith4357)
{
    // The first output of MT19937 under the 1998 seeding with 4357.
    EXPECT_EQ(0xAAE64AC3u, GetRandomUInt());
    EXPECT_EQ(0x5E7C47DAu, GetRandomUInt());
    RandomSeed(4357);
    EXPECT_EQ(0xAAE64AC3u, GetRandomUInt());
    for (int i = 0; i < 1000; ++i)
    {
        const float f = GetRandomFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(1.0f, (float)0xFFFFFFFFu * 2.3283064e-10f);
}

TEST(EngineMathTest, PlanesAndCurves)
{
    const D3DXPLANE ground(0, 1, 0, 0);
    const D3DXVECTOR4 down[2] = {D3DXVECTOR4(1, 10, 2, 1), D3DXVECTOR4(0, -2, 0, 0)};
    const D3DXVECTOR4 away[2] = {D3DXVECTOR4(1, 10, 2, 1), D3DXVECTOR4(0, 2, 0, 0)};
    D3DXVECTOR4 hit(9, 9, 9, 9);
    EXPECT_TRUE(PlaneIntersectRay(&ground, &hit, down));
    EXPECT_FLOAT_EQ(0.0f, hit.y);
    EXPECT_FLOAT_EQ(1.0f, hit.x);
    EXPECT_FALSE(PlaneIntersectRay(&ground, &hit, away));
    EXPECT_TRUE(PlaneIntersectLine(&ground, &hit, away));
    EXPECT_FALSE(PlaneIntersectSegment(&ground, &hit, down));  // t = 5

    // Two keys: a quadratic from key 0 with the start slope, then a straight line.
    CKeyCurve curve;
    const float times[3] = {0.0f, 2.0f, 4.0f};
    const D3DXVECTOR4 keys[3] = {D3DXVECTOR4(0, 0, 0, 0), D3DXVECTOR4(2, 0, 0, 0), D3DXVECTOR4(2, 2, 0, 0)};
    const D3DXVECTOR4 startSlope(1, 0, 0, 0);
    ASSERT_TRUE(curve.Build(2, times, keys, startSlope));
    D3DXVECTOR4 value, slope;
    curve.FindSegment(2.0f)->Evaluate(&value, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, value.x);
    curve.FindSegment(1.0f)->Evaluate(&value, 2.0f);
    EXPECT_FLOAT_EQ(2.0f, value.x);
    curve.FindSegment(3.0f)->Derivative(&slope, 3.0f);
    curve.GetSegment(0)->Derivative(&value, 2.0f);
    EXPECT_FLOAT_EQ(value.x, slope.x);
    EXPECT_EQ(curve.GetSegment(0), curve.FindSegment(-5.0f));

    // Three keys at equal steps: the middle slope is the average of the two secants.
    ASSERT_TRUE(curve.Build(3, times, keys, startSlope));
    curve.GetSegment(0)->Derivative(&slope, 2.0f);
    EXPECT_FLOAT_EQ(0.5f, slope.x);
    EXPECT_FLOAT_EQ(0.5f, slope.y);
    curve.GetSegment(1)->Evaluate(&value, 4.0f);
    EXPECT_FLOAT_EQ(2.0f, value.x);
    EXPECT_FLOAT_EQ(2.0f, value.y);

    // Bisection with many segments agrees with the walk.
    float many[12];
    D3DXVECTOR4 manyKeys[12];
    for (int i = 0; i < 12; ++i)
    {
        many[i] = (float)i;
        manyKeys[i] = D3DXVECTOR4((float)(i * i), 0, 0, 0);
    }
    ASSERT_TRUE(curve.Build(12, many, manyKeys, startSlope));
    EXPECT_EQ(curve.GetSegment(7), curve.FindSegment(7.0f));
    EXPECT_EQ(curve.GetSegment(7), curve.FindSegment(7.9f));
    EXPECT_EQ(curve.GetSegment(11), curve.FindSegment(100.0f));

    CColorValue c(-0.5f, 0.5f, 1.5f, 1.0f);
    c.ColorSaturate();
    EXPECT_EQ(0.0f, c.r);
    EXPECT_EQ(0.5f, c.g);
    EXPECT_EQ(1.0f, c.b);
    EXPECT_EQ(1.0f, c.a);
}
