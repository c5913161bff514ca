// The user notice handlers (category 111) and the server's texts outside the
// chat channels (category 121), through the handler frame, with constructed
// message objects: the system notice that holds one notice at a time, the
// affairs they push and the tokens they hand to the application.
#include <gtest/gtest.h>

#include <cstring>

#include "handlers/LoginAccountHost.h"
#include "handlers/MessageHandlerFrame.h"
#include "handlers/UserNoticeHandlers.h"
#include "protocol/objects/ChatObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "tests/handlers/FatalWarningView.h"
#include "tests/handlers/RecordingLoginHost.h"
#include "world/affairs/AffairStack.h"

namespace
{
class UserNoticeHandlersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = SetLoginAccountHost(&m_host);
        GetWarningMessageStore().Clear();
        GetAffairStack().ClearAffairs();
        ResetUserNoticeOnce();
    }
    void TearDown() override
    {
        SetLoginAccountHost(m_previous);
        GetWarningMessageStore().Clear();
        GetAffairStack().ClearAffairs();
    }
    int User(int sub, DWORD value)
    {
        CUserNotifyObj notice;
        notice.SetValue(value);
        SGameMessageRecord record = {4, 111, sub, 0, &notice};
        return HandleUserMessage(&record, 111, sub, 0, &notice);
    }

    CRecordingLoginHost m_host;
    ILoginAccountHost* m_previous = NULL;
};
}  // namespace

TEST_F(UserNoticeHandlersTest, RefusalAndWarningTexts)
{
    struct
    {
        int code;
        int text;
    } refusals[] = {{-500, 2555}, {-504, 2559}, {-528, 2559}, {-506, 2561}, {-509, 2603}, {-511, 2567},
                    {-523, 2608}, {-527, 2610}, {-512, 2561}, {-1, 2561}};
    for (const auto& r : refusals)
        EXPECT_EQ(r.text, UserRefusalText(r.code)) << r.code;

    struct
    {
        int number;
        int text;
    } warnings[] = {{1, 2598}, {3, 2600}, {5, 2603}, {6, 2597}, {7, 22080}, {8, 2556},
                    {9, 2597}, {10, 2597}, {11, 2616}, {12, 30418}, {0, 2597}, {13, 2597}};
    for (const auto& w : warnings)
        EXPECT_EQ(w.text, UserWarningText(w.number)) << w.number;
}

TEST_F(UserNoticeHandlersTest, NegativeCodesShowANoticeAndOnlyOneIsPending)
{
    EXPECT_EQ(1, User(1, 0));
    EXPECT_FALSE(FatalWarning().pending);

    CUserNotifyObj notice;
    notice.SetValue(static_cast<DWORD>(-506));
    ASSERT_TRUE(DispatchGameMessage(4, 111, 1, 0, &notice));
    ASSERT_TRUE(FatalWarning().pending);
    EXPECT_EQ(FatalCaption(2554), FatalWarning().element.caption);
    const int serial = (int)FatalWarning().element.id;

    // A second notice while the first is pending is dropped.
    notice.SetText(L"from the server");
    ASSERT_TRUE(DispatchGameMessage(4, 111, 2, 0, &notice));
    EXPECT_EQ(serial, (int)FatalWarning().element.id);
    EXPECT_NE(CStringW(L"from the server"), FatalWarning().element.text);

    GetWarningMessageStore().Clear();
    ASSERT_TRUE(DispatchGameMessage(4, 111, 2, 0, &notice));
    EXPECT_EQ(serial + 1, (int)FatalWarning().element.id);
    EXPECT_EQ(CStringW(L"from the server"), FatalWarning().element.text);
}

TEST_F(UserNoticeHandlersTest, WarningNumberThreeOnlyOnce)
{
    EXPECT_EQ(1, User(4, 3));
    ASSERT_TRUE(FatalWarning().pending);
    EXPECT_EQ(FatalCaption(2607), FatalWarning().element.caption);
    EXPECT_EQ(1u, FatalWarning().element.kind);
    GetWarningMessageStore().Clear();

    EXPECT_EQ(1, User(4, 3));
    EXPECT_FALSE(FatalWarning().pending);

    EXPECT_EQ(1, User(4, 9));
    ASSERT_TRUE(FatalWarning().pending);
    EXPECT_EQ(0u, FatalWarning().element.kind);
}

TEST_F(UserNoticeHandlersTest, AffairOfTheValueOnlyInItsRanges)
{
    struct
    {
        int sub;
        DWORD value;
        bool pushed;
    } rows[] = {{6, 0, false},    {6, 1, true},     {6, 120, true},  {6, 121, false}, {6, 540, false},
                {6, 541, true},   {6, 660, true},   {6, 661, false}, {6, 1741, true}, {6, 1860, true},
                {6, 3541, true},  {6, 3660, true},  {6, 3661, false}, {3, 121, true}, {3, 0, true}};
    for (const auto& r : rows)
    {
        GetAffairStack().ClearAffairs();
        EXPECT_EQ(1, User(r.sub, r.value));
        ASSERT_EQ(r.pushed ? 1 : 0, GetAffairStack().GetCount()) << r.sub << "/" << r.value;
        if (!r.pushed)
            continue;
        const CAffairStack::CAffair* affair = GetAffairStack().PeekAffair(0);
        EXPECT_EQ(kUserNoticeAffair, affair->m_affairId);
        ASSERT_EQ(64u, affair->m_dataSize);
        DWORD first = 0;
        memcpy(&first, affair->m_data, sizeof first);
        EXPECT_EQ(r.value, first);
    }
}

TEST_F(UserNoticeHandlersTest, TokenFillsTheTwoCredentialSlots)
{
    CQlTokenNotifyObj token;
    token.SetFirstPart(L"access-token");
    token.SetSecondPart(L"refresh-token");
    ASSERT_TRUE(DispatchGameMessage(4, 111, 8, 0, &token));
    EXPECT_EQ((std::vector<std::string>{"Tokens(access-token,refresh-token)"}), m_host.calls);

    // Sub-command 7 is handled and does nothing; others are not handled.
    EXPECT_EQ(1, User(7, 5));
    EXPECT_EQ(0, User(9, 5));
    EXPECT_EQ(0, User(0, 5));
    EXPECT_FALSE(FatalWarning().pending);
    EXPECT_EQ(0, GetAffairStack().GetCount());
}

TEST_F(UserNoticeHandlersTest, ServerTextsOutsideTheChat)
{
    CChatNotifyObj line;
    line.SetText(L"the server says");
    ASSERT_TRUE(DispatchGameMessage(4, 121, 1, 0, &line));
    ASSERT_TRUE(DispatchGameMessage(4, 121, 2, 0, &line));
    ASSERT_EQ(2, GetAffairStack().GetCount());
    EXPECT_EQ(338, GetAffairStack().PeekAffair(0)->m_affairId);   // a system line of the chat log
    EXPECT_EQ(284, GetAffairStack().PeekAffair(1)->m_affairId);   // a flow sentence
    DWORD flowValue = 0;
    memcpy(&flowValue, GetAffairStack().PeekAffair(1)->m_data, sizeof flowValue);
    EXPECT_EQ(3u, flowValue);

    ASSERT_TRUE(DispatchGameMessage(4, 121, 3, 0, NULL));
    EXPECT_TRUE(FatalWarning().pending);
    const int serial = (int)FatalWarning().element.id;
    ASSERT_TRUE(DispatchGameMessage(4, 121, 4, 0, NULL));
    EXPECT_EQ(serial, (int)FatalWarning().element.id);

    DWORD account = 8080;
    ASSERT_TRUE(DispatchGameMessage(4, 121, 5, 0, &account));
    EXPECT_EQ((std::vector<std::string>{"AccountNumbers(8080,40000000)"}), m_host.calls);
}
