// The ocean factory on real devices with the port tree's water texture: the
// renderer chosen by forced flat, quality and shader versions; creation on
// a lost device completed by the reset; a reset that rebuilds without
// reading the texture file again; releasing what a lost device never made;
// no ocean without its texture file.
#include <gtest/gtest.h>

#include <memory>

#include "data/DataFileNames.h"
#include "environment/ocean/OceanFactory.h"
#include "environment/ocean/flat/FlatOcean.h"
#include "tests/ocean/OceanSeams.h"
#include "tests/ocean/OceanTestEnvironment.h"

namespace
{
const DWORD kVS11 = D3DVS_VERSION(1, 1);
const DWORD kVS10 = D3DVS_VERSION(1, 0);
const DWORD kPS20 = D3DPS_VERSION(2, 0);
const DWORD kPS14 = D3DPS_VERSION(1, 4);

CDXFlatOcean* AsFlat(COcean* ocean)
{
    return dynamic_cast<CDXFlatOcean*>(ocean);
}

// Moves the ocean texture file away for the scope.
class CMissingFileScope
{
public:
    explicit CMissingFileScope(UINT index)
    {
        GetDataFileName(index, m_path);
        m_moved = m_path + ".away";
        m_ok = MoveFileA(m_path, m_moved);
    }
    ~CMissingFileScope()
    {
        if (m_ok)
            MoveFileA(m_moved, m_path);
    }
    BOOL IsMissing() const { return m_ok; }

private:
    CString m_path, m_moved;
    BOOL m_ok;
};
}  // namespace

TEST(OceanFactory, ChoiceFollowsForcedFlatQualityAndShaderVersions)
{
    const struct
    {
        int forceFlat;
        int quality;
        DWORD vs, ps;
        EOceanKind expected;
    } cases[] = {
        {1, 1, kVS11, kPS20, OCEAN_FLAT},         {1, 2, kVS11, kPS20, OCEAN_FLAT},
        {0, 0, kVS11, kPS20, OCEAN_FLAT},         {0, 3, kVS11, kPS20, OCEAN_FLAT},
        {0, -1, kVS11, kPS20, OCEAN_FLAT},        {0, 1, kVS11, kPS20, OCEAN_SIMPLE_WAVE},
        {0, 2, kVS11, kPS20, OCEAN_STATISTICAL},  {2, 2, kVS11, kPS20, OCEAN_STATISTICAL},
        {0, 2, kVS11, kPS14, OCEAN_SIMPLE_WAVE},  {1, 2, kVS11, kPS14, OCEAN_FLAT},
        {0, 2, kVS10, kPS20, OCEAN_SIMPLE_WAVE},
    };
    CResourceModuleScope shaders("MrvNetRs.dll");
    ASSERT_TRUE(shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    // Through the device seam, as CreateOcean sees the device: one device for
    // each pair of shader versions (the cases are in that order).
    CMapSeam seam;
    std::unique_ptr<COceanRig> device;
    for (const auto& c : cases)
    {
        if (!device || seam.vertexShaderVersion != c.vs || seam.pixelShaderVersion != c.ps)
        {
            device.reset();
            seam.vertexShaderVersion = c.vs;
            seam.pixelShaderVersion = c.ps;
            device.reset(new COceanRig(&seam, 64));
        }
        COceanRig& rig = *device;
        ASSERT_STREQ(rig.Failure(), "");
        SCOPED_TRACE(testing::Message() << "force " << c.forceFlat << " quality " << c.quality << " vs " << std::hex
                                        << c.vs << " ps " << c.ps);
        EXPECT_EQ(ChooseOceanKind(c.forceFlat, c.quality, rig.Device().GetCaps()), c.expected);

        // Only the flat ocean can be set up until the others are built.
        COceanTextureScope texture(&rig.Device());
        CTestOceanEnvironment env;
        env.options.oceanType = c.quality;
        COcean* ocean = CreateOcean(&rig.Device(), &env, c.forceFlat);
        EXPECT_EQ(ocean != NULL, c.expected == OCEAN_FLAT);
        EXPECT_EQ(AsFlat(ocean) != NULL, c.expected == OCEAN_FLAT);
        ReleaseOcean(ocean, &rig.Device());
    }
}

TEST(OceanFactory, LostDeviceCreatesNothingUntilTheReset)
{
    CMapSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CResourceModuleScope shaders("MrvNetRs.dll");
    ASSERT_TRUE(shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    COceanTextureScope texture(&rig.Device());
    CTestOceanEnvironment env;
    env.options.oceanReflect = 1;

    seam.lost = TRUE;
    CDXFlatOcean* ocean = AsFlat(CreateFlatOcean(&rig.Device(), &env, 50000.0f));
    ASSERT_TRUE(ocean != NULL);
    EXPECT_TRUE(ocean->IsLinked());
    EXPECT_FALSE(ocean->m_bCreated);
    EXPECT_EQ(texture.creator.reads, 0);
    EXPECT_TRUE(ocean->m_pOceanTexture == NULL);
    EXPECT_TRUE(ocean->m_pVertexBuffer == NULL);
    EXPECT_TRUE(ocean->m_pReflectionMap == NULL);
    EXPECT_TRUE(ocean->m_pCommonVertexShader == NULL);
    EXPECT_FLOAT_EQ(ocean->m_minFarDistance, 50000.0f);

    seam.lost = FALSE;
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    EXPECT_TRUE(ocean->m_bCreated);
    EXPECT_EQ(texture.creator.reads, 1);
    EXPECT_TRUE(ocean->m_pOceanTexture != NULL);
    EXPECT_TRUE(ocean->m_pVertexBuffer != NULL && ocean->m_pIndexBuffer != NULL);
    EXPECT_TRUE(ocean->m_pReflectionMap != NULL && ocean->m_pSurfaceClipRamp != NULL);
    EXPECT_TRUE(ocean->m_pCommonVertexShader != NULL);
    ReleaseOcean(ocean, &rig.Device());
}

TEST(OceanFactory, ResetRebuildsMapsAndPassesWithoutReadingTheTextureAgain)
{
    CMapSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CResourceModuleScope shaders("MrvNetRs.dll");
    ASSERT_TRUE(shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    COceanTextureScope texture(&rig.Device());
    CTestOceanEnvironment env;
    env.options.oceanReflect = 1;
    env.options.oceanRefract = 1;
    CDXFlatOcean* ocean = AsFlat(CreateOcean(&rig.Device(), &env, 1));
    ASSERT_TRUE(ocean != NULL);
    EXPECT_EQ(texture.creator.reads, 1);
    const CDXTexture* water = ocean->m_pOceanTexture;
    const size_t passes = ocean->m_passes.size();
    EXPECT_GT(passes, 0u);

    for (int reset = 0; reset < 2; ++reset)
    {
        ASSERT_TRUE(rig.Device().Reset(FALSE));
        EXPECT_EQ(texture.creator.reads, 1);
        EXPECT_EQ(ocean->m_pOceanTexture, water);
        EXPECT_TRUE(ocean->m_pReflectionMap != NULL && ocean->m_pRefractionMap != NULL);
        EXPECT_TRUE(ocean->m_pSurfaceClipRamp != NULL && ocean->m_pDepthFadeRamp != NULL);
        EXPECT_TRUE(ocean->m_pDepthSurface != NULL);
        EXPECT_TRUE(ocean->m_pCommonVertexShader != NULL);
        EXPECT_EQ(ocean->m_passes.size(), passes);
    }
    ReleaseOcean(ocean, &rig.Device());
}

TEST(OceanFactory, ReleasingAnOceanThatALostDeviceNeverMadeReleasesNothingElse)
{
    CMapSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    COceanTextureScope texture(&rig.Device());
    CTestOceanEnvironment env;
    env.options.oceanReflect = 1;
    env.options.oceanSun = 3;
    const ULONG before = DeviceReferences(rig.D3D());
    seam.lost = TRUE;
    COcean* ocean = CreateFlatOcean(&rig.Device(), &env, 0.0f);
    ASSERT_TRUE(ocean != NULL);
    ReleaseOcean(ocean, &rig.Device());
    seam.lost = FALSE;
    EXPECT_EQ(DeviceReferences(rig.D3D()), before);
    // The device's list no longer holds it: a reset reaches nothing freed.
    EXPECT_TRUE(rig.Device().Reset(FALSE));
}

TEST(OceanFactory, NoOceanWithoutItsTextureFileOrEnvironment)
{
    CMapSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CResourceModuleScope shaders("MrvNetRs.dll");
    ASSERT_TRUE(shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    COceanTextureScope texture(&rig.Device());
    CTestOceanEnvironment env;
    const ULONG before = DeviceReferences(rig.D3D());
    {
        CMissingFileScope missing(73);
        ASSERT_TRUE(missing.IsMissing()) << "the port tree's ocean texture file is not there";
        EXPECT_TRUE(CreateOcean(&rig.Device(), &env, 1) == NULL);
        EXPECT_TRUE(CreateFlatOcean(&rig.Device(), &env, 0.0f) == NULL);
    }
    EXPECT_TRUE(CreateFlatOcean(&rig.Device(), NULL, 0.0f) == NULL);
    EXPECT_EQ(DeviceReferences(rig.D3D()), before);
    // With the file back the same call makes the ocean.
    COcean* ocean = CreateFlatOcean(&rig.Device(), &env, 0.0f);
    EXPECT_TRUE(ocean != NULL);
    ReleaseOcean(ocean, &rig.Device());
}
