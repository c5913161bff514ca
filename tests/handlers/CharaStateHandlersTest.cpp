// The character, ship and player sub-commands of the character state channel,
// given their decoded objects: actions, moves, the parameter set, affairs with
// texts, blackout, affairs, collections, the field reset, the logout and the
// characters coming into view and leaving it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlers/CharaStateHandlers.h"
#include "handlers/LoginAccountHost.h"
#include "models/character/MvCharacterModel.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "tests/handlers/CharaStateTestSupport.h"
#include "tests/handlers/RecordingLoginHost.h"
#include "world/services/WorldFeatureServices.h"

namespace
{
typedef std::vector<std::string> Lines;

std::wstring BlockText(const BYTE* block, int offset)
{
    std::wstring text;
    for (int at = offset;; at += 2)
    {
        const wchar_t unit = (wchar_t)(block[at] | (block[at + 1] << 8));
        if (unit == 0)
            return text;
        text += unit;
    }
}
}  // namespace

TEST_F(CharaStateTest, ActionWithStopKeepsTheActionByTheKind27BodyRule)
{
    struct Row
    {
        int kind;
        int action;
        int bodyMode;       // 0 none; 1 a mode; 5 the fifth mode
        DWORD condition;    // the first condition word
        bool model;
        int motionState;
        int expected;       // the kept action; -2 when nothing is kept
    };
    const Row rows[] = {
        {27, 3, 1, 1, true, 0, 5},
        {27, 3, 1, 1, true, 1, 3},
        {27, 3, 1, 1, false, 0, 0},
        {27, 3, 5, 1, true, 0, 5},
        {27, 3, 1, 0, true, 0, 3},   // condition bit 0 clear
        {27, 3, 0, 1, true, 0, 3},   // no body mode
        {26, 3, 1, 1, true, 0, 3},   // another kind
        {27, 4, 1, 1, true, 0, 4},   // another action
        {27, 99, 0, 0, false, 0, 99},
        {27, 100, 0, 0, false, 0, -2},  // from 100 on actions are not kept
    };
    for (const Row& r : rows)
    {
        CMvCharacter& other = Other();
        other.SetCharaKind(r.kind);
        other.m_conditionWord1 = r.condition;
        other.SetActionId(77);
        m_world.bodyMode = r.bodyMode;
        CMvCharacterModel model(TRUE);
        if (r.model)
            other.AttachModel(&model);
        CServiceAnswer motion("CharacterModel::TestMotionState", r.motionState);
        CCharaActionNotifyObj action;
        action.SetId(kOtherId);
        action.SetActionCode((uint32_t)r.action);
        action.SetWalkFlag(1);

        Push(4, &action);

        EXPECT_EQ(r.expected == -2 ? 77 : r.expected, other.GetRequestedAction())
            << "kind " << r.kind << " action " << r.action << " mode " << r.bodyMode;
        EXPECT_EQ(1, other.m_displayFlags & 1);
        other.DetachModel();
    }
    // Any flag byte but 1 clears the special motion bit.
    CCharaActionNotifyObj action;
    action.SetId(kOtherId);
    action.SetWalkFlag(2);
    Push(4, &action);
    EXPECT_EQ(0, Other().m_displayFlags & 1);
}

TEST_F(CharaStateTest, ActionWithStopHaltsAnotherWalkerWhereItIs)
{
    struct Row
    {
        DWORD id;
        bool walking;
        bool stopped;
        bool targetDropped;   // ids below 0x1000000 lose their pending target
    };
    const DWORD lowId = 0x500;
    const Row rows[] = {
        {lowId, true, true, true},
        {kOtherId, true, true, false},
        {lowId, false, false, false},
        {kPlayerId, true, false, false},
    };
    Shown(m_core.CreateCharacter(lowId));
    for (const Row& r : rows)
    {
        CMvCharacter& character = *m_core.FindCharacter(r.id);
        character.m_position = D3DXVECTOR4(1.0f, 0.0f, 2.0f, 1.0f);
        character.m_targetPosition = D3DXVECTOR4(9.0f, 0.0f, 9.0f, 1.0f);
        character.m_stateFlags = r.walking ? kCharaWalking : 0;
        character.m_hasMoveTarget = TRUE;
        CCharaActionNotifyObj action;
        action.SetId(r.id);
        action.SetActionCode(12);
        Push(4, &action);
        const std::string what = std::to_string(r.id) + (r.walking ? " walking" : "");
        EXPECT_EQ(r.stopped ? 1.0f : 9.0f, character.m_targetPosition.x) << what;
        EXPECT_EQ(r.targetDropped, character.m_hasMoveTarget == FALSE) << what;
        EXPECT_EQ(r.targetDropped, (character.m_stateFlags & 0x40) != 0) << what;
        EXPECT_EQ(12, character.GetRequestedAction()) << what;
    }
}

TEST_F(CharaStateTest, ActionsReachOnlyShownCharactersAndAction199Resets)
{
    struct Row
    {
        int sub;
        DWORD id;
        int action;
        int expected;
    };
    const Row rows[] = {
        {5, kOtherId, 199, -1},     // reset, not started
        {5, kOtherId, 12, 12},
        {5, kPlayerId, 12, 12},
        {5, kHiddenId, 12, 77},     // not shown
        {4, kPlayerId, 12, 12},
        {4, kMissingId, 12, 77},
    };
    for (const Row& r : rows)
    {
        CMvCharacter* character = m_core.FindCharacter(r.id);
        if (character != NULL)
            character->SetActionId(77);
        CCharaActionNotifyObj action;
        action.SetId(r.id);
        action.SetActionCode((uint32_t)r.action);
        Push(r.sub, &action);
        if (character != NULL)
        {
            EXPECT_EQ(r.expected, character->GetRequestedAction()) << r.sub << " " << r.id << " " << r.action;
        }
    }
}

TEST_F(CharaStateTest, AMoveOfAWalkingPersonAsksForItsActionInformation)
{
    struct Row
    {
        int kind;
        bool walking;
        int fieldKind;
        DWORD walkCount;
        bool wanted;
    };
    const Row rows[] = {
        {0, true, 1, 1, true},
        {0, true, 3, 5, true},
        {0, true, 1, 0, false},
        {0, true, 1, 0xFFFFFFFF, false},  // a negative count
        {0, true, 0, 1, false},           // at sea
        {0, false, 1, 1, false},
        {5, true, 1, 1, false},
    };
    const DWORD wanted = 0x100u << kDataSecond;
    for (const Row& r : rows)
    {
        CMvCharacter& other = *Shown(&Other());
        other.SetCharaKind(r.kind);
        other.m_stateFlags = r.walking ? kCharaWalking : 0;
        m_world.fieldKind = r.fieldKind;
        CCharaActionNotifyObj move;
        move.SetId(kOtherId);
        move.SetMoveValue(r.walkCount);
        Push(6, &move);
        EXPECT_EQ(r.wanted, (other.GetDataState() & wanted) != 0)
            << "kind " << r.kind << " field " << r.fieldKind << " count " << r.walkCount;
    }
    // A placement of a person on a walking field takes the wish back.
    m_world.fieldKind = 1;
    Other().SetCharaKind(0);
    Other().SetDataState(Other().GetDataState() | wanted);
    CCharaActionNotifyObj place;
    place.SetId(kOtherId);
    Push(8, &place);
    EXPECT_EQ(0u, Other().GetDataState() & wanted);
}

TEST_F(CharaStateTest, ParameterSetLowersValuesToTheirNewMaximum)
{
    struct Row
    {
        DWORD dataState;
        DWORD mask;
        WORD value1Before;
        WORD value2;
        WORD max12;
        WORD value12;
        WORD value1After;
        WORD value2After;
        WORD value12After;
    };
    const DWORD landExtra = 1u << kDataLandExtra;
    const DWORD seaExtra = 1u << kDataSeaExtra;
    const Row rows[] = {
        {landExtra, 1u << 10, 50, 30, 0, 0, 30, 30, 0},
        {seaExtra, 1u << 10, 20, 30, 0, 0, 20, 30, 0},
        {landExtra, 1u << 11, 20, 0, 40, 60, 20, 0, 40},
        {landExtra, 1u << 11, 20, 0, 40, 25, 20, 0, 25},
        {landExtra, (1u << 10) | (1u << 11), 50, 30, 40, 60, 30, 30, 40},
        {1u << kDataBasic, (1u << 10) | (1u << 11), 50, 30, 40, 60, 50, 0, 0},  // no extra block: ignored
    };
    for (const Row& r : rows)
    {
        CMvCharacter& other = Other();
        memset(other.m_stateValues, 0, sizeof other.m_stateValues);
        other.m_stateValues[1] = r.value1Before;
        other.SetDataState(r.dataState);
        CCharaStatusNotifyObj status;
        status.SetId(kOtherId);
        status.SetHead(0, r.mask);
        status.SetValues16(9, r.value2);  // bit 10
        status.SetHalves(0, r.max12);
        status.SetHalves(1, r.value12);
        StandInLogClear();

        Push(10, &status);

        EXPECT_EQ(r.value1After, other.m_stateValues[1]) << r.mask;
        EXPECT_EQ(r.value2After, other.m_stateValues[2]) << r.mask;
        EXPECT_EQ(r.value12After, other.m_stateValues[12]) << r.mask;
        // The fleet panel redraws after every bit position.
        const size_t refreshes = (r.dataState & (landExtra | seaExtra)) != 0 ? 19 : 0;
        EXPECT_EQ(std::vector<std::string>(refreshes, "RefreshFleetPanel"), StandInLog()) << r.mask;
    }
}

TEST_F(CharaStateTest, AffairsWithTextsTakeTheirAffairAndTextsByKind)
{
    struct Row
    {
        int sub;
        uint32_t kind;
        int affair;   // -1: none pushed
        int texts;
    };
    const Row rows[] = {
        {34, 0, 329, 1}, {34, 1, 330, 1}, {34, 2, 331, 0}, {34, 3, 332, 1}, {34, 4, 333, 0},
        {34, 5, 334, 1}, {34, 6, 335, 2}, {34, 7, 336, 0}, {34, 8, -1, 0}, {34, 0xFFFFFFFF, -1, 0},
        {49, 0, 321, 1}, {49, 1, 322, 1}, {49, 2, 323, 0}, {49, 3, 324, 1}, {49, 4, 325, 0},
        {49, 5, 326, 1}, {49, 6, 327, 2}, {49, 7, 328, 0}, {49, 8, -1, 0},
    };
    for (const Row& r : rows)
    {
        GetAffairStack().ClearAffairs();
        CShipFollowNotifyObj follow;
        CCharaNotifyTraceObj trace;
        if (r.sub == 34)
        {
            follow.SetValue(r.kind);
            follow.SetText1(L"Anna");
            follow.SetText2(L"Bo");
            Push(34, &follow);
        }
        else
        {
            trace.SetValue2(r.kind);
            trace.SetText1(L"Anna");
            trace.SetText2(L"Bo");
            Push(49, &trace);
        }
        const std::string what = std::to_string(r.sub) + " kind " + std::to_string(r.kind);
        if (r.affair < 0)
        {
            EXPECT_EQ(0, AffairCount()) << what;
            continue;
        }
        ASSERT_EQ(1, AffairCount()) << what;
        const CAffairStack::CAffair* affair = Affair(0);
        EXPECT_EQ(r.affair, affair->m_affairId) << what;
        EXPECT_EQ(kPlayerId, affair->m_objectId) << what;
        if (r.texts == 0)
        {
            EXPECT_TRUE(affair->m_data == NULL) << what;
            continue;
        }
        ASSERT_TRUE(affair->m_data != NULL) << what;
        EXPECT_EQ(256u, affair->m_dataSize) << what;
        EXPECT_EQ(L"Anna", BlockText(affair->m_data, 0)) << what;
        EXPECT_EQ(r.texts == 2 ? L"Bo" : L"", BlockText(affair->m_data, 10)) << what;
    }
}

TEST_F(CharaStateTest, TextsNeverPassTheirBlockAndAreCutBetweenCharacters)
{
    struct Row
    {
        std::wstring text;
        int blockBytes;
        int offset;
        int end;           // the offset after the terminator
        size_t kept;       // code units kept
    };
    const std::wstring long640(640, L'x');
    std::wstring pairAtEnd(126, L'y');
    pairAtEnd += L"\xD83D\xDE00";   // a pair in units 126 and 127: only 127 units fit
    const Row rows[] = {
        {L"abc", 256, 0, 8, 3},
        {long640, 256, 0, 256, 127},
        {pairAtEnd, 256, 0, 254, 126},
        {long640, 641, 0, 640, 319},
        {long640, 641, 255, 641, 192},
        {long640, 641, 256, 640, 191},
        {L"abc", 256, 255, 256, 0},     // no room for a terminator: nothing
        {L"", 256, 254, 256, 0},
    };
    for (const Row& r : rows)
    {
        std::vector<BYTE> block((size_t)r.blockBytes + 4, 0xEE);
        EXPECT_EQ(r.end, chara_state::WriteBlockText(block.data(), r.blockBytes, r.offset, r.text.c_str()))
            << r.text.size() << " at " << r.offset;
        for (size_t i = (size_t)r.blockBytes; i < block.size(); ++i)
            ASSERT_EQ(0xEE, block[i]) << "written past the block, at " << r.offset;
        if (r.offset <= r.blockBytes - 2)
        {
            EXPECT_EQ(r.text.substr(0, r.kept), BlockText(block.data(), r.offset)) << r.offset;
        }
    }
}

TEST_F(CharaStateTest, TheStringAffairIsCutToItsBlockOf641Bytes)
{
    struct Row
    {
        uint32_t argumentSize;
        size_t textUnits;
        size_t kept;
    };
    const Row rows[] = {
        {9, 4, 4},
        {0, 640, 319},    // a text of 641 UTF-8 bytes is up to 1,280 bytes as UTF-16
        {255, 640, 192},
        {300, 640, 191},  // the argument bytes are at most 256
    };
    for (const Row& r : rows)
    {
        GetAffairStack().ClearAffairs();
        CCharaStrAffairNotifyObj message;
        message.SetId(kOtherId);
        message.SetAffairId(512);
        message.SetArgumentSize(r.argumentSize);
        memset(message.EditArguments(), 0x5A, kAffairArgumentBytes);
        message.SetText(std::wstring(r.textUnits, L'q').c_str());

        Push(55, &message);

        ASSERT_EQ(1, AffairCount());
        const CAffairStack::CAffair* affair = Affair(0);
        EXPECT_EQ(512, affair->m_affairId);
        EXPECT_EQ(kOtherId, affair->m_objectId);
        ASSERT_EQ(641u, affair->m_dataSize);
        const size_t arguments = r.argumentSize < 256 ? r.argumentSize : 256;
        for (size_t i = 0; i < arguments; ++i)
            ASSERT_EQ(0x5A, affair->m_data[i]) << i;
        EXPECT_EQ(std::wstring(r.kept, L'q'), BlockText(affair->m_data, (int)arguments)) << r.argumentSize;
    }
}

TEST_F(CharaStateTest, BlackoutOfThePlayerShowsItsTextAndCarriesTheCounts)
{
    struct Row
    {
        DWORD id;
        DWORD first;
        DWORD second;
        int affair;
        std::vector<std::string> log;
    };
    const std::string shortText = "ShowBlackoutText(" + std::to_string(wcslen(GetMessageText(15001))) + ")";
    const std::string longText = "ShowBlackoutText(" +
                                 std::to_string(wcslen(GetMessageText(15001)) + 1 + wcslen(GetMessageText(15002))) + ")";
    const Row rows[] = {
        {kOtherId, 3, 4, 296, {}},
        {kPlayerId, 0, 0, 295, {"CloseFirstFlow", shortText}},
        {kPlayerId, 0, 7, 295, {"CloseFirstFlow", longText}},
        {kHiddenId, 3, 4, -1, {}},
    };
    for (const Row& r : rows)
    {
        GetAffairStack().ClearAffairs();
        StandInLogClear();
        CCharaBlackoutNotifyObj blackout;
        blackout.SetId(r.id);
        blackout.SetValue1(r.first);
        blackout.SetValue2(r.second);
        Push(40, &blackout);
        EXPECT_EQ(r.log, StandInLog()) << r.id;
        if (r.affair < 0)
        {
            EXPECT_EQ(0, AffairCount());
            continue;
        }
        ASSERT_EQ(1, AffairCount());
        EXPECT_EQ(r.affair, Affair(0)->m_affairId);
        EXPECT_EQ(r.id, Affair(0)->m_objectId);
        if (r.id == kPlayerId)
        {
            DWORD counts[2];
            memcpy(counts, Affair(0)->m_data, sizeof counts);
            EXPECT_EQ(r.first, counts[0]);
            EXPECT_EQ(r.second, counts[1]);
        }
    }
}

TEST_F(CharaStateTest, AffairsOfTheDungeonKeysSwitchOnTheirFlag)
{
    struct Row
    {
        WORD affair;
        DWORD flagA;
        DWORD flagB;
    };
    const Row rows[] = {{449, 1, 0}, {450, 0, 1}, {451, 0, 0}, {448, 0, 0}};
    for (const Row& r : rows)
    {
        GetAffairStack().ClearAffairs();
        m_core.GetInstanceDungeon().SetFlagA(0);
        m_core.GetInstanceDungeon().SetFlagB(0);
        CCharaAffairNotifyObj message;
        message.SetId(kOtherId);
        message.SetAffairId(r.affair);
        message.EditArguments()[0] = 0x42;
        Push(51, &message);
        EXPECT_EQ(r.flagA, m_core.GetInstanceDungeon().m_flagA) << r.affair;
        EXPECT_EQ(r.flagB, m_core.GetInstanceDungeon().m_flagB) << r.affair;
        ASSERT_EQ(1, AffairCount());
        EXPECT_EQ(r.affair, Affair(0)->m_affairId);
        EXPECT_EQ(kOtherId, Affair(0)->m_objectId);
        EXPECT_EQ(0x42, Affair(0)->m_data[0]);
    }
}

TEST_F(CharaStateTest, TheCollectionSetHolds300BitsAndBit301WrapsToTheFirst)
{
    struct Row
    {
        int word;
        int bit;
        int flag;   // the flag set (the game core numbers them from 1)
    };
    const Row rows[] = {{0, 0, 1}, {0, 1, 2}, {9, 11, 300}, {9, 12, 1}, {9, 31, 20}};
    for (const Row& r : rows)
    {
        for (int n = 1; n <= CGameCore::kFlagCount; ++n)
            m_core.SetFlag(n, n % 7 == 3);   // earlier flags go
        CLoadNotifyObj load;
        load.SetLoadValue(r.word, 1u << r.bit);
        Push(53, &load);
        for (int n = 1; n <= CGameCore::kFlagCount; ++n)
            ASSERT_EQ(n == r.flag, m_core.TestFlag(n) != FALSE) << "word " << r.word << " bit " << r.bit << " flag " << n;
    }
}

TEST_F(CharaStateTest, AFieldResetDropsTheFieldKeepsTheValueAndChangesTheWorldScene)
{
    struct Row
    {
        bool scene;
        DWORD value;
        DWORD flags;
    };
    const Row rows[] = {{true, 1234, CMainScene::kWorldChange}, {false, 77, 0}};
    for (const Row& r : rows)
    {
        CRecHandlerMainScene scene;
        SetMainScene(r.scene ? &scene : NULL);
        m_core.CreateCharacter(kOtherId);
        CFieldNotifyObj field;
        field.SetValue1(r.value);
        StandInLogClear();
        Push(9, &field);
        EXPECT_EQ(NULL, m_core.FindCharacter(kOtherId));
        EXPECT_EQ((int)r.value, m_core.GetFieldValue());
        EXPECT_EQ(r.flags, scene.GetSceneFlags());
        EXPECT_TRUE(StandInLogHas("ResetWindowState(40000000)"));
        EXPECT_EQ(r.scene, StandInLogHas("CommandController::Detach(1)"));
        SetMainScene(NULL);
    }
}

TEST_F(CharaStateTest, LogoutLeavesTheWorldByLoginState)
{
    struct Row
    {
        DWORD flag;
        DWORD count;
        int loginState;
        BOOL storedChoice;
        bool scene;
        std::vector<std::string> hostCalls;
        std::vector<std::string> log;
        DWORD sceneFlags;
    };
    const Row rows[] = {
        // Login state 1: nothing is sent, only the scene ends.
        {0, 0, 1, FALSE, true, {"BackToSelection(0)"}, {"ResetWindowState(0)"}, CMainScene::kLeaveToEnd},
        {0, 0, 3, FALSE, true, {"BackToSelection(0)", "ResetAppState"}, {"SendLogin2(0)", "ResetWindowState(0)"},
         CMainScene::kLeaveToEnd},
        {0, 2, 3, FALSE, true, {"BackToSelection(1)", "ResetAppState"}, {"SendLogin2(1)", "ResetWindowState(0)"},
         CMainScene::kLeaveToSelection},
        {0, 0, 2, TRUE, true, {"BackToSelection(1)"}, {"SendLogin2(1)", "ResetWindowState(0)"},
         CMainScene::kLeaveToSelection},
        {0, 0, 1, FALSE, false, {"BackToSelection(0)", "RequestScene(27,0)"}, {}, 0},
        {0, 1, 1, FALSE, false, {"BackToSelection(1)", "RequestScene(13,0)"}, {}, 0},
        // The flag set: the player's logout state is cleared, nothing else.
        {1, 0, 3, TRUE, true, {"BackToSelection(0)"}, {}, 0},
    };
    for (const Row& r : rows)
    {
        CRecordingLoginHost host;
        host.loginState = r.loginState;
        host.backToSelection = r.storedChoice;
        ILoginAccountHost* previous = SetLoginAccountHost(&host);
        CRecHandlerMainScene scene;
        SetMainScene(r.scene ? &scene : NULL);
        m_core.CreateCharacter(kOtherId);
        StandInLogClear();
        CLogoutNotifyObj logout;
        logout.SetValue1(r.flag);
        logout.SetValue2(r.count);

        Push(100, &logout);

        const std::string what = "flag " + std::to_string(r.flag) + " count " + std::to_string(r.count) + " state " +
                                 std::to_string(r.loginState);
        EXPECT_EQ(r.hostCalls, host.calls) << what;
        EXPECT_EQ(r.log, StandInLog()) << what;
        EXPECT_EQ(r.sceneFlags, scene.GetSceneFlags()) << what;
        EXPECT_EQ(r.flag == 0, m_core.FindCharacter(kOtherId) == NULL) << what;
        SetLoginAccountHost(previous);
        SetMainScene(NULL);
    }
}

TEST_F(CharaStateTest, CharactersAppearChangeAndLeave)
{
    CRecHandlerMainScene scene;
    SetMainScene(&scene);
    const DWORD newcomer = 0x2000010;
    const DWORD newcomerBasic = 0x100u << kDataBasic;

    // 21: a new id is listed; one already listed is left as it is.
    CCharaNotifyBaseObj signal;
    signal.SetId(newcomer);
    Push(21, &signal);
    ASSERT_TRUE(m_core.FindCharacter(newcomer) != NULL);
    EXPECT_EQ(0u, m_core.FindCharacter(newcomer)->GetDataState() & newcomerBasic);
    Other().SetDataState(0x3);
    signal.SetId(kOtherId);
    Push(21, &signal);
    EXPECT_EQ(0x3u, Other().GetDataState());

    // 23: the information of the character is asked for by the request budget.
    signal.SetId(newcomer);
    Push(23, &signal);
    Player().SetDataState(0x3);
    Other().SetDataState(0x3);
    StandInLogClear();
    m_core.IssueInfoRequests(100);
    EXPECT_TRUE(StandInLogHas("10/41(" + std::to_string(newcomer) + ")")) << ::testing::PrintToString(StandInLog());
    m_core.FindCharacter(newcomer)->SetDataState(0x1 | (0x100u << kDataSecond));
    StandInLogClear();
    m_core.IssueInfoRequests(100);
    EXPECT_TRUE(StandInLogHas("10/42(" + std::to_string(newcomer) + ")")) << ::testing::PrintToString(StandInLog());

    // 22: its models leave the scene, then it leaves the list.
    StandInLogClear();
    Push(22, &signal);
    EXPECT_EQ(NULL, m_core.FindCharacter(newcomer));
    const std::string id = std::to_string(newcomer);
    EXPECT_EQ((std::vector<std::string>{"RemoveCharacterModel(" + id + ")", "DetachCharacterObject(" + id + ")",
                                        "RemoveShownName(" + id + ")"}),
              StandInLog());
    // A character that is not listed: nothing.
    StandInLogClear();
    Push(22, &signal);
    EXPECT_TRUE(StandInLog().empty());
}

TEST_F(CharaStateTest, SubCommandsOutsideTheChannelAndMissingObjectsDoNothing)
{
    for (int sub = 0; sub <= 172; ++sub)
        DispatchGameMessage(4, 101, sub, 0, NULL);
    EXPECT_EQ(0, AffairCount());
}

TEST_F(CharaStateTest, PlayerNoticesApplyTheirValues)
{
    // 60: the movement mode follows the salvage flag.
    for (DWORD flag : {1u, 0u})
    {
        CSalvageNotifyObj salvage;
        salvage.SetFlag(flag);
        Push(60, &salvage);
        EXPECT_EQ(flag != 0 ? 5 : 3, Player().m_shipMoveMode);
    }
    // 66: state 5 closes the command, any other clears the blackout window.
    for (uint8_t state : {5, 4})
    {
        StandInLogClear();
        CPrivateLandNotifyObj land;
        land.SetByte(state);
        Push(66, &land);
        EXPECT_EQ((Lines{state == 5 ? "CommandController::CloseCommand(1)" : "ClearBlackoutWindow"}), StandInLog());
    }
    // 52: the first marked field and its state.
    CFieldNotifyObj field;
    field.SetSix(5, 4242);
    field.SetByte5(6);
    Push(52, &field);
    EXPECT_EQ(6, m_core.GetMap().GetFirstMarkState());
    // 72: the login message joins the list, which is marked changed.
    CServerMessageNotifyObj login;
    login.SetMessageId(31);
    login.SetMessage(L"Welcome aboard");
    Push(72, &login);
    ASSERT_EQ(1, m_core.GetLoginMessages().GetSize());
    EXPECT_EQ(31, m_core.GetLoginMessages()[0].GetId());
    EXPECT_EQ(CStringW(L"Welcome aboard"), m_core.GetLoginMessages()[0].GetText());
    EXPECT_TRUE(m_core.GetLoginMessages().GetNewFlag());
    // 104: the named character reacts with the player as its partner.
    CServerMessageNotifyObj reaction;
    reaction.SetSenderId(kOtherId);
    Push(104, &reaction);
    EXPECT_EQ(3, Other().m_reactionState);
    EXPECT_EQ(kPlayerId, Other().m_reactionPartner);
    // 37: characters out of sight lose their looks and outline and are asked again.
    Other().SetDataState(0xF);
    CCharaOutsightNotifyObj outsight;
    int id = (int)kOtherId;
    outsight.AddTail(id);
    int missing = (int)kMissingId;
    outsight.AddTail(missing);
    Push(37, &outsight);
    EXPECT_EQ(0x1u, Other().GetDataState());
}
