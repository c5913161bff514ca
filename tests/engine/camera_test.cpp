// The camera against D3DX's right-handed look-at, and the view frustum.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/device/RenderState.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ViewFrustum.h"

namespace
{
void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, float tolerance)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << i << "," << j;
}
}  // namespace

TEST(CameraTest, NewCameraAndLookAtMatchD3DX)
{
    CCamera camera;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrixNear(identity, camera.GetViewMatrix(), 1e-6f);
    EXPECT_NEAR(0.828427f, camera.GetViewScale(), 1e-6f);
    EXPECT_EQ(1.0f, camera.GetAspect());
    EXPECT_EQ(10.0f, camera.GetNear());
    EXPECT_EQ(1000.0f, camera.GetFar());

    const D3DXVECTOR4 eye(3, 4, 10, 1), target(-1, 0.5f, 0, 1), up(0.1f, 1, 0, 0);
    camera.SetLookAt(&eye, &target, &up);
    D3DXMATRIX d3dx;
    D3DXMatrixLookAtRH(&d3dx, (const D3DXVECTOR3*)&eye, (const D3DXVECTOR3*)&target, (const D3DXVECTOR3*)&up);
    ExpectMatrixNear(d3dx, camera.GetViewMatrix(), 1e-5f);

    // The projection the device loads is D3DX's left-handed one for the camera's field.
    CDXRenderState state;
    state.SetViewport(0, 0, 400, 300);
    camera.SetProjection(D3DX_PI / 3, 1.0f, 2.0f, 500.0f);
    D3DXMATRIX ours, fov;
    state.GetProjectionLH(&ours, &camera);
    D3DXMatrixPerspectiveFovLH(&fov, D3DX_PI / 3, 400.0f / 300.0f, 2.0f, 500.0f);
    ExpectMatrixNear(fov, ours, 1e-5f);
}

TEST(CameraTest, MovesKeepTheirDocumentedInvariants)
{
    CCamera camera;
    const D3DXVECTOR4 eye(0, 0, 100, 1), target(0, 0, 0, 1);
    camera.SetEyeTarget(&eye, &target);
    const D3DXMATRIX before = camera.GetViewMatrix();
    camera.Turn(0.0f, 0.0f);
    ExpectMatrixNear(before, camera.GetViewMatrix(), 1e-6f);

    camera.PanAtTarget(1.0f, 0.5f);
    EXPECT_NEAR(-82.8427f, camera.GetEye().x, 1e-3f);
    EXPECT_NEAR(41.4214f, camera.GetEye().y, 1e-3f);
    EXPECT_NEAR(-82.8427f, camera.GetTarget().x, 1e-3f);

    camera.SetEyeTarget(&eye, &target);
    const D3DXVECTOR4 twice(0, 0, -2, 0);
    camera.SetDirection(&twice);
    EXPECT_NEAR(-100.0f, camera.GetTarget().z, 1e-4f);

    camera.SetEyeTarget(&eye, &target);
    camera.Turn(0.5f, 0.0f);  // a quarter turn about the up axis keeps the distance
    EXPECT_NEAR(100.0f, D3DXVec3Length((const D3DXVECTOR3*)&camera.GetEye()), 1e-3f);
    EXPECT_NEAR(0.0f, camera.GetEye().z, 1e-3f);

    D3DXVECTOR4 moved(5, 5, 5, 1);
    camera.SetEyeTarget(&eye, &target);
    moved.w = 3.0f;
    camera.SetEye(&moved);
    camera.Zoom(1.0f);
    EXPECT_EQ(1.0f, camera.GetEye().w);
    camera.Zoom(0.0f);
    EXPECT_EQ(camera.GetTarget().x, camera.GetEye().x);

    // A ray parallel to the plane, or away from it, misses and leaves the output alone.
    camera.SetEyeTarget(&eye, &target);
    const D3DXPLANE floor(0, 1, 0, 10), facing(0, 0, 1, 0);
    D3DXVECTOR4 out(7, 7, 7, 7);
    EXPECT_FALSE(camera.PickPlanePoint(&out, 50, 50, 100, 100, &floor));
    EXPECT_EQ(7.0f, out.x);
    EXPECT_TRUE(camera.PickPlanePoint(&out, 50, 50, 100, 100, &facing));
    EXPECT_NEAR(0.0f, out.z, 1e-4f);

    // Reflecting about y = 0 mirrors the eye and keeps the target on the plane.
    const D3DXVECTOR4 high(0, 10, 0, 1), ahead(0, 0, -10, 1);
    camera.SetEyeTarget(&high, &ahead);
    const D3DXPLANE ground(0, 1, 0, 0);
    camera.Reflect(&ground);
    EXPECT_FLOAT_EQ(-10.0f, camera.GetEye().y);
    EXPECT_FLOAT_EQ(-10.0f, camera.GetTarget().z);
    EXPECT_FLOAT_EQ(0.0f, camera.GetTarget().y);

    // Rolling turns the up vector about the viewing axis by the angle.
    const D3DXVECTOR4 reference(0, 1, 0, 0);
    camera.SetLookAt(&eye, &target, &reference);
    camera.Roll(0.3f);
    EXPECT_NEAR(0.3f, fabsf(camera.GetRollAngle(&reference)), 1e-5f);
}

TEST(ViewFrustumTest, NearRatioAndBoxTests)
{
    CCamera camera;  // at the origin looking down -z, near 10, far 1000
    CViewFrustum frustum;
    frustum.Build(&camera, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(0.01f, frustum.m_nearRatio);

    struct SCase
    {
        float x, y, z;
        BOOL visible;
    };
    const SCase points[] = {
        {0, 0, -505, TRUE},    // (near + far) / 2 in front
        {0, 0, 505, FALSE},    // behind
        {0, 0, -9, FALSE},     // w = 0.009
        {0, 0, -1000, TRUE},   // w = 1
        {0, 0, -1000.5f, FALSE},
        {-600, 0, -505, FALSE},  // far to the left
    };
    for (const SCase& c : points)
    {
        const D3DXVECTOR4 p(c.x, c.y, c.z, 1.0f);
        EXPECT_EQ(c.visible, frustum.IsWorldBoxVisible(&p, &p)) << c.x << " " << c.z;
        EXPECT_EQ(c.visible, frustum.IsSphereVisible(&p, 0.0f)) << c.x << " " << c.z;
    }
    // Centre left of the left plane, but the box reaches past it.
    const D3DXVECTOR4 min(-400, -10, -310, 1), max(-100, 10, -290, 1);
    EXPECT_TRUE(frustum.IsWorldBoxVisible(&min, &max));
    BOOL crossing = FALSE;
    EXPECT_TRUE(frustum.ClassifyWorldBox(&min, &max, &crossing));
    EXPECT_TRUE(crossing);
    const D3DXVECTOR4 inMin(-5, -5, -105, 1), inMax(5, 5, -95, 1);
    EXPECT_TRUE(frustum.ClassifyWorldBox(&inMin, &inMax, &crossing));
    EXPECT_FALSE(crossing);
    // The same box under a world matrix moving it behind the camera.
    D3DXMATRIX behind;
    D3DXMatrixTranslation(&behind, 0, 0, 300);
    EXPECT_FALSE(frustum.IsBoxVisible(&behind, &inMin, &inMax));
    // A rectangle ignores its size for the near and far limits.
    const D3DXVECTOR4 close(0, 0, -5, 1);
    EXPECT_FALSE(frustum.IsRectVisible(&close, 1000.0f, 1000.0f));
}
