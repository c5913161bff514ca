#include <gtest/gtest.h>

#include <cstring>

#include "handlers/MessageHandlerFrame.h"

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
