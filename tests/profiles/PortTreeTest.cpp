// The generator's port tree (gen.py --profile port --broken) taken by the
// client as it stands: the game core's map, the texture creator, the graphic
// sets of the world scenes and the file source's texture index. CTest runs the
// PortTree cases from a copy of the program beside the port tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MarivelBaseApp.h"
#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "engine/File.h"
#include "engine/texture/Texture.h"
#include "models/common/ModelTables.h"
#include "scenes/records/ItemAppearanceTable.h"
#include "tests/support/TestProductApp.h"
#include "tests/support/TreeFiles.h"
#include "tests/ui/DrawTestSupport.h"
#include "ui/command/GraphicSets.h"
#include "world/GameCore.h"
#include "world/map/MvField.h"
#include "world/map/MvMap.h"

namespace
{
// What the scenario and the generator's world give the port tree
// (tools/gen/scenario/test_world.json, tools/gen/fields.py).
const DWORD kPortField = 6001;
const DWORD kTownField = 6002;
const DWORD kSuburbField = 6003;
const DWORD kWeatherField = 0x4010000;
const int kWeatherColumn = 1;
const int kWeatherRow = 2;
const int kTownMapScale = 240;
const UINT kCellDataFile = 19;
const DWORD kCellRecordBytes = 1060;
const DWORD kTextureFamily = 0x2010000;

class CPortTreeApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CPortTreeApp() : CTestProductApp<CMarivelBaseApp>("H32PortTree") {}
};

// The values of a manifest list, strings and numbers in order. The manifest is
// JSON written by the generator; the lists read here hold no objects.
struct SToken
{
    std::string text;
    DWORD number;
    bool isText;
};

std::vector<SToken> ManifestTokens(const std::string& manifest, const char* key)
{
    std::vector<SToken> out;
    const std::string quoted = std::string("\"") + key + "\": [";
    size_t p = manifest.find(quoted);
    if (p == std::string::npos)
        return out;
    p += quoted.size();
    for (int depth = 1; p < manifest.size() && depth > 0; ++p)
    {
        const char c = manifest[p];
        if (c == '[')
            ++depth;
        else if (c == ']')
            --depth;
        else if (c == '"')
        {
            const size_t end = manifest.find('"', p + 1);
            out.push_back({manifest.substr(p + 1, end - p - 1), 0, true});
            p = end;
        }
        else if (c >= '0' && c <= '9')
        {
            char* end = NULL;
            out.push_back({std::string(), static_cast<DWORD>(strtoul(manifest.c_str() + p, &end, 10)), false});
            p = static_cast<size_t>(end - manifest.c_str()) - 1;
        }
    }
    return out;
}

std::string ReadWhole(IFile* file)
{
    std::string out(file->GetSize(), '\0');
    if (!out.empty())
        file->Read(&out[0], static_cast<DWORD>(out.size()));
    return out;
}

// A texture made from bytes by the creator, released again; FALSE when none.
BOOL MakesTexture(CTextureCreator& creator, const std::string& bytes)
{
    CRefBuffer buffer;
    if (bytes.empty() || !buffer.Allocate(static_cast<UINT>(bytes.size())))
        return FALSE;
    memcpy(buffer.GetData(), bytes.data(), bytes.size());
    C3DResource* texture = creator.CreateFromBuffer(buffer);
    if (texture == NULL)
        return FALSE;
    creator.Destroy(texture);
    return TRUE;
}

class PortTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* why = NULL;
        m_device = GetTestDevice(&why);
        ASSERT_TRUE(m_device != NULL) << why;
        m_creator.SetDevice(m_device);
        m_manifest = ReadModuleFile("manifest.json");
        ASSERT_NE(std::string::npos, m_manifest.find("\"profile\": \"port\"")) << "no port tree beside the program";
    }

    C3DDevice* m_device = NULL;
    CTextureCreator m_creator;
    std::string m_manifest;
};
}  // namespace

TEST_F(PortTree, GameCoreLoadsTheWorldFieldsAndTheWeatherZonesGrid)
{
    CGameCore core;
    // The application hands the core its item appearance table as it makes it.
    core.SetItemAppearances(&GetItemAppearanceTable());
    ASSERT_TRUE(core.Load()) << "load stopped at data file " << core.GetLoadFailure().fileIndex;
    const CMvMap& map = core.GetMap();
    const struct
    {
        DWORD id;
        DWORD kind;
        DWORD townMapNumber;
        int rotated;
    } fields[] = {
        {kPortField, 6, 0, 0}, {kTownField, 1, 1, 0}, {kSuburbField, 3, 1, 1}, {kWeatherField, 0, 0, 0}};
    for (const auto& f : fields)
    {
        SCOPED_TRACE(f.id);
        const CMvField* field = map.GetField(f.id);
        ASSERT_TRUE(field != NULL);
        EXPECT_EQ(f.kind, field->GetKind());
        EXPECT_EQ(f.id, field->GetId());
        EXPECT_EQ(f.townMapNumber, field->m_townMapNumber);
        if (f.townMapNumber != 0)
        {
            EXPECT_EQ(f.rotated, field->m_townMapWords[0]);
            EXPECT_EQ(kTownMapScale, field->m_townMapWords[3]);
        }
    }
    // The town's spots, the pillar's first, at (68, 68) with radius 6.
    const CMvField* town = map.GetField(kTownField);
    ASSERT_TRUE(town != NULL);
    ASSERT_EQ(3, town->m_townMap.GetSize());
    EXPECT_EQ(62, town->m_townMap[0].left);
    EXPECT_EQ(74, town->m_townMap[0].bottom);
    EXPECT_EQ(0x82, town->m_townMap[2].flag);

    // One cell at the weather zone's grid offset, open: the only open sea cell.
    const CMvField* weather = map.GetField(kWeatherField);
    ASSERT_TRUE(weather != NULL);
    ASSERT_FALSE(weather->m_seaGrid.IsEmpty());
    EXPECT_EQ(kWeatherColumn, weather->m_seaGrid.GetOriginX());
    EXPECT_EQ(kWeatherRow, weather->m_seaGrid.GetOriginY());
    EXPECT_EQ(1u, weather->m_seaGrid.GetWidth());
    EXPECT_EQ(1u, weather->m_seaGrid.GetHeight());
    ASSERT_EQ(1, weather->m_openSeaCells.GetSize());
    EXPECT_EQ(CPoint(kWeatherColumn, kWeatherRow), weather->m_openSeaCells[0]);
    EXPECT_TRUE(map.GetField(kPortField)->m_seaGrid.IsEmpty());

    // Its cell-data record: type 2 (open everywhere) at index column + row x 64;
    // the record before it is blocked.
    CString path;
    ASSERT_TRUE(GetDataFileName(kCellDataFile, path));
    CMemPackDecodeFile cells;
    ASSERT_TRUE(cells.Open(path)) << path.GetString();
    const DWORD index = kWeatherColumn + kWeatherRow * 64;
    ASSERT_GE(cells.GetLength(), 4 + (index + 1) * kCellRecordBytes);
    ASSERT_TRUE(cells.Seek(4 + index * kCellRecordBytes));
    EXPECT_EQ(2u, cells.ReadDword());
    ASSERT_TRUE(cells.Seek(4 + (index - 1) * kCellRecordBytes));
    EXPECT_EQ(1u, cells.ReadDword());
}

TEST_F(PortTree, FileSourceResolvesTheLandBattleTexturesThroughTheTextureIndex)
{
    CPortTreeApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    for (int effect = 1000; effect < 1008; ++effect)
    {
        SCOPED_TRACE(effect);
        SEffectTableEntry entry;
        ASSERT_TRUE(GetEffectTableEntry(&entry, effect));
        ASSERT_NE(0xFFFF, entry.textureNumber);
        IFile* file = app.OpenFile(kTextureFamily | entry.textureNumber);
        ASSERT_TRUE(file != NULL) << "no pack entry for " << std::hex << (kTextureFamily | entry.textureNumber);
        const std::string bytes = ReadWhole(file);
        app.CloseFile(file);
        EXPECT_EQ(0u, bytes.find("XFTX"));
        EXPECT_TRUE(MakesTexture(m_creator, bytes));
    }
}

TEST_F(PortTree, TextureCreatorTakesEveryTextureFileAndPackEntry)
{
    CPortTreeApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    // Textures by id: the effect entries' textures, resolved as the scenes do.
    const std::vector<SToken> ids = ManifestTokens(m_manifest, "texture_ids");
    ASSERT_GE(ids.size(), 11u);
    for (const SToken& id : ids)
    {
        SCOPED_TRACE(testing::Message() << std::hex << id.number);
        IFile* file = app.OpenFile(id.number);
        ASSERT_TRUE(file != NULL);
        const std::string bytes = ReadWhole(file);
        app.CloseFile(file);
        EXPECT_TRUE(MakesTexture(m_creator, bytes));
    }
    // Texture files, whole or the byte span of a pack entry: [file, offset, size].
    const std::vector<SToken> spans = ManifestTokens(m_manifest, "texture_spans");
    ASSERT_EQ(0u, spans.size() % 3);
    ASSERT_GE(spans.size() / 3, 4u) << "the sky's texture files are listed";
    for (size_t i = 0; i + 2 < spans.size(); i += 3)
    {
        SCOPED_TRACE(testing::Message() << spans[i].text << " at " << spans[i + 1].number);
        ASSERT_TRUE(spans[i].isText && !spans[i + 1].isText && !spans[i + 2].isText);
        const std::string whole = ReadModuleFile(spans[i].text.c_str());
        ASSERT_LE(static_cast<size_t>(spans[i + 1].number) + spans[i + 2].number, whole.size());
        EXPECT_TRUE(MakesTexture(m_creator, whole.substr(spans[i + 1].number, spans[i + 2].number)));
    }
}

TEST_F(PortTree, GraphicManagerLoadsTheWorldScenesSetsAndRefusesTheirDamagedCopies)
{
    // The main set (file 37) and the logo set (file 38), as the scenes select them.
    CMvGraphicManager manager;
    ASSERT_TRUE(manager.LoadCommonGraphics());
    const struct
    {
        int slot;
        UINT textures;
        DWORD image;
        LONG width, height;
    } selected[] = {{2, 24, 0x20000, 32, 32}, {3, 1, 0x30000, 128, 64}};
    for (const auto& s : selected)
    {
        SCOPED_TRACE(s.slot);
        ASSERT_TRUE(manager.SelectSceneSet(s.slot));
        CTextureElementArray* set = manager.GetSet(MakeImageId(s.slot, 0));
        ASSERT_TRUE(set != NULL);
        EXPECT_EQ(s.textures, set->GetTextureCount());
        SIZE size;
        manager.GetImageSize(&size, s.image);
        EXPECT_EQ(s.width, size.cx);
        EXPECT_EQ(s.height, size.cy);
        EXPECT_TRUE(manager.GetImageTexture(s.image) != NULL);
    }

    CString folder;
    GetDataFileName(57, folder);
    const char* damage[] = {"records_past_end", "records_wrap",   "section_outside",    "header_cut",
                            "pixels_past_end",  "width_zero",     "height_negative",    "texture_missing"};
    const struct
    {
        int file;
        UINT textures;
    } sets[] = {{37, 24}, {38, 1}};
    for (const auto& set : sets)
        for (const char* name : damage)
        {
            SCOPED_TRACE(testing::Message() << set.file << " " << name);
            CString path;
            path.Format("%sbroken\\port\\graphic_%d_%s.bin", folder.GetString(), set.file, name);
            ASSERT_TRUE(DataFileExists(path)) << path.GetString();
            CMvGraphic copy;
            copy.AllocTextures(set.textures);
            EXPECT_FALSE(copy.Load(path, 0, set.textures));
            copy.ReleaseAll();
        }
}
