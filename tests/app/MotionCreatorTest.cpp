// The motion creator through the resource manager: curve and per-frame files
// become their motions at kind 2, every other image is no motion and a
// request for it fails with reason 3.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/resources/ResourceCreators.h"
#include "engine/motion/MotionDataFCV.h"
#include "engine/motion/MotionDataTOD2.h"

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

// Reads at once: every request is served inside RequestFile.
class CImmediateFiles : public IFileManager
{
public:
    void RequestFile(UINT id, IFileRequest* request) override
    {
        if (request->IsCancelled(id))
        {
            request->OnFinish(id);
            return;
        }
        CRefBuffer data;
        IFile* file = OpenFile(id);
        if (file && request->ReadFile(id, file, &data))
            request->OnFileLoaded(id, &data);
        else
            request->OnFileError(id, 7);
        CloseFile(file);
        request->OnFinish(id);
    }
    IFile* OpenFile(UINT id) override
    {
        std::map<UINT, std::string>::iterator it = files.find(id);
        return it == files.end() ? NULL : new CWinMemFile(it->second.data(), static_cast<DWORD>(it->second.size()));
    }
    void CloseFile(IFile* file) override { delete file; }
    std::map<UINT, std::string> files;
};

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
    CImmediateFiles files;
    files.files[1] = CurveFile("FCVD");
    files.files[2] = FrameFile();
    files.files[3] = CurveFile("FCSD");
    files.files[4] = CurveFile("FCVQ");
    files.files[5] = CurveFile("XKMD");
    std::string marked = FrameFile();
    marked[0x10] = 1;  // arrives as if relocated
    files.files[6] = marked;
    std::string broken = CurveFile("FCVD");
    broken[0x24] = 3;  // quadratic without piece
    files.files[7] = broken;
    files.files[8] = FrameFile().substr(0, 0x48);  // record cut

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
