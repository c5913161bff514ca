// The star field on a real device with the port tree's star pack (data file
// 98): which packs are refused, how the sky turns, the twinkle, where the
// stars are put in each point-size mode, and what they draw at midnight -
// the fixed-function path and the star shader (502) lighting the same pixels
// - before and after a device reset.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <set>
#include <utility>

#include "engine/ByteOrder.h"
#include "environment/sky/SkyOptions.h"
#include "environment/sky/Stars.h"
#include "tests/sky/SunMoonTestSupport.h"

namespace
{
struct SSkyOptionsScope
{
    SSkyOptions saved = GetSkyOptions();
    ~SSkyOptionsScope() { GetSkyOptions() = saved; }
};

std::vector<BYTE> ReadWhole(const CString& path)
{
    std::vector<BYTE> bytes;
    CWinFile file;
    if (!file.Open(path))
        return bytes;
    bytes.resize(file.GetSize());
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<DWORD>(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

// The port tree's star pack with one 32-bit value of the star data changed.
std::vector<BYTE> PatchedStarPack(DWORD dataOffset, DWORD value)
{
    std::vector<BYTE> bytes = ReadWhole(PortFile("0003/wt000004.bin"));
    if (bytes.size() < 16)
        return std::vector<BYTE>();
    const DWORD at = ReadLe32(&bytes[12]) + dataOffset;
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
    return bytes;
}

DWORD FloatBits(float f)
{
    DWORD d;
    memcpy(&d, &f, 4);
    return d;
}

typedef std::set<std::pair<int, int> > CPixelSet;

CPixelSet LitPixels(const std::vector<DWORD>& image)
{
    CPixelSet lit;
    for (UINT y = 0; y < CSkyRig::kSize; ++y)
        for (UINT x = 0; x < CSkyRig::kSize; ++x)
            if (Brightness(image[y * CSkyRig::kSize + x]) > 3 * 16)
                lit.insert(std::make_pair(static_cast<int>(x), static_cast<int>(y)));
    return lit;
}

BOOL DrawStars(CSkyRig& rig, CStar& stars, float brightness, std::vector<DWORD>* image)
{
    if (!rig.Begin(0xFF000000))
        return FALSE;
    stars.Render(&rig.Device(), brightness);
    return rig.End(image);
}
}  // namespace

TEST(Star, CreationRefusesBrokenPacks)
{
    SSkyOptionsScope options;
    GetSkyOptions().starShader = FALSE;
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    const struct
    {
        const char* what;
        const char* file;  // NULL: the bytes below; "": data file 98 itself
        std::vector<BYTE> bytes;
        DWORD stars;
    } cases[] = {
        {"the port tree's star pack", "", {}, 64},
        {"a pack of 3 entries", "broken/port/star_3_entries.bin", {}, 0},
        {"star count 100000 with 4 stored", "broken/port/star_count_past_data.bin", {}, 0},
        {"pack magic PREZ", "broken/port/sun_pres_magic.bin", {}, 0},
        {"the sun and moon pack (5 entries)", "0003/wt000000.bin", {}, 0},
        {"star data magic SVDX", NULL, PatchedStarPack(0, 0x58445653), 0},
        {"star count 0", NULL, PatchedStarPack(8, 0), 0},
        {"star count 65, 64 stored", NULL, PatchedStarPack(8, 65), 0},
        {"star count 0x80000000", NULL, PatchedStarPack(8, 0x80000000), 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        CStar stars;
        BOOL created = FALSE;
        if (c.file && !*c.file)
        {
            created = stars.Create(&rig.Device(), &rig.Creator(), FALSE);
        }
        else if (c.file)
        {
            CWinFile file;
            ASSERT_TRUE(file.Open(PortFile(c.file))) << "the port tree's file is missing";
            created = stars.CreateFromFile(&rig.Device(), &rig.Creator(), &file, FALSE);
        }
        else
        {
            ASSERT_FALSE(c.bytes.empty()) << "the port tree's star pack is missing";
            CWinMemFile file(c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
            created = stars.CreateFromFile(&rig.Device(), &rig.Creator(), &file, FALSE);
        }
        EXPECT_EQ(c.stars != 0, created);
        EXPECT_EQ(c.stars, stars.GetStarCount());
        EXPECT_EQ(c.stars != 0, stars.m_pTexture != NULL && stars.m_pVertexBuffer != NULL);
        // Refused stars draw nothing.
        std::vector<DWORD> image;
        ASSERT_TRUE(DrawStars(rig, stars, 1.0f, &image));
        EXPECT_EQ(c.stars != 0, !LitPixels(image).empty());
    }
}

TEST(Star, SkyTurnsWithMonthLatitudeAndTime)
{
    const float lat = D3DX_PI / 4;
    // The sun's own position before the sky turns it, in month 3.7.
    const D3DXVECTOR3 sun(0.0f, 0.0f, 1.0f);
    const struct
    {
        float dayFraction;
        float sunHeight;
    } cases[] = {
        {0.5f, sinf(lat)},    // noon: 45 degrees up, its highest
        {0.0f, -sinf(lat)},   // midnight: as far below
        {1.0f, -sinf(lat)},   // turns as 0
        {0.75f, 0.0f},        // turns as -0.25: on the horizon
        {0.25f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "day fraction " << c.dayFraction);
        CEarthRotation sky;
        sky.SetTime(lat, 3.7f, c.dayFraction);
        D3DXMATRIX m, t;
        sky.GetRotation(&m);
        D3DXVECTOR3 out;
        D3DXVec3TransformNormal(&out, &sun, &m);
        EXPECT_NEAR(out.y, c.sunHeight, 1e-5f);
        EXPECT_FLOAT_EQ(m._41 + m._42 + m._43, 0.0f);
        EXPECT_FLOAT_EQ(m._44, 1.0f);
        sky.GetTransposedRotation(&t);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_FLOAT_EQ(m(r, k), t(k, r));
    }
    CEarthRotation a, b;
    a.SetTime(lat, 5.0f, 0.75f);
    b.SetTime(lat, 5.0f, -0.25f);
    EXPECT_EQ(0, memcmp(&a.m_rotation, &b.m_rotation, sizeof(D3DXMATRIX)));
}

TEST(Star, TwinkleRunsAtHalfACyclePerSecond)
{
    const struct
    {
        float phase;
        float dt;
        float after;
    } cases[] = {{0.99f, 0.1f, 0.04f}, {0.2f, 0.1f, 0.25f}, {0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        CStar stars;
        stars.m_twinklePhase = c.phase;
        stars.Update(0.0f, 1.0f, 0.0f, c.dt);
        EXPECT_NEAR(c.after, stars.GetTwinklePhase(), 1e-6f) << c.phase << " + " << c.dt;
        EXPECT_LT(stars.GetTwinklePhase(), 1.0f);
    }
    // The table is periodic: its last value is its first.
    D3DXVECTOR4 table[CStar::kTwinkleRegisters];
    CStar::BuildTwinkleTable(table);
    EXPECT_FLOAT_EQ(table[CStar::kTwinkleRegisters - 1].w, table[0].x);
    for (UINT u = 0; u + 1 < CStar::kTwinkleRegisters; ++u)
        EXPECT_FLOAT_EQ(table[u].w, table[u + 1].x);
    for (const D3DXVECTOR4& v : table)
        for (float f : {v.x, v.y, v.z, v.w})
        {
            EXPECT_GT(f, 0.5f);
            EXPECT_LT(f, 1.1f);
        }
}

TEST(Star, PlacementByPointSizeMode)
{
    SSkyOptionsScope options;
    GetSkyOptions().starShader = FALSE;
    // Star 0 of size 0 shows where a size-0 star goes in mode 0.
    const std::vector<BYTE> sizeZero = PatchedStarPack(12 + 12, FloatBits(0.0f));
    ASSERT_FALSE(sizeZero.empty()) << "the port tree's star pack is missing";
    const float n = CSkyRig::kNear;
    const struct
    {
        BOOL noPointSize;
        BOOL farStars;
        int mode;
    } cases[] = {{TRUE, FALSE, 0}, {TRUE, TRUE, 0}, {FALSE, FALSE, 1}, {FALSE, TRUE, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.farStars ? " far" : ""));
        CSkyRig rig(c.noPointSize);
        ASSERT_STREQ(rig.Failure(), "");
        if (!c.noPointSize)
        {
            ASSERT_TRUE(rig.Device().GetCaps().FVFCaps & D3DFVFCAPS_PSIZE) << "the device takes no point sizes";
        }
        CWinMemFile file(sizeZero.data(), static_cast<DWORD>(sizeZero.size()));
        CStar stars;
        ASSERT_TRUE(stars.CreateFromFile(&rig.Device(), &rig.Creator(), &file, c.farStars));
        ASSERT_EQ(c.mode, stars.m_pointSizeMode);
        const float k = (c.mode == 0 ? 2.0f : 20.0f) * n * (c.farStars ? 100.0f : 1.0f);
        for (DWORD i = 0; i < stars.GetStarCount(); ++i)
        {
            const SStarRecord& s = stars.m_pStars[i];
            const float length = sqrtf(s.x * s.x + s.y * s.y + s.z * s.z);
            float expected = k;
            if (c.mode == 0)
                expected = s.size == 0.0f ? 0.9f * CSkyRig::kFar : (k / s.size < 0.9f * CSkyRig::kFar ? k / s.size : 0.9f * CSkyRig::kFar);
            EXPECT_NEAR(length, expected, expected * 1e-4f) << "star " << i;
        }
        EXPECT_FLOAT_EQ(stars.m_pStars[0].size, 0.0f);
        EXPECT_FLOAT_EQ(stars.m_pointScale, c.mode == 0 ? 1.0f / (4.0f * n * n) : CSkyRig::kSize / 600.0f);
    }
}

TEST(Star, AtMidnightStarsLightTheirDirectionsInBothPaths)
{
    SSkyOptionsScope options;
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    CResourceModuleScope shaders("MrvNetRs.dll");
    ASSERT_TRUE(shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    ASSERT_GE(rig.Device().GetCaps().VertexShaderVersion, D3DVS_VERSION(1, 1)) << "no vertex shaders";

    CPixelSet lit[2];
    for (int shader = 0; shader < 2; ++shader)
    {
        SCOPED_TRACE(shader ? "star shader" : "fixed function");
        GetSkyOptions().starShader = shader;
        srand(7);
        CStar stars;
        ASSERT_TRUE(stars.Create(&rig.Device(), &rig.Creator(), FALSE));
        ASSERT_EQ(shader != 0, stars.UsesShader());
        stars.Update(D3DX_PI / 4, 3.7f, 0.0f, 0.25f);
        std::vector<DWORD> image, day;
        ASSERT_TRUE(DrawStars(rig, stars, 1.0f, &image));
        ASSERT_TRUE(DrawStars(rig, stars, 0.0f, &day));
        EXPECT_TRUE(LitPixels(day).empty()) << "stars drawn at brightness 0";
        lit[shader] = LitPixels(image);

        // Every star in view lights a pixel at its direction, and nothing
        // else is lit.
        D3DXMATRIX rotation;
        stars.GetRotation(&rotation);
        CPixelSet expected;
        int inView = 0;
        for (DWORD i = 0; i < stars.GetStarCount(); ++i)
        {
            const SStarRecord& s = stars.m_pStars[i];
            D3DXVECTOR3 d;
            const D3DXVECTOR3 local(s.x, s.y, s.z);
            D3DXVec3TransformNormal(&d, &local, &rotation);
            int x = 0, y = 0;
            if (!rig.Project(d, &x, &y) || x < 1 || y < 1 || x + 1 >= static_cast<int>(CSkyRig::kSize) ||
                y + 1 >= static_cast<int>(CSkyRig::kSize))
                continue;
            ++inView;
            BOOL found = FALSE;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                {
                    expected.insert(std::make_pair(x + dx, y + dy));
                    found = found || lit[shader].count(std::make_pair(x + dx, y + dy)) != 0;
                }
            EXPECT_TRUE(found) << "star " << i << " at " << x << "," << y;
        }
        EXPECT_GE(inView, 5);
        for (const auto& p : lit[shader])
            if (!expected.count(p))
            {
                // Stars at the very border may be half in view.
                const BOOL border = p.first == 0 || p.second == 0 || p.first + 1 == static_cast<int>(CSkyRig::kSize) ||
                                    p.second + 1 == static_cast<int>(CSkyRig::kSize);
                EXPECT_TRUE(border) << "pixel " << p.first << "," << p.second << " lit with no star there";
            }
    }
    EXPECT_EQ(lit[0], lit[1]) << "the shader lights other pixels than the fixed-function path";
}

TEST(Star, AResetRebuildsTheBufferAndTheSameImage)
{
    SSkyOptionsScope options;
    GetSkyOptions().starShader = FALSE;
    CSkyRig rig;
    ASSERT_STREQ(rig.Failure(), "");
    CStar stars;
    ASSERT_TRUE(stars.Create(&rig.Device(), &rig.Creator(), TRUE));
    stars.Update(0.3f, 7.0f, 0.0f, 0.0f);
    std::vector<DWORD> before, after;
    ASSERT_TRUE(DrawStars(rig, stars, 0.8f, &before));
    ASSERT_FALSE(LitPixels(before).empty());
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    ASSERT_TRUE(stars.m_pVertexBuffer != NULL);
    ASSERT_TRUE(DrawStars(rig, stars, 0.8f, &after));
    EXPECT_EQ(before, after);
    // Released stars leave the device's list: a reset makes no buffer.
    stars.Release(&rig.Device());
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    EXPECT_TRUE(stars.m_pVertexBuffer == NULL);
}
