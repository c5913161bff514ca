#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/resources/ResourceCreators.h"
#include "data/TextureCreator.h"
#include "engine/device/DX3DDevice.h"
#include "engine/texture/Texture.h"
#include "tests/settings/SettingsTestSupport.h"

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

TEST(TextureTest, OversizedImagesAreRefusedBeforeAnythingIsAllocated)
{
    // 65535 x 65535 x 4 bytes wraps a 32-bit size; many levels of many frames
    // would too. Each is refused instead of writing past a short buffer.
    static const BYTE kPixel[4] = {0, 0, 0, 0};
    struct Case
    {
        WORD width, height;
        int levels, frames;
    } cases[] = {{65535, 65535, 1, 0}, {65535, 65535, 16, 0}, {8192, 8192, 14, 255}};
    for (const Case& c : cases)
    {
        SXFT2SourceImage image;
        image.width = c.width;
        image.height = c.height;
        image.format = c.frames ? D3DFMT_P8 : D3DFMT_A8R8G8B8;
        image.levels = c.levels;
        image.frames = c.frames;
        image.palette = kPixel;
        image.paletteCount = 1;
        image.levelData.assign(static_cast<size_t>(c.levels) * (c.frames ? c.frames : 1), kPixel);
        std::vector<BYTE> out;
        EXPECT_FALSE(ConvertTextureImages({image}, D3DFMT_A8R8G8B8, &out)) << c.width << " " << c.levels;
        EXPECT_TRUE(out.empty());
    }
}

// The game's texture creator on the real device, over the generated samples.
namespace
{
std::vector<BYTE> ReadSample(const char* name)
{
    std::vector<BYTE> bytes;
    const CString path = SettingsDataPath((std::string("samples/texture/") + name + ".tex").c_str());
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, NULL));
    DWORD read = 0;
    if (!bytes.empty())
        ::ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &read, NULL);
    CloseHandle(h);
    return bytes;
}

LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class GameTextureCreatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainWindowProc;
        wc.hInstance = GetModuleHandle(NULL);
        wc.lpszClassName = "GameTextureCreatorTest";
        RegisterClassA(&wc);
        m_hwnd = CreateWindowA("GameTextureCreatorTest", "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, NULL, NULL,
                               GetModuleHandle(NULL), NULL);
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << std::hex << error;
        m_creator.SetDevice(&m_device);
    }
    void TearDown() override
    {
        m_device.Shutdown();
        DestroyWindow(m_hwnd);
    }

    // Read as the resource manager's worker does, then created on this thread.
    CDXTexture* Load(const char* name)
    {
        std::vector<BYTE> bytes = ReadSample(name);
        if (bytes.empty())
            return NULL;
        CWinMemFile file(&bytes[0], static_cast<DWORD>(bytes.size()));
        CRefBuffer read;
        if (!m_creator.ReadFile(&file, &read))
            return NULL;
        C3DResource* r = m_creator.CreateFromBuffer(read);
        return r ? static_cast<CDXTexture*>(r->CastTo(CDXTexture::s_typeId)) : NULL;
    }

    static D3DFORMAT Format(CDXTexture* t)
    {
        D3DSURFACE_DESC desc = {};
        t->GetTexture(0)->GetLevelDesc(0, &desc);
        return desc.Format;
    }

    static DWORD Pixel(CDXTexture* t, UINT frame, UINT x, UINT y)
    {
        D3DLOCKED_RECT locked;
        if (!t->LockLevel(&locked, 0, 0, frame))
            return 0xDEADBEEF;
        const DWORD p = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch)[x];
        t->UnlockLevel(0, 0, frame);
        return p;
    }

    HWND m_hwnd = NULL;
    CDX3DDeviceRequirement m_req;
    C3DDevice m_device;
    CMvTextureCreator m_creator;
};
}  // namespace

TEST_F(GameTextureCreatorTest, DxtIsKeptAndPalettedImagesAreConverted)
{
    struct Case
    {
        const char* sample;
        D3DFORMAT format;
        UINT frames;
        DWORD middle[3];  // pixel (10, 6) of each frame, 0: not checked
    } cases[] = {
        {"dxt1_flat", D3DFMT_DXT1, 0, {0}},
        {"dxt3_flat", D3DFMT_DXT3, 0, {0}},
        {"mftf_dxt5_first", D3DFMT_DXT5, 0, {0}},
        {"mftf_p8_first", D3DFMT_A8R8G8B8, 1, {0xFFFF0000}},  // one palette: one frame
        {"p8_frames", D3DFMT_A8R8G8B8, 3, {0xFFFF0000, 0xFF0000FF, 0xFF000000}},
        {"argb_chain", D3DFMT_A8R8G8B8, 0, {0xFF00FF00}},
    };
    for (const Case& c : cases)
    {
        CDXTexture* texture = Load(c.sample);
        ASSERT_TRUE(texture != NULL) << c.sample;
        EXPECT_EQ(c.format, Format(texture)) << c.sample;
        EXPECT_EQ(c.frames, texture->GetImage(0)->frameCount) << c.sample;
        for (UINT f = 0; f < 3; ++f)
        {
            if (c.middle[f] != 0)
            {
                EXPECT_EQ(c.middle[f], Pixel(texture, f, 10, 6)) << c.sample << " frame " << f;
            }
        }
        m_creator.Destroy(texture);
    }
}
