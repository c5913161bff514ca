// The motion creator through the resource manager: curve and per-frame files
// become their motions at kind 2, every other image is no motion and a
// request for it fails with reason 3; the same over the generated kit's
// motions, its samples of each form and its damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/resources/ResourceCreators.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ModelObject.h"
#include "engine/model/ModelData.h"
#include "tests/data/TestData.h"
#include "tests/support/MemoryFiles.h"

namespace
{
const UINT kMotionKind = 2;

void Put16(std::string* s, size_t at, unsigned v)
{
    (*s)[at] = static_cast<char>(v & 0xFF);
    (*s)[at + 1] = static_cast<char>(v >> 8);
}

// One curve of one linear key (channel 0, target 0) at offset 0x20.
std::string CurveFile(const char* tag)
{
    std::string s(0x38, '\0');
    s.replace(0, 4, tag);
    Put16(&s, 0x0C, 1);  // frame count
    Put16(&s, 0x0E, 1);  // curve count
    s[0x10] = 2;         // curve at 2 x 16
    s[0x24] = 1;         // linear
    Put16(&s, 0x30, 2);  // key distance
    return s;
}

// One block at 0x30 with one scale record of target 0.
std::string FrameFile()
{
    std::string s(0x50, '\0');
    s.replace(0, 4, "TOD2");
    Put16(&s, 0x1C, 1);
    s[0x20] = 3;
    s[0x34] = 1;     // record count
    s[0x4E] = 1;     // size
    s[0x4F] = 3;     // scale
    return s;
}

class CFailures : public IResourceRequest
{
public:
    void OnFinish(UINT) override { ++finishes; }
    void OnLoaded(C3DResource* resource) override { C3DResource::Release(resource); loaded = true; }
    void OnFailed(UINT, int r) override { reason = r; }
    BOOL IsCancelled(UINT) override { return FALSE; }
    int finishes = 0;
    int reason = 0;
    bool loaded = false;
};
}  // namespace

TEST(MotionCreatorTest, CurveAndFrameFilesBecomeMotionsOthersFailWithReason3)
{
    CMemoryFileManager files;
    files.Put(1, CurveFile("FCVD"));
    files.Put(2, FrameFile());
    files.Put(3, CurveFile("FCSD"));
    files.Put(4, CurveFile("FCVQ"));
    files.Put(5, CurveFile("XKMD"));
    std::string marked = FrameFile();
    marked[0x10] = 1;  // arrives as if relocated
    files.Put(6, marked);
    std::string broken = CurveFile("FCVD");
    broken[0x24] = 3;  // quadratic without piece
    files.Put(7, broken);
    files.Put(8, FrameFile().substr(0, 0x48));  // record cut

    CResourceManager manager;
    ASSERT_TRUE(manager.Init(&files, 8));
    CMotionDataCreator creator;
    manager.SetCreator(kMotionKind, &creator);

    C3DResource* curve = manager.Acquire(kMotionKind, 1);
    ASSERT_TRUE(curve != NULL);
    CMotionDataFCV* fcv = static_cast<CMotionDataFCV*>(curve->CastTo(CMotionDataFCV::s_typeId));
    ASSERT_TRUE(fcv != NULL);
    EXPECT_TRUE(curve->CastTo(CMotionData::s_typeId) != NULL);
    EXPECT_EQ(60.0f, fcv->GetFrameRate());
    EXPECT_EQ(0.0f, fcv->GetScaleFactor());
    DWORD tag = 0;
    fcv->GetFormatTag(&tag);
    EXPECT_EQ(0, memcmp(&tag, "FCVD", 4));
    C3DResource* frames = manager.Acquire(kMotionKind, 2);
    ASSERT_TRUE(frames != NULL);
    EXPECT_TRUE(frames->CastTo(CMotionDataTOD2::s_typeId) != NULL);
    EXPECT_EQ(1u, static_cast<CMotionData*>(frames->CastTo(CMotionData::s_typeId))->GetFrameCount());
    EXPECT_EQ(0, C3DResource::Release(curve));
    EXPECT_EQ(NULL, manager.Find(kMotionKind, 1));
    EXPECT_EQ(0, C3DResource::Release(frames));

    for (UINT id = 3; id <= 8; ++id)
    {
        EXPECT_EQ(NULL, manager.Acquire(kMotionKind, id)) << id;
        CFailures failures;
        manager.Request(kMotionKind, id, &failures);
        EXPECT_EQ(IResourceRequest::kFailedCreate, failures.reason) << id;
        EXPECT_FALSE(failures.loaded) << id;
        EXPECT_EQ(1, failures.finishes) << id;
    }
}

// The generated kit's motions through the creator: every body and face motion
// (its loose copy), the samples of each form and the damaged files.
namespace
{
std::string ReadGenerated(const std::string& relative)
{
    const std::vector<BYTE> bytes = ReadDataFile(relative.c_str());
    return std::string(bytes.begin(), bytes.end());
}

WORD Stored16(const std::string& file, size_t at)
{
    return file.size() < at + 2 ? 0 : static_cast<WORD>(static_cast<BYTE>(file[at]) | static_cast<BYTE>(file[at + 1]) << 8);
}

// Files by id, each made by the creator through the manager.
class CKitMotions
{
public:
    CKitMotions()
    {
        EXPECT_TRUE(m_manager.Init(&m_files, 8));
        m_manager.SetCreator(kMotionKind, &m_creator);
    }
    // The motion (a reference the caller releases) or NULL with the reason of
    // the failed request.
    CMotionData* Make(UINT id, const std::string& bytes, int* reason)
    {
        m_files.Put(id, bytes);
        *reason = 0;
        C3DResource* r = m_manager.Acquire(kMotionKind, id);
        if (r)
            return static_cast<CMotionData*>(r->CastTo(CMotionData::s_typeId));
        CFailures request;
        m_manager.Request(kMotionKind, id, &request);
        EXPECT_FALSE(request.loaded) << id;
        *reason = request.reason;
        return NULL;
    }

private:
    CMemoryFileManager m_files;
    CResourceManager m_manager;
    CMotionDataCreator m_creator;
};

// A skeleton of n frames at rest (identity scale and rotation, frame i at
// (i, i, i) under frame i - 1).
struct SSkeletonObject
{
    explicit SSkeletonObject(WORD n)
    {
        std::vector<SModelFrameRecord> frames(n);
        for (WORD i = 0; i < n; ++i)
        {
            SModelFrameRecord& f = frames[i];
            memset(&f, 0, sizeof(f));
            f.parent = i == 0 ? kNoParentFrame : static_cast<WORD>(i - 1);
            f.scale[0] = f.scale[1] = f.scale[2] = 1.0f;
            f.rotation[3] = 1.0f;
            f.translation[0] = f.translation[1] = f.translation[2] = static_cast<float>(i);
        }
        CDXModelDataBase* model = new CDXModelDataBase;
        model->SetFrames(frames.data(), n);
        object.SetModelData(model);
        C3DResource::Release(model);
    }
    CModelObject object;
};

bool FiniteMatrix(const D3DXMATRIX& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c]))
                return false;
    return true;
}
}  // namespace

TEST(MotionCreatorTest, EveryKitMotionIsMadeWithTheFramesItsFileStores)
{
    const std::vector<std::string> names = GeneratedFiles("samples/motions/kit", "*.bin");
    ASSERT_GE(names.size(), 200u) << "no generated kit motions in " << (const char*)DataPath("samples/motions/kit");
    CKitMotions motions;
    size_t bodies = 0, faces = 0;
    for (const std::string& name : names)
    {
        const UINT id = static_cast<UINT>(strtoul(name.c_str(), NULL, 16));
        const std::string bytes = ReadGenerated("samples/motions/kit/" + name);
        ASSERT_GE(bytes.size(), 0x20u) << name;
        const bool curves = bytes.compare(0, 4, "FCVD") == 0;
        ASSERT_TRUE(curves || bytes.compare(0, 4, "TOD2") == 0) << name;
        (id >> 16 == 0xC9 ? bodies : faces) += 1;
        int reason = 0;
        CMotionData* motion = motions.Make(id, bytes, &reason);
        ASSERT_TRUE(motion != NULL) << name << " reason " << reason;
        EXPECT_EQ(Stored16(bytes, curves ? 0x0C : 0x1C), motion->GetFrameCount()) << name;
        EXPECT_EQ(curves ? static_cast<UINT>(kMotionKindCurvePose) : static_cast<UINT>(kMotionKindFramePose),
                  motion->GetKind())
            << name;
        EXPECT_FALSE(motion->IsCameraMotion()) << name;
        EXPECT_EQ(60.0f, motion->GetFrameRate()) << name;
        C3DResource::Release(motion);
    }
    EXPECT_GT(bodies, 0u);
    EXPECT_GT(faces, 0u);
}

TEST(MotionCreatorTest, KitSamplesOfEachFormGetTheirKind)
{
    struct SRow
    {
        const char* file;
        UINT kind;
        bool made;
    };
    const SRow rows[] = {
        {"fcvd_interpolations.bin", kMotionKindCurvePose, true},
        {"fcvd_camera.bin", kMotionKindCurveCamera, true},
        {"fcvd_family17.bin", kMotionKindCurveFamily, true},
        {"tod2_pose.bin", kMotionKindFramePose, true},
        {"tod2_camera6.bin", kMotionKindFrameCamera6, true},
        {"tod2_camera7.bin", kMotionKindFrameCamera78, true},
        {"tod2_camera8.bin", kMotionKindFrameCamera78, true},
        {"fcsd.bin", kMotionKindSeparate, false},
        {"fcvq.bin", kMotionKindSeparate, false},
    };
    CKitMotions motions;
    UINT id = 100;
    for (const SRow& row : rows)
    {
        std::string bytes = ReadGenerated(std::string("samples/motions/") + row.file);
        ASSERT_FALSE(bytes.empty()) << row.file;
        // The index decides the kind; only the creator's forms become motions.
        std::vector<BYTE> copy(bytes.begin(), bytes.end());
        SMotionChannelIndex index;
        EXPECT_EQ(1, PrepareMotionChannels(&index, copy.data(), static_cast<UINT>(copy.size()))) << row.file;
        EXPECT_EQ(row.kind, index.kind) << row.file;
        ReleaseMotionChannels(&index);
        EXPECT_EQ(bytes, std::string(copy.begin(), copy.end())) << row.file;

        int reason = 0;
        CMotionData* motion = motions.Make(id++, bytes, &reason);
        EXPECT_EQ(row.made, motion != NULL) << row.file;
        if (motion == NULL)
        {
            EXPECT_EQ(IResourceRequest::kFailedCreate, reason) << row.file;
            continue;
        }
        EXPECT_EQ(row.kind, motion->GetKind()) << row.file;
        const bool camera = row.kind == kMotionKindCurveCamera || row.kind == kMotionKindFrameCamera6 ||
                            row.kind == kMotionKindFrameCamera78;
        EXPECT_EQ(camera, motion->IsCameraMotion() != FALSE) << row.file;
        C3DResource::Release(motion);
    }
}

TEST(MotionCreatorTest, DamagedMotionsAreRefusedOrSampledSafely)
{
    // As the generator's table of broken variants says: refused files fail
    // with reason 3, borne ones are made and sampled without harm.
    struct SRow
    {
        const char* file;
        bool made;
    };
    const SRow rows[] = {
        {"fcsd_cut_12.bin", false},
        {"fcvd_channel_99.bin", true},
        {"fcvd_curve_count_past_end.bin", false},
        {"fcvd_curve_offset_past_end.bin", false},
        {"fcvd_family17_target_3.bin", true},
        {"fcvd_interpolation_4.bin", false},
        {"fcvd_key_distance_0.bin", true},
        {"fcvd_last_key_short.bin", true},
        {"fcvd_piece_count_past_end.bin", false},
        {"fcvd_quadratic_no_piece.bin", false},
        {"fcvq_cut_12.bin", false},
        {"tod2_block_offset_past_end.bin", false},
        {"tod2_frame_count_0.bin", true},
        {"tod2_record_count_past_block.bin", false},
        {"tod2_record_size_0.bin", true},
        {"tod2_record_type_5.bin", true},
        {"tod2_relocated_set.bin", false},
    };
    // Every generated broken motion has its row.
    std::vector<std::string> listed;
    for (const SRow& row : rows)
        listed.push_back(row.file);
    EXPECT_EQ(listed, GeneratedFiles("broken/motions", "*.bin"));

    CKitMotions motions;
    UINT id = 200;
    for (const SRow& row : rows)
    {
        const std::string bytes = ReadGenerated(std::string("broken/motions/") + row.file);
        ASSERT_FALSE(bytes.empty()) << row.file;
        int reason = 0;
        CMotionData* motion = motions.Make(id++, bytes, &reason);
        if (!row.made)
        {
            EXPECT_TRUE(motion == NULL) << row.file;
            EXPECT_EQ(IResourceRequest::kFailedCreate, reason) << row.file;
            C3DResource::Release(motion);
            continue;
        }
        ASSERT_TRUE(motion != NULL) << row.file << " reason " << reason;
        const bool frames = bytes.compare(0, 4, "TOD2") == 0;
        const float length = motion->GetLength();
        for (float t : {-1.0f, 0.0f, 0.5f * length, length + 0.5f, 1e9f})
        {
            SSkeletonObject skeleton(24);
            motion->ApplyPose(&skeleton.object, t);
            motion->BlendPose(&skeleton.object, t, 0.5f);
            skeleton.object.GetNodeSet().UpdateAll(NULL);
            for (UINT n = 0; n < skeleton.object.GetNodeSet().m_count; ++n)
                EXPECT_TRUE(FiniteMatrix(skeleton.object.GetNodeSet().m_pNodes[n].m_world))
                    << row.file << " at " << t << " node " << n;
            CCamera camera;
            motion->ApplyCamera(&camera, t);
            EXPECT_TRUE(std::isfinite(camera.GetEye().x) && std::isfinite(camera.GetViewScale()))
                << row.file << " at " << t;
            // Sampling reads the image and writes nothing into it (the
            // per-frame form keeps its relocated mark while indexed).
            const CRefBuffer& image = motion->GetImage();
            std::string now(reinterpret_cast<const char*>(image.GetData()), image.GetSize());
            if (frames)
                now[0x10] = bytes[0x10];
            EXPECT_EQ(bytes, now) << row.file << " at " << t;
        }
        C3DResource::Release(motion);
    }
}
