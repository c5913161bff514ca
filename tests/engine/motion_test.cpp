// Motions: the channel index over curve and per-frame files written out in
// the tests (kinds, tables, release and re-indexing, refused images), curve
// evaluation, and both forms posing a model object's nodes and a camera.
#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "engine/model/ModelData.h"
#include "engine/motion/MotionChannelIndex.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/objects/ModelObject.h"
#include "tests/engine/MotionTestFiles.h"

using namespace motiontest;

namespace
{
SCurve Linear(BYTE channel, WORD target, std::vector<SKey> keys)
{
    return {1, channel, target, keys, {}};
}

SCurve Constant(BYTE channel, WORD target, float value)
{
    return {1, channel, target, {{0, value, 0, 0}}, {}};
}

// Index positions of the table's slots as curve numbers (-1 for empty).
std::vector<int> SlotsAsCurves(const SMotionChannelIndex& index, UINT slots)
{
    std::vector<int> out;
    for (UINT i = 0; i < slots; ++i)
        out.push_back(index.table[i] ? static_cast<int>(index.table[i] - index.curves) : -1);
    return out;
}

// A model with n frames; frame i rests at scale (1 + i), quaternion about y
// and translation (i, 2i, 3i).
class CRestModel : public CDXModelDataBase
{
public:
    explicit CRestModel(WORD n)
    {
        std::vector<SModelFrameRecord> records(n);
        for (WORD i = 0; i < n; ++i)
        {
            SModelFrameRecord& r = records[i];
            r.reserved = 0;
            r.parent = i == 0 ? kNoParentFrame : static_cast<WORD>(i - 1);
            r.scale[0] = r.scale[1] = r.scale[2] = 1.0f + i;
            const float half = 0.1f * i;
            r.rotation[0] = 0.0f;
            r.rotation[1] = sinf(half);
            r.rotation[2] = 0.0f;
            r.rotation[3] = cosf(half);
            r.translation[0] = static_cast<float>(i);
            r.translation[1] = 2.0f * i;
            r.translation[2] = 3.0f * i;
        }
        SetFrames(n ? &records[0] : NULL, n);
    }
};

// An object over a rest model of n frames.
struct SPosed
{
    explicit SPosed(WORD n)
    {
        CRestModel* model = new CRestModel(n);
        object.SetModelData(model);
        C3DResource::Release(model);
    }
    CModelNode& Node(UINT i) { return object.GetNodeSet().m_pNodes[i]; }
    CModelObject object;
};

template <class T>
struct SLoaded
{
    explicit SLoaded(const std::vector<BYTE>& bytes) : image(ToBuffer(bytes)) { loaded = motion.Load(image); }
    CRefBuffer image;
    T motion;
    BOOL loaded;
};

const float kEps = 1e-5f;
// A node after UpdateAll: its components are gone into the matrices.
const DWORD kBuilt = CModelNode::kLocalBuilt | CModelNode::kWorldCurrent;
}  // namespace

TEST(MotionIndexTest, KindsCountsAndTables)
{
    // Camera codes win over the second family.
    {
        std::vector<BYTE> f = BuildFcvd(30, {Constant(20, 0, 1), Constant(9, 0, 2), Constant(16, 0, 3)});
        SMotionChannelIndex index;
        ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
        EXPECT_EQ((UINT)kMotionKindCurveCamera, index.kind);
        EXPECT_EQ(0, index.countA);
        EXPECT_EQ(30, index.countB);
        EXPECT_EQ((std::vector<int>{1, -1, -1, -1, -1, -1, -1, 2}), SlotsAsCurves(index, kCameraSlotCount));
    }
    // The second family: groups by target, codes 20 to 22 of targets from 3
    // on in the three last slots, 17 to 19 of such targets not filed.
    {
        std::vector<BYTE> f = BuildFcvd(
            5, {Constant(23, 1, 0), Constant(19, 2, 0), Constant(21, 0, 0), Constant(22, 4, 0), Constant(17, 3, 0)});
        SMotionChannelIndex index;
        ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
        EXPECT_EQ((UINT)kMotionKindCurveFamily, index.kind);
        std::vector<int> expected(kFamilySlotCount, -1);
        expected[6] = 0;
        expected[14] = 1;
        expected[4] = 2;
        expected[20] = 3;
        EXPECT_EQ(expected, SlotsAsCurves(index, kFamilySlotCount));
    }
    // Pose curves: targets 0, 5 and 2 give six rows; a later curve of the
    // same target and code replaces the earlier one; unknown codes stay out.
    {
        std::vector<BYTE> f = BuildFcvd(10, {Constant(0, 0, 1), Constant(37, 5, 2), Constant(7, 2, 3),
                                             Constant(0, 0, 4), Constant(40, 1, 5)});
        SMotionChannelIndex index;
        ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
        EXPECT_EQ((UINT)kMotionKindCurvePose, index.kind);
        EXPECT_EQ(6, index.countA);
        EXPECT_EQ(10, index.countB);
        std::vector<int> expected(6 * kPoseSlotCount, -1);
        expected[0 * 10 + 6] = 3;
        expected[5 * 10 + 9] = 1;
        expected[2 * 10 + 4] = 2;
        EXPECT_EQ(expected, SlotsAsCurves(index, 6 * kPoseSlotCount));
    }
    // Every pose code in its slot.
    {
        const BYTE codes[] = {3, 4, 5, 6, 7, 8, 0, 1, 2, 37, 34, 35, 36};
        const int slots[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
        for (size_t i = 0; i < sizeof(codes); ++i)
        {
            std::vector<BYTE> f = BuildFcvd(1, {Constant(codes[i], 0, 0)});
            SMotionChannelIndex index;
            ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
            std::vector<int> expected(kPoseSlotCount, -1);
            expected[slots[i]] = 0;
            EXPECT_EQ(expected, SlotsAsCurves(index, kPoseSlotCount)) << (int)codes[i];
        }
    }
    // Per-frame files: the first block of type 6, 7 or 8 found decides; the
    // node count counts the pose blocks before it.
    const float eye[3] = {0, 0, 10}, at[3] = {0, 0, 0};
    struct
    {
        std::vector<std::vector<SRecord> > blocks;
        UINT kind;
        WORD countA;
    } tod2[] = {
        {{{Camera(7, eye, at, 0, 1)}, {Scale(4, 1, 1, 1)}}, kMotionKindFrameCamera78, 0},
        {{{Camera(8, eye, at, 0, 1)}}, kMotionKindFrameCamera78, 0},
        {{{Scale(2, 1, 1, 1)}, {Camera(6, eye, at, 0, 1)}, {Scale(9, 1, 1, 1)}}, kMotionKindFrameCamera6, 3},
        {{{Scale(2, 1, 1, 1), Angles(6, 0, 0, 0)}, {}, {Scale(1, 1, 1, 1)}}, kMotionKindFramePose, 7},
    };
    for (size_t i = 0; i < sizeof(tod2) / sizeof(tod2[0]); ++i)
    {
        std::vector<BYTE> f = BuildTod2(tod2[i].blocks);
        SMotionChannelIndex index;
        ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size())) << i;
        EXPECT_EQ(tod2[i].kind, index.kind) << i;
        EXPECT_EQ(tod2[i].countA, index.countA) << i;
        EXPECT_EQ(tod2[i].blocks.size(), (size_t)index.countB) << i;
        EXPECT_EQ(NULL, index.table) << i;
        ReleaseMotionChannels(&index);
    }
    // The separately kept forms are read, not indexed; other tags are refused.
    for (const char* tag : {"FCSD", "FCVQ"})
    {
        std::vector<BYTE> f = BuildFcvd(0x1234, {}, tag);
        f[0x0C] = 0x21;
        SMotionChannelIndex index;
        ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size())) << tag;
        EXPECT_EQ((UINT)kMotionKindSeparate, index.kind);
        EXPECT_EQ(0x1221, index.countA);
        EXPECT_EQ(0, index.countB);
    }
    std::vector<BYTE> other = BuildFcvd(1, {Constant(0, 0, 0)}, "FCVX");
    SMotionChannelIndex index;
    EXPECT_EQ(0, PrepareMotionChannels(&index, &other[0], (UINT)other.size()));
}

TEST(MotionIndexTest, ReleaseLeavesTheImageAsLoadedAndIndexesAgainTheSame)
{
    // A curve file: prepare, release, prepare gives the same index over an
    // unchanged image.
    std::vector<BYTE> f = BuildFcvd(20, {Constant(3, 1, 0), Constant(4, 1, 0), Constant(0, 0, 0)});
    const std::vector<BYTE> loaded = f;
    SMotionChannelIndex index;
    ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
    const std::vector<int> first = SlotsAsCurves(index, 2 * kPoseSlotCount);
    ReleaseMotionChannels(&index);
    EXPECT_EQ(NULL, index.table);
    EXPECT_EQ(loaded, f);
    ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
    EXPECT_EQ(first, SlotsAsCurves(index, 2 * kPoseSlotCount));
    EXPECT_EQ(2, index.countA);
    EXPECT_EQ(loaded, f);

    // A per-frame file indexed twice is marked once and keeps its offsets;
    // release puts it back as loaded, camera files too.
    const float eye[3] = {1, 2, 3}, at[3] = {0, 0, 0};
    for (const std::vector<BYTE>& bytes :
         {BuildTod2({{Scale(0, 1, 1, 1)}, {Scale(1, 2, 2, 2)}}), BuildTod2({{Camera(6, eye, at, 0, 1)}})})
    {
        std::vector<BYTE> t = bytes;
        SMotionChannelIndex a, b;
        ASSERT_EQ(1, PrepareMotionChannels(&a, &t[0], (UINT)t.size()));
        ASSERT_EQ(1, PrepareMotionChannels(&a, &t[0], (UINT)t.size()));
        std::vector<BYTE> marked = bytes;
        marked[0x10] = 1;
        EXPECT_EQ(marked, t);
        ASSERT_EQ(1, PrepareMotionChannels(&b, &t[0], (UINT)t.size()));
        EXPECT_EQ(a.blocks[0].records, b.blocks[0].records);
        EXPECT_EQ(a.blockCount, b.blockCount);
        ReleaseMotionChannels(&a);
        EXPECT_EQ(bytes, t);
        ReleaseMotionChannels(&b);
        EXPECT_EQ(bytes, t);
    }
}

TEST(MotionIndexTest, ImagesThatFailTheChecksAreRefused)
{
    const std::vector<BYTE> curve = BuildFcvd(30, {Linear(0, 0, {{0, 1, 0, 0}, {29, 2, 0, 0}})});
    const std::vector<BYTE> frames = BuildTod2({{Scale(0, 1, 1, 1), Angles(1, 0, 0, 0)}});
    const size_t c0 = FcvdCurveStart(curve, 0), b0 = Tod2BlockStart(frames, 0);
    struct
    {
        const char* what;
        const std::vector<BYTE>* base;
        void (*patch)(std::vector<BYTE>*, size_t);
        size_t at;
    } rows[] = {
        {"short curve header", &curve, [](std::vector<BYTE>* b, size_t) { b->resize(0x0E); }, 0},
        {"curve table past the end", &curve, [](std::vector<BYTE>* b, size_t) { PutU16(b, 0x0E, 0xFFFF); }, 0},
        {"curve offset past the end", &curve, [](std::vector<BYTE>* b, size_t) { PutU32(b, 0x10, 0x10000000); }, 0},
        {"curve offset of wrapping size", &curve, [](std::vector<BYTE>* b, size_t) { PutU32(b, 0x10, 0xFFFFFFFF); },
         0},
        {"curve header cut", &curve, [](std::vector<BYTE>* b, size_t at) { b->resize(at + 8); }, c0},
        {"curve without key", &curve, [](std::vector<BYTE>* b, size_t at) { b->resize(at + 0x14); }, c0},
        {"unknown interpolation", &curve, [](std::vector<BYTE>* b, size_t at) { (*b)[at + 4] = 4; }, c0},
        {"quadratic without piece", &curve, [](std::vector<BYTE>* b, size_t at) { (*b)[at + 4] = 3; }, c0},
        {"pieces past the end", &curve,
         [](std::vector<BYTE>* b, size_t at) {
             (*b)[at + 4] = 3;
             PutU32(b, at + 8, 0x10000001);
         },
         c0},
        {"target 0xFFFF", &curve, [](std::vector<BYTE>* b, size_t at) { PutU16(b, at + 6, 0xFFFF); }, c0},
        {"short frame header", &frames, [](std::vector<BYTE>* b, size_t) { b->resize(0x1E); }, 0},
        {"block table past the end", &frames, [](std::vector<BYTE>* b, size_t) { PutU16(b, 0x1C, 0x4000); }, 0},
        {"block offset past the end", &frames, [](std::vector<BYTE>* b, size_t) { PutU32(b, 0x20, 0x0FFFFFFF); },
         0},
        {"record count past the end", &frames, [](std::vector<BYTE>* b, size_t at) { PutU32(b, at + 4, 3); }, b0},
        {"huge record count", &frames, [](std::vector<BYTE>* b, size_t at) { PutU32(b, at + 4, 0xFFFFFFFF); }, b0},
        {"record size past the end", &frames, [](std::vector<BYTE>* b, size_t at) { (*b)[at + 0x2E] = 0xFF; }, b0},
        {"record smaller than its type", &frames,
         [](std::vector<BYTE>* b, size_t at) { (*b)[at + 0x1F] = 0; }, b0},
        {"record target 0xFFFF", &frames, [](std::vector<BYTE>* b, size_t at) { PutU16(b, at + 0x1C, 0xFFFF); }, b0},
    };
    for (const auto& row : rows)
    {
        std::vector<BYTE> f = *row.base;
        row.patch(&f, row.at);
        const std::vector<BYTE> before = f;
        SMotionChannelIndex index;
        EXPECT_EQ(0, PrepareMotionChannels(&index, f.empty() ? NULL : &f[0], (UINT)f.size())) << row.what;
        ReleaseMotionChannels(&index);
        EXPECT_EQ(before, f) << row.what;
    }
}

TEST(MotionIndexTest, ZeroSizesEndTheirWalks)
{
    // A key of distance 0 is the curve's last key.
    std::vector<BYTE> f = BuildFcvd(30, {Linear(0, 0, {{0, 1, 0, 0}, {10, 2, 0, 0}, {20, 3, 0, 0}})});
    PutU16(&f, FcvdCurveStart(f, 0) + 0x18, 0);
    SMotionChannelIndex index;
    ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
    EXPECT_EQ(2u, index.curves[0].keyCount);
    // Keys end where the next curve starts.
    f = BuildFcvd(30, {Linear(0, 0, {{0, 1, 0, 0}, {29, 2, 0, 0}}), Linear(1, 0, {{40, 7, 0, 0}, {50, 8, 0, 0}})});
    PutU16(&f, FcvdCurveStart(f, 0) + 0x18, 8);  // the second key points past its curve
    ASSERT_EQ(1, PrepareMotionChannels(&index, &f[0], (UINT)f.size()));
    EXPECT_EQ(2u, index.curves[0].keyCount);
    EXPECT_EQ(2u, index.curves[1].keyCount);
    // A record of size 0 ends its block.
    std::vector<BYTE> t = BuildTod2({{Scale(0, 1, 1, 1), Scale(1, 1, 1, 1), Scale(2, 1, 1, 1)}});
    t[Tod2BlockStart(t, 0) + 0x10 + 0x1E] = 0;
    ASSERT_EQ(1, PrepareMotionChannels(&index, &t[0], (UINT)t.size()));
    EXPECT_EQ(1u, index.blocks[0].recordCount);
    EXPECT_EQ(1, index.countA);
    ReleaseMotionChannels(&index);
}

TEST(MotionCurveTest, EvaluationTable)
{
    const std::vector<BYTE> f = BuildFcvd(
        60, {Linear(0, 0, {{10, 1, 0, 0}, {20, 3, 0, 0}}),
             {0, 1, 0, {{10, 1, 0, 0}, {20, 3, 0, 0}, {30, 5, 0, 0}}, {}},
             {2, 2, 0, {{0, 1, 0.5f, 2.0f}, {10, 4, -1.0f, 0.0f}}, {}},
             {3, 3, 0, {}, {{10, 1, 0, 0}, {20, 0, 1, 0}, {30, 0, 0, 1}}},
             {3, 4, 0, {}, {{5, 1, 2, 3}}},
             Linear(5, 0, {{0, 9, 0, 0}, {5, 7, 0, 0}})});
    std::vector<BYTE> image = f;
    SMotionChannelIndex index;
    ASSERT_EQ(1, PrepareMotionChannels(&index, &image[0], (UINT)image.size()));
    const SMotionCurve* linear = &index.curves[0];
    const SMotionCurve* step = &index.curves[1];
    const SMotionCurve* hermite = &index.curves[2];
    const SMotionCurve* pieces = &index.curves[3];
    const SMotionCurve* onePiece = &index.curves[4];
    const SMotionCurve* shortCurve = &index.curves[5];
    // Hermite halfway: h00 = h01 = 1/2, h10 = 1/8, h11 = -1/8.
    const float hermiteHalf = 0.5f * 1 + 0.5f * 4 + 0.125f * 2.0f - 0.125f * -1.0f;
    struct
    {
        const SMotionCurve* curve;
        float frame;
        float expected;
    } rows[] = {
        {linear, 15, 2},        {linear, 10, 1},       {linear, 0, 1},          {linear, -3, 1},
        {linear, 20, 3},        {linear, 12.5f, 1.5f}, {linear, 59, 3},         {step, 10, 1},
        {step, 10.01f, 3},      {step, 20, 3},         {step, 20.5f, 5},        {step, 100, 5},
        {hermite, 0, 1},        {hermite, 10, 4},      {hermite, 5, hermiteHalf}, {hermite, -1, 1},
        {pieces, 4, 1},         {pieces, 10, 1},       {pieces, 15, 15},        {pieces, 25, 625},
        {pieces, 20, 20},       {pieces, 40, 900},     {onePiece, 8, 1 + 16 + 192},
        {shortCurve, 2.5f, 8},  {shortCurve, 40, 7},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(row.expected, EvaluateCurve(row.curve, row.frame), 1e-4f)
            << (int)row.curve->interpolation << " at " << row.frame;
    ReleaseMotionChannels(&index);
}

TEST(MotionCurveTest, PoseFromCurves)
{
    // Frame 0: angles, translation and scale; frame 1: a quaternion; frame 4
    // lies beyond the object's three nodes.
    const std::vector<BYTE> bytes = BuildFcvd(
        31, {Linear(3, 0, {{0, 0.0f, 0, 0}, {30, 0.3f, 0, 0}}), Constant(4, 0, 0.2f), Constant(5, 0, 0.1f),
             Linear(0, 0, {{10, 1, 0, 0}, {20, 3, 0, 0}}), Constant(1, 0, 5), Constant(2, 0, 6),
             Constant(6, 0, 2), Constant(7, 0, 3), Constant(8, 0, 4),
             Constant(34, 1, 0), Constant(35, 1, 0.6f), Constant(36, 1, 0), Constant(37, 1, 0.8f),
             Constant(0, 4, 99), Constant(1, 4, 99), Constant(2, 4, 99)});
    SLoaded<CMotionDataFCV> m(bytes);
    ASSERT_TRUE(m.loaded);
    EXPECT_EQ(5u, m.motion.GetNodeCount());
    EXPECT_FLOAT_EQ(31.0f / 60.0f, m.motion.GetLength());
    EXPECT_FALSE(m.motion.IsCameraMotion());
    SPosed posed(3);
    struct
    {
        float seconds;
        float scaleFactor;
        float angleX;
        float translationX;
        float scale;
    } rows[] = {
        {15.0f / 60.0f, 0.0f, 0.15f, 2.0f, 2.0f},
        {-1.0f, 0.0f, 0.0f, 1.0f, 2.0f},
        {10.0f, 0.0f, 0.3f, 3.0f, 2.0f},  // past the end: the last frame
        {15.0f / 60.0f, 1.5f, 0.15f, 2.0f, 3.0f},
    };
    for (const auto& row : rows)
    {
        posed.object.GetNodeSet().UpdateAll(NULL);  // every node built: no component left
        m.motion.SetScaleFactor(row.scaleFactor);
        m.motion.ApplyPose(&posed.object, row.seconds);
        CModelNode& n0 = posed.Node(0);
        EXPECT_EQ((DWORD)(CModelNode::kAngles | CModelNode::kTranslation | CModelNode::kScale), n0.m_flags);
        EXPECT_NEAR(row.angleX, n0.Angles().x, kEps) << row.seconds;
        EXPECT_FLOAT_EQ(0.2f, n0.Angles().y);
        EXPECT_FLOAT_EQ(0.1f, n0.Angles().z);
        EXPECT_NEAR(row.translationX, n0.Translation().x, kEps) << row.seconds;
        EXPECT_FLOAT_EQ(5.0f, n0.Translation().y);
        EXPECT_FLOAT_EQ(1.0f, n0.Translation().w);
        EXPECT_FLOAT_EQ(row.scale, n0.Scale().x) << row.scaleFactor;
        EXPECT_FLOAT_EQ(row.scale * 2.0f, n0.Scale().z) << row.scaleFactor;
        CModelNode& n1 = posed.Node(1);
        EXPECT_EQ((DWORD)CModelNode::kQuaternion, n1.m_flags);
        EXPECT_FLOAT_EQ(0.6f, n1.Rotation().y);
        EXPECT_FLOAT_EQ(0.8f, n1.Rotation().w);
        EXPECT_EQ(kBuilt, posed.Node(2).m_flags);  // nothing for frame 2
    }

    // Blending into nodes without components starts from the rest pose.
    posed.object.GetNodeSet().UpdateAll(NULL);
    m.motion.SetScaleFactor(0.0f);
    m.motion.BlendPose(&posed.object, 15.0f / 60.0f, 0.25f);
    CModelNode& n0 = posed.Node(0);
    EXPECT_EQ((DWORD)(CModelNode::kQuaternion | CModelNode::kTranslation | CModelNode::kScale |
                      CModelNode::kBlended),
              n0.m_flags);
    EXPECT_NEAR(0.75f * 0.0f + 0.25f * 2.0f, n0.Translation().x, kEps);  // rest (0, 0, 0)
    EXPECT_NEAR(0.75f * 1.0f + 0.25f * 2.0f, n0.Scale().x, kEps);        // rest scale 1
    D3DXQUATERNION sampled, expected;
    QuaternionFromAngles(&sampled, 0.15f, 0.2f, 0.1f);
    const D3DXQUATERNION rest(0, 0, 0, 1);
    D3DXQuaternionSlerp(&expected, &rest, &sampled, 0.25f);
    EXPECT_NEAR(expected.x, n0.Rotation().x, kEps);
    EXPECT_NEAR(expected.w, n0.Rotation().w, kEps);
    // Frame 1 rests at a quaternion about y by 0.1; the second blend starts
    // where the first ended.
    m.motion.BlendPose(&posed.object, 0.0f, 0.5f);
    const D3DXQUATERNION rest1(0, sinf(0.1f), 0, cosf(0.1f)), target1(0, 0.6f, 0, 0.8f);
    D3DXQuaternionSlerp(&expected, &rest1, &target1, 0.25f);
    D3DXQuaternionSlerp(&expected, &expected, &target1, 0.5f);
    EXPECT_NEAR(expected.y, posed.Node(1).Rotation().y, kEps);
    EXPECT_NEAR(expected.w, posed.Node(1).Rotation().w, kEps);
    // A node that has its components keeps them as the blend's start.
    EXPECT_NEAR(0.5f * (0.75f * 0.0f + 0.25f * 2.0f) + 0.5f * 1.0f, n0.Translation().x, kEps);

    // Incomplete groups are not sampled.
    const std::vector<BYTE> partial =
        BuildFcvd(2, {Constant(0, 0, 1), Constant(1, 0, 2), Constant(34, 0, 0), Constant(35, 0, 0), Constant(36, 0, 0)});
    SLoaded<CMotionDataFCV> p(partial);
    ASSERT_TRUE(p.loaded);
    posed.object.GetNodeSet().UpdateAll(NULL);
    p.motion.ApplyPose(&posed.object, 0.0f);
    EXPECT_EQ(kBuilt, posed.Node(0).m_flags);
}

TEST(MotionCurveTest, CameraFromCurves)
{
    const float fov = 1.0f;
    const std::vector<BYTE> bytes = BuildFcvd(
        2, {Constant(9, 0, 1), Constant(10, 0, 2), Constant(11, 0, 3), Constant(12, 0, 4), Constant(13, 0, 5),
            Constant(14, 0, 6), Constant(15, 0, 0.25f), Constant(16, 0, fov)});
    SLoaded<CMotionDataFCV> m(bytes);
    ASSERT_TRUE(m.loaded);
    EXPECT_TRUE(m.motion.IsCameraMotion());
    CCamera camera;
    m.motion.ApplyCamera(&camera, 0.0f);
    EXPECT_EQ(D3DXVECTOR4(1, 2, 3, camera.GetEye().w), camera.GetEye());
    EXPECT_FLOAT_EQ(4.0f, camera.GetTarget().x);
    EXPECT_FLOAT_EQ(6.0f, camera.GetTarget().z);
    EXPECT_NEAR(0.25f, GetMotionCameraRoll(&camera), kEps);
    EXPECT_NEAR(2.0f * tanf(fov / 2.0f), camera.GetViewScale(), kEps);

    // Blending from another camera moves each value by the weight.
    const D3DXVECTOR4 eye(11, 2, 3, 1), target(4, 5, 16, 1), up(0, 1, 0, 0);
    camera.SetLookAt(&eye, &target, &up);
    camera.m_viewScale = 1.0f;
    m.motion.BlendCamera(&camera, 0.0f, 0.25f);
    EXPECT_FLOAT_EQ(0.75f * 11 + 0.25f * 1, camera.GetEye().x);
    EXPECT_FLOAT_EQ(0.75f * 16 + 0.25f * 6, camera.GetTarget().z);
    EXPECT_NEAR(0.25f * 0.25f, GetMotionCameraRoll(&camera), kEps);
    EXPECT_NEAR(0.75f + 0.25f * 2.0f * tanf(fov / 2.0f), camera.GetViewScale(), kEps);

    // Poses are not touched by a camera motion, cameras not by a pose motion.
    SPosed posed(2);
    posed.object.GetNodeSet().UpdateAll(NULL);
    m.motion.ApplyPose(&posed.object, 0.0f);
    EXPECT_EQ(kBuilt, posed.Node(0).m_flags);
}

TEST(MotionFrameTest, BlocksByTimeAndRecordsIntoNodes)
{
    // Block i scales frame 0 by i; block 2 also carries every record type.
    std::vector<std::vector<SRecord> > blocks;
    for (int i = 0; i < 40; ++i)
        blocks.push_back({Scale(0, (float)i, 0, 0)});
    const float t[3] = {1, 2, 3}, a[3] = {0.1f, 0.2f, 0.3f}, s[3] = {4, 5, 6};
    blocks[2] = {Scale(0, 2, 0, 0), Full(1, t, a, s), Scale(7, 9, 9, 9), Angles(2, 0.5f, 0, 0),
                 {12, 3, 3, {{0x00, {t[0], t[1], t[2]}}, {0x10, {s[0], s[1], s[2]}}, {0x20, {0, 0.6f, 0, 0.8f}}}},
                 {5, 1, 1, {{0x00, {7, 7, 7}}}}};
    const std::vector<BYTE> bytes = BuildTod2(blocks);
    SLoaded<CMotionDataTOD2> m(bytes);
    ASSERT_TRUE(m.loaded);
    EXPECT_EQ(1, m.image.GetData()[0x10]);
    EXPECT_EQ(8u, m.motion.GetNodeCount());
    struct
    {
        float seconds;
        int block;
    } rows[] = {{0.5f, 30}, {0.0166f, 0}, {-2.0f, 0}, {100.0f, 39}, {1e30f, 39}, {39.9f / 60.0f, 39}};
    SPosed posed(4);
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.block, m.motion.GetBlockIndex(row.seconds)) << row.seconds;
        m.motion.ApplyPose(&posed.object, row.seconds);
        EXPECT_FLOAT_EQ((float)row.block, posed.Node(0).Scale().x) << row.seconds;
    }

    // Block 2: a record beyond the object's four nodes is skipped, the rest
    // written; a type without handler changes nothing.
    posed.object.GetNodeSet().UpdateAll(NULL);
    m.motion.ApplyPose(&posed.object, 2.0f / 60.0f);
    CModelNode& n1 = posed.Node(1);
    EXPECT_EQ((DWORD)(CModelNode::kTranslation | CModelNode::kAngles | CModelNode::kScale), n1.m_flags);
    EXPECT_EQ(D3DXVECTOR4(1, 2, 3, 1), n1.Translation());
    EXPECT_EQ(D3DXVECTOR4(0.1f, 0.2f, 0.3f, 0), n1.Angles());
    EXPECT_EQ(D3DXVECTOR4(4, 5, 6, 1), n1.Scale());
    EXPECT_EQ((DWORD)CModelNode::kAngles, posed.Node(2).m_flags);
    CModelNode& n3 = posed.Node(3);
    EXPECT_EQ((DWORD)(CModelNode::kTranslation | CModelNode::kQuaternion | CModelNode::kScale), n3.m_flags);
    EXPECT_EQ(D3DXQUATERNION(0, 0.6f, 0, 0.8f), n3.Rotation());
    EXPECT_EQ(D3DXVECTOR4(4, 5, 6, 1), n3.Scale());

    // Blending a scale-only record into a node without rotation leaves the
    // rotation out; a missing scale starts from the rest pose (frame 0: 1).
    posed.object.GetNodeSet().UpdateAll(NULL);
    m.motion.BlendPose(&posed.object, 20.0f / 60.0f, 0.5f);
    EXPECT_EQ((DWORD)CModelNode::kScale, posed.Node(0).m_flags);
    EXPECT_FLOAT_EQ(0.5f * 1.0f + 0.5f * 20.0f, posed.Node(0).Scale().x);
    EXPECT_FLOAT_EQ(0.5f, posed.Node(0).Scale().y);
    // Angles into a node without rotation start from its rest quaternion.
    posed.object.GetNodeSet().UpdateAll(NULL);
    m.motion.BlendPose(&posed.object, 2.0f / 60.0f, 0.5f);
    CModelNode& n2 = posed.Node(2);
    EXPECT_EQ((DWORD)(CModelNode::kQuaternion | CModelNode::kBlended), n2.m_flags);
    D3DXQUATERNION sampled, expected;
    QuaternionFromAngles(&sampled, 0.5f, 0, 0);
    const D3DXQUATERNION rest2(0, sinf(0.2f), 0, cosf(0.2f));
    D3DXQuaternionSlerp(&expected, &rest2, &sampled, 0.5f);
    EXPECT_NEAR(expected.x, n2.Rotation().x, kEps);
    EXPECT_NEAR(expected.y, n2.Rotation().y, kEps);
    // Translation of frame 1 blended from rest (1, 2, 3) halfway to (1, 2, 3).
    EXPECT_EQ(D3DXVECTOR4(1, 2, 3, 1), posed.Node(1).Translation());

    // Frame count 0 samples nothing; frame count 1 is 1/60 s long.
    SLoaded<CMotionDataTOD2> empty(BuildTod2({}));
    ASSERT_TRUE(empty.loaded);
    EXPECT_EQ(-1, empty.motion.GetBlockIndex(0.0f));
    posed.object.GetNodeSet().UpdateAll(NULL);
    empty.motion.ApplyPose(&posed.object, 0.0f);
    empty.motion.BlendPose(&posed.object, 0.0f, 1.0f);
    EXPECT_EQ(kBuilt, posed.Node(0).m_flags);
    SLoaded<CMotionDataTOD2> single(BuildTod2({{Scale(0, 1, 1, 1)}}));
    EXPECT_FLOAT_EQ(1.0f / 60.0f, single.motion.GetLength());
    EXPECT_EQ(0, single.motion.GetBlockIndex(5.0f));
}

TEST(MotionFrameTest, CameraFromBlocksAndRefusedImages)
{
    const float eye0[3] = {0, 0, 10}, eye1[3] = {0, 5, 10}, at[3] = {1, 2, 3};
    const std::vector<BYTE> bytes =
        BuildTod2({{Camera(7, eye0, at, 0.0f, 1.0f)}, {Camera(7, eye1, at, 0.3f, 0.5f)}});
    SLoaded<CMotionDataTOD2> m(bytes);
    ASSERT_TRUE(m.loaded);
    EXPECT_TRUE(m.motion.IsCameraMotion());
    CCamera camera;
    m.motion.ApplyCamera(&camera, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(5.0f, camera.GetEye().y);
    EXPECT_FLOAT_EQ(3.0f, camera.GetTarget().z);
    EXPECT_NEAR(0.3f, GetMotionCameraRoll(&camera), kEps);
    EXPECT_NEAR(2.0f * tanf(0.25f), camera.GetViewScale(), kEps);
    m.motion.BlendCamera(&camera, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(2.5f, camera.GetEye().y);
    EXPECT_NEAR(0.15f, GetMotionCameraRoll(&camera), kEps);
    EXPECT_NEAR(tanf(0.25f) + tanf(0.5f), camera.GetViewScale(), kEps);

    // A file arriving marked as relocated, a file of the other form and a
    // broken one make no motion; the image is left as it came.
    std::vector<BYTE> marked = BuildTod2({{Scale(0, 1, 1, 1)}});
    marked[0x10] = 1;
    SLoaded<CMotionDataTOD2> refused(marked);
    EXPECT_FALSE(refused.loaded);
    EXPECT_EQ(1, refused.image.GetData()[0x10]);
    SLoaded<CMotionDataFCV> wrongForm(BuildTod2({{Scale(0, 1, 1, 1)}}));
    EXPECT_FALSE(wrongForm.loaded);
    std::vector<BYTE> broken = BuildFcvd(2, {Constant(0, 0, 1)});
    broken[FcvdCurveStart(broken, 0) + 4] = 3;  // quadratic without piece
    SLoaded<CMotionDataFCV> brokenCurve(broken);
    EXPECT_FALSE(brokenCurve.loaded);

    // A motion's image goes back to its loaded form when it is destroyed.
    CRefBuffer image = ToBuffer(bytes);
    CMotionDataTOD2* motion = new CMotionDataTOD2;
    ASSERT_TRUE(motion->Load(image));
    EXPECT_EQ(1, image.GetData()[0x10]);
    C3DResource::Release(motion);
    EXPECT_EQ(0, image.GetData()[0x10]);
}
