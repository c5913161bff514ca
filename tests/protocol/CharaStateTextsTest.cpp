// Character state channel: server texts, movement, actions, signals about
// one character and the logout notice, each sub-command written byte by byte
// at its minimum length.
#include <gtest/gtest.h>

#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "tests/protocol/CharaStateTestKit.h"

namespace {

const uint32_t kId = 0x01020304;

// Pair FF FF FF | 00 00 0A: x -1, z 10 in map units.
CWire& EdgePair(CWire& w)
{
    return w.U8(0xFF).U8(0xFF).U8(0xFF).U8(0).U8(0).U8(0x0A);
}

void ExpectEdgePosition(const CCharaActionNotifyObj& a)
{
    EXPECT_FLOAT_EQ(-10.0f, a.GetPosition().x);
    EXPECT_FLOAT_EQ(0.0f, a.GetPosition().y);
    EXPECT_FLOAT_EQ(100.0f, a.GetPosition().z);
    EXPECT_FLOAT_EQ(1.0f, a.GetPosition().w);
}

// Direction code 45 is 90 degrees from -z towards +x: (1, 0, 0, 0).
void ExpectCode45(const D3DXVECTOR4& d)
{
    EXPECT_TRUE(Near(1.0f, d.x) && Near(0.0f, d.y) && Near(0.0f, d.z) && Near(0.0f, d.w))
        << d.x << " " << d.y << " " << d.z << " " << d.w;
}

CWire Place(int sub, bool withId)
{
    CWire w = State(sub);
    if (withId)
        w.U32(kId);
    EdgePair(w).U8(45);
    return w;
}

std::vector<SStateRow> TextRows()
{
    std::vector<SStateRow> rows;
    rows.push_back({"1: empty text and the kind byte", State(1).Text("").U8(0xC8), "CServerMessageNotifyObj",
                    [](const CObject& o) {
                        const auto& m = As<CServerMessageNotifyObj>(o);
                        EXPECT_TRUE(m.GetMessage().IsEmpty());
                        EXPECT_EQ(200u, m.GetKind());
                        EXPECT_EQ(-1, m.GetDisplayValue());
                    }});
    rows.push_back({"1: text, kind and display value", State(1).Text("Fair wind").U8(3).U8(0x05),
                    "CServerMessageNotifyObj",
                    [](const CObject& o) {
                        const auto& m = As<CServerMessageNotifyObj>(o);
                        EXPECT_TRUE(m.GetMessage() == L"Fair wind");
                        EXPECT_EQ(3u, m.GetKind());
                        EXPECT_EQ(5, m.GetDisplayValue());
                    },
                    false});
    rows.push_back({"2: ends at the terminator", State(2).Text("ok"), "CServerMessageNotifyObj",
                    [](const CObject& o) {
                        EXPECT_TRUE(As<CServerMessageNotifyObj>(o).GetMessage() == L"ok");
                        EXPECT_EQ(-1, As<CServerMessageNotifyObj>(o).GetDisplayValue());
                    }});
    rows.push_back({"2: one more byte 0x05", State(2).Text("ok").U8(0x05), "CServerMessageNotifyObj",
                    [](const CObject& o) { EXPECT_EQ(5, As<CServerMessageNotifyObj>(o).GetDisplayValue()); }, false});
    rows.push_back({"2: display value 0x80 is signed", State(2).Text("").U8(0x80), "CServerMessageNotifyObj",
                    [](const CObject& o) { EXPECT_EQ(-128, As<CServerMessageNotifyObj>(o).GetDisplayValue()); },
                    false});
    rows.push_back({"3: sender id and two empty texts", State(3).U32(kId).Text("").Text(""), "CServerMessageNotifyObj",
                    [](const CObject& o) {
                        const auto& m = As<CServerMessageNotifyObj>(o);
                        EXPECT_EQ(kId, m.GetSenderId());
                        EXPECT_TRUE(m.GetSenderName().IsEmpty());
                        EXPECT_TRUE(m.GetMessage().IsEmpty());
                        EXPECT_EQ(-1, m.GetDisplayValue());
                    }});
    // A 70-byte name: 63 bytes kept, the 64th stands for the terminator and
    // the message text starts right after it.
    rows.push_back({"3: a 70-byte sender name", State(3).U32(kId).Fill(63, 'N').Raw("Xtail").U8(0).U8(0x07),
                    "CServerMessageNotifyObj",
                    [](const CObject& o) {
                        const auto& m = As<CServerMessageNotifyObj>(o);
                        EXPECT_EQ(63, m.GetSenderName().GetLength());
                        EXPECT_TRUE(m.GetMessage() == L"tail");
                        EXPECT_EQ(7, m.GetDisplayValue());
                    },
                    false});
    rows.push_back({"72: message id 0x80", State(72).Text("").U8(0x80), "CServerMessageNotifyObj",
                    [](const CObject& o) { EXPECT_EQ(0xFFFFFF80u, As<CServerMessageNotifyObj>(o).GetMessageId()); }});
    rows.push_back({"104: sender id", State(104).U32(0xFFFFFFFE), "CServerMessageNotifyObj",
                    [](const CObject& o) { EXPECT_EQ(0xFFFFFFFEu, As<CServerMessageNotifyObj>(o).GetSenderId()); }});
    return rows;
}

std::vector<SStateRow> ActionRows()
{
    std::vector<SStateRow> rows;
    rows.push_back({"4: signed action code", State(4).U32(kId).U8(0xFF).U8(1), "CCharaActionNotifyObj",
                    [](const CObject& o) {
                        const auto& a = As<CCharaActionNotifyObj>(o);
                        EXPECT_EQ(kId, a.GetId());
                        EXPECT_EQ(0xFFFFFFFFu, a.GetActionCode());
                        EXPECT_EQ(1, a.GetWalkFlag());
                    }});
    rows.push_back({"5: unsigned action code", State(5).U32(kId).U8(0xFF).U8(0), "CCharaActionNotifyObj",
                    [](const CObject& o) {
                        EXPECT_EQ(255u, As<CCharaActionNotifyObj>(o).GetActionCode());
                        EXPECT_EQ(0, As<CCharaActionNotifyObj>(o).GetWalkFlag());
                    }});
    {
        CWire w = State(6).U32(kId);
        EdgePair(w).U8(45).U16(0xFFFF).U32(0xA0B0C0D0);
        rows.push_back({"6: move with -1 x and speed 0xFFFF", w, "CCharaActionNotifyObj", [](const CObject& o) {
                            const auto& a = As<CCharaActionNotifyObj>(o);
                            EXPECT_EQ(kId, a.GetId());
                            ExpectEdgePosition(a);
                            ExpectCode45(a.GetDirection());
                            EXPECT_FLOAT_EQ(-10.0f, a.GetSpeed());
                            EXPECT_EQ(0xA0B0C0D0u, a.GetMoveValue());
                            EXPECT_EQ(0u, a.GetActionCode());
                        }});
    }
    {
        CWire w = State(7).U32(kId);
        EdgePair(w).U16(25);
        rows.push_back({"7: move to, walking", w, "CCharaActionNotifyObj", [](const CObject& o) {
                            const auto& a = As<CCharaActionNotifyObj>(o);
                            ExpectEdgePosition(a);
                            EXPECT_FLOAT_EQ(250.0f, a.GetSpeed());
                            EXPECT_EQ(1u, a.GetActionCode());
                            EXPECT_EQ(0, a.GetWalkFlag());
                            EXPECT_FLOAT_EQ(0.0f, a.GetDirection().x);
                        }});
    }
    rows.push_back({"8: placed", Place(8, true), "CCharaActionNotifyObj", [](const CObject& o) {
                        const auto& a = As<CCharaActionNotifyObj>(o);
                        EXPECT_EQ(kId, a.GetId());
                        ExpectEdgePosition(a);
                        ExpectCode45(a.GetDirection());
                    }});
    for (int sub : {24, 25, 93, 96})
        rows.push_back({"player placed", Place(sub, false), "CCharaActionNotifyObj", [](const CObject& o) {
                            const auto& a = As<CCharaActionNotifyObj>(o);
                            EXPECT_EQ(0u, a.GetId());
                            ExpectEdgePosition(a);
                            ExpectCode45(a.GetDirection());
                        }});
    rows.push_back({"38: action value -2", State(38).U32(kId).U8(0xFE), "CCharaActionNotifyObj",
                    [](const CObject& o) { EXPECT_EQ(0xFFFFFFFEu, As<CCharaActionNotifyObj>(o).GetActionValue()); }});
    rows.push_back({"77: byte pair in wire order", State(77).U32(kId).U8(0x12).U8(0xF4), "CCharaActionNotifyObj",
                    [](const CObject& o) {
                        EXPECT_EQ(0x12, As<CCharaActionNotifyObj>(o).GetActionByte1());
                        EXPECT_EQ(0xF4, As<CCharaActionNotifyObj>(o).GetActionByte2());
                    }});
    rows.push_back({"97: action state", State(97).U32(kId).U8(0xFF), "CCharaActionNotifyObj",
                    [](const CObject& o) {
                        EXPECT_EQ(0xFF, As<CCharaActionNotifyObj>(o).GetActionState());
                        EXPECT_EQ(kId, As<CCharaActionNotifyObj>(o).GetId());
                    }});
    for (int sub : {21, 22, 23, 47, 62, 63, 64, 68})
        rows.push_back({"signal about one character", State(sub).U32(0xFFFFFFFF), "CCharaNotifyBaseObj",
                        [](const CObject& o) { EXPECT_EQ(0xFFFFFFFFu, As<CCharaNotifyBaseObj>(o).GetId()); }});
    rows.push_back({"100: logout values in order", State(100).U32(1).U32(0xFFFFFFFF), "CLogoutNotifyObj",
                    [](const CObject& o) {
                        EXPECT_EQ(1u, As<CLogoutNotifyObj>(o).GetValue1());
                        EXPECT_EQ(0xFFFFFFFFu, As<CLogoutNotifyObj>(o).GetValue2());
                    }});
    return rows;
}

} // namespace

TEST(CharaStateTexts, ServerTextsAtTheirMinimumLengths)
{
    for (const SStateRow& row : TextRows())
        ExpectStateRow(row);
}

TEST(CharaStateTexts, MovementActionsSignalsAndLogout)
{
    for (const SStateRow& row : ActionRows())
        ExpectStateRow(row);
}

TEST(CharaStateTexts, TextsWithoutTheirTerminatorOrTheByteAfterAreShort)
{
    const std::string rows[] = {
        State(1).Raw("abc").Str(),                   // no terminator
        State(1).Text("abc").Str(),                  // no kind byte
        State(3).U32(kId).Text("name").Raw("x").Str(),   // second text unterminated
        State(72).Text("abc").Str(),                 // no id byte
        State(2).Fill(640, 'a').Str(),               // 640 bytes kept, the terminator's place missing
    };
    for (const std::string& m : rows) {
        CStateProbe probe;
        EXPECT_EQ(-1, probe.Decode(m)) << m.size();
        EXPECT_TRUE(probe.events.empty());
    }
}
