#include "platform/pch.h"

#include <gmock/gmock.h>

#include "data/mempack/MemPack.h"
#include "tests/world/WorldTestSupport.h"
#include "world/affairs/AffairExecutor.h"
#include "world/affairs/AffairStack.h"
#include "world/services/ChatServices.h"
#include "tests/support/StandInLog.h"

using ::testing::ElementsAre;

namespace {
// Logs the affair, its object and its first argument word.
void LogAffair(SAffairContext& context) {
    StandInLogAdd("Affair(%u,%d,%lu)", context.affairId, context.object ? context.object->GetID() : 0,
                  (unsigned long)context.args.ReadDword());
}

const WORD kTestAffairA = 1;
const WORD kTestAffairB = 2;
const WORD kTestAffairC = 3;
const WORD kNoObjectAffair = 284;  // one of the affairs that run without an object

// Queues affair C for the same character while it runs.
void PushFollowUp(SAffairContext& context) {
    LogAffair(context);
    GetAffairStack().PushAffair((DWORD)context.object->GetID(), kTestAffairC, 0);
}

std::vector<BYTE> AffairBytes(const CAffairStack::CAffair* affair) {
    return std::vector<BYTE>(affair->m_data, affair->m_data + affair->m_dataSize);
}

class AffairQueueTest : public CWorldTest {};
}  // namespace

TEST_F(AffairQueueTest, RunsInPushOrderAndDropsAffairsWithoutTheirCharacter) {
    CScopedAffairHandler handler(kTestAffairA, LogAffair);
    CScopedAffairHandler noObject(kNoObjectAffair, LogAffair);
    AddCharacter(0x2000001);
    CMvCharacter& hidden = AddCharacter(0x2000002);
    hidden.SetDataState(0x1);  // listed, model not shown yet
    CAffairStack& stack = GetAffairStack();
    BYTE block[4] = {9, 0, 0, 0};

    stack.PushAffairEvent(0x2000001, 22, 1);
    stack.PushAffairData(0, kNoObjectAffair, block, sizeof(block), 0);      // no object: runs without one
    stack.PushAffairData(0, kTestAffairA, block, sizeof(block), 0);          // runs, but the object guard stops it
    stack.PushAffairValue(0x2000001, 30, 5, 2);
    stack.PushAffairData(0x2000002, kTestAffairA, block, sizeof(block), 0);  // hidden model: dropped
    stack.PushAffairData(0x2000009, kTestAffairA, block, sizeof(block), 0);  // not listed: dropped
    stack.PushAffairEvent(0, 22, 0);                                         // event without object: dropped
    stack.PushAffairValue(0, 30, 5, 0);                                      // value without object: dropped
    stack.PushAffairData(0x2000001, kTestAffairA, block, sizeof(block), 0);
    stack.PumpAffairs();

    EXPECT_THAT(StandInLog(), ElementsAre("ExecuteEventAffair(33554433,22,1)", "Affair(284,0,9)",
                                          "ExecuteValueAffair(33554433,30,5,2)", "Affair(1,33554433,9)"));
    EXPECT_EQ(0, stack.GetCount());
}

TEST_F(AffairQueueTest, AffairPushedWhilePumpingRunsInTheSamePumpAfterTheQueuedOnes) {
    CScopedAffairHandler a(kTestAffairA, LogAffair);
    CScopedAffairHandler b(kTestAffairB, PushFollowUp);
    CScopedAffairHandler c(kTestAffairC, LogAffair);
    AddCharacter(7);
    CAffairStack& stack = GetAffairStack();
    stack.PushAffair(7, kTestAffairB, 0);
    stack.PushAffair(7, kTestAffairA, 0);
    stack.PumpAffairs();
    EXPECT_THAT(StandInLog(), ElementsAre("Affair(2,7,0)", "Affair(1,7,0)", "Affair(3,7,0)"));
    EXPECT_EQ(0, stack.GetCount());
}

TEST_F(AffairQueueTest, PushAffairKeepsA256ByteBlockButCopiesNoMoreThanTheCallerHas) {
    CAffairStack& stack = GetAffairStack();
    BYTE full[256];
    for (int i = 0; i < 256; ++i) full[i] = (BYTE)i;
    BYTE shortBuffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    stack.PushAffair(7, 10, full, 1);
    stack.PushAffair(7, 11, shortBuffer, 0);
    stack.PushAffair(7, 12, 0);
    stack.PushAffairData(7, 13, shortBuffer, 0, 0);
    stack.PushAffairData(7, 14, NULL, 8, 0);

    ASSERT_EQ(5, stack.GetCount());
    EXPECT_EQ(std::vector<BYTE>(full, full + 256), AffairBytes(stack.PeekAffair(0)));
    std::vector<BYTE> expected(256, 0);
    std::copy(shortBuffer, shortBuffer + 8, expected.begin());
    EXPECT_EQ(expected, AffairBytes(stack.PeekAffair(1)));
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(NULL, stack.PeekAffair(i)->m_data);
        EXPECT_EQ(0u, stack.PeekAffair(i)->m_dataSize);
    }
    EXPECT_EQ(1, stack.PeekAffair(0)->m_flag);
    EXPECT_EQ(CAffairStack::kDataAffair, stack.PeekAffair(0)->m_kind);
}

TEST_F(AffairQueueTest, ValueAndStringAffairsStoreTheirArguments) {
    CAffairStack& stack = GetAffairStack();
    stack.PushAffairValue(7, 40, 5, 3);
    stack.PushStringAffair(L"abc", 7);
    stack.PushStringAffair(L"", 7);  // nothing queued
    stack.PushStringAffair(NULL, 7);

    ASSERT_EQ(2, stack.GetCount());
    const CAffairStack::CAffair* value = stack.PeekAffair(0);
    EXPECT_EQ(CAffairStack::kValueAffair, value->m_kind);
    EXPECT_EQ((std::vector<BYTE>{5, 0, 0, 0}), AffairBytes(value));
    const CAffairStack::CAffair* text = stack.PeekAffair(1);
    EXPECT_EQ(284, text->m_affairId);
    EXPECT_EQ(0u, text->m_objectId);
    EXPECT_EQ((std::vector<BYTE>{7, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0, 0, 0}), AffairBytes(text));
}

TEST_F(AffairQueueTest, MessageAffairsSerialiseTheChatLine) {
    CAffairStack& stack = GetAffairStack();
    stack.PushMessageAffair(CChatLineInfo(), 0, 0);
    stack.PushLineAffair14(L"hi", 9, 2);
    stack.PushLineAffair15(4, L"Bo", L"yo", 8);

    ASSERT_EQ(3, stack.GetCount());
    const CAffairStack::CAffair* empty = stack.PeekAffair(0);
    EXPECT_EQ(338, empty->m_affairId);
    EXPECT_EQ(40u, empty->m_dataSize);

    struct SExpected {
        DWORD first, second, type, code;
        BYTE flag;
        const wchar_t* secondText;
        const wchar_t* firstText;
        DWORD size;
    } rows[] = {
        {9, 0, 14, 383, 2, L"hi", L"", 44},
        {8, 4, 15, 0x8001, 0, L"yo", L"Bo", 48},
    };
    for (int i = 0; i < 2; ++i) {
        const CAffairStack::CAffair* affair = stack.PeekAffair(i + 1);
        ASSERT_EQ(rows[i].size, affair->m_dataSize);
        CMemPack pack(affair->m_data, affair->m_dataSize);
        EXPECT_EQ(rows[i].first, pack.ReadDword());
        EXPECT_EQ(rows[i].second, pack.ReadDword());
        EXPECT_EQ(rows[i].type, pack.ReadDword());
        EXPECT_EQ(rows[i].code, pack.ReadDword());
        EXPECT_EQ(0u, pack.ReadDword());
        EXPECT_EQ(0u, pack.ReadDword());
        EXPECT_EQ(rows[i].flag, pack.ReadByte());
        CStringW second, first;
        EXPECT_TRUE(pack.ReadWideString(second));
        EXPECT_TRUE(pack.ReadWideString(first));
        EXPECT_EQ(CStringW(rows[i].secondText), second);
        EXPECT_EQ(CStringW(rows[i].firstText), first);
    }
}

TEST_F(AffairQueueTest, ClearDropsEverythingUnrun) {
    CScopedAffairHandler handler(kTestAffairA, LogAffair);
    CAffairStack& stack = GetAffairStack();
    AddCharacter(7);
    stack.ClearAffairs();  // empty: nothing happens
    stack.PushAffair(7, kTestAffairA, 0);
    stack.PushAffairValue(0, 30, 5, 0);
    stack.ClearAffairs();
    EXPECT_EQ(0, stack.GetCount());
    stack.PumpAffairs();
    EXPECT_TRUE(StandInLog().empty());
}
