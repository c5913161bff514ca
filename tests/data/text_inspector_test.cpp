// The text inspector's matching rules, and the name and word checkers over the
// generator's word lists (with its broken variants).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/text/BadWordChecker.h"
#include "data/text/TextInspector.h"
#include "tests/data/TestData.h"

namespace
{
// Fills an inspector with the words (UTF-8).
void Fill(CTextInspector& inspector, const std::vector<const char*>& words)
{
    inspector.Reserve(static_cast<UINT>(words.size()));
    for (const char* word : words)
        ASSERT_TRUE(inspector.AddWord(Wide(word))) << word;
}

// The masked copy of a text; the check's answer in *clean.
CStringW Masked(const CTextInspector& inspector, const CStringW& text, BOOL* clean)
{
    std::vector<WCHAR> out(text.GetLength() + 1, L'?');
    *clean = inspector.Check(text, out.data());
    return CStringW(out.data());
}
}  // namespace

TEST(TextInspector, FindsWordsByTheTokenRuleAndMasksEveryOccurrence)
{
    struct
    {
        std::vector<const char*> words;
        const char* text;
        const char* masked;  // the text itself when clean
    } rows[] = {
        {{"AB"}, "ab", "XX"},
        {{"AB"}, "ＡＢ", "XX"},
        {{"AB"}, "ａｂ", "XX"},
        {{"AB"}, "xaby", "xaby"},  // letters on both sides
        {{"AB"}, "x-ab-y", "x-XX-y"},
        {{"AB"}, "ab1", "ab1"},    // a digit is a letter's class too
        {{"AB"}, "1ab", "1ab"},
        {{"AB"}, "가ab나", "가XX나"},
        {{"AB"}, "ab ab", "XX XX"},
        {{"Q"}, "AQB", "AXB"},     // one character: anywhere
        {{"나쁜"}, "가나쁜다", "가XX다"},  // ends in class 3: anywhere
        {{"A가"}, "BA가C", "BXXC"},
        {{"AAB"}, "-AAB", "-XXX"},
        {{"AA"}, "AAA", "AAA"},
        {{"가가"}, "가가가", "XXX"},  // overlapping occurrences
        {{"アイ"}, "アアイ", "アアイ"},  // katakana after katakana
        {{"アイ"}, "漢アイ漢", "漢XX漢"},
        {{"アイ"}, "ｱアイ", "ｱXX"},   // half-width katakana is a class of its own
        {{"ｱｲ"}, "ｱｱｲ", "ｱｱｲ"},
        {{"ｱｲ"}, "アｱｲ", "アXX"},
        // Both neighbours are compared with the last character's class.
        {{"가A"}, "나가A", "나XX"},
        {{"가A"}, "B가A", "B가A"},
        {{"AB", "CD"}, "cd, ab!", "XX, XX!"},
        {{"AB", "CD"}, "abcd", "abcd"},
        {{"BADWORD"}, "A BADWORD BADWORDS", "A XXXXXXX BADWORDS"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        CTextInspector inspector;
        Fill(inspector, row.words);
        const CStringW text = Wide(row.text);
        const CStringW expected = Wide(row.masked);
        const BOOL clean = expected == text;
        EXPECT_EQ(clean, inspector.Check(text, NULL));
        BOOL maskedClean = FALSE;
        EXPECT_EQ(std::wstring(expected.GetString()), std::wstring(Masked(inspector, text, &maskedClean).GetString()));
        EXPECT_EQ(clean, maskedClean);
    }
}

TEST(TextInspector, EmptyTextsAndFullListsAreRefusedQuietly)
{
    CTextInspector inspector;
    EXPECT_FALSE(inspector.AddWord(L"AB"));  // nothing reserved
    inspector.Reserve(2);
    EXPECT_FALSE(inspector.AddWord(NULL));
    EXPECT_FALSE(inspector.AddWord(L""));
    EXPECT_TRUE(inspector.AddWord(L"AB"));
    EXPECT_TRUE(inspector.AddWord(L"CD"));
    EXPECT_FALSE(inspector.AddWord(L"EF"));
    EXPECT_EQ(2u, inspector.GetCount());
    EXPECT_TRUE(inspector.Check(L"-EF-", NULL));
    EXPECT_FALSE(inspector.Check(L"-CD-", NULL));

    WCHAR masked[4] = {L'k', L'e', L'e', L'p'};
    EXPECT_TRUE(inspector.Check(NULL, masked));
    EXPECT_TRUE(inspector.Check(L"", masked));
    EXPECT_EQ(0, wmemcmp(masked, L"keep", 4));

    // Reserving again discards the words.
    inspector.Reserve(1);
    EXPECT_EQ(0u, inspector.GetCount());
    EXPECT_TRUE(inspector.Check(L"-CD-", NULL));
    inspector.Clear();
    EXPECT_EQ(0u, inspector.GetCapacity());
    EXPECT_TRUE(inspector.Check(L"-CD-", NULL));
}

// The search unmasks a word into a 4,096-byte buffer: a longer word is refused
// instead of overrunning it.
TEST(TextInspector, AWordLongerThanTheWorkBufferIsRefused)
{
    const std::wstring longest(CTiEntry::kMaxWordUnits, L'가');
    const std::wstring tooLong(CTiEntry::kMaxWordUnits + 1, L'나');
    CTextInspector inspector;
    inspector.Reserve(2);
    EXPECT_TRUE(inspector.AddWord(longest.c_str()));
    EXPECT_FALSE(inspector.AddWord(tooLong.c_str()));
    EXPECT_EQ(1u, inspector.GetCount());
    EXPECT_FALSE(inspector.Check((L"-" + longest + L"-").c_str(), NULL));
    EXPECT_TRUE(inspector.Check(tooLong.substr(1).c_str(), NULL));

    CTiEntry entry;
    EXPECT_FALSE(entry.SetWord(tooLong.c_str()));
    EXPECT_EQ(0u, entry.GetLength());
    EXPECT_TRUE(entry.Find(tooLong.c_str(), NULL));
}

namespace
{
BOOL LoadGenerated(CTextInspector& inspector, const char* index, const char* words, int slot = -1)
{
    return LoadWordList(inspector, DataPath(index), DataPath(words), slot);
}

// Releases the checkers' lists at the end of a test.
struct SCheckerLists
{
    ~SCheckerLists()
    {
        CMvBadNameChecker::GetInstance().Release();
        CMvBadWordChecker::GetInstance().Release();
        CMvBadWordChecker2::GetInstance().Release();
    }
};
}  // namespace

TEST(BadWordChecker, CheckersOnTheGeneratedLists)
{
    SCheckerLists lists;
    // Without their files beside the program the lists stay empty.
    EXPECT_FALSE(CMvBadWordChecker::GetInstance().Load());
    EXPECT_FALSE(CMvBadNameChecker::GetInstance().Load());
    EXPECT_FALSE(CMvBadWordChecker2::GetInstance().Load());
    EXPECT_TRUE(CMvBadWordChecker::IsClean(L"BADWORD"));
    EXPECT_TRUE(CMvBadNameChecker::IsValidName(L"GM"));

    ASSERT_TRUE(LoadGenerated(CMvBadWordChecker::GetInstance().GetInspector(), "0000/bin/00000000.bin",
                              "0000/bin/00000001.bin"));
    ASSERT_TRUE(LoadGenerated(CMvBadNameChecker::GetInstance().GetInspector(), "0000/bin/00000002.bin",
                              "0000/bin/00000003.bin"));
    // The second word list is held in language slot 0 only.
    EXPECT_FALSE(LoadGenerated(CMvBadWordChecker2::GetInstance().GetInspector(), "0000/bin/00000009.bin",
                               "0000/bin/00000010.bin", 1));
    ASSERT_TRUE(LoadGenerated(CMvBadWordChecker2::GetInstance().GetInspector(), "0000/bin/00000009.bin",
                              "0000/bin/00000010.bin", 0));

    struct
    {
        const char* text;
        BOOL clean;
        BOOL clean2;
        const char* masked;
    } texts[] = {
        {"", TRUE, TRUE, ""},
        {"fair winds", TRUE, TRUE, "fair winds"},
        {"a badword!", FALSE, TRUE, "a XXXXXXX!"},
        {"ＢＡＤＷＯＲＤ and BADWORD", FALSE, TRUE, "XXXXXXX and XXXXXXX"},
        {"BADWORDS", TRUE, TRUE, "BADWORDS"},
        {"이건나쁜말이다", FALSE, TRUE, "이건XXX이다"},
        {"fake goods", TRUE, FALSE, "fake goods"},
    };
    for (const auto& row : texts)
    {
        SCOPED_TRACE(row.text);
        const CStringW text = Wide(row.text);
        EXPECT_EQ(row.clean, CMvBadWordChecker::IsClean(text));
        EXPECT_EQ(row.clean2, CMvBadWordChecker2::IsClean(text));
        EXPECT_EQ(std::wstring(Wide(row.masked).GetString()), std::wstring(CMvBadWordChecker::Mask(text).GetString()));
    }

    struct
    {
        const char* name;
        BOOL valid;
    } names[] = {
        {"", TRUE},
        {"Sailor|7", TRUE},
        {"바다사나이", TRUE},
        {"GM", FALSE},
        {"gm", FALSE},
        {"GMX", TRUE},          // a listed Latin word inside a longer one
        {"운영자님", FALSE},     // a listed Hangul word anywhere
        {"A B", FALSE},         // space
        {"ＡＢ", FALSE},         // full-width letters
        {"ㄱ", FALSE},           // a Hangul letter, not a syllable
        {"海", FALSE},
    };
    for (const auto& row : names)
        EXPECT_EQ(row.valid, CMvBadNameChecker::IsValidName(Wide(row.name))) << row.name;
    EXPECT_TRUE(CMvBadNameChecker::IsValidName(NULL));

    CMvBadWordChecker::GetInstance().Release();
    EXPECT_TRUE(CMvBadWordChecker::IsClean(L"BADWORD"));
    EXPECT_EQ(std::wstring(L"BADWORD"), std::wstring(CMvBadWordChecker::Mask(L"BADWORD").GetString()));
}

// The index is bounded before anything is allocated for it: the longest length
// to what the inspector can search, the count to the end offsets left; a
// corrupt end ends the list with the words read so far.
TEST(BadWordChecker, BrokenIndexesEndTheListEarly)
{
    struct
    {
        const char* index;
        const char* words;
        BOOL loaded;
        UINT capacity;
        std::vector<std::wstring> found;
        std::vector<std::wstring> missing;
    } rows[] = {
        {"broken/wordlist_longest_negative.bin", "broken/wordlist_words.bin", TRUE, 0, {}, {L"ONE", L"TWO"}},
        {"broken/wordlist_longest_huge.bin", "broken/wordlist_words.bin", TRUE, 2, {L"ONE", L"TWO"}, {}},
        {"broken/wordlist_ends_decreasing.bin", "broken/wordlist_words.bin", TRUE, 2, {L"ONE"}, {L"TWO"}},
        {"broken/wordlist_count_huge.bin", "broken/wordlist_words.bin", TRUE, 2, {L"ONE", L"TWO"}, {}},
        {"broken/wordlist_ends_past_words.bin", "broken/wordlist_words.bin", TRUE, 3, {L"ONE", L"TWO"}, {}},
        {"broken/wordlist_bounds_index.bin", "broken/wordlist_bounds_words.bin", TRUE, 4,
         {L"ONE", std::wstring(2048, L'Y')}, {std::wstring(2049, L'X'), L"TWO"}},
        {"broken/wordlist_missing.bin", "broken/wordlist_words.bin", FALSE, 0, {}, {L"ONE"}},
        {"broken/wordlist_longest_huge.bin", "broken/wordlist_missing.bin", FALSE, 0, {}, {L"ONE"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.index);
        CTextInspector inspector;
        EXPECT_EQ(row.loaded, LoadGenerated(inspector, row.index, row.words));
        EXPECT_EQ(row.capacity, inspector.GetCapacity());
        EXPECT_EQ(row.found.size(), inspector.GetCount());
        for (const std::wstring& word : row.found)
            EXPECT_FALSE(inspector.Check((L" " + word + L" ").c_str(), NULL)) << word.size();
        for (const std::wstring& word : row.missing)
            EXPECT_TRUE(inspector.Check((L" " + word + L" ").c_str(), NULL)) << word.size();
    }
}
