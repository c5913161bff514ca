// The effect system and its elements: the bucket queue and item limit,
// element slots, texture registrations, connectors, auto-release, element
// timing, command routing and building from effect data with stand-in
// pieces that record what they are asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/EffectSystem.h"

namespace
{
std::vector<std::string> g_log;
std::vector<SEffectRenderItem*> g_drawn;

const DWORD kRefusedPiece = 100;   // the factory makes none
const DWORD kRefusingPiece = 101;  // refuses its record

class CTestPiece : public IEffectPiece
{
public:
    explicit CTestPiece(DWORD type) : m_type(type), m_playing(TRUE), m_updates(0) {}
    ~CTestPiece() override { g_log.push_back("delete " + Name()); }
    BOOL Initialize(const SEffectPieceRecord*, CEffectMemory*) override { return m_type != kRefusingPiece; }
    void Reset() override { g_log.push_back("reset " + Name()); }
    void Submit(IEffectEngine*, CEffectCamera*) override { g_log.push_back("submit " + Name()); }
    void Update(float dt) override
    {
        ++m_updates;
        g_log.push_back("update " + Name() + " " + std::to_string(dt).substr(0, 4));
    }
    void Command(int code, const void*) override
    {
        g_log.push_back("command " + Name() + " " + std::to_string(code & 0xFF));
    }
    void Start(const void*) override { g_log.push_back("start " + Name()); }
    void Terminate() override
    {
        m_playing = FALSE;
        g_log.push_back("terminate " + Name());
    }
    BOOL IsPlaying() override { return m_playing; }

    std::string Name() const { return "p" + std::to_string(m_type); }
    DWORD m_type;
    BOOL m_playing;
    int m_updates;
};

class CTestPieceFactory : public IEffectPieceFactory
{
public:
    IEffectPiece* Create(DWORD type) override { return type == kRefusedPiece ? NULL : new CTestPiece(type); }
};

// A connector that answers with a translation by the point it is asked for.
class CRecordingConnector : public orx::IConnector
{
public:
    UINT GetTypeID() const override { return 0; }
    BOOL IsTypeOf(UINT) const override { return FALSE; }
    BOOL IsExactType(UINT) const override { return FALSE; }
    void* CastTo(UINT) override { return NULL; }
    const void* CastTo(UINT) const override { return NULL; }
    void GetMatrix(D3DXMATRIX* out, int point) override { D3DXMatrixTranslation(out, (float)point, 0, 0); }
    void GetInverseMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void TransformVector(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void MultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override
    {
        points.push_back(point);
        D3DXMATRIX m;
        GetMatrix(&m, point);
        D3DXMatrixMultiply(out, in, &m);
    }
    std::vector<int> points;
};

class CCountedResource : public C3DResource
{
};

struct SElementSpec
{
    float delay;
    float endTime;
    std::vector<DWORD> pieces;
};

void Put32(std::vector<BYTE>* out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out->push_back((BYTE)(v >> (8 * i)));
}

void PutFloat(std::vector<BYTE>* out, float f)
{
    DWORD v;
    memcpy(&v, &f, 4);
    Put32(out, v);
}

CEffectData* MakeEffect(const std::vector<SElementSpec>& elements, DWORD badOffset = 0)
{
    std::vector<BYTE> blocks;
    std::vector<DWORD> offsets;
    const DWORD headerBytes = 4 + 4 * (DWORD)elements.size();
    for (const SElementSpec& e : elements)
    {
        offsets.push_back(headerBytes + (DWORD)blocks.size());
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        for (int i = 0; i < 16; ++i)
            PutFloat(&blocks, ((const float*)m)[i]);
        PutFloat(&blocks, e.delay);
        PutFloat(&blocks, e.endTime);
        Put32(&blocks, (DWORD)e.pieces.size());
        for (DWORD type : e.pieces)
        {
            Put32(&blocks, type);
            Put32(&blocks, 4);
            Put32(&blocks, 0xABCD);
        }
    }
    std::vector<BYTE> image;
    Put32(&image, (DWORD)elements.size());
    for (size_t i = 0; i < offsets.size(); ++i)
        Put32(&image, badOffset && i + 1 == offsets.size() ? badOffset : offsets[i]);
    image.insert(image.end(), blocks.begin(), blocks.end());
    CEffectData* data = new CEffectData;
    data->SetImage(image.data(), image.size());
    return data;
}

void RecordDraw(CEffectDevice*, SEffectRenderItem* item)
{
    g_drawn.push_back(item);
}

class EffectSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        g_drawn.clear();
        m_previousFactory = SetEffectPieceFactory(&m_factory);
        // A device object without a Direct3D device: enough to queue and
        // draw through the recording routine.
        ASSERT_TRUE(m_system.Initialize(&m_device, 4096, 32, 32));
        m_system.GetEffectDevice().m_drawRoutines[1] = RecordDraw;
    }
    void TearDown() override
    {
        m_system.Shutdown();
        SetEffectPieceFactory(m_previousFactory);
        C3DResource::Release(m_one);
        C3DResource::Release(m_two);
        C3DResource::Release(m_single);
    }

    CEffectGroup* Create(CEffectData* data, BOOL autoRelease = FALSE)
    {
        return m_system.CreateEffect(data, &m_texture, autoRelease);
    }

    CTestPieceFactory m_factory;
    IEffectPieceFactory* m_previousFactory;
    C3DDevice m_device;
    CEffectSystem m_system;
    CCountedResource m_texture;
    CEffectData* m_one = MakeEffect({{0, -1, {1}}});
    CEffectData* m_two = MakeEffect({{0, -1, {1}}, {0, -1, {2}}});
    CEffectData* m_single = MakeEffect({{0, -1, {}}});
};

TEST_F(EffectSystemTest, KeysLandInTheirBucketsAndOutsideKeysAreDropped)
{
    struct Case
    {
        float key;
        int bucket;  // -1: dropped
    };
    const Case cases[] = {{0.0f, 0}, {0.99999f, 4095}, {0.5f, 2048}, {1.0f, -1}, {-0.001f, -1}, {0.99999994f, 4095}};
    ASSERT_TRUE(m_system.PrepareRender());
    SEffectRenderItem items[6] = {};
    UINT queued = 0;
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(cases[i].key);
        m_system.Submit(&items[i], cases[i].key);
        if (cases[i].bucket >= 0)
        {
            ++queued;
            BOOL found = FALSE;
            for (SEffectRenderItem* p = m_system.GetBucket((UINT)cases[i].bucket); p; p = p->next)
                found |= p == &items[i];
            EXPECT_TRUE(found);
        }
        EXPECT_EQ(queued, m_system.GetQueuedCount());
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    m_system.Submit(&items[3], nan);
    EXPECT_EQ(queued, m_system.GetQueuedCount());
}

TEST_F(EffectSystemTest, QueueDrawsFarBucketsFirstAndDropsTheFarthestOverTheLimit)
{
    SEffectRenderItem items[7] = {};
    for (SEffectRenderItem& item : items)
        item.kind = 1;
    ASSERT_TRUE(m_system.PrepareRender());
    for (int i = 0; i < 5; ++i)
        m_system.Submit(&items[i], 0.75f);
    m_system.Submit(&items[6], 0.25f);
    // Each later equal item goes right after the bucket's first one.
    std::vector<SEffectRenderItem*> order;
    for (SEffectRenderItem* p = m_system.GetBucket(3072); p; p = p->next)
        order.push_back(p);
    EXPECT_EQ((std::vector<SEffectRenderItem*>{&items[0], &items[4], &items[3], &items[2], &items[1]}), order);

    m_system.RenderQueued();
    EXPECT_EQ((std::vector<SEffectRenderItem*>{&items[0], &items[4], &items[3], &items[2], &items[1], &items[6]}),
              g_drawn);

    g_drawn.clear();
    m_system.SetItemLimit(2);
    ASSERT_TRUE(m_system.PrepareRender());
    for (int i = 0; i < 5; ++i)
        m_system.Submit(&items[i], 0.75f);
    m_system.RenderQueued();
    EXPECT_EQ((std::vector<SEffectRenderItem*>{&items[2], &items[1]}), g_drawn);

    // Over the limit across buckets: the far bucket goes, the near one stays.
    g_drawn.clear();
    ASSERT_TRUE(m_system.PrepareRender());
    m_system.Submit(&items[0], 0.9f);
    m_system.Submit(&items[1], 0.1f);
    m_system.Submit(&items[2], 0.1f);
    m_system.RenderQueued();
    EXPECT_EQ((std::vector<SEffectRenderItem*>{&items[1], &items[2]}), g_drawn);
}

TEST_F(EffectSystemTest, OneElementGroupsReuseFreeSlotsAndLargerGroupsAppend)
{
    CEffectGroup* a = Create(m_one);
    CEffectGroup* b = Create(m_one);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(0, a->m_firstSlot);
    EXPECT_EQ(1, b->m_firstSlot);
    m_system.ReleaseEffect(a);
    EXPECT_EQ(NULL, m_system.GetElementSlots()[0]);
    CEffectGroup* c = Create(m_one);
    EXPECT_EQ(0, c->m_firstSlot);
    m_system.ReleaseEffect(b);
    CEffectGroup* d = Create(m_two);
    EXPECT_EQ(2, d->m_firstSlot);
    EXPECT_EQ(4u, m_system.GetElementSlots().size());
    EXPECT_EQ(d->GetElement(1), m_system.GetElementSlots()[3]);
    EXPECT_EQ(static_cast<IAttachment*>(&m_system.GetCamera()), d->GetElement(0)->GetConnection(1));
    EXPECT_EQ(d->GetElement(0), d->GetElement(0)->GetConnection(0));
    EXPECT_EQ((DWORD)0, d->GetElement(0)->m_effectId);
}

TEST_F(EffectSystemTest, TextureRegistrationsAreCountedAndAFailedGroupGivesItsBack)
{
    CCountedResource other;
    const int first = m_system.RegisterTexture(&m_texture);
    EXPECT_EQ(first, m_system.RegisterTexture(&m_texture));
    EXPECT_EQ(3, m_texture.m_refCount);
    EXPECT_EQ(first + 1, m_system.RegisterTexture(&other));
    EXPECT_EQ(-1, m_system.RegisterTexture(NULL));
    EXPECT_EQ(2, m_system.ReleaseTexture(first));
    EXPECT_EQ(1, m_system.ReleaseTexture(first));
    EXPECT_EQ(NULL, m_system.GetTextureTable()[first]);
    EXPECT_EQ(0, m_system.ReleaseTexture(first));
    EXPECT_EQ(0, m_system.ReleaseTexture(99));
    EXPECT_EQ(0, m_system.ReleaseTexture(-1));
    EXPECT_EQ(1, m_system.ReleaseTexture(first + 1));

    struct Case
    {
        const char* name;
        CEffectData* data;
    };
    CEffectData* refused = MakeEffect({{0, -1, {1, kRefusedPiece}}});
    CEffectData* refusing = MakeEffect({{0, -1, {kRefusingPiece}}});
    CEffectData* outside = MakeEffect({{0, -1, {1}}, {0, -1, {1}}}, 0x7FFFFFF0);
    CEffectData* noBody = new CEffectData;
    const Case cases[] = {{"a piece the factory does not make", refused},
                          {"a piece refusing its record", refusing},
                          {"an element block outside the data", outside}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NULL, Create(c.data));
        EXPECT_EQ(1, m_texture.m_refCount);
        EXPECT_TRUE(m_system.GetElementSlots().empty());
    }
    EXPECT_EQ(NULL, m_system.CreateEffect(m_one, NULL, FALSE));
    EXPECT_EQ(0u, CEffectSystem::GetEffectElementCount(noBody));
    EXPECT_EQ(2u, CEffectSystem::GetEffectElementCount(outside));
    C3DResource::Release(refused);
    C3DResource::Release(refusing);
    C3DResource::Release(outside);
    C3DResource::Release(noBody);
}

TEST_F(EffectSystemTest, DetachConnectorModes)
{
    CRecordingConnector mast;
    struct Case
    {
        int mode;
        BOOL groupKept;
        BOOL terminated;
    };
    const Case cases[] = {{0, TRUE, FALSE}, {1, TRUE, TRUE}, {2, FALSE, FALSE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        m_system.RemoveAll();
        g_log.clear();
        CEffectGroup* followed = Create(m_two);
        CEffectGroup* free = Create(m_one);
        followed->GetElement(1)->SetConnector(&mast, 0);
        m_system.DetachConnector(&mast, c.mode);
        EXPECT_EQ(NULL, followed->GetElement(1)->m_pConnector);
        EXPECT_EQ(2, m_texture.m_refCount - (c.groupKept ? 1 : 0));
        const BOOL terminated = std::find(g_log.begin(), g_log.end(), "terminate p2") != g_log.end();
        EXPECT_EQ(c.terminated, terminated);
        EXPECT_EQ(c.terminated, std::find(g_log.begin(), g_log.end(), "terminate p1") != g_log.end());
        EXPECT_EQ(c.groupKept, m_system.GetElementSlots()[0] != NULL);
        EXPECT_EQ(free->GetElement(0), m_system.GetElementSlots()[2]);
    }
}

TEST_F(EffectSystemTest, FinishedAutoReleaseGroupsAreReleased)
{
    CEffectData* timed = MakeEffect({{0, 0.5f, {}}});
    CEffectGroup* kept = Create(timed, FALSE);
    Create(timed, TRUE);
    EXPECT_EQ(3, m_texture.m_refCount);
    m_system.Update(0.3f);
    EXPECT_EQ(3, m_texture.m_refCount);
    m_system.Update(0.3f);
    EXPECT_EQ(2, m_texture.m_refCount);
    EXPECT_EQ(kept->GetElement(0), m_system.GetElementSlots()[0]);
    EXPECT_EQ(NULL, m_system.GetElementSlots()[1]);
    EXPECT_FALSE(kept->IsPlaying());
    C3DResource::Release(timed);
}

TEST(EffectElementTest, DelayEndTimeAndSubmitting)
{
    CTestPieceFactory factory;
    IEffectPieceFactory* previous = SetEffectPieceFactory(&factory);
    CEffectData* data = MakeEffect({{0.5f, -1, {7}}});
    const BYTE* block = NULL;
    size_t size = 0;
    ASSERT_TRUE(data->GetElementBlock(0, &block, &size));
    {
        g_log.clear();
        CEffectContainer element;
        ASSERT_TRUE(element.Build(block, size, NULL));
        element.Update(0.25f);
        EXPECT_EQ(0u, element.m_flags & CEffectContainer::kPlaying);
        EXPECT_TRUE(g_log.empty());
        element.Update(0.25f);
        EXPECT_NE(0u, element.m_flags & CEffectContainer::kPlaying);
        EXPECT_EQ((std::vector<std::string>{"update p7 0.25"}), g_log);
        EXPECT_FALSE(element.IsFinished());
        element.SubmitPieces(NULL, NULL);
        element.SetVisible(FALSE);
        element.SubmitPieces(NULL, NULL);
        EXPECT_EQ(1, std::count(g_log.begin(), g_log.end(), "submit p7"));
        element.Terminate();
        EXPECT_TRUE(element.IsFinished());
    }
    EXPECT_EQ("delete p7", g_log.back());

    CEffectContainer empty;
    EXPECT_EQ(-1.0f, empty.m_endTime);
    EXPECT_TRUE(empty.IsFinished());
    C3DResource::Release(data);
    SetEffectPieceFactory(previous);
}

TEST(EffectElementTest, CommandsRouteByTheirBytes)
{
    CTestPieceFactory factory;
    IEffectPieceFactory* previous = SetEffectPieceFactory(&factory);
    CEffectData* data = MakeEffect({{0, -1, {10, 11}}});
    const BYTE* block = NULL;
    size_t size = 0;
    ASSERT_TRUE(data->GetElementBlock(0, &block, &size));
    CEffectContainer element;
    ASSERT_TRUE(element.Build(block, size, NULL));

    D3DXMATRIX matrix;
    D3DXMatrixTranslation(&matrix, 1, 2, 3);
    const float position[4] = {7, 8, 9, 1};
    const DWORD id = 5 * 1024;
    const SEffectParameter idParameter = {14, &id};
    struct Case
    {
        const char* name;
        int code;
        const void* data;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"piece 1 only", 0x00010104, NULL, {"command p11 4"}},
        {"every piece", 0x00FF0109, NULL, {"command p10 9", "command p11 9"}},
        {"a piece beyond the pieces", 0x00050104, NULL, {}},
        {"matrix", 3, &matrix, {}},
        {"position", 2, position, {}},
        {"nothing", 5, position, {}},
        {"effect id", 6, &idParameter, {}},
        {"stop", 1, NULL, {"reset p10", "reset p11"}},
        {"start", 4, NULL, {"start p10", "start p11"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        g_log.clear();
        element.Command(c.code, c.data);
        EXPECT_EQ(c.log, g_log);
    }
    EXPECT_EQ(1.0f, element.m_matrix._11);
    EXPECT_EQ(8.0f, element.m_matrix._42);
    EXPECT_EQ(9.0f, element.m_matrix._43);
    EXPECT_EQ(id, element.m_effectId);

    const BOOL off = FALSE;
    element.Command(0, &off);
    EXPECT_EQ(0u, element.m_flags & CEffectContainer::kActive);
    EXPECT_EQ(0u, element.m_pPieces[1]->m_flags & IEffectPiece::kActive);
    EXPECT_TRUE(element.IsFinished());

    // Following a connector at point base 2.
    CRecordingConnector connector;
    element.SetConnector(&connector, 2);
    D3DXMATRIX out;
    element.GetMatrix(&out, 3);
    EXPECT_EQ((std::vector<int>{5}), connector.points);
    EXPECT_FLOAT_EQ(7.0f + 5.0f, out._41);
    C3DResource::Release(data);
    SetEffectPieceFactory(previous);
}

TEST(EffectElementTest, AFailedPieceLeavesTheEarlierOnes)
{
    CTestPieceFactory factory;
    IEffectPieceFactory* previous = SetEffectPieceFactory(&factory);
    CEffectData* data = MakeEffect({{0, -1, {1, 2, kRefusedPiece, 3}}});
    const BYTE* block = NULL;
    size_t size = 0;
    ASSERT_TRUE(data->GetElementBlock(0, &block, &size));
    CEffectContainer element;
    EXPECT_FALSE(element.Build(block, size, NULL));
    EXPECT_EQ(2, element.m_pieceCount);
    // A block shorter than its piece count says.
    CEffectContainer shorter;
    EXPECT_FALSE(shorter.Build(block, size - 4, NULL));
    EXPECT_FALSE(shorter.Build(block, 63, NULL));
    C3DResource::Release(data);
    SetEffectPieceFactory(previous);
}
}  // namespace
