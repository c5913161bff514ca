// The ship, skill, observation, fishing, status and player-value
// sub-commands of the character state channel, given their decoded objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlers/CharaStateHandlers.h"
#include "platform/seams/GameClock.h"
#include "protocol/objects/BattleFieldObjects.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "tests/handlers/CharaStateTestSupport.h"
#include "world/services/CharaStateServices.h"
#include "world/services/FeatureServices.h"
#include "scenes/indoor/InstanceDungeonScene.h"
#include "scenes/land/NewTownScene.h"
#include "scenes/sea/SeaScene.h"
#include "world/services/WorldFeatureServices.h"

namespace
{
typedef std::vector<std::string> Lines;

const int kSeaField = 0;       // a special field mode
const int kTownField = 1;

class CharaState2Test : public CharaStateTest
{
protected:
    void SetUp() override
    {
        CharaStateTest::SetUp();
        ResetCharaStateRecord();
        GetCommandController().m_runningCommand = 0;
    }
    void TearDown() override
    {
        GetCommandController().m_runningCommand = 0;
        ResetCharaStateRecord();
        CharaStateTest::TearDown();
    }
    DWORD AffairValue(int index) const
    {
        const CAffairStack::CAffair* affair = Affair(index);
        DWORD value = 0;
        if (affair != NULL && affair->m_dataSize >= 4)
            memcpy(&value, affair->m_data, sizeof value);
        return value;
    }
};
}  // namespace

TEST_F(CharaState2Test, ShipCoursesSetTheMoveAndTheFiveHandlingValues)
{
    struct Row
    {
        int sub;
        DWORD id;
        int field;
        float speed;
        bool extra;
        int moveMode;   // the ship's movement mode before the message
        Lines log;
    };
    const std::string o = std::to_string(kOtherId);
    // State byte 0xD5: sail rate (low) 5, steering (middle) 2, oar (top) 3.
    const Lines handling = {"SetShipSailRate(" + o + ",5)", "SetShipSteering(" + o + ",2)",
                            "SetShipOar(" + o + ",3)"};
    auto with = [&](Lines head, bool anchor) {
        for (const std::string& line : handling)
            head.push_back(line);
        if (anchor)
            head.push_back("SetShipAnchor(" + o + ",9)");
        head.push_back("SetShipStateByte(" + o + ",213)");
        return head;
    };
    const Lines move = {"SetShipMovementMode(" + o + ",1)", "SetShipMove(" + o + ",3.0,10.0,20.0)"};
    const Lines place = {"SetShipMovementMode(" + o + ",1)", "SetShipSailRate(" + o + ",0)",
                         "PlaceShip(" + o + ",10.0,20.0)", "ResetShipMovement(" + o + ")",
                         "TurnShip(" + o + ",-0.500)"};
    const Lines placeSailing = {"SetShipSailRate(" + o + ",0)", "PlaceShip(" + o + ",10.0,20.0)",
                                "ResetShipMovement(" + o + ")", "TurnShip(" + o + ",-0.500)"};
    const Row rows[] = {
        {26, kOtherId, kTownField, 3.0f, true, 0, with(move, true)},
        {27, kOtherId, kTownField, 3.0f, false, 0, with(move, false)},
        {29, kOtherId, kTownField, 3.0f, false, 0, with(move, false)},
        {28, kOtherId, kTownField, 3.0f, false, 0, with(place, false)},
        {28, kOtherId, kTownField, 3.0f, false, 5, with(placeSailing, false)},   // a sailing mode stays
        {30, kOtherId, kSeaField, 3.0f, false, 0, with({"SetShipMove(" + o + ",3.0,10.0,20.0)"}, false)},
        {30, kOtherId, kSeaField, 0.5f, false, 0, with({"TurnShip(" + o + ",-0.500)"}, false)},
        {30, kOtherId, kTownField, 3.0f, false, 0, {}},   // only in the special field modes
        {26, kHiddenId, kTownField, 3.0f, false, 0, {}},  // not ready
        {26, kMissingId, kTownField, 3.0f, false, 0, {}},
    };
    for (const Row& r : rows)
    {
        m_world.fieldKind = r.field;
        Other().m_shipMoveMode = r.moveMode;
        CShipNotifyObj ship;
        ship.SetId(r.id);
        ship.SetPosition(D3DXVECTOR4(10.0f, 0.0f, 20.0f, 1.0f));
        ship.SetSpeed(r.speed);
        ship.SetCourseKind(1);
        ship.SetHeading(0, -0.5f);
        ship.SetState(0, 2);
        ship.SetState(1, 5);
        ship.SetState(2, 3);
        if (r.extra)
        {
            ship.SetPackedExtra(9);
            ship.SetExtraPresent(1);
        }
        StandInLogClear();
        Push(r.sub, &ship);
        EXPECT_EQ(r.log, StandInLog()) << "sub " << r.sub << " id " << r.id << " field " << r.field;
    }
    // 32 and 33: the player's sail rate and steering.
    StandInLogClear();
    CShipSailrateNotifyObj rate;
    rate.SetSailRate(4);
    Push(32, &rate);
    Push(33, &rate);
    const std::string p = std::to_string(kPlayerId);
    EXPECT_EQ((Lines{"SetShipSailRate(" + p + ",4)", "SetShipSteering(" + p + ",4)"}), StandInLog());
}

TEST_F(CharaState2Test, SkillUsesPushTheSkillsAffairAndKeepSlotsAndStateBytes)
{
    struct Row
    {
        int sub;
        DWORD id;
        WORD skill;
        DWORD value;
        bool busy;
        int kind;        // the affair kind pushed; -1 none
        bool slots;      // the slots are stored
        bool remaining;  // with their time left
        bool bytes;      // the state bytes are stored
        int refreshes;
    };
    const Row rows[] = {
        {35, kOtherId, 12, 7, false, CAffairStack::kValueAffair, true, true, true, 1},
        {35, kOtherId, 12, 0, false, CAffairStack::kEventAffair, true, true, true, 1},
        {35, kOtherId, 0, 7, false, -1, true, true, true, 1},      // no affair named
        {35, kOtherId, 12, 7, true, -1, false, false, false, 0},   // the command controller is busy
        {35, kHiddenId, 12, 7, false, CAffairStack::kValueAffair, false, false, false, 0},
        {58, kOtherId, 12, 7, true, CAffairStack::kValueAffair, false, false, true, 1},
        {67, kOtherId, 12, 7, false, -1, true, false, true, 0},
        {67, kMissingId, 12, 7, false, -1, false, false, false, 0},
    };
    for (const Row& r : rows)
    {
        CMvCharacter& other = Other();
        for (CMvCharacter::SSkillSlot& slot : other.m_skillSlots)
            slot = CMvCharacter::SSkillSlot();
        other.m_skillStateBytes[0] = other.m_skillStateBytes[1] = 0;
        GetCommandController().m_runningCommand = r.busy ? 1 : 0;
        GetAffairStack().ClearAffairs();
        StandInLogClear();
        CSkillUseNotifyObj use;
        use.SetId(r.id);
        use.SetSkill(r.skill);
        use.SetValue1(r.value);
        use.SetByte1(6);
        use.SetByte2(8);
        use.EditTargets()[3].number = 0x555;
        use.EditTargets()[3].kind = 15;
        use.EditTargets()[3].value = 7;

        Push(r.sub, &use);

        const std::string what = "sub " + std::to_string(r.sub) + " skill " + std::to_string(r.skill);
        if (r.kind < 0)
        {
            EXPECT_EQ(0, AffairCount()) << what;
        }
        else
        {
            ASSERT_EQ(1, AffairCount()) << what;
            EXPECT_EQ(r.kind, Affair(0)->m_kind) << what;
            EXPECT_EQ(r.skill, Affair(0)->m_affairId) << what;
            EXPECT_EQ(r.id, Affair(0)->m_objectId) << what;
            if (r.kind == CAffairStack::kValueAffair)
                EXPECT_EQ(r.value, AffairValue(0)) << what;
        }
        EXPECT_EQ(r.slots ? 0x555u : 0u, other.m_skillSlots[3].skillId) << what;
        EXPECT_EQ(r.slots ? 15u : 0u, other.m_skillSlots[3].level) << what;
        EXPECT_EQ(r.remaining ? 7u : 0u, other.m_skillSlots[3].remaining) << what;
        EXPECT_EQ(r.bytes ? 6 : 0, other.m_skillStateBytes[0]) << what;
        EXPECT_EQ(r.bytes ? 8 : 0, other.m_skillStateBytes[1]) << what;
        EXPECT_EQ(Lines(r.refreshes, "RefreshSkillPanel"), StandInLog()) << what;
    }
}

TEST_F(CharaState2Test, ThePlayersSkillUseIsStampedAndAttentionSkillsApplyToThePlayer)
{
    DWORD now = 123456;
    SetManualClock(&now);
    CSkillUseNotifyObj use;
    use.SetId(kPlayerId);
    Push(58, &use);
    SetManualClock(NULL);
    EXPECT_EQ(123456u, Player().m_lastSkillUse);
    EXPECT_EQ(0u, Other().m_lastSkillUse);

    StandInLogClear();
    CSkillAttentionNotifyObj attention;
    attention.GetValues().Add(31);
    attention.GetValues().Add(47);
    Push(36, &attention);
    const std::string p = std::to_string(kPlayerId);
    EXPECT_EQ((Lines{"AddSkillEffect(" + p + ",31)", "AddSkillEffect(" + p + ",47)"}), StandInLog());
}

TEST_F(CharaState2Test, ObservationMarksTheGroundAndThePanelsByTheView)
{
    struct Row
    {
        int scene;      // 0 none, 1 land, 2 sea
        int locked;
        int hit;
        int moveMode;   // the player's movement state
        Lines log;
    };
    const Lines panel = {"SetObservationPosition(100.0,200.0)"};
    const Row rows[] = {
        {0, 0, 1, 0, {}},
        {2, 0, 1, 0, {"PlayEffectAt(649,100.0,200.0)", panel[0], "ReopenLargeTownMap"}},
        {1, 0, 1, 0, {"PlayEffectAt(648,100.0,200.0)", panel[0], "ReopenLargeTownMap"}},
        {1, 0, 0, 0, {panel[0], "ReopenLargeTownMap"}},    // no ground under it
        {2, 1, 1, 5, panel},
        {2, 1, 1, 3, {}},     // held view, not sailing
        {1, 1, 1, 5, {}},     // held view on land
    };
    for (const Row& r : rows)
    {
        CRecHandlerMainScene land;
        CSeaScene sea;
        SetMainScene(r.scene == 0 ? NULL : r.scene == 1 ? &land : static_cast<CMainScene*>(&sea));
        Player().m_shipMoveMode = r.moveMode;
        land.m_eventCameraLock = r.locked;
        sea.m_eventCameraLock = r.locked;
        CServiceAnswer hit("Scene::CastGroundRay", r.hit);
        CObservationNotifyObj observation;
        observation.SetPosition(D3DXVECTOR4(100.0f, 0.0f, 200.0f, 1.0f));
        StandInLogClear();
        Push(41, &observation);
        EXPECT_EQ(r.log, StandInLog()) << "scene " << r.scene << " locked " << r.locked << " hit " << r.hit;
        SetMainScene(NULL);
    }
}

TEST_F(CharaState2Test, FishingStartsItsActionOrPopUpAndTheCatchPicksItsAffair)
{
    struct StartRow
    {
        DWORD id;
        int field;
        uint8_t flag;
        int action;   // the requested action; -1 none
        Lines log;
    };
    const StartRow starts[] = {
        {kOtherId, kTownField, 1, 22, {}},
        {kOtherId, kTownField, 0, 44, {}},
        {kPlayerId, kTownField, 1, 22, {"PlayGameSound(1540)"}},
        {kPlayerId, kSeaField, 1, -1, {"ShowPopup(131157,5.0)", "PlayGameSound(1540)"}},
        {kMissingId, kTownField, 1, -1, {}},
    };
    for (const StartRow& r : starts)
    {
        m_world.fieldKind = r.field;
        CMvCharacter* character = m_core.FindCharacter(r.id);
        if (character != NULL)
            character->SetActionId(77);
        CFishingDataNotifyObj fishing;
        fishing.SetValue1(r.id);
        fishing.SetFlag(r.flag);
        StandInLogClear();
        Push(43, &fishing);
        EXPECT_EQ(r.log, StandInLog()) << r.id << " field " << r.field;
        if (character != NULL)
            EXPECT_EQ(r.action < 0 ? 77 : r.action, character->GetRequestedAction()) << r.id;
    }

    struct CatchRow
    {
        DWORD catchId;
        uint8_t byte1;
        WORD affair;
        DWORD size;
    };
    const CatchRow catches[] = {{0, 0, 306, 0}, {4711, 0, 307, 4}, {4711, 2, 308, 12}};
    for (const CatchRow& r : catches)
    {
        GetAffairStack().ClearAffairs();
        CFishingDataNotifyObj fishing;
        fishing.SetValue1(kOtherId);
        fishing.SetValue2(r.catchId);
        fishing.SetByte1(r.byte1);
        fishing.SetByte2(9);
        Push(44, &fishing);
        ASSERT_EQ(1, AffairCount()) << r.affair;
        EXPECT_EQ(r.affair, Affair(0)->m_affairId);
        EXPECT_EQ(kOtherId, Affair(0)->m_objectId);
        if (r.size == 0)
            continue;
        DWORD block[3] = {};
        memcpy(block, Affair(0)->m_data, r.size);
        EXPECT_EQ(r.catchId, block[0]) << r.affair;
        if (r.size == 12)
        {
            EXPECT_EQ(2u, block[1]);
            EXPECT_EQ(9u, block[2]);
        }
    }
}

TEST_F(CharaState2Test, PlayerValuesAreKeptByTheirRule)
{
    struct Row
    {
        int sub;
        DWORD value;
        DWORD kept;
    };
    const Row rows[] = {
        {99, 0x1FE, 0xFE},  {101, 0, 1},   {117, 0, 1},   {136, 0, 1},   {138, 0, 1},
        {169, 0, 1},        {170, 0, 1},   {120, 7, 7},   {127, 255, 255}, {130, 3, 3},
        {165, 9, 9},        {125, 0xDEADBEEF, 0xDEADBEEF},
        {128, 1, 1},        {128, 2, 0},   {129, 1, 1},   {140, 0, 0},   {140, 1, 1},
        {134, 2, 1},        {134, 0, 0},
    };
    for (const Row& r : rows)
    {
        GetCharaStateRecord().notice[r.sub] = 0xAAAA;
        PushValue(r.sub, r.value);
        EXPECT_EQ(r.kept, GetCharaStateRecord().notice[r.sub]) << "sub " << r.sub << " value " << r.value;
    }
}

TEST_F(CharaState2Test, StatusMessagesFillThePlayersRecords)
{
    // 31: the status value while the player is present; the panel either way.
    CCharaStatusNotifyObj status;
    status.SetItem17(0, 77);
    Push(31, &status);
    EXPECT_EQ(77u, GetCharaStateRecord().statusValue);
    EXPECT_EQ(Lines{"NotifySkillPanel(0)"}, StandInLog());

    // 54: the season display hears of a new season and of a new value only.
    struct SeasonRow
    {
        DWORD id;
        DWORD second;
        DWORD value;
        bool shown;
    };
    const SeasonRow seasons[] = {
        {3, 1, 10, true}, {3, 2, 10, false}, {3, 2, 11, true}, {4, 2, 11, true}, {4, 2, 11, false},
    };
    for (const SeasonRow& r : seasons)
    {
        CCharaStatusNotifyObj season;
        season.SetStatusArray5(0, r.id);
        season.SetStatusArray5(1, r.second);
        season.SetStatusArray5(4, r.value);
        StandInLogClear();
        Push(54, &season);
        EXPECT_EQ(r.shown ? Lines{"ShowSeason(" + std::to_string(r.id) + "," + std::to_string(r.value) + ")"}
                          : Lines{},
                  StandInLog())
            << r.id << " " << r.second << " " << r.value;
        EXPECT_EQ(r.second, GetCharaStateRecord().season[1]);
    }

    // 59: affair 367 when the last value is 1, else 366; the fleet panel follows.
    for (DWORD last : {1u, 2u})
    {
        GetAffairStack().ClearAffairs();
        StandInLogClear();
        CCharaStatusNotifyObj four;
        four.SetStatusArray4(0, 5);
        four.SetStatusArray4(3, last);
        Push(59, &four);
        ASSERT_EQ(1, AffairCount());
        EXPECT_EQ(last == 1 ? 367 : 366, Affair(0)->m_affairId);
        EXPECT_EQ(kPlayerId, Affair(0)->m_objectId);
        EXPECT_EQ(5u, GetCharaStateRecord().fourValues[0]);
        EXPECT_EQ(Lines{"RefreshFleetPanel"}, StandInLog());
    }

    // 103 (which names no character) and 105: the player's values.
    CCharaStatusNotifyObj pose;
    pose.SetPoseValue(kPlayerId);
    pose.SetPoseBytes(1, 4);
    pose.SetPacked(99);
    Push(103, &pose);
    EXPECT_EQ(kPlayerId, GetCharaStateRecord().mapPosition[0]);
    EXPECT_EQ(4u, GetCharaStateRecord().mapPosition[2]);
    EXPECT_EQ(99u, GetCharaStateRecord().mapPosition[4]);
    CCharaStatusNotifyObj extra;
    extra.SetPoseBytes(2, 1);
    extra.SetExtraValue(2);
    extra.SetExtraBytes(0, 3);
    extra.SetExtraBytes(1, 4);
    Push(105, &extra);
    EXPECT_EQ(1u, GetCharaStateRecord().extraValues[0]);
    EXPECT_EQ(4u, GetCharaStateRecord().extraValues[3]);
}

TEST_F(CharaState2Test, CharacterNoticesReachOnlyTheCharactersTheyName)
{
    const std::string o = std::to_string(kOtherId);
    // 19: the name text of a shown character.
    CCharaAppealCommentNotifyObj comment;
    comment.SetId(kOtherId);
    comment.SetComment(L"Seagull");
    Push(19, &comment);
    EXPECT_EQ(CStringW(L"Seagull"), Other().GetName());
    comment.SetId(kHiddenId);
    Push(19, &comment);
    EXPECT_EQ(CStringW(L""), m_core.FindCharacter(kHiddenId)->GetName());

    struct Row
    {
        int sub;
        DWORD id;
        Lines log;
    };
    const Row rows[] = {
        {42, kOtherId, {"RefreshCreature(" + o + ",5)"}},
        {42, kHiddenId, {}},
        {47, kPlayerId, {"RestartSceneHelper"}},
        {47, kOtherId, {}},
        {50, kOtherId, {"DoEmotion(" + o + ",5)"}},
        {50, kPlayerId, {}},
        {50, kMissingId, {}},
        {88, 5, {"CommandController::AddWaitingUser(5)"}},
        {89, 5, {"CommandController::RemoveWaitingUser(5)"}},
    };
    for (const Row& r : rows)
    {
        StandInLogClear();
        CCreatureNotifyObj creature;
        CCharaNotifyBaseObj signal;
        CNPCEmotionNotifyObj emotion;
        CUserNotifyObj user;
        creature.SetId(r.id);
        creature.SetValue(5);
        signal.SetId(r.id);
        emotion.SetValue1(r.id);
        emotion.SetValue2(5);
        user.SetValue(r.id);
        void* object = r.sub == 42 ? (void*)&creature : r.sub == 47 ? (void*)&signal
                     : r.sub == 50 ? (void*)&emotion : (void*)&user;
        Push(r.sub, object);
        EXPECT_EQ(r.log, StandInLog()) << "sub " << r.sub << " id " << r.id;
    }

    // 48 and 65: the trace target and the fortune values need the player shown.
    for (bool shown : {false, true})
    {
        ResetCharaStateRecord();
        m_core.FindCharacter(kPlayerId)->SetDataState(shown ? (1u << kDataBasic) | (1u << kDataSecond) : 0);
        CCharaNotifyTraceObj trace;
        trace.SetValue1(kOtherId);
        Push(48, &trace);
        CFortuneNotifyObj fortune;
        fortune.SetValue1((uint32_t)-3);
        fortune.SetValue2(4);
        Push(65, &fortune);
        EXPECT_EQ(shown ? kOtherId : 0u, GetCharaStateRecord().traceTargetId);
        EXPECT_EQ(shown ? -3 : 0, GetCharaStateRecord().fortune[0]);
        EXPECT_EQ(shown ? 4 : 0, GetCharaStateRecord().fortune[1]);
    }
}

TEST_F(CharaState2Test, EffectsMagicBattlesAndFieldEntriesGoToTheirServices)
{
    // 61: three kinds of sea effects, the player's own and those of others.
    struct Row
    {
        bool sea;
        DWORD id;
        uint32_t kind;
        Lines log;
    };
    const Row rows[] = {
        {true, kPlayerId, 0, {"PlayEffectAt(51,1.0,2.0)", "NotifySeaEffect(0,1.0,2.0)"}},
        {true, kOtherId, 0, {"PlayEffectAt(50,1.0,2.0)", "NotifySeaEffect(0,1.0,2.0)"}},
        {true, kPlayerId, 1, {"PlayEffectAt(58,1.0,2.0)", "NotifySeaEffect(1,1.0,2.0)"}},
        {true, kOtherId, 2, {"PlayEffectAt(57,1.0,2.0)", "NotifySeaEffect(2,1.0,2.0)"}},
        {true, kOtherId, 3, {}},
        {false, kPlayerId, 0, {}},
    };
    for (const Row& r : rows)
    {
        CSeaScene sea;
        CRecHandlerMainScene land;
        SetMainScene(r.sea ? static_cast<CMainScene*>(&sea) : &land);
        CEffectNotifyObj effect;
        effect.SetId(r.id);
        effect.SetByteValue(r.kind);
        effect.SetPosition(D3DXVECTOR4(1.0f, 0.0f, 2.0f, 1.0f));
        StandInLogClear();
        Push(61, &effect);
        EXPECT_EQ(r.log, StandInLog()) << r.id << " kind " << r.kind;
        SetMainScene(NULL);
    }

    // 56 and 57: the caster, the skill and the targets to the magic manager.
    StandInLogClear();
    CBFMagicNotifyObj magic;
    magic.SetValue(kOtherId);
    magic.SetShort1(210);
    Push(56, &magic);
    CBFMagicNotifyObj::STarget target = {7, 0, 0, 0};
    magic.GetTargets().Add(target);
    magic.GetTargets().Add(target);
    Push(57, &magic);
    CNotifyOtherBattle battle;
    Push(71, &battle);
    const std::string o = std::to_string(kOtherId);
    EXPECT_EQ((Lines{"ApplyMagicEffect(" + o + ",210,0)", "ApplyMagicEffect(" + o + ",210,2)", "AddOtherBattle"}),
              StandInLog());

    // 76: the field entry of five values.
    CFieldNotifyObj field;
    field.SetValue1(4096);
    field.SetValue2((uint32_t)-2);
    field.SetSix(0, 1);
    field.SetSix(3, 1);
    Push(76, &field);
    const DWORD* entry = GetCharaStateRecord().fieldEntry;
    EXPECT_EQ((std::vector<DWORD>{4096, (DWORD)-2, 1, 0, 0, 1}), std::vector<DWORD>(entry, entry + 6));

    // 93: the land controller walks, outside the special field modes only.
    for (int field : {kTownField, kSeaField})
    {
        m_world.fieldKind = field;
        StandInLogClear();
        CCharaActionNotifyObj place;
        place.SetPosition(D3DXVECTOR4(30.0f, 0.0f, 40.0f, 1.0f));
        Push(93, &place);
        EXPECT_EQ(field == kTownField ? Lines{"WalkPlayerLandController(30.0,40.0)"} : Lines{}, StandInLog());
    }
}

TEST_F(CharaState2Test, SkillRecordsKeepTheMessageAndAnswerTheSkillPanel)
{
    struct Row
    {
        int sub;
        int sequence;
        int refreshes;
    };
    const Row rows[] = {{94, 1, 1}, {94, 0, 0}, {94, -1, 0}, {95, 2, 1}, {95, 0, 0}};
    for (const Row& r : rows)
    {
        StandInLogClear();
        CQuickSlotUseNotifyObj slots;
        slots.SetSequence((uint16_t)(int16_t)r.sequence);
        slots.SetWords(11, 12);
        CCharaSkillNotifyObj skills;
        skills.SetSequence((uint16_t)(int16_t)r.sequence);
        skills.SetWords(21, 22);
        CCharaSkillNotifyObj::SSkillEntry entry = {-32768, -1, 5, 0, 0};
        skills.AddEntry(entry);
        Push(r.sub, r.sub == 94 ? (void*)&slots : (void*)&skills);
        EXPECT_EQ(Lines(r.refreshes, "RefreshSkillPanel"), StandInLog()) << r.sub << " " << r.sequence;
    }
    EXPECT_EQ(11, GetCharaStateRecord().quickSlots.GetWord1());
    EXPECT_EQ(22, GetCharaStateRecord().skillList.GetWord2());
    ASSERT_EQ(1u, GetCharaStateRecord().skillList.GetCount());
    EXPECT_EQ(-32768, GetCharaStateRecord().skillList.GetEntry(0)->id);
}
