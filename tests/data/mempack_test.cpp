#include <gtest/gtest.h>

#include <string>

#include "data/mempack/MemPack.h"
#include "tests/data/TestData.h"

namespace
{
std::string SampleEnvelopePayload()
{
    std::string text;
    char line[64];
    for (int i = 0; i < 200; ++i)
    {
        snprintf(line, sizeof(line), "line %04d of the sample envelope\n", i);
        text += line;
    }
    return text;
}

std::string SampleMultiPayload(int i)
{
    std::string text;
    char word[16];
    snprintf(word, sizeof(word), "entry %d ", i);
    for (int k = 0; k < (i + 1) * 10; ++k)
        text += word;
    return text;
}

std::string ImageText(const CMemPackReadFile& pack)
{
    return std::string(reinterpret_cast<const char*>(pack.GetImage()), pack.GetSize());
}
}  // namespace

TEST(MemPack, FieldsAreLittleEndianAndBounded)
{
    BYTE bytes[] = {0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 0, 'c'};
    CMemPack pack(bytes, sizeof(bytes));
    EXPECT_EQ(0x1234, pack.ReadWord());
    EXPECT_EQ(-1, pack.ReadShort());
    pack.Seek(2);
    EXPECT_EQ(65535, pack.ReadWord());
    pack.Seek(6);
    EXPECT_EQ(0x12345678u, pack.ReadDword());
    CString text("unchanged");
    EXPECT_TRUE(pack.ReadString(text));
    EXPECT_STREQ("ab", text);
    EXPECT_EQ(13u, pack.GetPosition());
    EXPECT_EQ('c', pack.ReadChar());
    EXPECT_FALSE(pack.IsFailed());

    // Past the end: 0, nothing moves, the pack is marked failed.
    EXPECT_EQ(0u, pack.ReadDword());
    EXPECT_TRUE(pack.IsFailed());
    EXPECT_EQ(14u, pack.GetPosition());
    BYTE target[4] = {9, 9, 9, 9};
    EXPECT_FALSE(pack.ReadBytes(target, 1));
    EXPECT_EQ(9, target[0]);
    EXPECT_FALSE(pack.Seek(15));

    // A string with no terminator left is refused whole.
    BYTE open[] = {'x', 'y'};
    CMemPack unterminated(open, sizeof(open));
    text = "kept";
    EXPECT_FALSE(unterminated.ReadString(text));
    EXPECT_STREQ("kept", text);
}

TEST(MemPack, WithoutAnImageEveryReadIsZero)
{
    CMemPack pack(NULL);
    CString text("kept");
    CStringW wide(L"kept");
    BYTE target[2] = {5, 5};
    EXPECT_EQ(0u, pack.ReadDword());
    EXPECT_EQ(0.0f, pack.ReadFloat());
    EXPECT_FALSE(pack.ReadString(text));
    EXPECT_FALSE(pack.ReadWideString(wide));
    EXPECT_FALSE(pack.ReadBytes(target, 2));
    EXPECT_STREQ("kept", text);
    EXPECT_STREQ(L"kept", wide);
    EXPECT_EQ(5, target[0]);
    EXPECT_EQ(0u, pack.GetPosition());
}

TEST(MemPack, WritesAndGrowingCounts)
{
    BYTE buffer[16];
    memset(buffer, 0xAA, sizeof(buffer));
    CMemPack writer(buffer, sizeof(buffer));
    writer.WriteString(L"");
    EXPECT_EQ(2u, writer.GetPosition());
    EXPECT_EQ(0, buffer[0]);
    EXPECT_EQ(0, buffer[1]);
    writer.WriteString(L"A");
    writer.WriteDword(static_cast<DWORD>(0x01020304));
    EXPECT_EQ(0x41, buffer[2]);
    EXPECT_EQ(0x04, buffer[6]);
    writer.WriteBytes(buffer, 32);  // does not fit: nothing written
    EXPECT_TRUE(writer.IsFailed());
    EXPECT_EQ(10u, writer.GetPosition());

    struct
    {
        std::vector<BYTE> bytes;
        BOOL ok;
        DWORD count;
    } rows[] = {
        {{5}, TRUE, 5},
        {{0xFF, 0x34, 0x12}, TRUE, 0x1234},
        {{0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}, TRUE, 0x12345678},
        {{0xFF, 0x34}, FALSE, 0},
        {{0xFF, 0xFF, 0xFF, 0x01}, FALSE, 0},
        {{}, FALSE, 0},
    };
    for (auto& row : rows)
    {
        CMemPack pack(row.bytes.data(), row.bytes.size());
        DWORD count = 0;
        EXPECT_EQ(row.ok, pack.ReadGrowingCount(count)) << row.bytes.size();
        EXPECT_EQ(row.count, count);
    }
}

TEST(CompressedFiles, GeneratedSamplesInflate)
{
    CMemPackDecodeFile single;
    ASSERT_TRUE(single.Open(DataPath("samples/envelope.bin")));
    EXPECT_EQ(SampleEnvelopePayload(), ImageText(single));
    single.Close();
    EXPECT_EQ(NULL, single.GetImage());

    CMemPackDecodeFile empty;
    ASSERT_TRUE(empty.Open(DataPath("samples/envelope_empty.bin")));
    EXPECT_EQ(0u, empty.GetSize());
    empty.Close();

    for (int i = 0; i < 3; ++i)
    {
        CMemPackDecodeFile entry;
        ASSERT_TRUE(entry.Open(DataPath("samples/multi.bin"), i)) << i;
        EXPECT_EQ(SampleMultiPayload(i), ImageText(entry));
        entry.Close();
    }
    CMemPackDecodeFile pastCount;
    EXPECT_FALSE(pastCount.Open(DataPath("samples/multi.bin"), 3));

    CMemPackDecodeLocalizeFile variant;
    ASSERT_TRUE(variant.Open(DataPath("samples/lang.bin")));  // the client's 949: slot 1
    EXPECT_EQ("language slot 1", ImageText(variant));
    variant.Close();
    variant.SetLanguage(2);
    ASSERT_TRUE(variant.Open(DataPath("samples/lang.bin")));
    EXPECT_EQ("language slot 2", ImageText(variant));
    variant.Close();
    variant.SetLanguage(3);  // an empty slot
    EXPECT_FALSE(variant.Open(DataPath("samples/lang.bin")));
    variant.SetLanguage(-1);
    SetClientCodePage(1252);
    ASSERT_TRUE(variant.Open(DataPath("samples/lang.bin")));
    EXPECT_EQ("language slot 4", ImageText(variant));
    variant.Close();
    SetClientCodePage(949);
}

TEST(CompressedFiles, DamagedFilesFailWithTheirCode)
{
    struct
    {
        const char* file;
        int inflateResult;  // 1: any zlib error (negative)
    } envelopes[] = {
        {"broken/envelope_short.bin", kInflateBadArgument},
        {"broken/envelope_bad_magic.bin", kInflateBadMagic},
        {"broken/envelope_length_mismatch.bin", kInflateBadArgument},
        {"broken/envelope_truncated_stream.bin", 1},
        {"broken/envelope_inflated_too_long.bin", 1},
        {"broken/envelope_bad_stream.bin", 1},
        {"broken/envelope_huge_length.bin", 1},
    };
    for (auto& row : envelopes)
    {
        std::vector<BYTE> bytes = ReadDataFile(row.file);
        ASSERT_FALSE(bytes.empty()) << row.file;
        BYTE* out = reinterpret_cast<BYTE*>(1);
        DWORD outLength = 7;
        int result = InflateMemory(bytes.data(), static_cast<DWORD>(bytes.size()), &out, &outLength, NULL, 0);
        if (row.inflateResult == 1)
            EXPECT_LT(result, 0) << row.file;
        else
            EXPECT_EQ(row.inflateResult, result) << row.file;
        EXPECT_EQ(NULL, out) << row.file;
        EXPECT_EQ(0u, outLength) << row.file;

        CMemPackDecodeFile pack;
        EXPECT_FALSE(pack.Open(DataPath(row.file))) << row.file;
        EXPECT_EQ(NULL, pack.GetImage());
    }

    struct
    {
        const char* file;
        int index;  // -1: the language-variant reader
    } containers[] = {
        {"broken/multi_count_past_end.bin", 5},
        {"broken/multi_decreasing.bin", 1},
        {"broken/multi_offset_past_end.bin", 2},
        {"broken/lang_short_header.bin", -1},
        {"broken/lang_slot_past_end.bin", -1},
        {"no/such/file.bin", -1},
    };
    for (auto& row : containers)
    {
        if (row.index >= 0)
        {
            CMemPackDecodeFile pack;
            EXPECT_FALSE(pack.Open(DataPath(row.file), row.index)) << row.file;
        }
        else
        {
            CMemPackDecodeLocalizeFile pack;
            EXPECT_FALSE(pack.Open(DataPath(row.file))) << row.file;
        }
    }
    // The good entries of a damaged container still read.
    CMemPackDecodeFile first;
    EXPECT_TRUE(first.Open(DataPath("broken/multi_offset_past_end.bin"), 0));
    first.Close();
}

TEST(CompressedFiles, InflateFileWritesOrDeletesTheTarget)
{
    CString target = DataPath("inflated.tmp");
    ASSERT_EQ(kInflateOk, InflateFile(DataPath("samples/envelope.bin"), target, NULL, 0));
    std::vector<BYTE> plain = ReadDataFile("inflated.tmp");
    EXPECT_EQ(SampleEnvelopePayload(), std::string(plain.begin(), plain.end()));

    EXPECT_LT(InflateFile(DataPath("broken/envelope_truncated_stream.bin"), target, NULL, 0), 0);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target));
    EXPECT_EQ(kInflateSourceFailed, InflateFile(DataPath("no/such.bin"), target, NULL, 0));
    EXPECT_EQ(kInflateBadArgument, InflateFile(NULL, target, NULL, 0));
}
