// The texture-file reader over generated files and small in-test images:
// level sizes, palettes, the header checks and every broken variant.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/texture/Texture.h"
#include "engine/texture/TextureFile.h"
#include "tests/data/TestData.h"

namespace
{
CRefBuffer ToBuffer(const std::vector<BYTE>& bytes)
{
    CRefBuffer b;
    if (b.Allocate(static_cast<UINT>(bytes.size())) && !bytes.empty())
        memcpy(b.GetData(), &bytes[0], bytes.size());
    return b;
}

void PutU32(std::vector<BYTE>* b, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b->push_back(static_cast<BYTE>(v >> (8 * i)));
}

// One image: record right after the header, its table, then zeroed level and
// palette bytes large enough for what the record declares.
std::vector<BYTE> OneImage(WORD w, WORD h, DWORD format, BYTE paletteCode, BYTE levels, BYTE frames,
                           const char* version = "0200", DWORD numbering = 0)
{
    std::vector<BYTE> b = {'X', 'F', 'T', 'X'};
    b.insert(b.end(), version, version + 4);
    PutU32(&b, 0);
    PutU32(&b, numbering);
    PutU32(&b, 1);
    PutU32(&b, 0x18);
    const UINT record = static_cast<UINT>(b.size());
    b.push_back(static_cast<BYTE>(w));
    b.push_back(static_cast<BYTE>(w >> 8));
    b.push_back(static_cast<BYTE>(h));
    b.push_back(static_cast<BYTE>(h >> 8));
    PutU32(&b, format);
    b.push_back(paletteCode);
    b.push_back(levels);
    b.push_back(1);
    b.push_back(frames);
    const BOOL p8 = format == 41;
    const UINT entries = p8 ? levels + frames : levels * (frames ? frames : 1);
    const UINT tableEnd = record + 12 + 4 * entries;
    // Every table entry points at one big zero block (enough for any level).
    for (UINT i = 0; i < entries; ++i)
        PutU32(&b, tableEnd - record);
    b.resize(tableEnd + 4u * w * h + 1024, 0);
    return b;
}

std::vector<BYTE> Truncated(std::vector<BYTE> bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Loads through the creator's own checks.
CTextureFile* Parse(const std::vector<BYTE>& bytes)
{
    CDXTextureCreator creator;
    return creator.CreateTextureFile(ToBuffer(bytes));
}
}  // namespace

TEST(TextureFileTest, LevelSizesRowsAndPalettes)
{
    const DWORD kDXT1 = MAKEFOURCC('D', 'X', 'T', '1');
    struct Case
    {
        const char* name;
        std::vector<BYTE> file;
        UINT level;
        UINT width, height, row, size;
    } cases[] = {
        {"256x64, 9 levels, last level", OneImage(256, 64, 21, 0xFF, 9, 0), 8, 1, 1, 4, 4},
        {"DXT1 2x2", OneImage(2, 2, kDXT1, 0xFF, 1, 0), 0, 2, 2, 2, 8},
        {"A8R8G8B8 16x16", OneImage(16, 16, 21, 0xFF, 1, 0), 0, 16, 16, 64, 1024},
        {"P8 16x8 level 1", OneImage(16, 8, 41, 2, 2, 1), 1, 8, 4, 8, 32},
    };
    for (const Case& c : cases)
    {
        CTextureFile* file = Parse(c.file);
        ASSERT_TRUE(file != NULL) << c.name;
        EXPECT_EQ(c.width, file->GetWidth(0, c.level)) << c.name;
        EXPECT_EQ(c.height, file->GetHeight(0, c.level)) << c.name;
        EXPECT_EQ(c.row, file->GetRowSize(0, c.level)) << c.name;
        EXPECT_EQ(c.size, file->GetLevelSize(0, c.level)) << c.name;
        delete file;
    }

    // Palette code 2: 64 entries; a capacity of 63 is refused.
    CTextureFile* p8 = Parse(OneImage(16, 8, 41, 2, 2, 1));
    ASSERT_TRUE(p8 != NULL);
    EXPECT_EQ(64u, p8->GetPaletteSize(0));
    DWORD colours[256];
    EXPECT_FALSE(p8->GetPalette(colours, 0, 0, 63));
    EXPECT_TRUE(p8->GetPalette(colours, 0, 0, 64));
    EXPECT_EQ(D3DFMT_P8, p8->GetD3DFormat(0));
    delete p8;

    // The generated chain: 256 x 64 with 9 levels ends at 1 x 1.
    const std::vector<BYTE> chain = ReadDataFile("samples/texture/argb_chain.tex");
    ASSERT_FALSE(chain.empty()) << "no generated texture samples";
    CTextureFile* file = Parse(chain);
    ASSERT_TRUE(file != NULL);
    EXPECT_EQ(9u, file->GetLevelCount(0));
    EXPECT_EQ(1u, file->GetWidth(0, 8));
    EXPECT_EQ(1u, file->GetHeight(0, 8));
    EXPECT_EQ(32u, file->GetWidth(0, 3));
    delete file;
}

TEST(TextureFileTest, GeneratedPaletteEntriesKeepTheirColours)
{
    const std::vector<BYTE> bytes = ReadDataFile("samples/texture/p8_frames.tex");
    ASSERT_FALSE(bytes.empty()) << "no generated texture samples";
    CTextureFile* file = Parse(bytes);
    ASSERT_TRUE(file != NULL);
    EXPECT_EQ(3u, file->GetFrameCount(0));
    DWORD colours[256];
    ASSERT_TRUE(file->GetPalette(colours, 0, 0, 256));
    EXPECT_EQ(0xFFFF0000u, colours[1]);  // red stays red as A8R8G8B8
    PALETTEENTRY entries[256];
    ASSERT_TRUE(file->GetPaletteEntries(entries, 0, 1));
    EXPECT_EQ(0, entries[1].peRed);
    EXPECT_EQ(255, entries[1].peBlue);
    delete file;
}

TEST(TextureFileTest, HeaderChecksAndBrokenFilesAreRefused)
{
    struct Case
    {
        const char* name;
        std::vector<BYTE> file;
        bool accepted;
    } cases[] = {
        {"version 0100", OneImage(4, 4, 21, 0xFF, 1, 0, "0100"), true},
        {"version 0200", OneImage(4, 4, 21, 0xFF, 1, 0, "0200"), true},
        {"version 0201", OneImage(4, 4, 21, 0xFF, 1, 0, "0201"), false},
        {"version 0300", OneImage(4, 4, 21, 0xFF, 1, 0, "0300"), false},
        {"word 12 not 0", OneImage(4, 4, 21, 0xFF, 1, 0, "0200", 1), false},
        {"header only", Truncated(OneImage(4, 4, 21, 0xFF, 1, 0), 16), false},
        {"record cut short", Truncated(OneImage(4, 4, 21, 0xFF, 1, 0), 0x18 + 8), false},
        {"unknown format", OneImage(4, 4, 99, 0xFF, 1, 0), false},
        {"P8 without palette", OneImage(4, 4, 41, 0xFF, 1, 1), false},
    };
    for (const Case& c : cases)
    {
        CTextureFile* file = Parse(c.file);
        EXPECT_EQ(c.accepted, file != NULL) << c.name;
        delete file;
    }

    // A level offset past the end and a huge image count.
    std::vector<BYTE> outside = OneImage(4, 4, 21, 0xFF, 1, 0);
    outside[0x18 + 12] = 0xF0;
    outside[0x18 + 13] = 0xFF;
    EXPECT_TRUE(Parse(outside) == NULL);
    std::vector<BYTE> count = OneImage(4, 4, 21, 0xFF, 1, 0);
    count[16] = count[17] = count[18] = count[19] = 0xFF;
    EXPECT_TRUE(Parse(count) == NULL);

    const char* broken[] = {"record_outside", "table_past_record", "version_0201", "numbering_1"};
    for (const char* name : broken)
    {
        const std::vector<BYTE> bytes = ReadDataFile((std::string("broken/texture_") + name + ".tex").c_str());
        ASSERT_FALSE(bytes.empty()) << name;
        CTextureFile* file = Parse(bytes);
        EXPECT_TRUE(file == NULL) << name;
        delete file;
    }
}

TEST(TextureFileTest, ContainersAreBoundedByTheFile)
{
    struct Case
    {
        const char* path;
        bool header;
        bool broken;
    } cases[] = {
        {"samples/texture/mftf_dxt5_first.tex", true, false},
        {"samples/texture/argb_chain.tex", false, false},
        {"broken/texture_mftf_entry_outside.tex", false, true},
        {"broken/texture_mftf_count_past_header.tex", false, true},
    };
    for (const Case& c : cases)
    {
        std::vector<BYTE> bytes = ReadDataFile(c.path);
        ASSERT_FALSE(bytes.empty()) << c.path;
        CWinMemFile file(&bytes[0], static_cast<DWORD>(bytes.size()));
        BOOL broken = FALSE;
        SMFTFHeader* header = ReadTextureContainer(&file, &broken);
        EXPECT_EQ(c.header, header != NULL) << c.path;
        EXPECT_EQ(c.broken, broken != FALSE) << c.path;
        if (header)
        {
            EXPECT_EQ(2u, header->count);
            EXPECT_EQ(static_cast<DWORD>(MAKEFOURCC('D', 'X', 'T', '5')), header->entries[0].format);
            EXPECT_EQ(21u, header->entries[1].format);
        }
        FreeTextureContainer(header);

        // A container without a usable entry fails the read.
        CTextureCreator creator;
        CWinMemFile again(&bytes[0], static_cast<DWORD>(bytes.size()));
        CRefBuffer out;
        if (c.broken)
        {
            EXPECT_FALSE(creator.ReadFile(&again, &out)) << c.path;
        }
    }
    EXPECT_TRUE(IsPowerOfTwo(64));
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_EQ(64u, NextPowerOfTwo(33));
    EXPECT_EQ(1u, NextPowerOfTwo(0));
}
