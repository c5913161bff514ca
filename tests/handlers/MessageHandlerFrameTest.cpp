#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MarivelBaseApp.h"
#include "handlers/MessageHandlerFrame.h"
#include "login/select/CharaSelectData.h"
#include "tests/support/TestProductApp.h"

TEST(MessageHandlerFrameTest, EveryCategoryRowHasItsNamedHandlerAndOthersAreIgnored)
{
    struct Row
    {
        int category;
        const char* name;
    };
    const Row rows[] = {
        {1, "HandleLoginMessage"},        {2, "HandleLogin2Message"},     {4, "HandleLauncherLoginMessage"},
        {10, "HandleCharacterMessage"},   {17, "HandleCommandMessage"},   {80, "HandlePreloginMessage"},
        {108, "HandleReplyMessage"},      {111, "HandleUserMessage"},     {121, "HandleChat2Message"},
        {125, "HandleFantasySeaMessage"},
    };
    for (const Row& r : rows)
    {
        const SMessageHandlerRow* row = FindMessageHandler(r.category);
        ASSERT_TRUE(row != NULL) << r.category;
        EXPECT_STREQ(r.name, row->name);
        EXPECT_TRUE(row->handler != NULL);
    }
    // Ping replies and bundles stay with the socket; 26 and 0 have no row.
    for (int category : {0, 3, 5, 26, 99, 102, 126, 255})
    {
        EXPECT_TRUE(FindMessageHandler(category) == NULL) << category;
        EXPECT_FALSE(DispatchGameMessage(4, category, 0, 0, NULL)) << category;
    }
}

namespace
{
// The application's game-message slot, recording what the frame hands on.
class CFrameRecordingApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CFrameRecordingApp() : CTestProductApp<CMarivelBaseApp>("H27cFrameTest") {}
    void HandleGameMessage(const SMessageHandlerRow& row, SGameMessageRecord* record) override
    {
        names.push_back(row.name);
        records.push_back(*record);
        CallMessageHandler(row, record);
    }
    std::vector<std::string> names;
    std::vector<SGameMessageRecord> records;
};
}  // namespace

TEST(MessageHandlerFrameTest, TheSocketsEventsReachTheHandlerOfTheirCategoryWithTheirFiveValues)
{
    CFrameRecordingApp app;
    CMvSocket& sock = app.GetGameSocket();
    // The leave reply carries no sub-command: it arrives with 0, success and
    // failure alike at the same handler.
    const char ok[] = {2, 0, 7, 0, 1};
    const char refused[] = {2, 0, 8, (char)0xFF, (char)0xFE};
    ASSERT_EQ(0, sock.OnGameMessage(ok, sizeof(ok)));
    ASSERT_EQ(0, sock.OnGameMessage(refused, sizeof(refused)));
    // A failed character list reply reaches the character handler as kind 5.
    const char list[] = {10, 3, 0, 9, (char)0xFC, 0x18, 0, 0, 0, 1, 0, 0, 0, 0};
    GetCharaSelectData().Reset();
    GetCharaSelectData().SetWaiting0();
    ASSERT_EQ(0, sock.OnGameMessage(list, sizeof(list)));

    ASSERT_EQ(3u, app.records.size());
    EXPECT_EQ((std::vector<std::string>{"HandleLogin2Message", "HandleLogin2Message", "HandleCharacterMessage"}),
              app.names);
    const int expected[3][4] = {{4, 2, 0, 1}, {5, 2, 0, -2}, {5, 10, 3, -1000}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expected[i][0], app.records[i].eventKind) << i;
        EXPECT_EQ(expected[i][1], app.records[i].category) << i;
        EXPECT_EQ(expected[i][2], app.records[i].subCommand) << i;
        EXPECT_EQ(expected[i][3], app.records[i].result) << i;
    }
    EXPECT_EQ(1, GetCharaSelectData().GetState());
    EXPECT_EQ((DWORD)-1000, GetCharaSelectData().GetResultCode());
}
