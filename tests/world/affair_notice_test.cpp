#include "platform/pch.h"

#include <gmock/gmock.h>

#include "data/mempack/MemPack.h"
#include "tests/world/RecordingAffairSink.h"
#include "tests/world/WorldTestSupport.h"
#include "world/affairs/AffairNotices.h"
#include "world/affairs/AffairStack.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
class AffairNoticeTest : public CWorldTest {
protected:
    void SetUp() override {
        CWorldTest::SetUp();
        m_player = &AddPlayer(0x100);
        m_player->SetBlockPresent(kDataLandLook);
        m_player->SetBlockPresent(kDataLandExtra);
        m_other = &AddCharacter(0x2000001);
    }

    CRecordingAffairSink m_sink;
    CMvCharacter* m_player = NULL;
    CMvCharacter* m_other = NULL;
};
}  // namespace

TEST_F(AffairNoticeTest, SystemChatLineIsTypeFourteenCode383WithItsFlag) {
    AddSystemChatLine(L"text", 5);
    EXPECT_THAT(m_sink.Events(), ElementsAre("chat 14/383/5 text"));
}

TEST_F(AffairNoticeTest, NoticeRecordsStartAtNone) {
    SAffairNotice notice;
    EXPECT_EQ(kNoText, notice.selfChatText);
    EXPECT_EQ(kNoSound, notice.secondSound);
    SAffairMotionNotice motion;
    EXPECT_EQ(4u, motion.motionKind);
    SAffairItemNotice item;
    EXPECT_EQ(0, item.itemKey);
    EXPECT_EQ(kNoImage, item.popImage);
}

TEST_F(AffairNoticeTest, AffairNoticeSoundsFollowTheFlowNotice) {
    SAffairNotice flowAndChat;
    flowAndChat.selfFlowText = 3367;
    flowAndChat.selfChatText = 3029;
    flowAndChat.othersChatText = 3285;
    flowAndChat.sound = 1546;
    flowAndChat.secondSound = 2000;
    ApplyAffairNotice(m_player, flowAndChat);
    // The notice plays its sounds when it is drawn; none is played directly.
    EXPECT_THAT(m_sink.Events(), ElementsAre("flow 0 #3367 1546 2000", "chat 14/383/0 #3029"));

    m_sink.Clear();
    SAffairNotice chatOnly;
    chatOnly.selfChatText = 3028;
    chatOnly.sound = 1538;
    chatOnly.secondSound = 2000;
    ApplyAffairNotice(m_player, chatOnly);
    EXPECT_THAT(m_sink.Events(), ElementsAre("chat 14/383/0 #3028", "sound 1538"));

    m_sink.Clear();
    ApplyAffairNotice(m_other, flowAndChat);
    EXPECT_THAT(m_sink.Events(), ElementsAre("chat 14/383/0 #3285(Other33554433)"));
}

TEST_F(AffairNoticeTest, CountNoticePassesOnlyTheDigitsThatApply) {
    struct {
        int a, b;
        const char* chat;
    } rows[] = {
        {0, 5, "chat 14/383/0 #30916(5)"},
        {-1, 0, "chat 14/383/0 #30916"},
        {3, 4, "chat 14/383/0 #30916(3,4)"},
        {2, 0, "chat 14/383/0 #30916(2)"},
    };
    SAffairNotice notice;
    notice.selfChatText = 30916;
    notice.othersChatText = 3283;
    notice.secondSound = 2816;
    for (const auto& row : rows) {
        m_sink.Clear();
        ApplyAffairCountNotice(m_player, notice, row.a, row.b);
        EXPECT_THAT(m_sink.Events(), ElementsAre(row.chat, "sound 2816"));
    }
    m_sink.Clear();
    ApplyAffairCountNotice(m_other, notice, 1, 1);
    EXPECT_THAT(m_sink.Events(), ElementsAre("chat 14/383/0 #3283(Other33554433)"));
}

TEST_F(AffairNoticeTest, SailorNoticesWithOnlyAChatLinePlayBothSounds) {
    SAffairSailorNotice sailor;
    sailor.selfChatText = 3041;
    sailor.sound = 1540;
    sailor.secondSound = 1541;
    sailor.popImage = 0x20045;
    ApplySailorNotice(m_player, sailor);
    EXPECT_THAT(m_sink.Events(),
                ElementsAre("chat 14/383/0 #3041", "sound 1540", "sound 1541", "popimage 256 131141"));

    m_sink.Clear();
    SAffairNotice20 notice20;
    notice20.selfChatText = 3100;
    notice20.othersChatText = 3101;
    notice20.sound = 1540;
    notice20.secondSound = 1541;
    ApplySailorNotice20(m_player, notice20, 7);
    EXPECT_THAT(m_sink.Events(), ElementsAre("chat 14/383/7 #3100", "sound 1540", "sound 1541"));

    m_sink.Clear();
    ApplySailorNotice20(m_other, notice20, 7);
    EXPECT_THAT(m_sink.Events(), ElementsAre("chat 14/383/7 #3101(Other33554433)"));

    m_sink.Clear();
    sailor.selfSailorFlowText = 3372;
    ApplySailorNotice(m_player, sailor);
    EXPECT_THAT(m_sink.Events(),
                ElementsAre("flow 2 #3372 1540 1541", "chat 14/383/0 #3041", "popimage 256 131141"));
}

TEST_F(AffairNoticeTest, MotionNoticeChoosesTheMotionByKindAndFieldMode) {
    LoadCore();
    struct {
        DWORD kind;
        DWORD field;
        const char* motion;  // NULL: no motion
    } rows[] = {
        {0, 200, "motion 256 635"}, {0, 100, "motion 256 636"}, {1, 200, "motion 256 628"},
        {2, 200, "motion 256 678"}, {2, 100, "motion 256 678"}, {3, 100, "motion 256 647"},
        {4, 200, NULL},             {9, 100, NULL},
    };
    for (const auto& row : rows) {
        EnterField(row.field);
        m_sink.Clear();
        SAffairMotionNotice notice;
        notice.motionKind = row.kind;
        ApplyMotionNotice(m_player, notice);
        if (row.motion)
            EXPECT_THAT(m_sink.Events(), ElementsAre(row.motion)) << row.kind << " in " << row.field;
        else
            EXPECT_THAT(m_sink.Events(), IsEmpty());
    }
}

TEST_F(AffairNoticeTest, PopNumberNoticeShowsTheNegatedValueAndActs) {
    LoadCore();
    EnterField(200);
    SAffairPopNumberNotice notice;
    notice.selfChatText = 3200;
    notice.value = 40;
    notice.secondSound = 1600;
    ApplyPopNumberNotice(m_player, notice);
    EXPECT_THAT(m_sink.Events(), ElementsAre("chat 14/383/0 #3200", "sound 1600", "popnumber 256 -40 ff009900",
                                             "action 256 5", "send 5", "motion 256 625"));

    // Others, and the player aboard a ship, take no action.
    m_sink.Clear();
    ApplyPopNumberNotice(m_other, notice);
    EXPECT_THAT(m_sink.Events(), ElementsAre("popnumber 33554433 -40 ff009900", "motion 33554433 625"));
    EnterField(100);
    m_sink.Clear();
    PerformAffairAction(m_player, 5);
    m_player->SetDataState(0x1);  // its second block gone: not present
    EnterField(200);
    PerformAffairAction(m_player, 5);
    EXPECT_THAT(m_sink.Events(), IsEmpty());
}

TEST_F(AffairNoticeTest, ItemNoticeNamesTheItemOfTheMergedTable) {
    LoadCore();
    EnterField(200);
    SAffairItemNotice notice;
    notice.selfChatText = 3300;
    notice.itemKey = 15002;  // an item id that the furniture table takes over
    notice.popImage = 9;
    notice.sound = 1538;
    ApplyItemNotice(m_player, notice);
    EXPECT_THAT(m_sink.Events(), ElementsAre("popimage 256 9", "chat 14/383/2 #3300(Furniture over item)",
                                             "sound 1538", "motion 256 665"));

    m_sink.Clear();
    notice.itemKey = 12345;  // not in the table: an empty name
    ApplyItemNotice(m_other, notice);
    EXPECT_THAT(m_sink.Events(), ElementsAre("popimage 33554433 9", "motion 33554433 665"));
    m_sink.Clear();
    ApplyItemNotice(m_player, notice);
    EXPECT_EQ("#3300()", m_sink.Chats().at(0).text);
}

TEST_F(AffairNoticeTest, ChatPairAndPopNoticesAndDigits) {
    LoadCore();
    EnterField(100);  // aboard the ship
    ApplyChatPair(m_other, 1, 2);
    AnnounceDigit(m_player, 3014, 12);
    AnnounceDigit(m_other, 3014, 12);
    SAffairPopChatNotice popChat;
    popChat.selfChatText = 40;
    popChat.popImage = 41;
    popChat.secondSound = 42;
    ApplyPopChatNotice(m_other, popChat, 3);
    ApplyPopChatNotice(m_player, popChat, 3);
    EXPECT_THAT(m_sink.Events(),
                ElementsAre("chat 14/383/0 #2(Other33554433)", "sound 3334", "chat 14/383/0 #3014(12)", "sound 1550",
                            "popimage 33554433 41", "popimage 256 41", "chat 14/383/3 #40", "sound 42"));
}

TEST_F(AffairNoticeTest, ModeAffairsQueueAtMostOneAffair) {
    LoadCore();
    struct {
        DWORD field;
        int currentMode;
        int newMode;
        int expected;  // 0: none
    } rows[] = {
        {100, 4, 5, 292}, {100, 0, 4, 291}, {100, 5, 5, 0},   {100, 4, 0, 293},
        {100, 5, 0, 294}, {100, 4, 4, 293}, {100, 0, 0, 0},   {0x08A40000, 4, 4, 291},
    };
    for (const auto& row : rows) {
        EnterField(row.field);
        m_core->GetPlayerRecord().status = (DWORD)row.currentMode << 12;
        GetAffairStack().ClearAffairs();
        QueueModeChangeAffair(m_player, row.newMode);
        QueueModeChangeAffair(m_other, row.newMode);
        if (row.expected == 0) {
            EXPECT_EQ(0, GetAffairStack().GetCount());
        } else {
            ASSERT_EQ(1, GetAffairStack().GetCount()) << row.currentMode << " to " << row.newMode;
            EXPECT_EQ(row.expected, GetAffairStack().PeekAffair(0)->m_affairId);
            EXPECT_EQ(0x100u, GetAffairStack().PeekAffair(0)->m_objectId);
        }
    }

    struct {
        DWORD field;
        int mode;
        int expected;
    } enterRows[] = {{100, 4, 291}, {100, 5, 292}, {100, 3, 0}, {200, 4, 0}, {0x08A40000, 4, 0}};
    for (const auto& row : enterRows) {
        EnterField(row.field);
        m_core->GetPlayerRecord().status = (DWORD)row.mode << 12;
        GetAffairStack().ClearAffairs();
        QueueModeEnterAffair(m_player);
        QueueModeEnterAffair(m_other);
        EXPECT_EQ(row.expected == 0 ? 0 : 1, GetAffairStack().GetCount()) << row.field << " mode " << row.mode;
        if (row.expected != 0) EXPECT_EQ(row.expected, GetAffairStack().PeekAffair(0)->m_affairId);
    }
}

TEST_F(AffairNoticeTest, ServerEventAffairCarriesAByteAndFiveIntegers) {
    QueueServerEventAffair(9, 1, -2, 3, -4, 5);
    ASSERT_EQ(1, GetAffairStack().GetCount());
    const CAffairStack::CAffair* affair = GetAffairStack().PeekAffair(0);
    EXPECT_EQ(504, affair->m_affairId);
    EXPECT_EQ(0x100u, affair->m_objectId);
    ASSERT_EQ(256u, affair->m_dataSize);
    CMemPack pack(affair->m_data, affair->m_dataSize);
    EXPECT_EQ(9, pack.ReadByte());
    for (int v : {1, -2, 3, -4, 5}) EXPECT_EQ(v, pack.ReadInt());
    EXPECT_EQ(0u, pack.ReadDword());

    ShowPopImageWithSound(m_other, TRUE);
    ShowPopImageWithSound(m_other, FALSE);
    EXPECT_THAT(m_sink.Events(), ElementsAre("popimage 33554433 131160", "sound 1543", "popimage 33554433 131160"));
}
