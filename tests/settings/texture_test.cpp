#include <gtest/gtest.h>

#include <set>

#include "data/TextureCreator.h"

namespace
{
class CFormats : public ITextureFormatCheck
{
public:
    explicit CFormats(std::set<int> accepted) : m_accepted(accepted) {}
    BOOL AcceptsTexture(D3DFORMAT format) override { return m_accepted.count(format) != 0; }
    std::set<int> m_accepted;
};

// 2 x 2 P8: palette entry 0, entry 1 twice, and an index past the palette.
const BYTE kPalette[8] = {0x10, 0x20, 0x30, 0xFF, 0xFF, 0x00, 0x80, 0x80};  // red, green, blue, alpha
const BYTE kIndices[4] = {0, 1, 1, 5};

std::vector<SXFT2SourceImage> TinyImage()
{
    SXFT2SourceImage image;
    image.width = 2;
    image.height = 2;
    image.format = D3DFMT_P8;
    image.levels = 1;
    image.frames = 0;
    image.palette = kPalette;
    image.paletteCount = 2;
    image.levelData.push_back(kIndices);
    return {image};
}

std::vector<BYTE> Header(DWORD total, DWORD format)
{
    std::vector<BYTE> b = {'X', 'F', 'T', 'X', '0', '2', '0', '0'};
    auto u32 = [&](DWORD v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i))); };
    u32(total);
    u32(0);
    u32(1);
    u32(24);
    b.insert(b.end(), {2, 0, 2, 0});
    u32(format);
    b.insert(b.end(), {0, 1, 1, 0});
    u32(16);
    return b;
}
}

TEST(TextureTest, PalettizedImageConvertsToBothTargets)
{
    std::vector<BYTE> out;
    ASSERT_TRUE(ConvertTextureImages(TinyImage(), D3DFMT_A8R8G8B8, &out));
    std::vector<BYTE> expected = Header(57, D3DFMT_A8R8G8B8);
    expected.insert(expected.end(), {0x30, 0x20, 0x10, 0xFF, 0x80, 0x00, 0xFF, 0x80, 0x80, 0x00, 0xFF, 0x80,
                                     0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(expected, out);

    // Dithered by the Bayer matrix, rows counted from the image's height.
    ASSERT_TRUE(ConvertTextureImages(TinyImage(), D3DFMT_A4R4G4B4, &out));
    expected = Header(49, D3DFMT_A4R4G4B4);
    expected.insert(expected.end(), {0x23, 0xF1, 0x08, 0x8F, 0x08, 0x8F, 0x00, 0x00, 0x00});
    EXPECT_EQ(expected, out);

    // Targets and sources it cannot convert.
    EXPECT_FALSE(ConvertTextureImages(TinyImage(), kFormatDXT3, &out));
    std::vector<SXFT2SourceImage> bad = TinyImage();
    bad[0].levels = 2;  // one level of data for two
    EXPECT_FALSE(ConvertTextureImages(bad, D3DFMT_A8R8G8B8, &out));
}

TEST(TextureTest, MipLevelsAndFramesAreLaidOutAfterAllHeaders)
{
    std::vector<BYTE> level0(4 * 2, 1), level1(2 * 1, 1), level2(1, 1);
    SXFT2SourceImage image;
    image.width = 4;
    image.height = 2;
    image.format = D3DFMT_P8;
    image.levels = 3;
    image.frames = 2;
    image.palette = kPalette;
    image.paletteCount = 2;
    for (int f = 0; f < 2; ++f)
        image.levelData.insert(image.levelData.end(), {level0.data(), level1.data(), level2.data()});
    std::vector<BYTE> out;
    ASSERT_TRUE(ConvertTextureImages({image}, D3DFMT_A1R5G5B5, &out));
    // 24 container bytes, 12 + 6 * 4 header bytes, then per frame (16+1) + (4+1) + (2+1).
    ASSERT_EQ(24u + 36u + 2 * 25u, out.size());
    EXPECT_EQ(2, out[24 + 11]);
    const DWORD firstLevel = out[24 + 12] | out[24 + 13] << 8;
    const DWORD secondFrame = out[24 + 24] | out[24 + 25] << 8;
    EXPECT_EQ(36u, firstLevel);
    EXPECT_EQ(36u + 25u, secondFrame);
}

TEST(TextureTest, ConversionTargetFollowsSizeSettingMemoryAndDevice)
{
    struct Row { int texSize; DWORD memory; std::set<int> accepted; D3DFORMAT expected; } rows[] = {
        {2, 256, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}, D3DFMT_A4R4G4B4},
        {0, 256, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}, D3DFMT_A8R8G8B8},
        {1, 32, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}, D3DFMT_A4R4G4B4},
        {1, 64, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}, D3DFMT_A8R8G8B8},
        {1, 33, {D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5}, D3DFMT_A4R4G4B4},
        {2, 256, {D3DFMT_A1R5G5B5}, D3DFMT_A1R5G5B5},
        {0, 256, {}, D3DFMT_A8R8G8B8},
    };
    for (const Row& row : rows)
    {
        CFormats device(row.accepted);
        InitTextureFormatSupport(&device, row.texSize, row.memory);
        EXPECT_TRUE(GetTextureFormatSupport().ready);
        EXPECT_EQ(row.expected, ChooseConversionFormat()) << row.texSize << " " << row.memory;
    }
    ReleaseTextureFormatSupport();
    EXPECT_FALSE(GetTextureFormatSupport().ready);
}

TEST(TextureTest, ImageChoicePrefersSupportedDxtThenP8ThenA8R8G8B8)
{
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_DXT1, D3DFMT_P8, D3DFMT_DXT3};
    CFormats dxt3Only({kFormatDXT3});
    CFormats none({});
    EXPECT_EQ(3, ChooseTextureImage(formats, 4, FALSE, &dxt3Only));
    EXPECT_EQ(2, ChooseTextureImage(formats, 4, TRUE, &dxt3Only));
    EXPECT_EQ(2, ChooseTextureImage(formats, 4, FALSE, &none));
    EXPECT_EQ(0, ChooseTextureImage(formats, 2, FALSE, &none));
    EXPECT_EQ(-1, ChooseTextureImage(formats + 1, 1, FALSE, &none));
    EXPECT_EQ(-1, ChooseTextureImage(formats, 4, FALSE, NULL));
}
