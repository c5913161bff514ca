// Model files: versions and layouts through the resource manager, the
// upgrade of older versions, every broken variant refused with reason 3,
// and the tables a made model answers from (frames, attach entries, node
// rest matrices, the pose of an object).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/model/ModelData.h"
#include "engine/objects/ModelObject.h"
#include "tests/data/TestData.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/ModelFixture.h"
#include "tests/support/MemoryFiles.h"

namespace
{
const UINT kModelKind = 1;

void Set32(std::vector<BYTE>* f, UINT at, DWORD v)
{
    memcpy(&(*f)[at], &v, 4);
}
void Set16(std::vector<BYTE>* f, UINT at, WORD v)
{
    memcpy(&(*f)[at], &v, 2);
}

class CLoadResult : public IResourceRequest
{
public:
    ~CLoadResult() override { C3DResource::Release(resource); }
    void OnFinish(UINT) override { ++finishes; }
    void OnLoaded(C3DResource* r) override { resource = r; }
    void OnFailed(UINT, int why) override { reason = why; }
    BOOL IsCancelled(UINT) override { return FALSE; }

    C3DResource* resource = NULL;
    int reason = 0;
    int finishes = 0;
};

class ModelFileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_hwnd = CreateTestWindow(64, 64);
        s_device = new C3DDevice;
        DWORD error = 0;
        s_device->Create(s_hwnd, s_hwnd, NULL, &error);
    }
    static void TearDownTestSuite()
    {
        s_device->Shutdown();
        delete s_device;
        DestroyWindow(s_hwnd);
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_device->GetD3DDevice() != NULL) << "no Direct3D device";
        m_creator.SetDevice(s_device);
        ASSERT_TRUE(m_manager.Init(&m_files, 8));
        m_manager.SetCreator(kModelKind, &m_creator);
    }

    // Loads through the manager's asynchronous path; the model or NULL and the reason.
    CDXModelDataXKM2* Load(UINT id, const std::vector<BYTE>& bytes, CLoadResult* result)
    {
        m_files.files[id] = bytes;
        m_manager.Request(kModelKind, id, result);
        EXPECT_EQ(1, result->finishes);
        C3DResource* r = result->resource;
        return r ? static_cast<CDXModelDataXKM2*>(r->CastTo(CDXModelDataXKM2::s_typeId)) : NULL;
    }

    static HWND s_hwnd;
    static C3DDevice* s_device;
    CDXModelDataCreator m_creator;
    CMemoryFileManager m_files;
    CResourceManager m_manager;
};

HWND ModelFileTest::s_hwnd;
C3DDevice* ModelFileTest::s_device;

// The main image of a file as the reader splits it.
struct SSplit
{
    BOOL ok;
    std::vector<BYTE> image, vertices, indices;
};

SSplit Split(const std::vector<BYTE>& file)
{
    SSplit s;
    CRefBuffer image, vertices, indices;
    s.ok = SplitModelFile(file.data(), (UINT)file.size(), &image, &vertices, &indices);
    if (s.ok)
    {
        s.image.assign(image.GetData(), image.GetData() + image.GetSize());
        s.vertices.assign(vertices.GetData(), vertices.GetData() + vertices.GetSize());
        s.indices.assign(indices.GetData(), indices.GetData() + indices.GetSize());
    }
    return s;
}

// Bytes equal outside the file-offset fields (0x74-0x7F) and the given ranges.
void ExpectSameImage(const std::vector<BYTE>& a, const std::vector<BYTE>& b,
                     const std::vector<std::pair<UINT, UINT> >& ignored, const char* what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    for (UINT i = 0; i < a.size(); ++i)
    {
        BOOL skip = i >= 0x74 && i < 0x80;
        for (const std::pair<UINT, UINT>& r : ignored)
            skip = skip || (i >= r.first && i < r.first + r.second);
        if (!skip && a[i] != b[i])
        {
            ADD_FAILURE() << what << ": byte " << std::hex << i << " differs";
            return;
        }
    }
}
}  // namespace

TEST_F(ModelFileTest, VersionsAreUpgradedAndLayoutsReadTheSameModel)
{
    SModelFixture model = SampleModel();
    SFixturePositions at;
    const std::vector<BYTE> current = WriteModelFile(model, FIXTURE_BLOCKS_AFTER_HEAD, &at);
    const SSplit reference = Split(current);
    ASSERT_TRUE(reference.ok);
    // "0211" is used unchanged.
    ExpectSameImage(std::vector<BYTE>(current.begin(), current.begin() + at.mainSize), reference.image, {}, "0211");

    std::vector<std::pair<UINT, UINT> > filterFields;
    for (UINT i = 0; i < model.materials.size(); ++i)
        filterFields.push_back(std::make_pair(at.materials + 32 * i, 2u));
    struct SRow
    {
        const char* version;
        EFixtureLayout layout;
        BOOL filtersRewritten;
    } rows[] = {
        {"0211", FIXTURE_INDEX_BLOCK_FIRST, FALSE},
        {"0211", FIXTURE_WITH_TAIL, FALSE},
        {"0210", FIXTURE_BLOCKS_AFTER_HEAD, TRUE},
        {"0200", FIXTURE_BLOCKS_AFTER_HEAD, TRUE},
        {"0200", FIXTURE_INDEX_BLOCK_FIRST, TRUE},
        {"0200", FIXTURE_WITH_TAIL, TRUE},
    };
    UINT id = 10;
    for (const SRow& row : rows)
    {
        const std::string name = std::string(row.version) + " layout " + std::to_string(row.layout);
        model.version = row.version;
        const std::vector<BYTE> file = WriteModelFile(model, row.layout);
        ASSERT_FALSE(file.empty()) << name;
        const SSplit split = Split(file);
        ASSERT_TRUE(split.ok) << name;
        EXPECT_EQ(0, memcmp(&split.image[4], "0211", 4)) << name;
        EXPECT_EQ(reference.vertices, split.vertices) << name;
        EXPECT_EQ(reference.indices, split.indices) << name;
        // Filter fields aside, the same image as the current twin.
        ExpectSameImage(reference.image, split.image, filterFields, name.c_str());
        for (UINT i = 0; i < model.materials.size(); ++i)
        {
            DWORD flags;
            memcpy(&flags, &split.image[at.materials + 32 * i], 4);
            const DWORD original = model.materials[i].flags;
            EXPECT_EQ(row.filtersRewritten ? ((original & ~0xFF00u) | 0x2200u) : original, flags) << name << " " << i;
        }
        CLoadResult result;
        CDXModelDataXKM2* made = Load(id++, file, &result);
        ASSERT_TRUE(made != NULL) << name << " reason " << result.reason;
        EXPECT_EQ(2u, made->GetMeshCount());
        EXPECT_EQ(2u, made->GetFrameCount());
        EXPECT_EQ(2u, made->GetDrawPartCount(0));
        EXPECT_EQ(1u, made->GetDrawPartCount(1));
        // Made: the load tag is set and every mesh has its buffers with the creator's usage.
        WORD tag;
        memcpy(&tag, made->GetImage() + 0x12, 2);
        EXPECT_EQ(1, tag) << name;
        for (UINT i = 0; i < made->GetMeshCount(); ++i)
        {
            EXPECT_TRUE(made->GetMesh(i).vertexBuffer != NULL) << name;
            EXPECT_TRUE(made->GetMesh(i).indexBuffer != NULL) << name;
            EXPECT_EQ((DWORD)D3DUSAGE_WRITEONLY, made->GetMesh(i).usage & ~(DWORD)D3DUSAGE_SOFTWAREPROCESSING);
        }
    }
}

TEST_F(ModelFileTest, BrokenFilesGiveNoModelAndReasonThree)
{
    const SModelFixture model = SampleModel();
    SFixturePositions at;
    const std::vector<BYTE> good = WriteModelFile(model, FIXTURE_BLOCKS_AFTER_HEAD, &at);
    const UINT mesh1 = at.meshes + kMeshRecordSize;
    const UINT part0 = at.parts[0][0], part1 = at.parts[0][1];
    typedef std::function<void(std::vector<BYTE>*)> Mutation;
    struct SRow
    {
        const char* name;
        Mutation mutate;
    } rows[] = {
        {"another magic", [](std::vector<BYTE>* f) { (*f)[3] = 'X'; }},
        {"version 0199", [](std::vector<BYTE>* f) { memcpy(&(*f)[4], "0199", 4); }},
        {"tagged as relocated", [](std::vector<BYTE>* f) { Set16(f, 0x12, 1); }},
        {"shorter than its header", [](std::vector<BYTE>* f) { f->resize(100); }},
        {"cut in half", [](std::vector<BYTE>* f) { f->resize(f->size() / 2); }},
        {"blocks larger than the file",
         [](std::vector<BYTE>* f) { Set32(f, 0x40, 0xFFFFFFF0u); }},
        {"vertex block past the end", [&](std::vector<BYTE>* f) { Set32(f, 0x74, (DWORD)f->size() - 8); }},
        {"vertex block offset wraps", [](std::vector<BYTE>* f) { Set32(f, 0x74, 0xFFFFFFF0u); }},
        {"mesh count beyond the image", [](std::vector<BYTE>* f) { Set16(f, 0x2C, 0xFFFF); }},
        {"vertex range wraps", [&](std::vector<BYTE>* f) { Set32(f, mesh1 + 0x08, 0x10000000u); }},
        {"vertex offset past the block", [&](std::vector<BYTE>* f) { Set32(f, mesh1 + 0x0C, 0xFFFFFFF0u); }},
        {"stride below the vertex format", [&](std::vector<BYTE>* f) { Set32(f, mesh1 + 0x04, 8); }},
        {"index range past the block", [&](std::vector<BYTE>* f) { Set32(f, mesh1 + 0x20, 0x40000000u); }},
        {"index beyond the vertices",
         [&](std::vector<BYTE>* f) { Set16(f, at.mainSize + 4 * 16 + 4 * 20 + 2, 4); }},
        {"frame count beyond the image", [](std::vector<BYTE>* f) { Set16(f, 0x30, 0x7FFF); }},
        {"frame parent out of range", [&](std::vector<BYTE>* f) { Set16(f, at.frames + 44 + 2, 2); }},
        {"frame parents in a cycle", [&](std::vector<BYTE>* f) { Set16(f, at.frames + 2, 1); }},
        {"material count beyond the image", [](std::vector<BYTE>* f) { Set16(f, 0x34, 0x7FFF); }},
        {"part with no layer", [&](std::vector<BYTE>* f) { Set16(f, part0 + 0x0C, 0); }},
        {"part with nine layers", [&](std::vector<BYTE>* f) { Set16(f, part0 + 0x0C, 9); }},
        {"part mesh out of range", [&](std::vector<BYTE>* f) { Set16(f, part0 + 0x06, 2); }},
        {"layer material out of range", [&](std::vector<BYTE>* f) { Set16(f, part0 + 0x10, 2); }},
        {"bone node beyond the tables", [&](std::vector<BYTE>* f) { Set16(f, part1 + 0x22, 0xFFFE); }},
        {"node names a missing frame", [&](std::vector<BYTE>* f) { Set16(f, at.nodes + 8 + 2, 7); }},
        {"colour material out of range",
         [&](std::vector<BYTE>* f) {
             Set32(f, part0, kPartOwnColorMaterial);
             Set16(f, part0 + 0x08, 1);
         }},
        {"layer animation out of range",
         [&](std::vector<BYTE>* f) {
             Set32(f, at.materials + 32, kMaterialTextured | kMaterialAnimated);
             Set16(f, at.materials + 32 + 6, 1);
         }},
        {"primitive group count beyond the image", [&](std::vector<BYTE>* f) { Set32(f, part0 + 0x28, 0x0FFFFFFF); }},
        {"primitive group past the indices", [&](std::vector<BYTE>* f) { Set32(f, part0 + 0x2C + 16, 3); }},
        {"primitive group past the vertices", [&](std::vector<BYTE>* f) { Set32(f, part0 + 0x2C + 8, 5); }},
        {"primitive type unknown", [&](std::vector<BYTE>* f) { Set32(f, part0 + 0x2C, 0); }},
        {"part table entry past the image", [&](std::vector<BYTE>* f) { Set32(f, at.partTables[0], 0x7FFFFFF0); }},
        {"opaque count beyond the image", [](std::vector<BYTE>* f) { Set32(f, 0x38, 0x40000000u); }},
        {"attach count beyond the image", [&](std::vector<BYTE>* f) { Set16(f, at.attach + 6, 0x7FFF); }},
        {"colour table entry past the image", [&](std::vector<BYTE>* f) { Set32(f, at.colorTable, at.mainSize); }},
    };
    UINT id = 100;
    for (const SRow& row : rows)
    {
        std::vector<BYTE> file = good;
        row.mutate(&file);
        CLoadResult result;
        EXPECT_TRUE(Load(id, file, &result) == NULL) << row.name;
        EXPECT_EQ(IResourceRequest::kFailedCreate, result.reason) << row.name;
        // The synchronous path refuses it the same way.
        EXPECT_TRUE(m_manager.Acquire(kModelKind, id) == NULL) << row.name;
        ++id;
    }
    // The unbroken file loads.
    CLoadResult result;
    EXPECT_TRUE(Load(id, good, &result) != NULL);
}

TEST_F(ModelFileTest, CreatorWithoutDeviceOrChainMakesNothing)
{
    const std::vector<BYTE> file = WriteModelFile(SampleModel());
    CDXModelDataCreator idle;
    CWinMemFile memory(file.data(), (DWORD)file.size());
    EXPECT_TRUE(idle.Create(&memory) == NULL);
    // One buffer is no chain.
    CRefBuffer one;
    ASSERT_TRUE(one.Allocate((UINT)file.size()));
    memcpy(one.GetData(), file.data(), file.size());
    EXPECT_TRUE(m_creator.CreateFromBuffer(one) == NULL);
    // A chain that was made once carries the load tag: not made again.
    CWinMemFile again(file.data(), (DWORD)file.size());
    CRefBuffer chain;
    ASSERT_TRUE(m_creator.ReadFile(&again, &chain));
    C3DResource* first = m_creator.CreateFromBuffer(chain);
    ASSERT_TRUE(first != NULL);
    EXPECT_TRUE(m_creator.CreateFromBuffer(chain) == NULL);
    m_creator.Destroy(first);
}

TEST_F(ModelFileTest, FramesAttachEntriesAndRestMatricesComeFromTheTables)
{
    SModelFixture model = SampleModel();
    const D3DXQUATERNION turn(0, 0.38268343f, 0, 0.92387953f);  // 45 degrees about y
    model.frames[1] = Frame(0, D3DXVECTOR3(1, 2, 3), turn, D3DXVECTOR3(2, 1, 1));
    CLoadResult result;
    CDXModelDataXKM2* made = Load(1, WriteModelFile(model), &result);
    ASSERT_TRUE(made != NULL);

    // Frame records: translation at 0x04, rotation at 0x10, scale at 0x20.
    CModelObject object;
    object.SetModelData(made);
    ASSERT_EQ(2u, object.GetNodeSet().m_count);
    D3DXMATRIX s, r, t, expected;
    D3DXMatrixScaling(&s, 2, 1, 1);
    D3DXMatrixRotationQuaternion(&r, &turn);
    D3DXMatrixTranslation(&t, 1, 2, 3);
    expected = s * r * t;
    const D3DXMATRIX& world = object.GetNodeMatrix(1)->m_world;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(((const float*)expected)[i], ((const float*)world)[i], 1e-4f) << i;
    CModelNodeSet pose;
    EXPECT_TRUE(made->InitPose(&pose));
    EXPECT_EQ(2u, pose.m_count);

    // Attach entries; past the count FALSE.
    EXPECT_EQ(2u, made->GetAttachCount());
    int own = -1, owner = -1;
    EXPECT_TRUE(made->GetAttachEntry(1, &own, &owner));
    EXPECT_EQ(1, own);
    EXPECT_EQ(4, owner);
    EXPECT_FALSE(made->GetAttachEntry(2, &own, &owner));
    EXPECT_FALSE(made->GetAttachEntry(-1, &own, &owner));

    // Node 1's rest matrix: its first frame's entry, then its parent's.
    D3DXMATRIX rest;
    made->GetNodeRestMatrix(1, &rest);
    D3DXMATRIX bind1;
    D3DXMatrixTranslation(&bind1, -1, 0, 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(((const float*)bind1)[i], ((const float*)rest)[i], 1e-6f) << i;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    made->GetNodeRestMatrix(100000, &rest);
    EXPECT_EQ(identity, rest);

    // A layer animation gives each object its clock.
    CModelPrimBuffer* param = NULL;
    EXPECT_TRUE(made->CreateTextureParam(&param));
    ASSERT_TRUE(param != NULL);
    param->Update(&object, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, static_cast<CXKM2TextueTransformParam*>(param)->m_time);
    EXPECT_EQ(1u, static_cast<CXKM2TextueTransformParam*>(param)->m_counter);
    delete param;

    // Without an attach table: one entry for a model with frames, own frame 0.
    model.hasAttachTable = FALSE;
    model.layerAnimations.clear();
    CLoadResult plain;
    CDXModelDataXKM2* bare = Load(2, WriteModelFile(model), &plain);
    ASSERT_TRUE(bare != NULL);
    EXPECT_EQ(1u, bare->GetAttachCount());
    own = 5;
    EXPECT_FALSE(bare->GetAttachEntry(0, &own, &owner));
    EXPECT_EQ(0, own);
    CModelPrimBuffer* none = NULL;
    EXPECT_TRUE(bare->CreateTextureParam(&none));
    EXPECT_TRUE(none == NULL);
}

namespace
{
std::vector<std::pair<UINT, UINT> > MaterialFlagFields(const std::vector<BYTE>& image)
{
    DWORD table;
    WORD count;
    memcpy(&table, &image[0x64], 4);
    memcpy(&count, &image[0x34], 2);
    std::vector<std::pair<UINT, UINT> > fields;
    for (UINT i = 0; i < count; ++i)
        fields.push_back(std::make_pair(table + 32 * i, 2u));
    return fields;
}
}  // namespace

TEST_F(ModelFileTest, KitModelsLoadInEveryVersion)
{
    const std::vector<std::string> current = GeneratedFiles("samples/models", "*_0211.xkmd");
    ASSERT_FALSE(current.empty()) << "no generated kit models in " << (const char*)DataPath("samples/models");
    UINT id = 1000;
    for (const std::string& name : current)
    {
        const std::string base = name.substr(0, name.size() - strlen("_0211.xkmd"));
        const SSplit reference = Split(ReadDataFile(("samples/models/" + name).c_str()));
        ASSERT_TRUE(reference.ok) << name;
        for (const char* version : {"0211", "0210", "0200"})
        {
            const std::string file = "samples/models/" + base + "_" + version + ".xkmd";
            const std::vector<BYTE> bytes = ReadDataFile(file.c_str());
            ASSERT_FALSE(bytes.empty()) << file;
            const SSplit split = Split(bytes);
            ASSERT_TRUE(split.ok) << file;
            EXPECT_EQ(reference.vertices, split.vertices) << file;
            EXPECT_EQ(reference.indices, split.indices) << file;
            ExpectSameImage(reference.image, split.image,
                            strcmp(version, "0211") == 0 ? std::vector<std::pair<UINT, UINT> >()
                                                         : MaterialFlagFields(reference.image),
                            file.c_str());
            CLoadResult result;
            EXPECT_TRUE(Load(id++, bytes, &result) != NULL) << file << " reason " << result.reason;
        }
    }
    // Every other generated model (the fixed models among them) loads too.
    for (const std::string& name : GeneratedFiles("samples/models", "*.xkmd"))
    {
        CLoadResult result;
        EXPECT_TRUE(Load(id++, ReadDataFile(("samples/models/" + name).c_str()), &result) != NULL)
            << name << " reason " << result.reason;
    }
}

TEST_F(ModelFileTest, KitBrokenModelsAreRefusedWithReasonThree)
{
    const std::vector<std::string> broken = GeneratedFiles("broken/models", "*.xkmd");
    ASSERT_FALSE(broken.empty()) << "no generated broken models in " << (const char*)DataPath("broken/models");
    UINT id = 5000;
    for (const std::string& name : broken)
    {
        CLoadResult result;
        EXPECT_TRUE(Load(id, ReadDataFile(("broken/models/" + name).c_str()), &result) == NULL) << name;
        EXPECT_EQ(IResourceRequest::kFailedCreate, result.reason) << name;
        ++id;
    }
}
