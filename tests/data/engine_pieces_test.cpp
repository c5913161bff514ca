// The small pieces that share the data layer with the tables: the model-object
// table, the mutex object and its existence test, the two preview light sets
// and the unpacking of appearance records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "data/objects/LookRecord.h"
#include "data/objects/ModelObjectTable.h"
#include "data/objects/MutexObject.h"
#include "data/objects/PreviewLights.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Light.h"
#include "engine/objects/ModelObject.h"

namespace
{
class CCountedModel : public CModelObject
{
public:
    explicit CCountedModel(int* deleted) : m_pDeleted(deleted) {}
    ~CCountedModel() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

// A name no other program uses, so that each run starts without the mutex.
CStringA UniqueMutexName(const char* tag)
{
    CStringA name;
    name.Format("Marivel test mutex %s %lu", tag, (unsigned long)::GetCurrentProcessId());
    return name;
}
}  // namespace

TEST(ModelObjectTable, RemoveKeepsTheModelAndDeleteDeletesIt)
{
    int deleted = 0;
    CModelObjectTableBase table;
    EXPECT_FALSE(table.IsOwningModels());
    CCountedModel* a = new CCountedModel(&deleted);
    CCountedModel* b = new CCountedModel(&deleted);
    table.Set(1, a);
    table.Set(2, b);
    EXPECT_EQ(a, table.Find(1));
    EXPECT_TRUE(table.Find(3) == NULL);

    // An absent id: FALSE and nothing deleted.
    EXPECT_FALSE(table.Delete(3));
    EXPECT_TRUE(table.Remove(3) == NULL);
    EXPECT_EQ(0, deleted);
    EXPECT_EQ(2, (int)table.GetCount());

    EXPECT_EQ(a, table.Remove(1));
    EXPECT_TRUE(table.Find(1) == NULL);
    EXPECT_EQ(0, deleted);
    EXPECT_TRUE(table.Delete(2));
    EXPECT_EQ(1, deleted);
    EXPECT_EQ(0, (int)table.GetCount());
    delete a;
}

TEST(ModelObjectTable, OnlyAnOwningTableDeletesItsModelsWhenItGoes)
{
    int deleted = 0;
    CCountedModel kept(&deleted);
    {
        CModelObjectTableBase table;
        table.Set(7, &kept);
    }
    EXPECT_EQ(0, deleted);
    {
        CModelObjectTableBase table;
        table.SetOwningModels(TRUE);
        table.Set(1, new CCountedModel(&deleted));
        table.Set(2, new CCountedModel(&deleted));
        table.Set(3, new CCountedModel(&deleted));
    }
    EXPECT_EQ(3, deleted);
    CModelObjectTableBase table;
    table.Set(1, new CCountedModel(&deleted));
    table.Set(2, new CCountedModel(&deleted));
    table.DeleteAll();
    EXPECT_EQ(5, deleted);
    EXPECT_EQ(0, (int)table.GetCount());
}

TEST(MutexObject, TheExistenceTestFollowsTheMutex)
{
    const CStringA name = UniqueMutexName("a");
    // No such mutex: FALSE, and the window of the class is not looked at.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandle(NULL);
    wc.lpszClassName = "Marivel Mutex Test Copy";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowA(wc.lpszClassName, "running", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL,
                                  wc.hInstance, NULL);
    ASSERT_TRUE(window != NULL);
    ::ShowWindow(window, SW_SHOWMINIMIZED);
    ASSERT_TRUE(::IsIconic(window));
    EXPECT_FALSE(IsMutexPresent(name, wc.lpszClassName));
    EXPECT_TRUE(::IsIconic(window));
    {
        CMutexObject mutex;
        ASSERT_TRUE(mutex.Create(name));
        HANDLE first = mutex.GetHandle();
        EXPECT_TRUE(mutex.Create(name));
        EXPECT_EQ(first, mutex.GetHandle());
        EXPECT_TRUE(IsMutexPresent(name, NULL));
        EXPECT_TRUE(IsMutexPresent(name, "no such window class"));
        // The running program's window comes back from the task bar.
        EXPECT_TRUE(IsMutexPresent(name, wc.lpszClassName));
        EXPECT_FALSE(::IsIconic(window));
    }
    // The object's handle was the only one: the mutex is gone with it.
    EXPECT_FALSE(IsMutexPresent(name, NULL));
    ::DestroyWindow(window);
}

TEST(PreviewLights, SetsHoldTheirValuesWithNormalisedDirections)
{
    struct SRow
    {
        BOOL ship;
        int light;
        float diffuse[4];
        float ambient[4];
        float direction[3];  // as given, before normalising
    };
    const SRow rows[] = {
        {FALSE, 0, {0.376f, 0.376f, 0.345f, 1.0f}, {0.588f, 0.592f, 0.592f, 1.0f}, {0.035f, -0.161f, -0.986f}},
        {FALSE, 1, {0.196f, 0.196f, 0.196f, 1.0f}, {0.11f, 0.11f, 0.11f, 1.0f}, {-0.574f, 0.342f, -0.744f}},
        {FALSE, 2, {0.196f, 0.196f, 0.196f, 1.0f}, {0.078f, 0.078f, 0.078f, 1.0f}, {0.551f, -0.061f, -0.832f}},
        {TRUE, 0, {0.784f, 0.784f, 0.784f, 1.0f}, {0.286f, 0.282f, 0.282f, 1.0f}, {-0.002f, -0.063f, -0.998f}},
        {TRUE, 1, {0.4f, 0.4f, 0.4f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {0.567f, -0.43f, -0.703f}},
        {TRUE, 2, {0.267f, 0.267f, 0.267f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {-0.636f, -0.141f, -0.759f}},
    };
    // Cleared first, so that the values come from the fill, not the first use.
    ClearPreviewLights(GetCharaPreviewLights());
    ClearPreviewLights(GetShipPreviewLights());
    EXPECT_EQ(0.0f, GetShipPreviewLights()[0].m_color.r);
    EXPECT_EQ(0.0f, GetCharaPreviewLights()[2].m_ambient.a);
    InitCharaPreviewLights();
    InitShipPreviewLights();
    EXPECT_EQ(GetCharaPreviewLights(), GetPreviewLightSet());
    for (const SRow& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.ship ? "ship " : "chara ") << row.light);
        const CParallelLight& light = (row.ship ? GetShipPreviewLights() : GetCharaPreviewLights())[row.light];
        EXPECT_EQ(CLight::KIND_PARALLEL, light.GetKind());
        const float* colour = light.m_color;
        const float* ambient = light.m_ambient;
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(row.diffuse[i], colour[i]) << i;
            EXPECT_FLOAT_EQ(row.ambient[i], ambient[i]) << i;
        }
        const double length = std::sqrt((double)row.direction[0] * row.direction[0] +
                                        (double)row.direction[1] * row.direction[1] +
                                        (double)row.direction[2] * row.direction[2]);
        const float* direction = light.m_direction;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(row.direction[i] / length, direction[i], 1e-6) << i;
        EXPECT_NEAR(1.0, std::sqrt((double)direction[0] * direction[0] + (double)direction[1] * direction[1] +
                                   (double)direction[2] * direction[2]),
                    1e-6);
    }
    // Clearing blackens the colours and keeps the directions.
    const D3DXVECTOR3 direction = GetShipPreviewLights()[1].m_direction;
    ClearPreviewLights(GetShipPreviewLights());
    for (int i = 0; i < kPreviewLightCount; ++i) {
        const CParallelLight& light = GetShipPreviewLights()[i];
        EXPECT_TRUE(light.m_color == D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f)) << i;
        EXPECT_TRUE(light.m_ambient == D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f)) << i;
    }
    EXPECT_TRUE(GetShipPreviewLights()[1].m_direction == direction);
    InitShipPreviewLights();
    EXPECT_FLOAT_EQ(0.784f, GetShipPreviewLights()[0].m_color.r);
}

TEST(PreviewLights, ApplyingASetFillsDeviceLightsZeroToTwo)
{
    InitCharaPreviewLights();
    C3DDevice device;  // no Direct3D device: the render state keeps what it is given
    ApplyPreviewLights(GetCharaPreviewLights(), &device);
    const SDXLightSet& lights = device.GetLights();
    EXPECT_EQ(7u, lights.enableMask);
    for (int i = 0; i < kPreviewLightCount; ++i) {
        const CParallelLight& light = GetCharaPreviewLights()[i];
        EXPECT_EQ((DWORD)D3DLIGHT_DIRECTIONAL, lights.lights[i].Type) << i;
        EXPECT_FLOAT_EQ(light.m_color.r, lights.lights[i].Diffuse.r) << i;
        EXPECT_FLOAT_EQ(light.m_ambient.g, lights.lights[i].Ambient.g) << i;
        EXPECT_FLOAT_EQ(light.m_direction.z, lights.lights[i].Direction.z) << i;
    }
}

TEST(LookRecord, UnpackingPlacesEachPackedByte)
{
    BYTE packed[kPackedLookSize];
    for (int i = 0; i < kPackedLookSize; ++i)
        packed[i] = (BYTE)(0x10 + i);
    packed[0] = 0x34;
    packed[16] = 0x12;
    packed[7] = 2;
    packed[8] = 15;
    BYTE look[kUnpackedLookSize + 2];
    memset(look, 0xAB, sizeof(look));
    look[8] = 1;
    look[9] = 2;
    look[10] = 3;
    UnpackLookRecord(look, packed);
    const BYTE expected[kUnpackedLookSize + 2] = {
        0x34, 0x12, 0x11, 0x12, 0x13, 255,  // body 0x1234, colour p1..p3
        0xDF, 0x07, 1, 2, 3, 255,           // 2 x 1000 + 15 = 2015; bytes 8 to 10 kept
        0x19, 0x00, 0x1A, 0x1B, 0x1C, 255,  // p9, colour p10..p12
        0xAB, 0xAB,                         // nothing past the look
    };
    for (int i = 0; i < kUnpackedLookSize + 2; ++i)
        EXPECT_EQ(expected[i], look[i]) << "byte " << i;

    // p7 x 1000 + p8 past 65535 keeps its low 16 bits.
    packed[7] = 255;
    packed[8] = 255;
    UnpackLookRecord(look, packed);
    EXPECT_EQ((255 * 1000 + 255) & 0xFFFF, look[6] | (look[7] << 8));
}

TEST(LookRecord, APartSlotTakesTheIdAndFourNibbles)
{
    BYTE slots[3 * kLookPartSlotSize];
    memset(slots, 0xEE, sizeof(slots));
    SetLookPartSlot(slots, 1, 0x0A0B, 0xFFFF4321);
    const BYTE expected[3 * kLookPartSlotSize] = {
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
        0x0B, 0x0A, 1, 2, 3, 4,              // only the low 16 bits of packed
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
    };
    for (size_t i = 0; i < sizeof(slots); ++i)
        EXPECT_EQ(expected[i], slots[i]) << "byte " << i;
}
