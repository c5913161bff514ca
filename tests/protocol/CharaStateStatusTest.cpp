// Character state channel: status updates. Sub-command 10's block is the one
// little-endian part of the protocol; its mask picks the values.
#include <gtest/gtest.h>

#include "protocol/objects/CharaStateObjects.h"
#include "tests/protocol/CharaStateTestKit.h"

namespace {

const uint32_t kId = 0x0A0B0C0D;

CWire Masked(uint32_t mask, const std::string& block)
{
    return State(10).U32(kId).U32(mask).U16(static_cast<int>(block.size())).Raw(block);
}

const CCharaStatusNotifyObj& Status(const CObject& o)
{
    return As<CCharaStatusNotifyObj>(o);
}

// Every one of the nineteen bits, values chosen so that a value read from
// the wrong place or with the wrong width or byte order shows.
std::string AllBitsBlock()
{
    std::string b;
    b += std::string("\x01\x02\x03\x84", 4);                 // bit 0: 0x84030201
    for (int i = 1; i <= 10; ++i) {                           // bits 1..10: 0x10i0 + i
        b.push_back(static_cast<char>(i));
        b.push_back(static_cast<char>(0x10 + i));
    }
    b += std::string("\x78\x56\x34\x12", 4);                  // bit 11
    b.push_back(45);                                          // bit 12: direction code 45
    b.push_back(static_cast<char>(0xD3));                     // bit 13
    b.push_back(static_cast<char>(-45));                      // bit 14: direction code -45
    b.push_back(0x15);                                        // bit 15
    b.push_back(0x16);                                        // bit 16
    b += std::string("\x17\x00\x00\xF0", 4);                  // bit 17: 0xF0000017
    b += std::string("\x18\x80", 2);                          // bit 18: 0x8018
    return b;
}

std::vector<SStateRow> StatusRows()
{
    std::vector<SStateRow> rows;
    rows.push_back({"10: mask 0, block size 0", Masked(0, ""), "CCharaStatusNotifyObj", [](const CObject& o) {
                        EXPECT_EQ(kId, Status(o).GetId());
                        EXPECT_EQ(0u, Status(o).GetHead(0));
                        EXPECT_EQ(0u, Status(o).GetValue0());
                    }});
    rows.push_back({"10: bits 0 and 1", Masked(3, std::string("\x01\x00\x00\x00\xFE\xFF", 6)), "CCharaStatusNotifyObj",
                    [](const CObject& o) {
                        EXPECT_EQ(3u, Status(o).GetHead(0));
                        EXPECT_EQ(1u, Status(o).GetValue0());
                        EXPECT_EQ(0xFFFE, Status(o).GetValues16(0));
                    }});
    rows.push_back({"10: bit 11 split in halves", Masked(0x800, "\x78\x56\x34\x12"), "CCharaStatusNotifyObj",
                    [](const CObject& o) {
                        EXPECT_EQ(0x5678, Status(o).GetHalves(0));
                        EXPECT_EQ(0x1234, Status(o).GetHalves(1));
                    }});
    rows.push_back({"10: bit 31 takes no bytes", Masked(0x80000000u, ""), "CCharaStatusNotifyObj",
                    [](const CObject& o) { EXPECT_EQ(0x80000000u, Status(o).GetHead(0)); }});
    rows.push_back({"10: all nineteen bits in order", Masked(0xFFFFFFFFu, AllBitsBlock()), "CCharaStatusNotifyObj",
                    [](const CObject& o) {
                        const CCharaStatusNotifyObj& s = Status(o);
                        EXPECT_EQ(0x84030201u, s.GetValue0());
                        for (int i = 1; i <= 10; ++i)
                            EXPECT_EQ((0x10 + i) << 8 | i, s.GetValues16(i - 1)) << i;
                        EXPECT_EQ(0x5678, s.GetHalves(0));
                        EXPECT_EQ(0x1234, s.GetHalves(1));
                        EXPECT_TRUE(Near(1.0f, s.GetDirection1().x) && Near(0.0f, s.GetDirection1().z));
                        EXPECT_EQ(0xD3, s.GetStatusByte1());
                        EXPECT_TRUE(Near(-1.0f, s.GetDirection2().x) && Near(0.0f, s.GetDirection2().z));
                        EXPECT_EQ(0x15, s.GetStatusBytes2(0));
                        EXPECT_EQ(0x16, s.GetStatusBytes2(1));
                        EXPECT_EQ(0xF0000017u, s.GetPacked());
                        EXPECT_EQ(0x8018, s.GetValue18());
                    }});
    rows.push_back({"10: block of the bound, 127 bytes", Masked(0, std::string(127, '\x55')), "CCharaStatusNotifyObj",
                    nullptr});
    rows.push_back({"31: single status value", State(31).U32(0xFFFFFFFF), "CCharaStatusNotifyObj",
                    [](const CObject& o) {
                        EXPECT_EQ(0xFFFFFFFFu, Status(o).GetItem17(0));
                        EXPECT_EQ(0u, Status(o).GetId());
                        EXPECT_EQ(0u, Status(o).GetHead(0));
                    }});
    rows.push_back({"54: byte 0xFF zero-extended into element 1",
                    State(54).U32(0x11111111).U8(0xFF).U32(3).U32(4).U32(0xFFFFFFFF), "CCharaStatusNotifyObj",
                    [](const CObject& o) {
                        const uint32_t expected[5] = {0x11111111, 255, 3, 4, 0xFFFFFFFF};
                        for (int i = 0; i < 5; ++i)
                            EXPECT_EQ(expected[i], Status(o).GetStatusArray5(i)) << i;
                    }});
    rows.push_back({"59: array of four", State(59).U32(1).U32(2).U32(3).U32(0xFFFFFFFF), "CCharaStatusNotifyObj",
                    [](const CObject& o) {
                        const uint32_t expected[4] = {1, 2, 3, 0xFFFFFFFF};
                        for (int i = 0; i < 4; ++i)
                            EXPECT_EQ(expected[i], Status(o).GetStatusArray4(i)) << i;
                    }});
    rows.push_back({"103: pose", State(103).U32(0xCAFE0001).U8(0xA1).U8(0xA2).U8(0xD3).U8(0xB4).U32(0x80000000),
                    "CCharaStatusNotifyObj", [](const CObject& o) {
                        const CCharaStatusNotifyObj& s = Status(o);
                        EXPECT_EQ(0xCAFE0001u, s.GetPoseValue());
                        EXPECT_EQ(0xA1, s.GetPoseBytes(0));
                        EXPECT_EQ(0xA2, s.GetPoseBytes(1));
                        // Code 0xD3 is -45: (-1, 0, 0).
                        EXPECT_TRUE(Near(-1.0f, s.GetDirection1().x) && Near(0.0f, s.GetDirection1().z));
                        EXPECT_EQ(0xB4, s.GetStatusByte1());
                        EXPECT_EQ(0x80000000u, s.GetPacked());
                    }});
    rows.push_back({"105: extra", State(105).U8(0xEA).U32(0x01020304).U8(0xEB).U8(0xEC), "CCharaStatusNotifyObj",
                    [](const CObject& o) {
                        const CCharaStatusNotifyObj& s = Status(o);
                        EXPECT_EQ(0xEA, s.GetPoseBytes(2));
                        EXPECT_EQ(0x01020304u, s.GetExtraValue());
                        EXPECT_EQ(0xEB, s.GetExtraBytes(0));
                        EXPECT_EQ(0xEC, s.GetExtraBytes(1));
                    }});
    return rows;
}

} // namespace

TEST(CharaStateStatus, EachSubCommandAtItsMinimumLength)
{
    for (const SStateRow& row : StatusRows())
        ExpectStateRow(row);
}

TEST(CharaStateStatus, BlockSizeAndMaskAgainstTheBytes)
{
    struct SRow {
        const char* what;
        std::string message;
        int expected;
    } rows[] = {
        {"block size 128 with 128 bytes there", Masked(0, std::string(128, '\0')).Str(), -3},
        {"block size 0xFFFF", State(10).U32(kId).U32(0).U16(0xFFFF).Str(), -3},
        {"block size 5, 4 bytes there", State(10).U32(kId).U32(1).U16(5).U32(7).Str(), -1},
        {"mask names bit 0 (4 bytes), block holds 2", Masked(1, std::string("\x01\x02", 2)).Str(), -1},
        {"mask names bits 0 and 18 (6 bytes), block holds 5", Masked(0x40001, std::string(5, '\x01')).Str(), -1},
        {"mask names one byte more than the whole block", Masked(0x7FFFF, AllBitsBlock().substr(1)).Str(), -1},
    };
    for (const SRow& r : rows) {
        CStateProbe probe;
        EXPECT_EQ(r.expected, probe.Decode(r.message)) << r.what;
        EXPECT_TRUE(probe.events.empty()) << r.what;
    }
}
