#include <gtest/gtest.h>

#include <set>

#include "data/HangulPatchimCheck.h"
#include "data/MessageText.h"
#include "data/mempack/MemPack.h"
#include "tests/data/TestData.h"

namespace
{
class MessageTables : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(LoadMessageTable(GetMessageTable(kMainMessageTable), DataPath("0000/local/dt000002.bin")));
        ASSERT_TRUE(LoadMessageTable(GetMessageTable(kSecondMessageTable), DataPath("0000/local/dt000003.bin")));
        ASSERT_TRUE(LoadMessageTable(GetMessageTable(kThirdMessageTable), DataPath("0000/local/dt000005.bin")));
        const char* indexed[] = {"dt000100", "dt000101", "dt000102", "dt000103", "dt000104", "dt000105",
                                 "dt000106", "dt000107", "dt000100", "dt000100", "dt000100", "dt000100"};
        for (int n = 0; n < kIndexedMessageTableCount; ++n)
        {
            CString file;
            file.Format("0000/local/%s.bin", indexed[n]);
            ASSERT_TRUE(LoadMessageTable(GetMessageTable(kFirstIndexedMessageTable + n), DataPath(file)));
        }
    }
    static void TearDownTestSuite() { ClearGameMessageTables(); }
};
}  // namespace

TEST_F(MessageTables, BuildsTextsWithTypedParameters)
{
    CParamDigit three(3), fortyTwo(42), seven(7), five(5), one(1), two(2), minus(-7);
    CParamString london(L"런던항"), seoul(L"서울"), sea(L"바다"), abc(L"abc"), xyz(L"xyz");
    CParamString captain(L"선장", 0x7F), crew(L"선원들");

    struct
    {
        LPCWSTR built;
        LPCWSTR expected;
    } rows[] = {
        {GetMessageText(1001), L"항해를 시작합니다."},
        {GetMessageText(1001, &three, &london), L"항해를 시작합니다."},  // no slots: nothing read
        {GetMessageText(1002, &three, &london), L"3척의 배가 런던항에 입항했습니다."},
        {GetMessageText(1002, &london, &three), L"3척의 배가 런던항에 입항했습니다."},  // by type, in order
        {GetMessageText(1002, &three), L"3척의 배가 에 입항했습니다."},  // a slot beyond the list is empty
        {GetMessageText(1002), L"0척의 배가 에 입항했습니다."},
        {GetMessageText(1002, NULL, &london), L"0척의 배가 런던항에 입항했습니다."},
        {GetMessageText(1003, &london), L"런던항으로 출항합니다."},
        {GetMessageText(1003, &seoul), L"서울로 출항합니다."},
        {GetMessageText(1004, &one, &fortyTwo), L"값: 00042"},  // only position 2 is shown
        {GetMessageText(1005, &fortyTwo, &abc, &xyz), L"   +42|abc     |xy|"},
        {GetMessageText(1006, &one, &two, &three), L"ABCDEF"},  // bad formats append nothing
        {GetMessageText(1007, &five, &seven), L"남은 시간 5분 07초"},
        {GetMessageText(1008, &sea), L"바다가 나타났다!"},
        {GetMessageText(1009, &captain, &crew), L"선장님, 선원들!"},  // the attribute changes nothing
        {GetMessageText(1010), L"앞"},  // a literal ends at its zero unit
        {GetMessageText(1011), L"끝이 없는 글"},  // or at its length
        {GetMessageText(1012, &fortyTwo, &seven, &five), L"100% 42   | 7|005"},
        {GetMessageText(1012, &minus, &minus, &minus), L"100% -7   |-7|-007"},
        {GetMessageText(1013, &london), L"런던항님"},  // an unknown particle key is appended as it is
        {GetMessageText(1014), L"나중"},  // a later record of an id replaces the earlier
        {GetMessageText(424242, &three), L""},
        {GetMessageText2(2001), L"두 번째 표"},
        {GetMessageText3(3001), L"세 번째 표"},
        {GetTableMessageText(3, 1), L"표 3"},
        {GetTableMessageText(9, 1), L"표 0"},  // tables 8 to 11 read table 0's file
        {GetTableMessageText(2, 2, &london, &three, &seoul, &seven, &one), L"런던항/3/서울/7"},
        {GetTableMessageText(12, 1), L""},
        {GetTableMessageText(-1, 1), L""},
    };
    for (auto& row : rows)
        EXPECT_STREQ(row.expected, row.built);
}

TEST_F(MessageTables, TheRingHands128BuffersOut)
{
    CParamDigit value(1);
    LPCWSTR first = GetMessageText(1004, &value, &value);
    EXPECT_STREQ(L"값: 00001", first);
    std::set<LPCWSTR> seen{first};
    for (int i = 1; i < 127; ++i)
        seen.insert(GetMessageText(1001));
    EXPECT_EQ(127u, seen.size());
    EXPECT_STREQ(L"", GetMessageText(424242));  // an absent id still takes the 128th
    LPCWSTR again = GetMessageText(1001);
    EXPECT_EQ(first, again);  // the 129th build reuses the first buffer
    EXPECT_STREQ(L"항해를 시작합니다.", first);
}

TEST_F(MessageTables, LanguageSlotIsTheClients)
{
    CFormatMessageMap table;
    SetClientCodePage(932);
    ASSERT_TRUE(LoadMessageTable(table, DataPath("0000/local/dt000002.bin")));
    SetClientCodePage(949);
    EXPECT_STREQ(L"slot text", BuildMessageText(table, 1001, NULL, 0));
}

TEST(MessageTableFiles, DamagedTablesAreRefusedOrLeaveRecordsOut)
{
    struct
    {
        const char* file;
        BOOL loads;
        LPCWSTR first;  // text of message 1 afterwards
        LPCWSTR second;
    } rows[] = {
        {"broken/msg_key_huge.bin", FALSE, L"", L""},
        {"broken/msg_key_negative.bin", FALSE, L"", L""},
        {"broken/msg_key_empty.bin", FALSE, L"", L""},
        {"broken/msg_count_past_end.bin", FALSE, L"", L""},
        {"broken/msg_data_offset_past_end.bin", FALSE, L"", L""},
        {"broken/msg_data_size_past_end.bin", FALSE, L"", L""},
        {"broken/msg_no_data_size.bin", FALSE, L"", L""},
        {"broken/msg_record_offset_out.bin", TRUE, L"좋은 글", L""},
        {"broken/msg_chunk_out.bin", TRUE, L"좋은 글", L""},
        {"broken/msg_chunk_count_out.bin", TRUE, L"좋은 글", L""},
        {"broken/msg_record_header_cut.bin", TRUE, L"좋은 글", L""},
        {"broken/msg_empty.bin", TRUE, L"", L""},
        {"no/such/table.bin", FALSE, L"", L""},
    };
    for (auto& row : rows)
    {
        CFormatMessageMap table;
        EXPECT_EQ(row.loads, LoadMessageTable(table, DataPath(row.file))) << row.file;
        EXPECT_STREQ(row.first, BuildMessageText(table, 1, NULL, 0)) << row.file;
        EXPECT_STREQ(row.second, BuildMessageText(table, 2, NULL, 0)) << row.file;
    }
}

TEST(MessageFormat, OnlyOneBoundedConversion)
{
    struct
    {
        LPCWSTR formatText;
        BOOL ok;
    } rows[] = {
        {L"%d", TRUE},     {L"%s", TRUE},       {L"%-+ 0#12.4d", TRUE}, {L"Lv.%d", TRUE}, {L"%%%d", TRUE},
        {L"%*d", FALSE},   {L"%n", FALSE},      {L"%ld", FALSE},        {L"%x", FALSE},   {L"%d%d", FALSE},
        {L"%1025d", FALSE}, {L"%.99999s", FALSE}, {L"%", FALSE},         {L"", FALSE},     {L"%d ", FALSE},
        {L"%1024d", TRUE},  {L"%.1024s", TRUE},
        // Ten or more digits: refused without the width or precision wrapping.
        {L"%99999999999d", FALSE}, {L"%.12345678901s", FALSE}, {L"%-4294967297.4294967297d", FALSE},
    };
    for (auto& row : rows)
    {
        SMessageFormat format;
        EXPECT_EQ(row.ok, ParseMessageFormat(row.formatText, static_cast<int>(wcslen(row.formatText)), format)) << row.formatText;
        EXPECT_TRUE(format.width >= 0 && format.width <= kMaxMessageFormatWidth) << row.formatText;
        EXPECT_TRUE(format.precision >= -1 && format.precision <= kMaxMessageFormatWidth) << row.formatText;
    }
    SMessageFormat format;
    ASSERT_TRUE(ParseMessageFormat(L"%%%05d", 6, format));
    CStringW out;
    AppendFormattedNumber(out, format, -42);
    EXPECT_STREQ(L"%-0042", out);
}

TEST(KoreanParticles, ChoosesTheFormByTheFinalConsonant)
{
    struct
    {
        LPCWSTR text;
        LPCWSTR key;
        LPCWSTR expected;
    } rows[] = {
        {L"배", L"을", L"배를"},
        {L"항구", L"로", L"항구로"},
        {L"런던항", L"로", L"런던항으로"},
        {L"서울", L"로", L"서울로"},
        {L"바다", L"이", L"바다가"},
        {L"3", L"이", L"3이"},
        {L"2", L"이", L"2가"},
        {L"7", L"로", L"7로"},
        {L"님", L"님", L"님님"},
        {L"선장", L"님", L"선장님"},  // not a particle: appended unchanged
        {L"철수ABC", L"은", L"철수ABC는"},
        {L"ABC", L"이", L"ABC가"},
        {L"바다", L"이다", L"바다"},
        {L"항구", L"다", L"항구"},
        {L"런던항", L"이다", L"런던항이"},
        {L"책", L"과", L"책과"},
        {L"", L"가", L"가"},
        {L"10", L"으로", L"10으로"},
    };
    for (auto& row : rows)
        EXPECT_STREQ(row.expected, AppendKoreanParticle(row.text, row.key)) << row.text;

    EXPECT_STREQ(L"그대로", AppendKoreanParticle(L"그대로", NULL));
    EXPECT_EQ(30, CHangulPatchimCheck::GetFinalConsonant(L"좋"));  // ㅎ
    EXPECT_EQ(9, CHangulPatchimCheck::GetFinalConsonant(L"1"));
    EXPECT_EQ(0, CHangulPatchimCheck::GetFinalConsonant(L"철수ABC"));
    EXPECT_EQ(0, CHangulPatchimCheck::GetFinalConsonant(NULL));
}

TEST(KoreanParticles, ResultsAreCutAtTheBufferAndTheRingWraps)
{
    std::wstring longText(3000, L'가');
    LPCWSTR result = AppendKoreanParticle(longText.c_str(), L"를");
    EXPECT_EQ(static_cast<size_t>(CHangulPatchimCheck::kBufferUnits - 1), wcslen(result));

    CHangulPatchimCheck check;
    LPCWSTR first = check.AppendParticleForPair(L"배", 2);
    for (int i = 1; i < CHangulPatchimCheck::kRingSize; ++i)
        check.AppendParticleForPair(L"배", 2);
    EXPECT_STREQ(L"배를", first);
    EXPECT_EQ(first, check.AppendParticleForPair(L"항구", 4));
    EXPECT_STREQ(L"항구로", first);
}
