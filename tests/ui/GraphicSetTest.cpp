// The game's graphic sets on Wine's device, loaded from the generator's login
// tree and its broken packed image files written beside the test program.
#include <gtest/gtest.h>

#include <string>

#include "DrawTestSupport.h"
#include "data/DataFileNames.h"
#include "tests/support/SeamScope.h"
#include "ui/GraphicManager.h"
#include "ui/command/GraphicSets.h"

namespace
{
typedef CDrawTest GraphicSetTest;

// The flat colour the generator gives a fixed image (tools/gen/scenario.py).
DWORD FixedImageColor(DWORD id)
{
    const DWORD r = (id * 73 + 40) & 0xFF, b = (id * 199 + 17) & 0xFF;
    DWORD g = (id * 151 + 90) & 0xFF;
    // Never the character figure's magenta: green moves by 128.
    const DWORD low = r < b ? r : b, high = r < b ? b : r;
    if (r >= 48 && b >= 48 && 5 * g <= low && 4 * (high - low) <= high)
        g = (g + 128) & 0xFF;
    return 0xFF000000 | (r << 16) | (g << 8) | b;
}

// The texel at the centre of an image, as A8R8G8B8, read by locking its texture.
DWORD CentreTexel(const CGraphicManager& manager, DWORD id)
{
    CTextureElement* element = manager.GetImageTextureElement(id);
    const SImageRecord* record = manager.GetImageRecord(id);
    D3DLOCKED_RECT locked;
    if (element == NULL || record == NULL || !element->LockRect(&locked, 0, NULL))
        return 0xDEADBEEF;
    const UINT x = static_cast<UINT>((record->uv[0] + record->uv[2]) * 0.5f * element->GetWidth());
    const UINT y = static_cast<UINT>((record->uv[1] + record->uv[3]) * 0.5f * element->GetHeight());
    const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
    DWORD texel = 0;
    if (element->GetFormat() == D3DFMT_A8R8G8B8)
        memcpy(&texel, row + x * 4, 4);
    else
    {
        WORD small = 0;
        memcpy(&small, row + x * 2, 2);
        texel = element->GetFormat() == D3DFMT_A4R4G4B4 ? ConvertA4R4G4B4ToA8R8G8B8(small)
                                                        : ConvertA1R5G5B5ToA8R8G8B8(small);
    }
    element->UnlockRect(0);
    return texel;
}

// The colour an A8R8G8B8 source pixel keeps in a texture of the format.
DWORD KeptColor(DWORD color, D3DFORMAT format)
{
    return format == D3DFMT_A4R4G4B4 ? ConvertA4R4G4B4ToA8R8G8B8(ConvertA8R8G8B8ToA4R4G4B4(color)) : color;
}

// A device that refuses one texture format.
class CRefuseFormatSeam : public CDeviceSeam
{
public:
    explicit CRefuseFormatSeam(D3DFORMAT refused) : m_refused(refused) {}
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if (rtype == D3DRTYPE_TEXTURE && format == m_refused)
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }

private:
    D3DFORMAT m_refused;
};

// A set of n texture slots that loads one of the broken files.
class CScratchSet : public CMvGraphic
{
public:
    explicit CScratchSet(UINT slots) { AllocTextures(slots); }
    CTextureElement* Element(UINT i) const { return i < m_textures.size() ? m_textures[i] : NULL; }
};

// The program's folder is data file 57.
std::string BrokenFile(const char* name)
{
    CString folder;
    GetDataFileName(57, folder);
    return std::string(static_cast<LPCSTR>(folder)) + "broken\\graphic_" + name + ".bin";
}

// Fixed images of the common set: every family the controls draw from.
const DWORD kCommonImages[] = {8,   27,  35,  54,  62,  90,  95,  98,  108, 111, 112, 119, 146,  162,  607,
                               626, 664, 673, 811, 813, 814, 822, 827, 835, 1081, 1134, 1142, 1146, 1154};
const DWORD kCommonTextureCount = 32;
// The format codes of the common set's textures run 0, 1, 2, 0, 1, 2 ...
DWORD CommonFormatCode(UINT texture) { return texture % 3; }
}  // namespace

TEST_F(GraphicSetTest, CommonSetLoadsItsTexturesAndItsImagesResolveToTheirColours)
{
    CMvGraphicManager manager;
    ASSERT_TRUE(manager.LoadCommonGraphics());
    CTextureElementArray* common = manager.GetSet(0);
    ASSERT_TRUE(common != NULL);
    EXPECT_EQ(kCommonTextureCount, common->GetTextureCount());
    for (DWORD id : kCommonImages)
    {
        SCOPED_TRACE(id);
        SIZE size;
        manager.GetImageSize(&size, id);
        EXPECT_GT(size.cx, 0);
        EXPECT_TRUE(manager.GetImageTexture(id) != NULL);
        EXPECT_EQ(FixedImageColor(id), CentreTexel(manager, id)) << "quality 0 keeps full colour";
    }
    SIZE strip;
    manager.GetImageSize(&strip, 827);
    EXPECT_EQ(8, strip.cx);
    EXPECT_EQ(20, strip.cy);
    SIZE none;
    manager.GetImageSize(&none, 5000);
    EXPECT_EQ(0, none.cx);
    EXPECT_EQ(NULL, manager.GetImageTexture(5000));
    EXPECT_EQ(NULL, manager.GetImageTexture(MakeImageId(1, 0))) << "no scene set yet";
}

TEST_F(GraphicSetTest, FormatCodesFollowTheTextureQualityAndTheDevice)
{
    const struct
    {
        int quality;
        D3DFORMAT refused;  // D3DFMT_UNKNOWN: the device offers both
        D3DFORMAT byCode[3];
    } rows[] = {
        {0, D3DFMT_UNKNOWN, {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8}},
        {1, D3DFMT_UNKNOWN, {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}},
        {2, D3DFMT_UNKNOWN, {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4}},
        {1, D3DFMT_A4R4G4B4, {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8}},
        {0, D3DFMT_A8R8G8B8, {D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4, D3DFMT_A4R4G4B4}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "quality " << row.quality << " refused " << row.refused);
        CRefuseFormatSeam seam(row.refused);
        CSeamScope scope(&seam);
        CMvGraphicManager manager;
        manager.SetDrawSetSettings(0, row.quality, 0);
        ASSERT_TRUE(manager.LoadCommonGraphics());
        CTextureElementArray* common = manager.GetSet(0);
        ASSERT_TRUE(common != NULL);
        std::vector<CTextureElement*> elements(kCommonTextureCount, NULL);
        for (DWORD id : kCommonImages)
            if (CTextureElement* e = manager.GetImageTextureElement(id))
            {
                EXPECT_EQ(FixedImageColor(id) & 0xF0F0F0F0, CentreTexel(manager, id) & 0xF0F0F0F0)
                    << id << ": the top 4 bits of each channel stay";
                EXPECT_EQ(KeptColor(FixedImageColor(id), e->GetFormat()), CentreTexel(manager, id)) << id;
            }
        for (UINT t = 0; t < kCommonTextureCount; ++t)
        {
            // Image 6 and 7 lie on texture 31; the others are found by their element.
            CTextureElement* e = NULL;
            for (DWORD id = 0; id < 1200 && e == NULL; ++id)
            {
                const SImageRecord* record = manager.GetImageRecord(id);
                if (record != NULL && record->texture == t)
                    e = manager.GetImageTextureElement(id);
            }
            if (e != NULL) {
                EXPECT_EQ(row.byCode[CommonFormatCode(t)], e->GetFormat()) << "texture " << t;
            }
        }
    }
}

TEST_F(GraphicSetTest, SceneSetsReplaceEachOtherAndTheSameSetAgainDoesNothing)
{
    CMvGraphicManager manager;
    ASSERT_TRUE(manager.LoadCommonGraphics());
    EXPECT_EQ(CMvGraphicManager::kNoSceneSet, manager.GetSceneSet());
    ASSERT_TRUE(manager.SelectSceneSet(1));
    CTextureElementArray* startup = manager.GetSet(MakeImageId(1, 0));
    ASSERT_TRUE(startup != NULL);
    EXPECT_EQ(2u, startup->GetTextureCount());
    EXPECT_TRUE(manager.GetImageTexture(MakeImageId(1, 0)) != NULL);

    EXPECT_TRUE(manager.SelectSceneSet(1));
    EXPECT_EQ(startup, manager.GetSet(MakeImageId(1, 0))) << "asking again keeps the loaded set";

    ASSERT_TRUE(manager.SelectSceneSet(3));
    EXPECT_EQ(NULL, manager.GetSet(MakeImageId(1, 0))) << "the start-up set is released";
    CTextureElementArray* logo = manager.GetSet(MakeImageId(3, 0));
    ASSERT_TRUE(logo != NULL);
    EXPECT_EQ(1u, logo->GetTextureCount());
    SIZE size;
    manager.GetImageSize(&size, MakeImageId(3, 0));
    EXPECT_EQ(128, size.cx);
    EXPECT_EQ(64, size.cy);

    ASSERT_TRUE(manager.SelectSceneSet(2));
    EXPECT_EQ(NULL, manager.GetSet(MakeImageId(3, 0)));
    ASSERT_TRUE(manager.GetSet(MakeImageId(2, 0)) != NULL);
    EXPECT_EQ(24u, manager.GetSet(MakeImageId(2, 0))->GetTextureCount());
    // The card images of the main set.
    for (DWORD id : {131297u, 131408u, 131412u, 131413u, 131414u, 131415u, 131459u, 131460u, 131469u})
        EXPECT_EQ(FixedImageColor(id), CentreTexel(manager, id)) << id;

    EXPECT_TRUE(manager.SelectSceneSet(4)) << "any other value is only recorded";
    EXPECT_EQ(4, manager.GetSceneSet());
    EXPECT_TRUE(manager.GetSet(MakeImageId(2, 0)) != NULL);
    EXPECT_TRUE(manager.GetImageSize(&size, MakeImageId(0, 827))->cx > 0) << "the common set stays";
}

TEST_F(GraphicSetTest, MissingAndBrokenFilesFailTheLoadWithoutACrash)
{
    const char* broken[] = {"records_past_end", "records_wrap",   "section_outside", "header_cut",
                            "pixels_short",     "pixels_past_end", "width_zero",      "height_zero",
                            "height_negative",  "no_textures"};
    for (const char* name : broken)
    {
        SCOPED_TRACE(name);
        const std::string path = BrokenFile(name);
        ASSERT_TRUE(DataFileExists(path.c_str())) << path;
        CScratchSet set(1);
        EXPECT_FALSE(set.Load(path.c_str(), 0, 1));
        set.ReleaseAll();
    }
    CScratchSet missing(1);
    EXPECT_FALSE(missing.Load(BrokenFile("not_there").c_str(), 0, 1));
    CScratchSet tooFew(1);
    EXPECT_FALSE(tooFew.Load(BrokenFile("no_records").c_str(), 0, 2)) << "more textures asked than slots";
}

TEST_F(GraphicSetTest, DamageConfinedToOneImageOrFieldStillLoads)
{
    CGraphicManager manager;
    // No records: the textures alone.
    CScratchSet* bare = new CScratchSet(1);
    ASSERT_TRUE(bare->Load(BrokenFile("no_records").c_str(), 0, 1));
    EXPECT_EQ(0u, bare->GetRecordCount());
    EXPECT_TRUE(bare->Element(0) != NULL);
    bare->ReleaseAll();
    delete bare;

    // A record naming texture 7 of a one-texture set is no image; its neighbour is.
    CScratchSet* beyond = new CScratchSet(1);
    ASSERT_TRUE(beyond->Load(BrokenFile("texture_beyond_set").c_str(), 0, 1));
    ASSERT_TRUE(manager.SetSet(1, beyond));
    SIZE size;
    EXPECT_EQ(0, manager.GetImageSize(&size, MakeImageId(1, 0))->cx);
    EXPECT_EQ(NULL, manager.GetImageElement(MakeImageId(1, 0)));
    EXPECT_EQ(NULL, manager.GetImageTextureElement(MakeImageId(1, 0)));
    EXPECT_EQ(4, manager.GetImageSize(&size, MakeImageId(1, 1))->cx);
    EXPECT_EQ(0xFF302010u, CentreTexel(manager, MakeImageId(1, 1)));

    // An image size far above the rows: rows stay width x 4 bytes; the first
    // index moves the texture and the record's texture index up by one.
    CScratchSet* shifted = new CScratchSet(2);
    ASSERT_TRUE(shifted->Load(BrokenFile("image_size_long").c_str(), 1, 1));
    EXPECT_EQ(NULL, shifted->Element(0));
    ASSERT_TRUE(shifted->Element(1) != NULL);
    EXPECT_EQ(1u, shifted->GetRecord(0)->texture);
    ASSERT_TRUE(manager.SetSet(2, shifted));
    EXPECT_EQ(0xFF302010u, CentreTexel(manager, MakeImageId(2, 0)));
    D3DLOCKED_RECT locked;
    ASSERT_TRUE(shifted->Element(1)->LockRect(&locked, 0, NULL));
    DWORD last = 0;
    memcpy(&last, static_cast<const BYTE*>(locked.pBits) + 3 * locked.Pitch + 3 * 4, 4);
    shifted->Element(1)->UnlockRect(0);
    EXPECT_EQ(0xFF302010u, last) << "the last row is whole";
    manager.DestroySets();
}
