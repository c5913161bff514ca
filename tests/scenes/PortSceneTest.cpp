// The port scenes by class, the land scene's ground clamp and the land-battle
// textures: the fixed-sky port's reader, what both ports and the town do when
// the player enters, and the texture set that must be whole.
#include <gtest/gtest.h>

#include <vector>

#include "battle/AccessoryManager.h"
#include "battle/LandBattleTextures.h"
#include "engine/objects/3DResource.h"
#include "engine/texture/Texture.h"
#include "environment/clouds/FarSky.h"
#include "environment/sky/SkyController.h"
#include "models/character/CharaController.h"
#include "models/character/MvCharacter.h"
#include "models/common/ModelResources.h"
#include "scenes/land/PortScene.h"
#include "scenes/land/RealTimeLandScene.h"
#include "scenes/land/SceneEnvironmentFile.h"
#include "scenes/sea/SeaGridLocator.h"
#include "terrain/ground/GroundDeviceResource.h"
#include "tests/scenes/LandTestFiles.h"
#include "tests/ui/DrawTestSupport.h"
#include "world/GameCore.h"

namespace {
const DWORD kPortField = 6001;

BOOL OpenPortFile(CSceneEnvironmentFile& file, const char* path = "0002/00071537.bin")
{
    const std::vector<BYTE> bytes = ReadProgramFile(path);
    return !bytes.empty() && file.OpenImage(bytes.data(), bytes.size(), kPortField) == CSceneEnvironmentFile::kOpenOk;
}

// A ground whose height is a plane, so that the clamped point shows in y.
class CPlaneGround : public CGroundDeviceResource
{
public:
    float GetHeight(float x, float z) const override { return 0.5f * x + z + 1.0f; }
};

// Texture resources by id: every id but one is there.
class CTextureShelf : public IModelResources
{
public:
    explicit CTextureShelf(UINT missing) : missing(missing) {}
    C3DResource* Acquire(UINT kind, UINT id) override
    {
        asked.push_back(id);
        if (kind != 0 || id == missing) return NULL;
        return new C3DResource;
    }
    void Request(UINT, UINT, IResourceRequest*) override {}
    void Cancel(UINT, IResourceRequest*) override {}
    BOOL GetAsyncReads() const override { return FALSE; }
    void SetAsyncReads(BOOL) override {}
    UINT missing;
    std::vector<UINT> asked;
};
}  // namespace

TEST(PortScene, TheFixedSkyPortReadsItsSkyAndWaterRecords)
{
    CObject* object = RUNTIME_CLASS(CPortScene)->CreateObject();
    ASSERT_TRUE(object != NULL);
    CPortScene* port = static_cast<CPortScene*>(object);
    // The far sky is made on the device, with its textures from the sky's
    // texture creator.
    const char* why = NULL;
    C3DDevice* device = GetTestDevice(&why);
    ASSERT_TRUE(device != NULL) << why;
    CTextureCreator textures;
    textures.SetDevice(device);
    IResourceCreator* previous = GetSkyTextureCreator();
    SetSkyTextureCreator(&textures);
    CSceneEnvironmentFile file;
    ASSERT_TRUE(OpenPortFile(file));
    const BOOL read = port->ReadEnvironment(device, file);
    SetSkyTextureCreator(previous);
    ASSERT_TRUE(read);
    ASSERT_TRUE(port->GetSky() != NULL);
    EXPECT_EQ(100000.0f, port->GetSky()->GetFarDistance()) << "no camera: the default far clip";
    EXPECT_TRUE(port->GetSkyController() == NULL);
    EXPECT_TRUE(port->GetGridLocator() == NULL);
    EXPECT_TRUE(port->GetColorManager() == NULL);
    EXPECT_FALSE(port->IsNight());
    EXPECT_EQ(D3DXVECTOR3(0.0f, -1.0f, 0.0f), port->GetSceneLight(3).m_direction);
    EXPECT_NE(0.0f, port->GetWaterHeight());

    CSceneEnvironmentFile broken;
    ASSERT_TRUE(OpenPortFile(broken, "broken/port/ground_point_lights_huge.bin"));
    CPortScene other;
    EXPECT_FALSE(other.ReadEnvironment(device, broken));
    if (port->GetSky() != NULL) port->GetSky()->Release(device);
    delete port;
}

TEST(PortScene, EnteringTheWorldTakesTheScenesController)
{
    CGameCore core;
    ASSERT_EQ(&core, GetGameCore());
    CRealTimePortScene port;
    port.OnWorldReady();
    EXPECT_TRUE(core.GetPlayer().GetPortController() != NULL);

    CRealTimeLandScene town;
    town.OnWorldReady();
    EXPECT_TRUE(core.GetPlayer().GetLandController() != NULL);
    EXPECT_EQ(&town, GetAccessoryManager().GetScene());
    EXPECT_EQ(7359u, GetAccessoryManager().GetKindMask());
    GetAccessoryManager().DetachScene(&town);
    core.GetPlayer().DeleteController();
}

TEST(PortScene, ClampToGroundKeepsThePointOnTheGrid)
{
    const std::vector<BYTE> bytes = ReadProgramFile("0002/00071538.bin");
    ASSERT_FALSE(bytes.empty());
    CSceneEnvironmentFile file;
    ASSERT_EQ(CSceneEnvironmentFile::kOpenOk, file.OpenImage(bytes.data(), bytes.size(), 6002));
    CPlaneGround* ground = new CPlaneGround;
    ASSERT_TRUE(ground->ReadEnvironment(file.GetHeader(), file.GetPack()));
    const SGroundCellGrid* grid = ground->GetCellGrid();
    ASSERT_TRUE(grid != NULL) << "the town's height grid";
    const float maxX = grid->cellsX * grid->cellSizeX;
    const float maxZ = grid->cellsZ * grid->cellSizeZ;
    ASSERT_GT(maxX, 100.0f);

    CLandBaseScene land;
    D3DXVECTOR3 p(50.0f, 7.0f, 60.0f);
    land.ClampToGround(&p);
    EXPECT_EQ(D3DXVECTOR3(50.0f, 7.0f, 60.0f), p) << "no ground: unchanged";
    land.SetGroundInfo(ground);
    struct SRow {
        D3DXVECTOR3 in;
        float x, z;
    } rows[] = {
        {D3DXVECTOR3(-5.0f, 0.0f, 60.0f), 0.0f, 60.0f},
        {D3DXVECTOR3(50.0f, 0.0f, -1.0f), 50.0f, 0.0f},
        {D3DXVECTOR3(1e9f, 0.0f, 1e9f), maxX, maxZ},
        {D3DXVECTOR3(50.0f, 0.0f, 60.0f), 50.0f, 60.0f},
    };
    for (const SRow& r : rows) {
        D3DXVECTOR3 q = r.in;
        land.ClampToGround(&q);
        EXPECT_EQ(r.x, q.x);
        EXPECT_EQ(r.z, q.z);
        EXPECT_EQ(0.5f * r.x + r.z + 1.0f, q.y) << "the ground height at the clamped point";
    }
}

TEST(PortScene, LandBattleTexturesAreAllOrNothing)
{
    IModelResources* previous = GetModelResources();
    struct SRow {
        UINT missing;
        BOOL loads;
    } rows[] = {{0, TRUE}, {0x2010000 | 0x80, FALSE}, {0x2010000 | 0x87, FALSE}};
    for (const SRow& r : rows) {
        CTextureShelf shelf(r.missing);
        SetModelResources(&shelf);
        EXPECT_EQ(r.loads, LoadLandBattleTextures()) << std::hex << r.missing;
        EXPECT_EQ(r.loads ? 8 : 0, GetLandBattleTextureCount());
        if (r.loads) {
            // Effect-table entries 1000 to 1007 name textures 0x80 to 0x87.
            ASSERT_EQ(8u, shelf.asked.size());
            for (UINT i = 0; i < 8; ++i) EXPECT_EQ(0x2010080u + i, shelf.asked[i]);
        }
        ReleaseLandBattleTextures();
        EXPECT_EQ(0, GetLandBattleTextureCount());
    }
    SetModelResources(previous);
}

TEST(PortScene, TheWeatherLocatorOfAPortWithoutTheWeatherGrid)
{
    // The port keeps running on a locator that could not bind: it answers as
    // an empty grid rather than reading through a missing one.
    CSeaGridLocator locator;
    EXPECT_FALSE(locator.InitForField(CRealTimePortScene::kWeatherFieldId)) << "no world map loaded";
    SGlobalCell cells[25];
    locator.NeighbourCellsAny(cells, D3DXVECTOR4(1e7f, 0.0f, 1e7f, 1.0f), 5);
    for (const SGlobalCell& c : cells) EXPECT_TRUE(c.column == 0 && c.row == 0);
    EXPECT_FALSE(locator.IsOpenWater(D3DXVECTOR4(1e7f, 0.0f, 1e7f, 1.0f)));
}
