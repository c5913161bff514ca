// Poses the generated kit's body skeleton from its walk (a curve motion) and
// its run (a per-frame motion), sampling into the nodes and then the node
// update, at many times, and prints poses per second next to a plain copy of
// the same pose block, measured in the same run.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "engine/device/DX3DDevice.h"
#include "engine/model/ModelData.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"
#include "engine/objects/ModelObject.h"
#include "tests/engine/MotionTestFiles.h"

using motiontest::ToBuffer;

namespace
{
const UINT kPoses = 20000;

std::vector<BYTE> ReadBenchFile(const char* relative)
{
    std::vector<BYTE> bytes;
    char full[MAX_PATH] = {};
    GetFullPathNameA(relative, MAX_PATH, full, NULL);
    CWinFile file;
    if (!file.Open(full))
        return bytes;
    bytes.resize(file.GetSize());
    if (bytes.empty() || file.Read(bytes.data(), static_cast<DWORD>(bytes.size())) != bytes.size())
        bytes.clear();
    file.Close();
    return bytes;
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
        *checksum += object->GetNodeSet().m_pNodes[object->GetNodeSet().m_count - 1].m_world._42;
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
        block[i % nodes.m_count].m_user = i;
        memcpy(static_cast<void*>(nodes.m_pNodes), &block[0], sizeof(CModelNode) * nodes.m_count);
        *checksum += static_cast<float>(nodes.m_pNodes[i % nodes.m_count].m_user);
    }
    QueryPerformanceCounter(&end);
    return kPoses / Seconds(start, end, frequency);
}
}  // namespace

int main()
{
    // Body 0 of the generated kit: its skeleton, its walk (curves) and its
    // run (per frame).
    const std::vector<BYTE> modelFile = ReadBenchFile("data\\samples\\models\\0001038e_0211.xkmd");
    const std::vector<BYTE> walkFile = ReadBenchFile("data\\samples\\motions\\kit\\00c90006.bin");
    const std::vector<BYTE> runFile = ReadBenchFile("data\\samples\\motions\\kit\\00c9000c.bin");
    if (modelFile.empty() || walkFile.empty() || runFile.empty())
    {
        printf("motion sampling: no generated kit body model and motions under data\\samples (FAILURES)\n");
        return 1;
    }
    HWND hwnd = CreateWindowA("STATIC", "motion bench", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, NULL, NULL,
                              GetModuleHandle(NULL), NULL);
    C3DDevice device;
    CDX3DDeviceRequirement req;
    DWORD error = 0;
    if (!device.Create(hwnd, hwnd, &req, &error))
    {
        printf("motion sampling: no device (0x%08lx) (FAILURES)\n", static_cast<unsigned long>(error));
        return 1;
    }
    CDXModelDataCreator creator;
    creator.SetDevice(&device);
    CWinMemFile memory(modelFile.data(), static_cast<DWORD>(modelFile.size()));
    C3DResource* skeleton = creator.Create(&memory);
    CRefBuffer curveImage = ToBuffer(walkFile);
    CRefBuffer frameImage = ToBuffer(runFile);
    CMotionDataFCV curves;
    CMotionDataTOD2 frames;
    if (skeleton == NULL || !curves.Load(curveImage) || !frames.Load(frameImage))
    {
        printf("motion sampling: the kit skeleton or motions did not load (FAILURES)\n");
        C3DResource::Release(skeleton);
        return 1;
    }
    int status = 0;
    {
        CModelObject object;
        object.SetModelData(static_cast<CDXModelDataBase*>(skeleton->CastTo(CDXModelDataBase::s_typeId)));
        float checksum = 0.0f;
        const double copy = CopyRate(&object, &checksum);
        const double fcvd = PoseRate(&curves, &object, &checksum);
        const double tod2 = PoseRate(&frames, &object, &checksum);
        printf("motion sampling (kit body 0: %u bones, walk %u curves, run %u frames; %u poses): FCVD %.0f poses/s, "
               "TOD2 %.0f poses/s; anchor %.0f plain copies of the pose block/s; ratios %.4f and %.4f "
               "(checksum %g)\n",
               object.GetNodeSet().m_count, curves.GetChannelIndex().curveCount, frames.GetFrameCount(), kPoses,
               fcvd, tod2, copy, fcvd / copy, tod2 / copy, checksum);
        if (object.GetNodeSet().m_count == 0)
            status = 1;
    }
    C3DResource::Release(skeleton);
    device.Shutdown();
    DestroyWindow(hwnd);
    return status;
}
