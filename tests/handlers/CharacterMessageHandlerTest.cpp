// The character category's handler through the handler frame: every message
// goes in as the application's game-message slot hands it on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlers/CharacterMessageHandler.h"
#include "handlers/MessageHandlerFrame.h"
#include "login/select/CharaSelectData.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "scenes/KeyBindings.h"
#include "tests/handlers/FatalWarningView.h"
#include "tests/support/StandInLog.h"
#include "world/GameCore.h"
#include "world/GameOptions.h"
#include "world/services/AppServices.h"
#include "data/MessageText.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/WorldNames.h"

namespace
{
const int kCatCharacter = 10;

class CharacterHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StandInLogClear();
        GetCharaSelectData().Reset();
        GetWarningMessageStore().Clear();
        GetWorldNameTable().Reset();
    }
    // The frame's call for a reply: kind 4 for result 1, else 5.
    static void Deliver(int sub, int result, void* object)
    {
        ASSERT_TRUE(DispatchGameMessage(result == 1 ? 4 : 5, kCatCharacter, sub, result, object));
    }

    CGameCore m_core;
};

CGameCharacterInfo Character(uint32_t id, const wchar_t* name)
{
    CGameCharacterInfo info;
    info.SetId(id);
    info.SetName(name);
    return info;
}
}  // namespace

TEST_F(CharacterHandlerTest, LoginRepliesMoveTheSelectStoreToTheirFailedOrDoneState)
{
    CGameCharacterNotifyObj list;
    list.GetCharacters().Add(Character(1001, L"Tester"));
    list.SetListValue(1, 0);
    list.SetValue2(1);
    list.SetValue7(3);
    CGameCharacterNotifyObj made;
    made.SetValue1(1234);
    made.SetValue7(5);
    const BYTE block[] = {1, 2, 3, 4, 5};
    CGameCharacterMakingNotifyObj making;
    making.SetData(block, sizeof(block));
    CLoadNotifyObj load;
    CResultNotifyObj plain;

    struct Row
    {
        int sub;
        int waiting;
        int result;
        void* object;
        int state;
        DWORD resultCode;
    };
    const Row rows[] = {
        {3, 0, 1, &list, 2, 0},        {3, 0, -1001, &list, 1, (DWORD)-1001},
        {5, 3, 1, &making, 5, 0},      {5, 3, -3, &making, 4, (DWORD)-3},
        {1, 6, 1, &made, 8, 0},        {1, 6, -1040, &made, 7, (DWORD)-1040},
        {4, 9, 1, NULL, 11, 0},        {4, 9, -1050, NULL, 10, (DWORD)-1050},
        {2, 12, 1, &load, 14, 0},      {2, 12, -1019, &load, 13, (DWORD)-1019},
        {6, 15, 1, &plain, 17, 0},     {6, 15, -1027, &plain, 16, (DWORD)-1027},
    };
    for (const Row& r : rows)
    {
        CCharaSelectData& store = GetCharaSelectData();
        store.Reset();
        store.SetWaiting(r.waiting / 3);
        Deliver(r.sub, r.result, r.object);
        EXPECT_EQ(r.state, store.GetState()) << "sub " << r.sub << " result " << r.result;
        EXPECT_EQ(r.resultCode, store.GetResultCode()) << "sub " << r.sub << " result " << r.result;
    }

    // What the successes carried.
    CCharaSelectData& store = GetCharaSelectData();
    store.Reset();
    Deliver(3, 1, &list);
    ASSERT_EQ(1, store.GetCharacterList().GetSize());
    EXPECT_EQ(1001u, store.GetCharacterList()[0].GetId());
    EXPECT_EQ(CStringW(L"Tester"), store.GetCharacterList()[0].GetName());
    EXPECT_EQ(-1, store.GetReplyField3());
    EXPECT_EQ(0, store.GetReplyField4());
    EXPECT_EQ(4, GetAppMaxCharacters());
    EXPECT_EQ(1u, GetAppCharaListValue());
    EXPECT_EQ(3u, store.GetCurrentWorld());
    Deliver(1, 1, &made);
    EXPECT_EQ(1234u, store.GetCreatedId());
    EXPECT_EQ(5u, store.GetCurrentWorld());
    Deliver(5, 1, &making);
    ASSERT_EQ(5, store.GetMakeDataSize());
    EXPECT_EQ(0, memcmp(block, store.GetMakeData(), sizeof(block)));
    // A failed list keeps the characters it had.
    Deliver(3, -1001, &list);
    EXPECT_EQ(1, store.GetCharacterList().GetSize());
}

TEST_F(CharacterHandlerTest, NameAndRenameRepliesBelongToTheSceneOnlyWhileItWaits)
{
    CCharaSelectData& store = GetCharaSelectData();
    CResultNotifyObj reply;
    reply.SetSequence(7);

    // The name check of the select scene takes the asked-for name.
    m_core.CheckedName2() = L"Newname";
    store.SetWaiting(5);
    Deliver(6, 1, &reply);
    EXPECT_EQ(17, store.GetState());
    EXPECT_EQ(CStringW(L"Newname"), m_core.CheckedName1());

    // Outside the flow: a command's reply; -1027 shows 5110 with the error sound.
    struct Row
    {
        int result;
        std::vector<std::string> log;
    };
    const Row rows[] = {
        {-1027, {"CommandController::ShowCharaNameResult(7,-1027)", "QueueMessageAffair(5110,2,0)"}},
        {-1, {"CommandController::ShowCharaNameResult(7,-1)", "QueueMessageAffair(5118,2,0)"}},
        {1, {"CommandController::ShowCharaNameResult(7,1)"}},
    };
    for (const Row& r : rows)
    {
        StandInLogClear();
        Deliver(6, r.result, &reply);
        EXPECT_EQ(r.log, StandInLog()) << r.result;
        EXPECT_EQ(17, store.GetState());
    }

    // The rename reply reads the object's own result.
    reply.SetResult((uint16_t)-1034);
    store.SetWaiting(6);
    Deliver(7, 1, &reply);
    EXPECT_EQ(19, store.GetState());
    EXPECT_EQ((DWORD)-1034, store.GetResultCode());
    reply.SetResult(1);
    store.SetWaiting(6);
    Deliver(7, 1, &reply);
    EXPECT_EQ(20, store.GetState());
    StandInLogClear();
    Deliver(7, -2, &reply);
    EXPECT_EQ(std::vector<std::string>({"CommandController::UpdateCharaRenameWindow(7,-2)"}), StandInLog());
    EXPECT_EQ(20, store.GetState());
}

TEST_F(CharacterHandlerTest, WorldEntryFillsOptionsShortcutsFlagsAndWorlds)
{
    CLoadNotifyObj load;
    load.SetResult(1);
    for (int i = 0; i < 22; ++i)
        load.AddId(100 + i);
    SClientSettings settings;
    settings.valueA = 0x55;
    settings.valueC = 7;
    settings.colours[0] = 0xFF102030;
    settings.colours[1] = 0;
    settings.byteB = 0x81;
    settings.floats[2] = 1.5f;
    load.SetSettings(settings);
    uint8_t list[24];
    for (int i = 0; i < 24; ++i)
        list[i] = (uint8_t)(i + 1);
    load.SetSettingList(list, 24);
    // Bits count from 1 as the game core's flags do: bit 2 (word 0, bit 1) is
    // flag 2, bit 301 (word 9, bit 12) wraps to flag 1, the first.
    load.SetLoadValue(0, 0x2);
    load.SetLoadValue(9, 1u << 12);
    load.SetLoadBytes(1, 2, 0x33, 0x44);
    load.SetEntryCount(2);
    load.SetEntry(0, 1, L"TestWorld", L"TW");
    load.SetEntry(1, 2, L"OtherWorld", L"OW");
    GetGameOptions().SetColor(1, 0xFF0000FF);
    GetShortcutTable().Set(23, 999);
    m_core.SetFlag(200, TRUE);
    m_core.GetPlayerRecord().lastByte = 9;

    Deliver(2, 1, &load);

    CGameOptions& options = GetGameOptions();
    EXPECT_EQ(100u, options.GetWorldValue(0));
    EXPECT_EQ(119u, options.GetWorldValue(19));
    EXPECT_EQ(0x55u, options.GetFlags());
    EXPECT_EQ(7u, options.GetSupplyAmount(0));
    EXPECT_EQ(0xFF102030u, options.GetCustomColor(0));
    EXPECT_EQ(0xFF0000FFu, options.GetCustomColor(1));   // no colour: kept
    EXPECT_EQ(0x81, options.GetFlags2());
    EXPECT_EQ(1.5f, options.GetCameraValue(2));
    EXPECT_EQ(1u, GetShortcutTable().Get(0));
    EXPECT_EQ(24u, GetShortcutTable().Get(23));
    EXPECT_TRUE(m_core.TestFlag(1));
    EXPECT_TRUE(m_core.TestFlag(2));
    EXPECT_FALSE(m_core.TestFlag(3));
    EXPECT_FALSE(m_core.TestFlag(200));
    EXPECT_FALSE(m_core.TestFlag(300));
    EXPECT_EQ(1u, GetWorldNameTable().GetOwnWorldId());
    EXPECT_EQ(2u, GetWorldNameTable().GetSecondWorldId());
    EXPECT_EQ(CStringW(L"OtherWorld"), GetWorldNameTable().GetName(2));
    EXPECT_EQ(CStringW(L"OW"), GetWorldNameTable().GetName2(2));
    EXPECT_EQ(0x33, m_core.GetPlayerRecord().bytes2[0]);
    EXPECT_EQ(0x44, m_core.GetPlayerRecord().bytes2[1]);
    EXPECT_EQ(0, m_core.GetPlayerRecord().lastByte);
    EXPECT_EQ(14, GetCharaSelectData().GetState());
}

TEST_F(CharacterHandlerTest, AnEntryOnAnotherWorldAddsOnlyThatWorld)
{
    CLoadNotifyObj load;
    load.SetEntry(0, 1, L"OtherWorld", L"");
    GetGameOptions().SetFlags(0x11);
    Deliver(2, -1046, &load);
    EXPECT_EQ(CStringW(L"OtherWorld"), GetWorldNameTable().GetName(1));
    EXPECT_EQ(0x11u, GetGameOptions().GetFlags());
    EXPECT_EQ(13, GetCharaSelectData().GetState());
    EXPECT_EQ((DWORD)-1046, GetCharaSelectData().GetResultCode());
}

TEST_F(CharacterHandlerTest, WantedPersonsTakeTheNewestFirst)
{
    CNaviInfo& navi = m_core.GetNaviInfo();
    const DWORD start[] = {0xA, 0xB, 0xC, 0xD, 0xE};
    for (int i = 0; i < 5; ++i)
    {
        navi.GetWantedPerson(i).id = start[i];
        navi.GetWantedPerson(i).name.Format("P%lu", (unsigned long)start[i]);
    }
    CCharaWantedPersonNotifyObj update;
    update.SetCount(3);
    update.SetPerson(0, 0x58, L"X", 1);
    update.SetPerson(1, 0xE, L"E", 2);
    update.SetPerson(2, 0x59, L"Y", 3);
    Deliver(105, 1, &update);
    const DWORD expected[] = {0x58, 0xE, 0x59, 0xA, 0xB};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], navi.GetWantedPerson(i).id) << i;
    EXPECT_EQ(CString("E"), navi.GetWantedPerson(1).name);
    EXPECT_EQ(2, navi.GetWantedPerson(1).flag);
    EXPECT_EQ(CString("P10"), navi.GetWantedPerson(3).name);
}

TEST_F(CharacterHandlerTest, CommandRepliesGoToTheControllerAndThePanels)
{
    CSailShipResultObj sail;
    sail.SetSequence(3);
    sail.SetResult(1);
    sail.SetValue(77);
    CActionResultNotifyObj action;
    action.SetSequence(4);
    action.SetResult((uint16_t)-5);
    CCharaDoActionNotifyObj actions;
    actions.SetSequence(6);
    actions.SetResult((uint16_t)-1);
    CResultNotifyObj plain;
    plain.SetSequence(9);
    const int serialBefore = (int)CWarningMessageStore::NextWarningId();  // the notice takes the next one

    Deliver(23, 1, &sail);
    Deliver(62, 1, &action);
    Deliver(63, -1, &actions);
    Deliver(63, -1, &actions);   // dropped: the first notice is still pending
    Deliver(50, 1, &plain);
    Deliver(92, 1, &plain);
    Deliver(98, -1031, NULL);
    Deliver(98, -2502, NULL);
    Deliver(98, -7, NULL);
    Deliver(0, 1, &plain);
    Deliver(115, 1, &plain);
    const std::vector<std::string>& log = StandInLog();
    ASSERT_EQ(6u, log.size());
    EXPECT_EQ(0u, log[0].rfind("SendToParts(4,0,", 0));
    EXPECT_EQ("CommandController::OnReply(4,1)", log[1]);
    EXPECT_EQ("CommandController::OnReply(9,0)", log[2]);
    EXPECT_EQ("CommandController::OnReply(9,1)", log[3]);
    EXPECT_EQ("QueueMessageAffair(6435,-1,0)", log[4]);
    EXPECT_EQ("QueueMessageAffair(6433,-1,0)", log[5]);
    // The refused action list became the system notice, once.
    EXPECT_TRUE(FatalWarning().pending);
    EXPECT_EQ(serialBefore + 1, (int)FatalWarning().element.id);
    EXPECT_EQ(CStringW(GetMessageText(2551)), FatalWarning().element.text);
    EXPECT_EQ(CCharaSelectData::kIdle, GetCharaSelectData().GetState());
}
