// The flat ocean's object: its grid of view rays and the strip over it, read
// back from the device buffers; its clock; its heights.
#include <gtest/gtest.h>

#include <vector>

#include "environment/ocean/OceanFactory.h"
#include "environment/ocean/flat/FlatOcean.h"
#include "tests/ocean/OceanSeams.h"
#include "tests/ocean/OceanTestEnvironment.h"

TEST(FlatOcean, GridAndStripFromTheDeviceBuffers)
{
    CMapSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CResourceModuleScope shaders("MrvNetRs.dll");
    ASSERT_TRUE(shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    COceanTextureScope texture(&rig.Device());
    CTestOceanEnvironment env;
    CDXFlatOcean* ocean = dynamic_cast<CDXFlatOcean*>(CreateFlatOcean(&rig.Device(), &env, 0.0f));
    ASSERT_TRUE(ocean != NULL);
    EXPECT_EQ(ocean->GetVertexCount(), 1024u);
    EXPECT_EQ(ocean->GetIndexCount(), 2014u);
    EXPECT_EQ(ocean->GetTriangleCount(), 2012u);

    D3DVERTEXBUFFER_DESC vertexDesc;
    D3DINDEXBUFFER_DESC indexDesc;
    ASSERT_TRUE(ocean->m_pVertexBuffer != NULL && ocean->m_pIndexBuffer != NULL);
    ocean->m_pVertexBuffer->GetDesc(&vertexDesc);
    ocean->m_pIndexBuffer->GetDesc(&indexDesc);
    EXPECT_EQ(vertexDesc.Size, 12288u);
    EXPECT_EQ(indexDesc.Size, 4028u);
    EXPECT_EQ(indexDesc.Format, D3DFMT_INDEX16);

    void* bits = NULL;
    ASSERT_TRUE(SUCCEEDED(ocean->m_pVertexBuffer->Lock(0, 0, &bits, D3DLOCK_READONLY)));
    const std::vector<SFlatOceanVertex> v(static_cast<SFlatOceanVertex*>(bits),
                                          static_cast<SFlatOceanVertex*>(bits) + 1024);
    ocean->m_pVertexBuffer->Unlock();
    const float d = 2.0f / 27.0f;
    const struct
    {
        UINT row;
        float y;
    } rows[] = {{0, 1.0f},           {1, 1.0f - d / 4},      {2, 1.0f - d / 2},   {3, 1.0f - 3 * d / 4},
                {4, 1.0f - d},       {5, 1.0f - 1.5f * d},   {6, 1.0f - 2 * d},   {7, 1.0f - 3 * d},
                {31, -1.0f}};
    for (const auto& r : rows)
    {
        for (UINT i : {0u, 13u, 31u})
        {
            const SFlatOceanVertex& p = v[r.row * 32 + i];
            EXPECT_NEAR(p.y, r.y, 1e-6f) << "row " << r.row;
            EXPECT_NEAR(p.x, i * 2.0f / 31.0f - 1.0f, 1e-6f) << "column " << i;
            EXPECT_EQ(p.z, -1.0f);
        }
    }
    EXPECT_EQ(v[0].x, -1.0f);
    EXPECT_EQ(v[31].x, 1.0f);

    ASSERT_TRUE(SUCCEEDED(ocean->m_pIndexBuffer->Lock(0, 0, &bits, D3DLOCK_READONLY)));
    const std::vector<WORD> strip(static_cast<WORD*>(bits), static_cast<WORD*>(bits) + 2014);
    ocean->m_pIndexBuffer->Unlock();
    const std::vector<WORD> start = {0, 32, 1, 33, 2, 34};
    EXPECT_TRUE(std::equal(start.begin(), start.end(), strip.begin()));
    // The first band ends 31, 63; the second repeats 63 and runs back to 32, 64;
    // the third repeats 64 and runs on.
    const std::vector<WORD> turns = {31, 63, 63, 63, 95, 62, 94};
    EXPECT_TRUE(std::equal(turns.begin(), turns.end(), strip.begin() + 62));
    const std::vector<WORD> back = {32, 64, 64, 64, 96, 65, 97};
    EXPECT_TRUE(std::equal(back.begin(), back.end(), strip.begin() + 127));
    // The last band (30, even) ends at the grid's last vertex.
    EXPECT_EQ(strip.back(), 1023);
    // Every triangle but those at the joins has three different corners.
    UINT degenerate = 0;
    for (size_t t = 0; t + 2 < strip.size(); ++t)
        if (strip[t] == strip[t + 1] || strip[t + 1] == strip[t + 2] || strip[t] == strip[t + 2])
            ++degenerate;
    EXPECT_EQ(degenerate, 30u * 3u);  // three at each of the 30 joins
    ReleaseOcean(ocean, &rig.Device());
}

TEST(FlatOcean, ClockWrapsOncePerUpdate)
{
    const struct
    {
        float start, elapsed, period, expected;
    } cases[] = {
        {49999.9f, 0.2f, 50000.0f, 0.1f},       // one period off
        {50000.0f, 0.0f, 50000.0f, 50000.0f},   // at the period it stays
        {120000.0f, 1.0f, 50000.0f, 70001.0f},  // one subtraction, not a modulo
        {60000.0f, 5.0f, 0.0f, 60005.0f},       // period 0 never wraps
        {60000.0f, 5.0f, -1.0f, 60005.0f},
        {1.0f, 0.5f, 50000.0f, 1.5f},
    };
    for (const auto& c : cases)
    {
        CTestOceanEnvironment env;
        env.wrapPeriod = c.period;
        CDXFlatOcean ocean;
        ocean.m_pEnvironment = &env;
        ocean.m_clock = c.start;
        ocean.Update(c.elapsed);
        EXPECT_NEAR(ocean.GetTime(), c.expected, 0.01f) << c.start << " + " << c.elapsed << " period " << c.period;
    }
}

TEST(FlatOcean, FlatWaterEverywhereWhateverTheLevelAndWaves)
{
    CDXFlatOcean ocean;
    ocean.SetWaterLevel(35.0f);
    ocean.SetWaveSize(100.0f);
    ocean.SetWaveHeight(20.0f);
    ocean.SetWind(3.0f, 4.0f);
    EXPECT_EQ(ocean.GetWaterLevel(), 35.0f);
    for (const D3DXVECTOR4& p : {D3DXVECTOR4(0, 0, 0, 1), D3DXVECTOR4(-12345.0f, 80.0f, 999.0f, 1),
                                 D3DXVECTOR4(5000.0f, -10.0f, -5000.0f, 1)})
    {
        D3DXVECTOR4 normal(9, 9, 9, 9);
        EXPECT_EQ(ocean.GetHeight(p), 0.0f);
        EXPECT_EQ(ocean.GetHeightAndNormal(p, &normal), 0.0f);
        EXPECT_EQ(normal, D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(ocean.GetMaxWaveHeight(), 0.0f);
    EXPECT_EQ(ocean.GetTime(), 0.0f);
}
