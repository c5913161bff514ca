// The scene environment file as the land and port scenes read it, on the
// generated port tree and its damaged copies: the header checks, sections and
// counts past the end of the file, the absent fog record, and the point
// lights placed on the light effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/device/DX3DDevice.h"
#include "scenes/land/PortScene.h"
#include "scenes/land/RealTimeLandScene.h"
#include "scenes/land/SceneEnvironmentFile.h"
#include "tests/scenes/LandTestFiles.h"

namespace {
const DWORD kPortField = 6001;
const DWORD kTownField = 6002;
const char* kPortFile = "0002/00071537.bin";
const char* kTownFile = "0002/00071538.bin";

// Opens a generated file as the environment file of a field; the open result.
CSceneEnvironmentFile::EOpenResult OpenFile(CSceneEnvironmentFile& file, const char* path, DWORD fieldId)
{
    const std::vector<BYTE> bytes = ReadProgramFile(path);
    EXPECT_FALSE(bytes.empty()) << path << " is missing from the port tree";
    return file.OpenImage(bytes.data(), bytes.size(), fieldId);
}

// A device that only keeps render states, with a number of active lights.
struct SLightDevice {
    C3DDevice device;
    explicit SLightDevice(DWORD lights) { device.m_deviceCaps.MaxActiveLights = lights; }
};
}  // namespace

TEST(LandEnvironment, ReadersRefuseDamagedFiles)
{
    struct SRow {
        const char* path;
        CSceneEnvironmentFile::EOpenResult open;
        BOOL reads;
    } rows[] = {
        {kPortFile, CSceneEnvironmentFile::kOpenOk, TRUE},
        {"broken/port/ground_version_2.bin", CSceneEnvironmentFile::kOpenBadVersion, FALSE},
        {"broken/port/ground_other_id.bin", CSceneEnvironmentFile::kOpenOtherField, FALSE},
        {"broken/port/ground_section_past_end.bin", CSceneEnvironmentFile::kOpenOk, FALSE},
        {"broken/port/ground_point_lights_huge.bin", CSceneEnvironmentFile::kOpenOk, FALSE},
    };
    for (const SRow& r : rows) {
        CSceneEnvironmentFile landFile, portFile;
        ASSERT_EQ(r.open, OpenFile(landFile, r.path, kPortField)) << r.path;
        ASSERT_EQ(r.open, OpenFile(portFile, r.path, kPortField)) << r.path;
        if (r.open != CSceneEnvironmentFile::kOpenOk) continue;
        // A whole file builds the sky on the device: the lifecycle rows read
        // it end to end. Here, without a device, only the refusals show.
        if (r.reads) continue;
        CRealTimeLandScene land;
        CRealTimePortScene port;
        EXPECT_EQ(r.reads, land.ReadEnvironment(NULL, landFile, 6)) << "land reader, " << r.path;
        EXPECT_EQ(r.reads, port.ReadEnvironment(NULL, portFile)) << "port reader, " << r.path;
        EXPECT_EQ(0, land.GetPointLightDefs().GetSize()) << r.path;
    }
}

TEST(LandEnvironment, CountsMustFitAfterTheirOffsets)
{
    // A header and one light record whose point-light count runs one
    // definition past the end; sound objects and placements the same.
    std::vector<BYTE> bytes(120 + 188 + 56, 0);
    DWORD* w = reinterpret_cast<DWORD*>(bytes.data());
    w[1] = 1;
    w[2] = 9;
    w[0x14 / 4] = 120;
    DWORD* light = reinterpret_cast<DWORD*>(bytes.data() + 120);
    light[45] = 120 + 188;
    struct SRow {
        DWORD lightCount, soundOffset, soundCount, placementOffset, placementCount;
        BOOL fits;
    } rows[] = {
        {1, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, TRUE},
        {2, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, FALSE},
        {0x7FFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0, FALSE},
        {1, 120 + 188 + 40, 1, 0xFFFFFFFF, 0, TRUE},
        {1, 120 + 188 + 41, 1, 0xFFFFFFFF, 0, FALSE},
        {1, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, FALSE},
        {1, 0xFFFFFFFF, 0, 0, 5, TRUE},            // 5 x 68 bytes from the start
        {1, 0xFFFFFFFF, 0, 0, 0x40000000, FALSE},  // x 68 wraps in 32 bits
    };
    for (const SRow& r : rows) {
        light[46] = r.lightCount;
        w[0x68 / 4] = r.soundOffset;
        w[0x6C / 4] = r.soundCount;
        w[0x70 / 4] = r.placementOffset;
        w[0x74 / 4] = r.placementCount;
        CSceneEnvironmentFile file;
        ASSERT_EQ(CSceneEnvironmentFile::kOpenOk, file.OpenImage(bytes.data(), bytes.size(), 9));
        SSceneLightSet lights;
        ASSERT_TRUE(file.ReadLightSet(lights));
        CPointLightDefArray defs;
        CEffectPlacementArray placements;
        const BOOL fits = file.ReadPointLightDefs(lights, defs) && file.CheckSoundObjects() &&
                          file.ReadEffectPlacements(placements);
        EXPECT_EQ(r.fits, fits) << r.lightCount << " lights, sounds at " << r.soundOffset << ", " << r.placementCount
                                << " placements";
    }
}

TEST(LandEnvironment, AnAbsentFogRecordIsOffAndWhite)
{
    CSceneEnvironmentFile file;
    ASSERT_EQ(CSceneEnvironmentFile::kOpenOk, OpenFile(file, kTownFile, kTownField));
    CRealTimeLandScene town;
    // The records are read before the sky is made, which this device cannot
    // hold (the lifecycle rows make it on a real one): only they are checked.
    town.ReadEnvironment(NULL, file, 1);
    const SSceneFog* second = town.GetFogSecond();
    EXPECT_EQ(0u, second->mode);
    EXPECT_EQ(0.0f, second->start);
    EXPECT_EQ(0.0f, second->end);
    for (float c : second->color) EXPECT_EQ(1.0f, c);
    EXPECT_NE(0u, town.GetFogMain()->mode) << "the town's main fog is in its file";
}

TEST(LandEnvironment, ActivePointLightsFollowTheDevice)
{
    struct SRow {
        DWORD deviceLights;
        DWORD active;
    } rows[] = {{8, 5}, {16, 5}, {5, 2}, {3, 0}, {0, 0}};
    for (const SRow& r : rows) {
        SLightDevice d(r.deviceLights);
        CSceneEnvironmentFile file;
        ASSERT_EQ(CSceneEnvironmentFile::kOpenOk, OpenFile(file, kPortFile, kPortField));
        CRealTimeLandScene land;
        // The records are read before the sky is made, which this device cannot
        // hold (the lifecycle rows make it on a real one): only they are checked.
        land.ReadEnvironment(&d.device, file, 6);
        EXPECT_EQ(6, land.GetPointLightCount()) << "six lamps on the light effects";
        EXPECT_EQ(r.active, land.GetActivePointLights()) << r.deviceLights << " device lights";
    }
}

TEST(LandEnvironment, OnlyTheFiveNearestPointLightsAreLit)
{
    SLightDevice d(8);
    CSceneEnvironmentFile file;
    ASSERT_EQ(CSceneEnvironmentFile::kOpenOk, OpenFile(file, kPortFile, kPortField));
    CRealTimeLandScene land;
    // The records are read before the sky is made, which this device cannot
    // hold (the lifecycle rows make it on a real one): only they are checked.
    land.ReadEnvironment(&d.device, file, 6);
    ASSERT_EQ(6, land.GetPointLightCount());
    land.UpdateFlicker(timeGetTime() + 1000);

    // From next to each lamp in turn, the lamp farthest from there is dark.
    for (INT_PTR nearLamp = 0; nearLamp < land.GetPointLightCount(); ++nearLamp) {
        const D3DXVECTOR4 at = land.GetPointLight(nearLamp).position;
        INT_PTR farLamp = 0;
        std::vector<float> d2;
        for (INT_PTR i = 0; i < land.GetPointLightCount(); ++i) {
            const D3DXVECTOR4 p = land.GetPointLight(i).position - at;
            d2.push_back(p.x * p.x + p.y * p.y + p.z * p.z);
            if (d2.back() > d2[farLamp]) farLamp = i;
        }
        land.SetModelLights(&d.device, at);
        const SDXLightSet& lights = d.device.GetLights();
        std::vector<INT_PTR> lit;
        for (int slot = 3; slot < 8; ++slot) {
            ASSERT_EQ((DWORD)D3DLIGHT_POINT, lights.lights[slot].Type) << "slot " << slot;
            EXPECT_TRUE(lights.enableMask & (1u << slot));
            for (INT_PTR i = 0; i < land.GetPointLightCount(); ++i) {
                const D3DXVECTOR4& p = land.GetPointLight(i).position;
                const D3DVECTOR& q = lights.lights[slot].Position;
                if (p.x == q.x && p.y == q.y && p.z == q.z) lit.push_back(i);
            }
        }
        std::sort(lit.begin(), lit.end());
        ASSERT_EQ(5u, lit.size());
        EXPECT_TRUE(std::find(lit.begin(), lit.end(), farLamp) == lit.end()) << "lamp " << farLamp << " lit from " << nearLamp;
        EXPECT_EQ((DWORD)D3DLIGHT_POINT, lights.lights[3].Type);
        const D3DVECTOR& nearest = lights.lights[3].Position;
        EXPECT_EQ(at.x, nearest.x) << "the nearest lamp takes slot 3";
    }
    land.ResetModelLights(&d.device);
    for (int slot = 3; slot < 8; ++slot) EXPECT_FALSE(d.device.GetLights().enableMask & (1u << slot));
}
