#include <gtest/gtest.h>

#include "world/ServerAddress.h"

TEST(ServerAddress, ParseEdgeCases)
{
    const struct {
        const char* text;
        const char* host;
        const char* port;
    } rows[] = {
        {"  game.example :7000  ", "game.example", "7000"},
        {"game.example: 7000", "game.example", " 7000"},  // the reader skips the blank
        {"game.example:", "game.example", ""},
        {"game.example:7000:extra", "game.example", "7000"},
        {"game.example::7000", "game.example", ""},
        {":7000", ":7000", ""},
        {"game.example", "game.example", ""},
        {"   ", "", ""},
        {"", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        CServerAddress address;
        address.Set(r.text);
        EXPECT_STREQ(r.host, address.GetHost());
        EXPECT_STREQ(r.port, address.GetPort());
    }

    // Parse alone keeps what the text lacks; Set starts empty.
    CServerAddress address;
    address.Set("a.example:1");
    CString text("b.example:");
    address.Parse(text);
    EXPECT_STREQ("b.example", address.GetHost());
    EXPECT_STREQ("1", address.GetPort());
    text = "  ";
    address.Parse(text);
    EXPECT_STREQ("b.example", address.GetHost());
    text = "c.example:2:rest";
    address.Parse(text);
    EXPECT_STREQ("rest", text);

    GetServerAddress().Set("one.example:9");
    EXPECT_EQ(&GetServerAddress(), &GetServerAddress());
    EXPECT_STREQ("one.example", GetServerAddress().GetHost());
}
