// A kit character's skeleton in a test window: the body model of body 0
// plays the kit's looping walk and cross-fades into its idle. At chosen
// updates the head and foot bones, marked where the engine's sampled nodes
// put them, must show where this test projects them from the motions' curves
// and the skeleton's rest pose. The pictures are kept for people.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/model/ModelData.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/objects/Camera.h"
#include "engine/objects/MotionModelObject.h"
#include "tests/data/TestData.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/MotionTestFiles.h"

namespace
{
const UINT kWindow = 256;
const float kStep = 1.0f / 60.0f;
const float kFade = 0.3f;
const UINT kHead = 9, kLeftFoot = 4, kRightFoot = 7;
const UINT kMarked[3] = {kHead, kLeftFoot, kRightFoot};
const DWORD kMarkerColours[3] = {0xFFFF00FF, 0xFF00FFFF, 0xFFFFFF00};

// One bone's local pose: scale, rotation, translation.
struct SBonePose
{
    D3DXVECTOR3 scale;
    D3DXQUATERNION rotation;
    D3DXVECTOR3 translation;
};

// A whole skeleton's pose with, per bone, which components a motion sets.
struct SPose
{
    std::vector<SBonePose> bones;
    std::vector<BYTE> set;  // 1 scale, 2 rotation, 4 translation
};

SPose RestPose(const CDXModelDataBase* model)
{
    SPose pose;
    for (UINT i = 0; i < model->GetFrameCount(); ++i)
    {
        const SModelFrameRecord& f = model->GetFrame(i);
        SBonePose b;
        b.scale = D3DXVECTOR3(f.scale[0], f.scale[1], f.scale[2]);
        b.rotation = D3DXQUATERNION(f.rotation[0], f.rotation[1], f.rotation[2], f.rotation[3]);
        b.translation = D3DXVECTOR3(f.translation[0], f.translation[1], f.translation[2]);
        pose.bones.push_back(b);
    }
    pose.set.assign(pose.bones.size(), 0);
    return pose;
}

// The rest pose with what a curve motion's curves say at a time: the
// translation, angle, scale and quaternion channels of each bone.
SPose SampleCurves(const CMotionData* motion, const SPose& rest, float seconds)
{
    SPose pose = rest;
    const SMotionChannelIndex& index = motion->GetChannelIndex();
    float frame = seconds * 60.0f;
    if (frame > index.countB - 1.0f)
        frame = index.countB - 1.0f;
    std::vector<D3DXVECTOR3> angles(pose.bones.size(), D3DXVECTOR3(0, 0, 0));
    std::vector<BYTE> hasAngles(pose.bones.size(), 0);
    for (UINT c = 0; c < index.curveCount; ++c)
    {
        const SMotionCurve& curve = index.curves[c];
        if (curve.target >= pose.bones.size())
            continue;
        SBonePose& b = pose.bones[curve.target];
        const float v = EvaluateCurve(&curve, frame);
        const UINT ch = curve.channel;
        if (ch <= 2)
        {
            b.translation[ch] = v;
            pose.set[curve.target] |= 4;
        }
        else if (ch <= 5)
        {
            angles[curve.target][ch - 3] = v;
            hasAngles[curve.target] = 1;
        }
        else if (ch <= 8)
        {
            b.scale[ch - 6] = v;
            pose.set[curve.target] |= 1;
        }
        else if (ch >= 34 && ch <= 37)
        {
            (&b.rotation.x)[ch - 34] = v;
            pose.set[curve.target] |= 2;
        }
    }
    for (UINT i = 0; i < pose.bones.size(); ++i)
        if (hasAngles[i])
        {
            // The kit turns one axis at a time, so the order does not matter.
            D3DXMATRIX x, y, z, m;
            D3DXMatrixRotationX(&x, angles[i].x);
            D3DXMatrixRotationY(&y, angles[i].y);
            D3DXMatrixRotationZ(&z, angles[i].z);
            m = x * y * z;
            D3DXQuaternionRotationMatrix(&pose.bones[i].rotation, &m);
            pose.set[i] |= 2;
        }
    return pose;
}

// The cross-fade from the playing pose toward the one fading out, by weight:
// on a bone the fading motion moves, only the parts it moves; every other
// bone toward its rest pose (which the fading pose holds for it).
SPose Fade(const SPose& playing, const SPose& fading, float weight)
{
    SPose out = playing;
    for (UINT i = 0; i < playing.bones.size(); ++i)
    {
        const BYTE parts = fading.set[i] ? fading.set[i] : 7;
        const SBonePose& a = playing.bones[i];
        const SBonePose& b = fading.bones[i];
        if (parts & 1)
            D3DXVec3Lerp(&out.bones[i].scale, &a.scale, &b.scale, weight);
        if (parts & 2)
            D3DXQuaternionSlerp(&out.bones[i].rotation, &a.rotation, &b.rotation, weight);
        if (parts & 4)
            D3DXVec3Lerp(&out.bones[i].translation, &a.translation, &b.translation, weight);
    }
    return out;
}

// Model-space position of a bone: scale, rotate, translate, then the parents.
D3DXVECTOR3 BonePosition(const CDXModelDataBase* model, const SPose& pose, UINT bone)
{
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    for (UINT i = bone; i != kNoParentFrame && i < pose.bones.size(); i = model->GetFrame(i).parent)
    {
        const SBonePose& b = pose.bones[i];
        D3DXMATRIX s, r, t;
        D3DXMatrixScaling(&s, b.scale.x, b.scale.y, b.scale.z);
        D3DXMatrixRotationQuaternion(&r, &b.rotation);
        D3DXMatrixTranslation(&t, b.translation.x, b.translation.y, b.translation.z);
        world = world * s * r * t;
    }
    return D3DXVECTOR3(world._41, world._42, world._43);
}

struct SMarkerVertex
{
    float x, y, z;
    D3DCOLOR colour;
};

// A square facing the camera around a world position, in one colour, over
// whatever is drawn already.
void DrawMarker(C3DDevice* device, const D3DXVECTOR3& at, D3DCOLOR colour)
{
    D3DXMATRIX view;
    device->GetD3DDevice()->GetTransform(D3DTS_VIEW, &view);
    const D3DXVECTOR3 right(view._11, view._21, view._31), up(view._12, view._22, view._32);
    const float h = 1.2f;
    const D3DXVECTOR3 p[4] = {at - right * h + up * h, at + right * h + up * h, at - right * h - up * h,
                              at + right * h - up * h};
    SMarkerVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {p[i].x, p[i].y, p[i].z, colour};
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->GetD3DDevice()->SetTransform(D3DTS_WORLD, &identity);
    device->SetTexture(0, NULL);
    device->SetStageOps(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                        D3DTA_DIFFUSE);
    device->SetLightingEnable(FALSE);
    device->SetZEnable(FALSE);
    device->SetAlphaBlendEnable(FALSE);
    device->SetCullMode(D3DCULL_NONE);
    device->SetVertexFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->GetD3DDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SMarkerVertex));
}

// The centre of the pixels of exactly one colour; FALSE when there are none.
BOOL CentreOf(const std::vector<DWORD>& pixels, DWORD colour, float* x, float* y)
{
    double sx = 0, sy = 0;
    UINT n = 0;
    for (UINT i = 0; i < pixels.size(); ++i)
        if (pixels[i] == colour)
        {
            sx += i % kWindow;
            sy += i / kWindow;
            ++n;
        }
    if (n == 0)
        return FALSE;
    *x = static_cast<float>(sx / n);
    *y = static_cast<float>(sy / n);
    return TRUE;
}

// An 8-bit RGB PNG of the picture, for people.
void KeepPicture(const std::vector<DWORD>& pixels, const char* name)
{
    ASSERT_TRUE(KeepPicturePng(pixels, kWindow, kWindow, name));
}

CMotionData* LoadCurveMotion(const char* file)
{
    const std::vector<BYTE> bytes = ReadDataFile(file);
    if (bytes.empty())
        return NULL;
    CMotionDataFCV* motion = new CMotionDataFCV;
    if (!motion->Load(motiontest::ToBuffer(bytes)))
    {
        C3DResource::Release(motion);
        return NULL;
    }
    return motion;
}
}  // namespace

TEST(MotionWindowTest, KitSkeletonWalksThenFadesIntoIdleWhereItsCurvesSay)
{
    HWND hwnd = CreateTestWindow(kWindow, kWindow);
    C3DDevice device;
    DWORD error = 0;
    CDX3DDeviceRequirement requirement;
    device.Create(hwnd, hwnd, &requirement, &error);
    ASSERT_TRUE(device.GetD3DDevice() != NULL) << "no Direct3D device";
    CDXModelDataCreator creator;
    creator.SetDevice(&device);

    // Body 0's model, its idle (motion file 0) and its walk (motion file 6).
    const std::vector<BYTE> file = ReadDataFile("samples/models/0001038e_0211.xkmd");
    ASSERT_FALSE(file.empty()) << "no generated kit body model in " << (const char*)DataPath("samples/models");
    CWinMemFile memory(file.data(), static_cast<DWORD>(file.size()));
    C3DResource* made = creator.Create(&memory);
    ASSERT_TRUE(made != NULL);
    CDXModelDataBase* model = static_cast<CDXModelDataBase*>(made->CastTo(CDXModelDataBase::s_typeId));
    ASSERT_TRUE(model != NULL);
    ASSERT_EQ(24u, model->GetFrameCount());
    CMotionData* idle = LoadCurveMotion("samples/motions/kit/00c90000.bin");
    CMotionData* walk = LoadCurveMotion("samples/motions/kit/00c90006.bin");
    ASSERT_TRUE(idle != NULL && walk != NULL);
    const SPose rest = RestPose(model);

    {
        CMotionModelObject object;
        object.SetModelData(model);
        CMotionModelController& player = object;

        CCamera camera;
        camera.SetProjection(D3DX_PI / 4, 1.0f, 10.0f, 2000.0f);
        const D3DXVECTOR4 eye(110.0f, 110.0f, 200.0f, 1.0f), target(0.0f, 80.0f, 0.0f, 1.0f);
        camera.SetEyeTarget(&eye, &target);

        // One update of the player, then the picture with the marked bones;
        // expected holds where the test puts the bones.
        auto check = [&](const SPose& expected, const char* name) {
            player.Update(&object, kStep);
            device.m_clearColor = 0xFF202020;
            ASSERT_TRUE(device.PrepareFrame());
            device.SetDefaultState();
            device.SetCamera(&camera);
            device.SetAlphaBlendEnable(FALSE);
            device.SetStageOps(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                               D3DTA_DIFFUSE);
            ASSERT_TRUE(BeginDeviceScene(device.GetD3DDevice()));
            object.Render(&device);
            object.RenderTranslucent(&device);
            for (int m = 0; m < 3; ++m)
            {
                const D3DXMATRIX& world = object.GetNodeSet().m_pNodes[kMarked[m]].m_world;
                DrawMarker(&device, D3DXVECTOR3(world._41, world._42, world._43), kMarkerColours[m]);
            }
            EndDeviceScene(device.GetD3DDevice());
            std::vector<DWORD> pixels;
            UINT w = 0, h = 0;
            ASSERT_TRUE(ReadBackBuffer(device.GetD3DDevice(), &pixels, &w, &h));
            ASSERT_EQ(kWindow, w);
            KeepPicture(pixels, (std::string("motion_window_") + name + ".png").c_str());

            D3DXMATRIX view, projection, identity;
            D3DXMatrixIdentity(&identity);
            device.GetD3DDevice()->GetTransform(D3DTS_VIEW, &view);
            device.GetD3DDevice()->GetTransform(D3DTS_PROJECTION, &projection);
            D3DVIEWPORT9 viewport;
            device.GetD3DDevice()->GetViewport(&viewport);
            for (int m = 0; m < 3; ++m)
            {
                const D3DXVECTOR3 at = BonePosition(model, expected, kMarked[m]);
                const D3DXMATRIX& world = object.GetNodeSet().m_pNodes[kMarked[m]].m_world;
                EXPECT_NEAR(at.x, world._41, 0.05f) << name << " bone " << kMarked[m];
                EXPECT_NEAR(at.y, world._42, 0.05f) << name << " bone " << kMarked[m];
                EXPECT_NEAR(at.z, world._43, 0.05f) << name << " bone " << kMarked[m];
                D3DXVECTOR3 screen;
                D3DXVec3Project(&screen, &at, &viewport, &projection, &view, &identity);
                // A pixel's centre lies half a pixel in.
                float x = 0, y = 0;
                ASSERT_TRUE(CentreOf(pixels, kMarkerColours[m], &x, &y)) << name << " bone " << kMarked[m];
                EXPECT_NEAR(screen.x, x + 0.5f, 2.0f) << name << " bone " << kMarked[m];
                EXPECT_NEAR(screen.y, y + 0.5f, 2.0f) << name << " bone " << kMarked[m];
            }
            device.SetCamera(NULL);
        };

        // Walking: frames 0 to 7 of the loop (the hips do not turn before frame 20).
        player.SetMotion(walk, TRUE, 0.0f, 0.0f);
        for (int i = 0; i < 7; ++i)
            player.Update(&object, kStep);
        const float walkTime = player.GetTime();
        ASSERT_NEAR(7.0f / 60.0f, walkTime, 1e-5f);
        check(SampleCurves(walk, rest, walkTime), "walk");

        // Into idle over 0.3 s: the k-th update weights the walk 1 - k / 18.
        player.SetMotion(idle, TRUE, 0.0f, kFade);
        for (int k = 1; k <= 8; ++k)
            player.Update(&object, kStep);
        ASSERT_TRUE(player.GetPreviousMotion() == walk);
        const float previous = player.GetPreviousTime(), current = player.GetTime();
        ASSERT_LT(previous * 60.0f, 19.0f);
        check(Fade(SampleCurves(idle, rest, current), SampleCurves(walk, rest, previous), 1.0f - 9.0f / 18.0f),
              "fade");

        // Idle alone once the fade is over.
        while (player.GetPreviousMotion() != NULL || player.GetTime() < 44.5f / 60.0f)
            player.Update(&object, kStep);
        check(SampleCurves(idle, rest, player.GetTime()), "idle");
    }
    C3DResource::Release(idle);
    C3DResource::Release(walk);
    C3DResource::Release(made);
    device.Shutdown();
    DestroyWindow(hwnd);
}
