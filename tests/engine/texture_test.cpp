// Textures on Wine's real device, made by id from the generated samples through
// the resource manager and checked by locking their levels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/device/DX3DDevice.h"
#include "engine/resources/ResourceManager.h"
#include "engine/texture/PaletteManager.h"
#include "engine/texture/Texture.h"
#include "engine/texture/TextureFile.h"
#include "tests/data/TestData.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
const UINT kTextureKind = 0;
const UINT kFirstSampleId = 0x02010100;
const char* const kSamples[] = {"argb_chain",         "dxt1_flat",     "dxt3_flat",      "p8_frames",
                                "xftx_three_formats", "mftf_p8_first", "mftf_dxt5_first"};
enum
{
    kArgbChain,
    kDxt1Flat,
    kDxt3Flat,
    kP8Frames,
    kThreeFormats,
    kMftfP8First,
    kMftfDxt5First
};

// The generated samples by id, read whole from the data folder.
class CSampleFiles : public IFileManager
{
public:
    void RequestFile(UINT id, IFileRequest* requester) override { requester->OnFinish(id); }
    IFile* OpenFile(UINT id) override
    {
        const UINT n = id - kFirstSampleId;
        if (n >= sizeof(kSamples) / sizeof(kSamples[0]))
            return NULL;
        std::vector<BYTE>& bytes = m_files[id];
        bytes = ReadDataFile((std::string("samples/texture/") + kSamples[n] + ".tex").c_str());
        return bytes.empty() ? NULL : new CWinMemFile(&bytes[0], static_cast<DWORD>(bytes.size()));
    }
    void CloseFile(IFile* file) override { delete file; }

private:
    std::map<UINT, std::vector<BYTE> > m_files;
};

// Refuses one texture format, as a device without it would.
class CRefusingSeam : public CDeviceSeam
{
public:
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if (format == refused)
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }
    D3DFORMAT refused = D3DFMT_UNKNOWN;
};

// A reader that names its images, for sharing by name.
class CNamedFile : public CXFTX2File
{
public:
    CNamedFile(const CRefBuffer& image, const char* name) : CXFTX2File(image), m_name(name) {}
    const char* GetImageName(UINT) const override { return m_name; }
    const char* m_name;
};

class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hwnd = CreateTestWindow(320, 240);
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << std::hex << error;
        m_creator.SetDevice(&m_device);
        ASSERT_TRUE(m_manager.Init(&m_files, 8));
        m_manager.SetCreator(kTextureKind, &m_creator);
    }
    void TearDown() override
    {
        m_device.Shutdown();
        DestroyWindow(m_hwnd);
    }

    CDXTexture* Acquire(int sample)
    {
        C3DResource* r = m_manager.Acquire(kTextureKind, kFirstSampleId + sample);
        return r ? static_cast<CDXTexture*>(r->CastTo(CDXTexture::s_typeId)) : NULL;
    }

    // The sample's bytes as a texture file (the creator's checks included).
    CTextureFile* File(int sample)
    {
        const std::vector<BYTE> bytes =
            ReadDataFile((std::string("samples/texture/") + kSamples[sample] + ".tex").c_str());
        CRefBuffer buffer;
        if (bytes.empty() || !buffer.Allocate(static_cast<UINT>(bytes.size())))
            return NULL;
        memcpy(buffer.GetData(), &bytes[0], bytes.size());
        return m_creator.CreateTextureFile(buffer);
    }

    static DWORD FirstPixel(CDXTexture* texture, UINT level, UINT frame = 0, UINT x = 0, UINT y = 0)
    {
        D3DLOCKED_RECT locked;
        if (!texture->LockLevel(&locked, 0, level, frame))
            return 0xDEADBEEF;
        const DWORD pixel = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) +
                                                           y * locked.Pitch)[x];
        texture->UnlockLevel(0, level, frame);
        return pixel;
    }

    static D3DSURFACE_DESC Desc(CDXTexture* texture, UINT level = 0, UINT slot = 0)
    {
        D3DSURFACE_DESC desc = {};
        texture->GetTexture(slot)->GetLevelDesc(level, &desc);
        return desc;
    }

    HWND m_hwnd = NULL;
    CDX3DDeviceRequirement m_req;
    CDX3DDevice m_device;
    CSampleFiles m_files;
    CTextureCreator m_creator;
    CResourceManager m_manager;
};

// Level L of the chain is flat (28L, 255 - 28L, 64L, 255).
DWORD ChainColour(UINT level)
{
    return 0xFF000000u | ((28u * level) << 16) | ((255u - 28u * level) << 8) | ((64u * level) & 0xFF);
}
}  // namespace

TEST_F(TextureTest, LevelRangesOfTheCreator)
{
    struct Case
    {
        const char* name;
        UINT firstLevel;
        BOOL everyLevel;
        UINT width, height, levels, firstFileLevel;
    } cases[] = {
        {"first level 2 of 9: quarter size, 7 levels", 2, TRUE, 64, 16, 7, 2},
        {"first level past the last: one smallest level", 20, TRUE, 1, 1, 1, 8},
        {"every-level flag 0: one level", 0, FALSE, 256, 64, 1, 0},
        {"all levels", 0, TRUE, 256, 64, 9, 0},
    };
    for (const Case& c : cases)
    {
        m_creator.m_firstLevel = c.firstLevel;
        m_creator.m_bEveryLevel = c.everyLevel;
        CDXTexture* texture = Acquire(kArgbChain);
        ASSERT_TRUE(texture != NULL) << c.name;
        EXPECT_EQ(c.levels, texture->GetTexture(0)->GetLevelCount()) << c.name;
        EXPECT_EQ(c.width, Desc(texture).Width) << c.name;
        EXPECT_EQ(c.height, Desc(texture).Height) << c.name;
        EXPECT_EQ(ChainColour(c.firstFileLevel), FirstPixel(texture, 0)) << c.name;
        const UINT last = c.levels - 1;
        EXPECT_EQ(ChainColour(c.firstFileLevel + last), FirstPixel(texture, last)) << c.name;
        C3DResource::Release(texture);
        EXPECT_TRUE(m_manager.Find(kTextureKind, kFirstSampleId + kArgbChain) == NULL) << c.name;
    }
}

TEST_F(TextureTest, BlockImagesCopyOneBlockRowPerLevel)
{
    CDXTexture* texture = Acquire(kDxt1Flat);
    ASSERT_TRUE(texture != NULL);
    EXPECT_EQ(D3DFMT_DXT1, Desc(texture).Format);
    EXPECT_EQ(7u, texture->GetTexture(0)->GetLevelCount());
    // Level 5 is 2 x 2: one block, pure red (F800 in both colours).
    for (UINT level : {0u, 5u, 6u})
    {
        D3DLOCKED_RECT locked;
        ASSERT_TRUE(texture->LockLevel(&locked, 0, level, 0));
        const BYTE* block = static_cast<const BYTE*>(locked.pBits);
        EXPECT_EQ(0x00, block[0]) << level;
        EXPECT_EQ(0xF8, block[1]) << level;
        texture->UnlockLevel(0, level, 0);
    }
    C3DResource::Release(texture);
}

TEST_F(TextureTest, PalettedFramesConvertWithTheirOwnPalettes)
{
    CTextureFile* file = File(kP8Frames);
    ASSERT_TRUE(file != NULL);
    CDXTexture* texture = CreateTextureFromFile(&m_creator, D3DFMT_A8R8G8B8, file, 0, 0, 0, NULL);
    delete file;
    ASSERT_TRUE(texture != NULL);
    SDXImage* image = texture->GetImage(0);
    ASSERT_TRUE(image != NULL);
    EXPECT_EQ(3u, image->textureCount);
    EXPECT_TRUE(image->palettes == NULL);
    // The middle square is index 1: red, blue, black; the right column index 2.
    const DWORD middle[3] = {0xFFFF0000, 0xFF0000FF, 0xFF000000};
    for (UINT frame = 0; frame < 3; ++frame)
        EXPECT_EQ(middle[frame], FirstPixel(texture, 0, frame, 10, 6)) << frame;
    EXPECT_EQ(0xFF00FF00u, FirstPixel(texture, 0, 0, 31, 0));
    // A frame outside the image's frames gives nothing.
    EXPECT_TRUE(texture->GetFrameTexture(&m_device, 0, 2) != NULL);
    EXPECT_TRUE(texture->GetFrameTexture(&m_device, 0, 3) == NULL);

    // SetToDevice: a frame beyond a direct-colour image's frames leaves the stage;
    // a fixed frame always sets that frame.
    IDirect3DDevice9* d3d = m_device.GetD3DDevice();
    m_device.SetTexture(0, NULL);
    texture->SetToDevice(&m_device, 0, 0, 1);
    IDirect3DBaseTexture9* bound = NULL;
    d3d->GetTexture(0, &bound);
    EXPECT_EQ(static_cast<IDirect3DBaseTexture9*>(image->textures[1]), bound);
    if (bound)
        bound->Release();
    texture->SetToDevice(&m_device, 0, 0, 7);
    d3d->GetTexture(0, &bound);
    EXPECT_EQ(static_cast<IDirect3DBaseTexture9*>(image->textures[1]), bound);
    if (bound)
        bound->Release();
    image->fixedFrame = 2;
    texture->SetToDevice(&m_device, 0, 0, 0);
    d3d->GetTexture(0, &bound);
    EXPECT_EQ(static_cast<IDirect3DBaseTexture9*>(image->textures[2]), bound);
    if (bound)
        bound->Release();
    m_device.SetTexture(0, NULL);

    // The layer setter holds the image's texture.
    CDXTextureLayer layer;
    layer.SetTexture(texture, 0);
    EXPECT_EQ(static_cast<IDirect3DBaseTexture9*>(image->textures[0]), layer.texture);
    layer.SetTexture(NULL, 0);
    EXPECT_TRUE(layer.texture == NULL);
    m_creator.Destroy(texture);
}

TEST_F(TextureTest, ContainerEntriesFollowTheDevice)
{
    // Wine offers no P8 textures: the next usable entry (A8R8G8B8 green) loads.
    CDXTexture* p8First = Acquire(kMftfP8First);
    ASSERT_TRUE(p8First != NULL);
    EXPECT_EQ(D3DFMT_A8R8G8B8, Desc(p8First).Format);
    EXPECT_EQ(0xFF00FF00u, FirstPixel(p8First, 0));
    C3DResource::Release(p8First);

    CDXTexture* dxt5 = Acquire(kMftfDxt5First);
    ASSERT_TRUE(dxt5 != NULL);
    EXPECT_EQ(D3DFMT_DXT5, Desc(dxt5).Format);
    C3DResource::Release(dxt5);

    CRefusingSeam seam;
    seam.refused = D3DFMT_DXT5;
    CSeamScope scope(&seam);
    CDXTexture* argb = Acquire(kMftfDxt5First);
    ASSERT_TRUE(argb != NULL);
    EXPECT_EQ(D3DFMT_A8R8G8B8, Desc(argb).Format);
    EXPECT_EQ(5u, argb->GetTexture(0)->GetLevelCount());
    C3DResource::Release(argb);

    // A P8 image kept in its own format fails on this device (a creation failure).
    CTextureFile* file = File(kThreeFormats);
    ASSERT_TRUE(file != NULL);
    EXPECT_TRUE(CreateImage(&m_device, file, 1, 0, 0, 0) == NULL);
    SDXImage* dxt1 = CreateImage(&m_device, file, 0, 0, 0, 0);
    EXPECT_TRUE(dxt1 != NULL);
    ReleaseImage(dxt1, &m_device);
    delete file;
}

TEST_F(TextureTest, TexturesSurviveResetAndEmptyOnDestroy)
{
    CDXTexture* texture = Acquire(kDxt3Flat);
    ASSERT_TRUE(texture != NULL);
    ASSERT_TRUE(m_device.Reset(FALSE));
    ASSERT_TRUE(texture->GetTexture(0) != NULL);
    EXPECT_EQ(D3DFMT_DXT3, Desc(texture).Format);
    m_device.Shutdown();
    EXPECT_TRUE(texture->GetTexture(0) == NULL);
    EXPECT_TRUE(texture->GetImage(0) == NULL);
    C3DResource::Release(texture);
}

TEST_F(TextureTest, ImagesAreSharedByNameOnly)
{
    const std::vector<BYTE> bytes = ReadDataFile("samples/texture/dxt3_flat.tex");
    ASSERT_FALSE(bytes.empty());
    CRefBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(static_cast<UINT>(bytes.size())));
    memcpy(buffer.GetData(), &bytes[0], bytes.size());
    CDXImageNameMap names;
    CNamedFile named(buffer, "sail");
    CNamedFile unnamed(buffer, "");
    CDXTexture* a = CreateTextureFromFile(&m_creator, D3DFMT_UNKNOWN, &named, 0, 0, 0, &names);
    CDXTexture* b = CreateTextureFromFile(&m_creator, D3DFMT_UNKNOWN, &named, 0, 0, 0, &names);
    CDXTexture* c = CreateTextureFromFile(&m_creator, D3DFMT_UNKNOWN, &unnamed, 0, 0, 0, &names);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->GetImage(0), b->GetImage(0));
    EXPECT_EQ(2, a->GetImage(0)->refCount);
    EXPECT_NE(a->GetImage(0), c->GetImage(0));
    EXPECT_EQ(1u, names.size());
    m_creator.Destroy(a);
    m_creator.Destroy(b);
    m_creator.Destroy(c);
}
