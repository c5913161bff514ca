// The category-10 senders of the world: the bytes each writes, its length,
// sequence number or none, what it returns when the socket takes or refuses
// the request, bundling and the last-send time; map coordinates, movement
// values, the limited sail levels, the posture rules and the
// position-pending word.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "protocol/CharacterRequests.h"
#include "protocol/MvSocket.h"

namespace {

// A socket that keeps what it is asked to send and takes or refuses it.
class CCapturingSocket : public CMvSocket {
public:
    BOOL Send(const void* data, int length) override
    {
        sent.push_back(std::string(static_cast<const char*>(data), static_cast<size_t>(length)));
        return accept ? TRUE : FALSE;
    }
    std::vector<std::string> sent;
    bool accept = true;
};

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

D3DXVECTOR4 At(float x, float z) { return D3DXVECTOR4(x, 0.0f, z, 1.0f); }
// Straight towards -z: direction code 0.
const D3DXVECTOR4 kNorth(0.0f, 0.0f, -1.0f, 0.0f);

enum EReturns { kSendResult, kSequence };

struct SSenderRow {
    const char* what;
    std::function<int(CMvSocket&)> send;
    std::string hex;     // "ssss" stands for the sequence number
    EReturns returns;
    bool bundles;
};

std::string WithSequence(std::string hex, uint16_t sequence)
{
    const size_t at = hex.find("ssss");
    if (at != std::string::npos) {
        char digits[5];
        snprintf(digits, sizeof digits, "%04x", sequence);
        hex.replace(at, 4, digits);
    }
    return hex;
}

std::vector<SSenderRow> SenderRows()
{
    const D3DXVECTOR4 here = At(1234.0f, 567.0f);   // map (123, 56)
    return {
        {"11 posture", [](CMvSocket& s) { return SendPosture(s, 7, 1); }, "0a0b0701", kSendResult, true},
        {"12 walk start", [here](CMvSocket& s) { return SendCharacter12(s, here, kNorth, 123.0f); },
         "0a0c01 00007b 000038 00 000c", kSendResult, true},
        {"12 stop", [here](CMvSocket& s) { return SendCharacter12B(s, here, kNorth); }, "0a0c0200007b00003800",
         kSendResult, true},
        {"13 seat posture", [](CMvSocket& s) { return SendSeatPosture(s, 59, 1); }, "0a0d3b01", kSendResult, true},
        {"21 steer", [here](CMvSocket& s) { return SendCharacter21(s, here); }, "0a1500007b000038", kSendResult, false},
        {"22 heading", [](CMvSocket& s) { return SendCharacter22(s, kNorth); }, "0a1600", kSendResult, false},
        {"31 walk position", [here](CMvSocket& s) { return SendCharacter31(s, here, kNorth, 0.0f); },
         "0a1f00007b0000380001", kSendResult, false},
        {"32 action", [](CMvSocket& s) { return SendCharacter32(s, 157); }, "0a209d", kSendResult, true},
        {"23 level 3", [](CMvSocket& s) { return SendCharacter23(s, 3); }, "0a17ssss03", kSequence, false},
        {"23 level 9 limited to 4", [](CMvSocket& s) { return SendCharacter23(s, 9); }, "0a17ssss04", kSequence,
         false},
        {"23 level -1 limited to 0", [](CMvSocket& s) { return SendCharacter23(s, -1); }, "0a17ssss00", kSequence,
         false},
        {"24 level 9 limited to 7", [](CMvSocket& s) { return SendCharacter24(s, 9); }, "0a18ssss07", kSequence,
         false},
        {"24 level -3 limited to 0", [](CMvSocket& s) { return SendCharacter24(s, -3); }, "0a18ssss00", kSequence,
         false},
        {"25", [](CMvSocket& s) { return SendCharacter25(s, 0x1234, 0x56); }, "0a19ssss123456", kSequence, false},
        {"106", [here](CMvSocket& s) { return SendCharacter106(s, 1, 2, here, kNorth); },
         "0a6assss000000010000000200007b00003800", kSendResult, false},
        {"107", [here](CMvSocket& s) { return SendCharacter107(s, here, kNorth, 9); }, "0a6bssss00007b0000380009",
         kSendResult, false},
        {"41", [](CMvSocket& s) { return SendCharacter41(s, 0x01020304); }, "0a29ssss01020304", kSendResult, false},
        {"42", [](CMvSocket& s) { return SendCharacter42(s, 0x01020304); }, "0a2assss01020304", kSendResult, false},
        {"43 nothing cached", [](CMvSocket& s) { return SendCharacter43(s, 7, kNoCachedOutlineKind, 0xBEEF); },
         "0a2bssss00000007", kSendResult, false},
        {"43 cached kind 2", [](CMvSocket& s) { return SendCharacter43(s, 7, 2, 0xBEEF); }, "0a2bssss0000000702beef",
         kSendResult, false},
        {"44 cached kind 1", [](CMvSocket& s) { return SendCharacter44(s, 7, 1, 0x0102); }, "0a2cssss00000007010102",
         kSendResult, false},
        {"45 is 4 bytes", [](CMvSocket& s) { return SendCharacter45(s); }, "0a2dssss", kSendResult, false},
        {"46 is 4 bytes", [](CMvSocket& s) { return SendCharacter46(s); }, "0a2essss", kSendResult, false},
        {"47", [](CMvSocket& s) { return SendCharacter47(s); }, "0a2fssss", kSequence, false},
        {"48", [](CMvSocket& s) { return SendCharacter48(s); }, "0a30ssss", kSequence, false},
        {"49", [](CMvSocket& s) { return SendCharacter49(s); }, "0a31ssss", kSequence, false},
        {"51", [](CMvSocket& s) { return SendCharacter51(s); }, "0a33ssss", kSequence, false},
        {"52", [](CMvSocket& s) { return SendCharacter52(s, 9); }, "0a34ssss00000009", kSendResult, false},
        {"53", [](CMvSocket& s) { return SendCharacter53(s); }, "0a35ssss", kSequence, false},
        {"62", [](CMvSocket& s) { return SendCharacter62(s, 9); }, "0a3essss00000009", kSequence, false},
        {"63", [](CMvSocket& s) { return SendCharacter63(s); }, "0a3fssss", kSequence, false},
        {"64 bundles", [](CMvSocket& s) { return SendCharacter64(s, 0x0203); }, "0a40ssss0203", kSequence, true},
        {"65", [](CMvSocket& s) { return SendCharacter65(s, 41); }, "0a41ssss0029", kSequence, false},
        {"66", [](CMvSocket& s) { return SendCharacter66(s, 1, 2, 3); }, "0a42ssss000000010000000203", kSequence,
         false},
        {"67 bundles", [](CMvSocket& s) { return SendCharacter67(s, 4, 5); }, "0a43ssss0405", kSequence, true},
        {"71", [](CMvSocket& s) { return SendCharacter71(s); }, "0a47ssss", kSendResult, false},
        {"72", [](CMvSocket& s) { return SendCharacter72(s); }, "0a48ssss", kSendResult, false},
        {"73", [](CMvSocket& s) { return SendCharacter73(s); }, "0a49ssss", kSequence, false},
        {"74", [](CMvSocket& s) { return SendCharacter74(s); }, "0a4assss", kSequence, false},
        {"91", [](CMvSocket& s) { return SendCharacter91(s, 5, 6); }, "0a5bssss0000000500000006", kSequence, false},
        {"92", [](CMvSocket& s) { return SendCharacter92(s, 5, 6); }, "0a5cssss0000000500000006", kSequence, false},
        {"102", [](CMvSocket& s) { return SendCharacter102(s); }, "0a66ssss", kSequence, false},
        {"103", [](CMvSocket& s) { return SendCharacter103(s); }, "0a67ssss", kSendResult, false},
        {"104", [](CMvSocket& s) { return SendCharacter104(s, 5, 6); }, "0a68ssss0000000500000006", kSequence,
         false},
        {"112", [](CMvSocket& s) { return SendCharacter112(s); }, "0a70ssss", kSendResult, false},
        {"113", [](CMvSocket& s) { return SendCharacter113(s); }, "0a71ssss", kSequence, false},
        {"114", [](CMvSocket& s) { return SendCharacter114(s); }, "0a72ssss", kSendResult, false},
    };
}

std::string Squeezed(std::string hex)
{
    std::string out;
    for (char c : hex)
        if (c != ' ')
            out += c;
    return out;
}

} // namespace

TEST(CharacterSenderTest, EachSenderWritesItsBytesAndAnswersAsItsTableSays)
{
    for (const bool accept : {true, false}) {
        for (const SSenderRow& row : SenderRows()) {
            CCapturingSocket socket;
            socket.accept = accept;
            const int result = row.send(socket);
            ASSERT_EQ(1u, socket.sent.size()) << row.what;
            const std::string expected = WithSequence(Squeezed(row.hex), socket.GetSequence());
            EXPECT_EQ(expected, Hex(socket.sent[0])) << row.what;
            EXPECT_EQ(expected.size() / 2, socket.sent[0].size()) << row.what;
            const bool numbered = row.hex.find("ssss") != std::string::npos;
            EXPECT_EQ(numbered ? 1 : 0, socket.GetSequence()) << row.what << ": sequence number used";
            int64_t stamped = 0;
            socket.GetLastRequestTime(stamped);
            EXPECT_NE(0, stamped) << row.what << ": last-send time stored, sent or not";
            if (!accept) {
                EXPECT_EQ(row.returns == kSequence ? -1 : 0, result) << row.what << " refused";
                EXPECT_FALSE(socket.IsUrgent()) << row.what << ": no bundling after a refused send";
                continue;
            }
            EXPECT_EQ(1, result) << row.what << ": sequence 1, or Send's TRUE";
            EXPECT_EQ(row.bundles, socket.IsUrgent() != FALSE) << row.what << ": bundling";
        }
    }
}

TEST(CharacterSenderTest, MapCoordinatesAndMovementValuesOnTheWire)
{
    struct SCoordinate {
        float world;
        uint32_t wire;
    } coordinates[] = {
        {-0.5f, 0},             // truncated toward zero
        {-10.0f, 0xFFFFFF},     // map -1
        {0.0f, 0},
        {9.9f, 0},
        {1234.0f, 123},
        {167772144.0f, 0xFFFFFE},   // the last float below 0xFFFFFF on the map
        {167772160.0f, 0xFFFFFF},   // map 0x1000000: above 0xFFFFFF
        {-1.0e30f, 0xFFFFFF},
    };
    for (const SCoordinate& c : coordinates)
        EXPECT_EQ(c.wire, MapCoordinateForWire(c.world)) << c.world;

    struct SMovement {
        float value;
        uint16_t wire;
    } movements[] = {
        {0.0f, 1}, {5.0f, 1}, {25.0f, 2}, {-25.0f, 0xFFFE}, {-5.0f, 0}, {655350.0f, 0xFFFF}, {1.0e9f, 0xFFFF},
        {-1.0e9f, 0x8000},
    };
    for (const SMovement& m : movements)
        EXPECT_EQ(m.wire, MovementValueForWire(m.value)) << m.value;

    // Through a sender: x of -10 and a z above the map go out as FF FF FF.
    CCapturingSocket socket;
    SendCharacter21(socket, At(-10.0f, 2.0e8f));
    ASSERT_EQ(1u, socket.sent.size());
    EXPECT_EQ("0a15ffffffffffff", Hex(socket.sent[0]));
    SendCharacter31(socket, At(-0.5f, 0.0f), kNorth, -25.0f);
    EXPECT_EQ("0a1f000000000000fffe", Hex(socket.sent[1]));
}

TEST(CharacterSenderTest, WalkRequestsSetThePositionPendingWordEvenWhenRefused)
{
    for (const bool accept : {true, false}) {
        CCapturingSocket socket;
        socket.accept = accept;
        socket.SetPositionPending(5);
        SendCharacter12(socket, At(0, 0), kNorth, 1.0f);
        EXPECT_EQ(-1, socket.GetPositionPending()) << accept;
        socket.SetPositionPending(5);
        SendCharacter12B(socket, At(0, 0), kNorth);
        EXPECT_EQ(0, socket.GetPositionPending()) << accept;
        ASSERT_EQ(2u, socket.sent.size());
        EXPECT_EQ(12u, socket.sent[0].size());
        EXPECT_EQ(10u, socket.sent[1].size());
    }
}

namespace {

// The character the posture requests ask, with the answers of one row.
class CPostureDouble : public IPostureCharacter {
public:
    bool HasBodyMode() const override { return bodyMode; }
    bool IsBodyMode5() const override { return bodyMode5; }
    bool CheckPlace(bool take) override
    {
        ++placeChecks;
        if (take && placeObject)
            placed = true;
        return placeObject;
    }
    bool IsStateBit0Set() const override { return stateBit0; }
    int GetGroundAttribute() const override { return ground; }
    bool SetPosture(int p) override
    {
        taken.push_back(p);
        return acceptPosture;
    }
    bool CanChangePosture() const override { return canChange; }
    bool IsPlaced() const override { return placed; }
    void ClearPlaced() override { placed = false; }

    bool bodyMode = false, bodyMode5 = false, placeObject = false, stateBit0 = true, acceptPosture = true;
    bool canChange = true, placed = false;
    int ground = 0;
    int placeChecks = 0;
    std::vector<int> taken;
};

} // namespace

TEST(CharacterSenderTest, PostureRequestFollowsTheCharacter)
{
    struct SRow {
        const char* what;
        int posture;
        bool apply;
        std::function<void(CPostureDouble&)> setUp;
        int result;
        std::string hex;   // empty: nothing sent
        bool placedAfter;
    } rows[] = {
        {"3 in body mode 5, free place, state bit, flat ground lies down", 3, true,
         [](CPostureDouble& c) { c.bodyMode5 = true; }, 1, "0a0b0500", false},
        {"3 with a ground attribute stays 3", 3, true,
         [](CPostureDouble& c) { c.bodyMode5 = true; c.ground = 2; }, 1, "0a0b0300", false},
        {"3 without the state bit stays 3", 3, true,
         [](CPostureDouble& c) { c.bodyMode = true; c.stateBit0 = false; }, 1, "0a0b0300", false},
        {"3 without a body mode stays 3", 3, true, [](CPostureDouble&) {}, 1, "0a0b0300", false},
        {"3 on a seat object is placed", 3, true, [](CPostureDouble& c) { c.placeObject = true; }, 1, "0a0b0301",
         true},
        {"7 without apply clears the placed bit", 7, false, [](CPostureDouble& c) { c.placed = true; }, 1,
         "0a0b0700", false},
        {"refused posture sends nothing", 4, true, [](CPostureDouble& c) { c.acceptPosture = false; }, 0, "",
         false},
    };
    for (const SRow& row : rows) {
        CCapturingSocket socket;
        CPostureDouble character;
        row.setUp(character);
        EXPECT_EQ(row.result, SendPosture(socket, character, row.posture, row.apply)) << row.what;
        if (row.hex.empty()) {
            EXPECT_TRUE(socket.sent.empty()) << row.what;
        } else {
            ASSERT_EQ(1u, socket.sent.size()) << row.what;
            EXPECT_EQ(row.hex, Hex(socket.sent[0])) << row.what;
            EXPECT_TRUE(socket.IsUrgent()) << row.what;
        }
        EXPECT_EQ(row.placedAfter, character.placed) << row.what;
        if (!row.apply)
            EXPECT_TRUE(character.taken.empty()) << row.what << ": no apply, the character is not asked";
    }
}

TEST(CharacterSenderTest, SeatPostureRequestSendsOnlyWhatTheCharacterAllows)
{
    struct SRow {
        const char* what;
        int posture;
        std::function<void(CPostureDouble&)> setUp;
        std::string hex;   // empty: nothing sent, result 0
    } rows[] = {
        {"3 at once", 3, [](CPostureDouble&) {}, "0a0d0300"},
        {"59 at once with the body flag", 59, [](CPostureDouble& c) { c.bodyMode5 = true; }, "0a0d3b01"},
        {"65 at once", 65, [](CPostureDouble&) {}, "0a0d4100"},
        {"60 on ground in a body mode", 60, [](CPostureDouble& c) { c.bodyMode = true; c.ground = 1; }, "0a0d3c01"},
        {"60 with ground attribute 0", 60, [](CPostureDouble& c) { c.bodyMode = true; }, ""},
        {"5 without a body mode", 5, [](CPostureDouble& c) { c.ground = 1; }, ""},
        {"7 is never sent", 7, [](CPostureDouble& c) { c.bodyMode = true; c.ground = 1; }, ""},
        {"state bit clear", 3, [](CPostureDouble& c) { c.stateBit0 = false; }, ""},
        {"an object at the place", 3, [](CPostureDouble& c) { c.placeObject = true; }, ""},
        {"blocked", 3, [](CPostureDouble& c) { c.canChange = false; }, ""},
    };
    for (const SRow& row : rows) {
        CCapturingSocket socket;
        CPostureDouble character;
        row.setUp(character);
        const int result = SendCharacter13(socket, character, row.posture);
        if (row.hex.empty()) {
            EXPECT_EQ(0, result) << row.what;
            EXPECT_TRUE(socket.sent.empty()) << row.what;
            continue;
        }
        EXPECT_EQ(1, result) << row.what;
        ASSERT_EQ(1u, socket.sent.size()) << row.what;
        EXPECT_EQ(row.hex, Hex(socket.sent[0])) << row.what;
        EXPECT_FALSE(character.placed) << row.what << ": the check does not take the place";
    }
}

TEST(CharacterSenderTest, QuickSlotRequestWritesTwentyFourSlots)
{
    const SQuickSlotRequestEntry slots[2] = {{0x01020304, 5}, {0x0A0B0C0D, 6}};
    CCapturingSocket socket;
    EXPECT_EQ(1, SendCharacter50(socket, slots, 2));
    ASSERT_EQ(1u, socket.sent.size());
    ASSERT_EQ(124u, socket.sent[0].size());
    std::string expected = "0a320001" "0102030405" "0a0b0c0d06";
    for (int i = 2; i < kQuickSlotCount; ++i)
        expected += "0000000000";
    EXPECT_EQ(expected, Hex(socket.sent[0]));
}
