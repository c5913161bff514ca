#include <gtest/gtest.h>

#include "data/records/LocalizeInfo.h"
#include "data/records/SealedRecord.h"
#include "tests/data/TestData.h"

namespace
{
// Stands in for the sealing library: a "sealed text" here is the name of a
// generated file that holds the opened record's bytes; "refuse" is refused.
int OpenFromSample(const char* sealed, DWORD parameter, std::vector<BYTE>& bytes)
{
    (void)parameter;
    if (strcmp(sealed, "refuse") == 0)
        return kSealedRecordRefused;
    bytes = ReadDataFile(sealed);
    return kSealedRecordOk;
}
}  // namespace

TEST(LocalizeInfo, PlainRecord)
{
    CLocalizeInfo info;
    EXPECT_EQ(CLocalizeInfo::kCannotOpen, info.LoadPlain(DataPath("no/Marivel.id")));
    EXPECT_EQ(932, info.GetCodePage());
    EXPECT_STREQ("", info.GetName());

    EXPECT_EQ(CLocalizeInfo::kOk, info.LoadPlain(DataPath("Marivel.id")));
    EXPECT_EQ(949, info.GetCodePage());
    EXPECT_STREQ("Marivel Korea", info.GetName());

    CLocalizeInfo notNumber;
    EXPECT_EQ(CLocalizeInfo::kOk, notNumber.LoadPlain(DataPath("samples/localize_nan.id")));
    EXPECT_EQ(0, notNumber.GetCodePage());
    EXPECT_STREQ("Someone", notNumber.GetName());
}

TEST(LocalizeInfo, OpenedSealedRecords)
{
    PFN_OPEN_SEALED_RECORD previous = SetSealedRecordOpener(OpenFromSample);
    struct
    {
        const char* sealed;
        int result;
        int codePage;
        const char* name;
    } rows[] = {
        {"samples/localize_opened_1.bin", CLocalizeInfo::kOk, 950, "Marivel TW"},
        {"samples/localize_opened_3.bin", CLocalizeInfo::kOk, 949, "Hello"},  // 0xFF then 0x0005
        {"samples/localize_opened_7.bin", CLocalizeInfo::kOk, 936, "CN"},
        {"broken/localize_opened_cut.bin", CLocalizeInfo::kNoMemory, 932, ""},
        {"broken/localize_opened_huge.bin", CLocalizeInfo::kNoMemory, 932, ""},
        {"broken/localize_opened_short.bin", CLocalizeInfo::kNoMemory, 932, ""},
        {"refuse", CLocalizeInfo::kRefused, 932, ""},
    };
    for (auto& row : rows)
    {
        CLocalizeInfo info;
        EXPECT_EQ(row.result, info.ParseSealed(row.sealed, 501301)) << row.sealed;
        EXPECT_EQ(row.codePage, info.GetCodePage()) << row.sealed;
        EXPECT_STREQ(row.name, info.GetName()) << row.sealed;
    }
    SetSealedRecordOpener(previous);

    CLocalizeInfo missing;
    EXPECT_EQ(CLocalizeInfo::kCannotOpen, missing.LoadSealedFile(DataPath("no/Marivel.id"), 501301));
    EXPECT_EQ(CLocalizeInfo::kNoResource, missing.LoadFromResource(129, RT_RCDATA, 501301));
}
