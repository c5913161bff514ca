// Poses a skeleton from a curve motion and from a per-frame motion (sampling
// into the nodes, then the node update) at many times, and prints poses per
// second next to a plain copy of the same pose block, measured in the same run.
#include <windows.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "engine/model/ModelData.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"
#include "engine/objects/ModelObject.h"
#include "tests/engine/MotionTestFiles.h"

using namespace motiontest;

namespace
{
const WORD kBones = 48;
const WORD kFrames = 61;
const UINT kPoses = 20000;

class CSkeleton : public CDXModelDataBase
{
public:
    CSkeleton()
    {
        std::vector<SModelFrameRecord> records(kBones);
        for (WORD i = 0; i < kBones; ++i)
        {
            SModelFrameRecord& r = records[i];
            r.reserved = 0;
            r.parent = i == 0 ? kNoParentFrame : static_cast<WORD>((i - 1) / 2);
            r.scale[0] = r.scale[1] = r.scale[2] = 1.0f;
            r.rotation[0] = r.rotation[1] = r.rotation[2] = 0.0f;
            r.rotation[3] = 1.0f;
            r.translation[0] = 0.0f;
            r.translation[1] = 10.0f;
            r.translation[2] = 0.0f;
        }
        SetFrames(&records[0], kBones);
    }
};

// Every bone: a quaternion of Hermite curves, linear translation and scale,
// a key every sixth frame.
std::vector<BYTE> CurveMotion()
{
    std::vector<SCurve> curves;
    const BYTE codes[10] = {34, 35, 36, 37, 0, 1, 2, 6, 7, 8};
    for (WORD bone = 0; bone < kBones; ++bone)
        for (BYTE c : codes)
        {
            SCurve curve = {static_cast<BYTE>(c >= 34 ? 2 : 1), c, bone, {}, {}};
            for (WORD f = 0; f < kFrames; f += 6)
                curve.keys.push_back({f, c == 37 ? 1.0f : 0.1f * sinf(0.1f * (f + bone + c)), 0.01f, 0.02f});
            curves.push_back(curve);
        }
    return BuildFcvd(kFrames, curves);
}

std::vector<BYTE> FrameMotion()
{
    std::vector<std::vector<SRecord> > blocks(kFrames);
    for (WORD f = 0; f < kFrames; ++f)
        for (WORD bone = 0; bone < kBones; ++bone)
        {
            const float a = 0.1f * sinf(0.1f * (f + bone));
            blocks[f].push_back({12, bone, 3, {{0x00, {0, 10, 0}}, {0x10, {1, 1, 1}}, {0x20, {a, 0, 0, 1}}}});
        }
    return BuildTod2(blocks);
}

double Seconds(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& frequency)
{
    return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Poses per second of sampling plus node update.
double PoseRate(CMotionData* motion, CModelObject* object, float* checksum)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    const float length = motion->GetLength();
    const D3DXMATRIX& world = object->GetWorldMatrix();
    QueryPerformanceCounter(&start);
    for (UINT i = 0; i < kPoses; ++i)
    {
        motion->ApplyPose(object, length * static_cast<float>(i % 997) / 997.0f);
        object->GetNodeSet().UpdateAll(&world);
        *checksum += object->GetNodeSet().m_pNodes[kBones - 1].m_world._42;
    }
    QueryPerformanceCounter(&end);
    return kPoses / Seconds(start, end, frequency);
}

// Poses per second of copying a ready pose block over the object's nodes.
double CopyRate(CModelObject* object, float* checksum)
{
    CModelNodeSet& nodes = object->GetNodeSet();
    std::vector<CModelNode> block(nodes.m_pNodes, nodes.m_pNodes + nodes.m_count);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (UINT i = 0; i < kPoses; ++i)
    {
        block[i % kBones].m_user = i;
        memcpy(static_cast<void*>(nodes.m_pNodes), &block[0], sizeof(CModelNode) * nodes.m_count);
        *checksum += static_cast<float>(nodes.m_pNodes[i % kBones].m_user);
    }
    QueryPerformanceCounter(&end);
    return kPoses / Seconds(start, end, frequency);
}
}  // namespace

int main()
{
    CSkeleton* skeleton = new CSkeleton;
    CModelObject object;
    object.SetModelData(skeleton);
    C3DResource::Release(skeleton);

    CRefBuffer curveImage = ToBuffer(CurveMotion());
    CRefBuffer frameImage = ToBuffer(FrameMotion());
    CMotionDataFCV curves;
    CMotionDataTOD2 frames;
    if (!curves.Load(curveImage) || !frames.Load(frameImage))
    {
        printf("motion sampling: the benchmark motions did not load (FAILURES)\n");
        return 1;
    }
    float checksum = 0.0f;
    const double copy = CopyRate(&object, &checksum);
    const double fcvd = PoseRate(&curves, &object, &checksum);
    const double tod2 = PoseRate(&frames, &object, &checksum);
    printf("motion sampling (%u bones, %u poses): FCVD %.0f poses/s, TOD2 %.0f poses/s; anchor %.0f plain copies "
           "of the pose block/s; ratios %.4f and %.4f (checksum %g)\n",
           kBones, kPoses, fcvd, tod2, copy, fcvd / copy, tod2 / copy, checksum);
    return 0;
}
