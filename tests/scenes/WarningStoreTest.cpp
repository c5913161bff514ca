// The warning store, the world names and the field countdown.
#include <gtest/gtest.h>

#include "data/MessageText.h"
#include "scenes/base/WarningMessageStore.h"
#include "scenes/base/WorldNames.h"

namespace
{
CWarningMessageElement Fatal()
{
    CWarningMessageElement e;
    GetWarningMessageStore().PeekFatalWarning(e);
    return e;
}
}  // namespace

TEST(WarningStoreTest, TheFatalSlotKeepsTheFirstUntilForcedOrCleared)
{
    CWarningMessageStore& store = GetWarningMessageStore();
    store.Clear();
    CWarningMessageElement e;
    EXPECT_FALSE(store.PeekFatalWarning(e));
    EXPECT_EQ(0u, e.id);
    EXPECT_EQ(3u, e.kind);

    store.SetFatalWarning(L"first");
    const DWORD firstId = Fatal().id;
    store.SetFatalWarning(L"second");  // dropped while the first is there
    store.SetFatalWarningCodes(4, 5);  // dropped too
    EXPECT_EQ(CStringW(L"first"), Fatal().text);
    EXPECT_EQ(firstId, Fatal().id);
    EXPECT_EQ(CStringW(GetMessageText(2554)), Fatal().caption);
    EXPECT_EQ(0u, Fatal().kind);

    store.ForceFatalWarning(L"forced");
    EXPECT_EQ(CStringW(L"forced"), Fatal().text);
    EXPECT_EQ(CStringW(GetMessageText(2607)), Fatal().caption);
    EXPECT_EQ(1u, Fatal().kind);
    EXPECT_NE(firstId, Fatal().id);
    EXPECT_TRUE(store.PeekFatalWarning(e));  // peeking leaves it there
    EXPECT_TRUE(store.PeekFatalWarning(e));

    store.Clear();
    CParamDigit a(12), b(34);
    const CStringW expected = GetMessageText(2549, &a, &b);
    store.SetFatalWarningCodes(12, 34);
    EXPECT_EQ(expected, Fatal().text);
    EXPECT_EQ(0u, Fatal().kind);
    store.Clear();
    EXPECT_FALSE(store.PeekFatalWarning(e));
}

TEST(WarningStoreTest, QueuedWarningsKeepTheirOrderAndIdsSkip0x7FFFFFFF)
{
    CWarningMessageStore& store = GetWarningMessageStore();
    store.Clear();
    CWarningMessageStore::SetNextWarningId(0x7FFFFFFE);
    store.AddWarning(L"fatal kind", 0);  // kind 0 is never queued
    store.AddWarning(L"one", 2);
    store.AddWarning(L"two", 5);
    store.SetFatalWarning(L"fatal");
    EXPECT_EQ(2, store.GetWarningCount());

    CWarningMessageElement head;
    ASSERT_TRUE(store.PeekWarning(head));
    EXPECT_EQ(0x7FFFFFFEu, head.id);
    EXPECT_EQ(CStringW(L"one"), head.text);
    EXPECT_EQ(CStringW(L"one"), head.caption);
    EXPECT_EQ(2u, head.kind);
    store.RemoveWarning(head.id);
    ASSERT_TRUE(store.PeekWarning(head));
    EXPECT_EQ(1u, head.id);  // 0x7FFFFFFF is never handed out
    EXPECT_EQ(5u, head.kind);
    EXPECT_EQ(2u, Fatal().id);
    store.RemoveWarning(99);  // no such id: nothing goes
    EXPECT_EQ(1, store.GetWarningCount());
    store.Clear();
    EXPECT_FALSE(store.PeekWarning(head));
    EXPECT_FALSE(store.PeekFatalWarning(head));
}

TEST(WarningStoreTest, TheHandlersCallsAnswerWhetherTheyTookTheText)
{
    GetWarningMessageStore().Clear();
    EXPECT_TRUE(AddWarningMessage(L"a"));
    EXPECT_FALSE(AddWarningMessage(L"b"));
    EXPECT_TRUE(AddWarningMessageWithFlag(L"c"));
    EXPECT_EQ(CStringW(L"c"), Fatal().text);
    EXPECT_FALSE(AddWarningMessageEx(L"d", 0));
    EXPECT_TRUE(AddWarningMessageEx(L"e", 2));
    EXPECT_EQ(1, GetWarningMessageStore().GetWarningCount());
    GetWarningMessageStore().Clear();
}

TEST(WorldNamesTest, LookupsFindTheFirstEntryAndUnknownIdsGiveEmptyTexts)
{
    CWorldNameTable table;
    table.SetOwnWorldId(3);
    table.SetSecondWorldId(7);
    table.AddWorld(2, L"Alpha", L"@A");
    table.AddWorld(2, L"Again", L"@B");  // appended again; the first one answers
    table.AddWorld(5, L"Beta", NULL);

    EXPECT_EQ(3, table.GetOwnWorldId());
    EXPECT_EQ(7, table.GetSecondWorldId());
    ASSERT_TRUE(table.FindWorld(2) != NULL);
    EXPECT_EQ(CStringW(L"Alpha"), table.GetName(2));
    EXPECT_EQ(CStringW(L"@A"), table.GetName2(2));
    EXPECT_EQ(CStringW(L""), table.GetName2(5));
    EXPECT_TRUE(table.FindWorld(9) == NULL);
    EXPECT_EQ(CStringW(L""), table.GetName(9));
    EXPECT_EQ(CStringW(L""), table.GetName2(9));

    EXPECT_EQ(5, table.FindWorldIdByName(L"Beta"));
    EXPECT_EQ(2, table.FindWorldIdByName(L"Again"));
    EXPECT_EQ(0, table.FindWorldIdByName(L"beta"));  // exact, code unit by code unit
    EXPECT_EQ(0, table.FindWorldIdByName(L"Bet"));

    table.Reset();
    EXPECT_EQ(0, table.GetOwnWorldId());
    EXPECT_EQ(0, table.GetSecondWorldId());
    EXPECT_TRUE(table.FindWorld(2) == NULL);
}

TEST(FieldCountdownTest, MinutesRoundUpAndTheCountRunsOnlyInItsField)
{
    struct Row
    {
        double seconds;
        int minutes;
    };
    const Row rows[] = {{0.0, 0}, {0.05, 0}, {0.2, 1}, {60.0, 1}, {60.1, 2}, {120.0, 2}, {3599.0, 60}};
    CFieldTimeLimit limit;
    for (const Row& r : rows)
    {
        limit.SetSeconds(r.seconds);
        EXPECT_EQ(r.minutes, limit.GetMinutesLeft()) << r.seconds;
    }

    limit.fieldGroupId = 4;
    limit.SetSeconds(60.5);
    const CFieldTimeLimit::SFieldView inField = {15, 4};
    const CFieldTimeLimit::SFieldView otherGroup = {15, 5};
    const CFieldTimeLimit::SFieldView otherKind = {14, 4};
    EXPECT_FALSE(limit.Update(10.0f, otherGroup));
    EXPECT_FALSE(limit.Update(10.0f, otherKind));
    EXPECT_DOUBLE_EQ(60.5, limit.secondsLeft);
    EXPECT_TRUE(limit.Update(0.5f, inField));  // 2 minutes shown become 1
    EXPECT_FALSE(limit.Update(30.0f, inField));
    EXPECT_TRUE(limit.Update(100.0f, inField));
    EXPECT_DOUBLE_EQ(0.0, limit.secondsLeft);  // never below 0

    limit.fieldGroupId = 0;  // no countdown
    limit.SetSeconds(30.0);
    const CFieldTimeLimit::SFieldView groupZero = {15, 0};
    EXPECT_FALSE(limit.Update(1.0f, groupZero));
    EXPECT_DOUBLE_EQ(30.0, limit.secondsLeft);
    EXPECT_EQ(115, limit.GetFieldBgm(groupZero));
}
