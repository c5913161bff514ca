// The field handlers (categories 14 and 103) through the frame, on the
// generated map and message tables: what a field entry writes into the map
// and the game core, the captions of the link kinds, the failed entry's
// notice, and the life of field objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MessageText.h"
#include "handlers/MessageHandlerFrame.h"
#include "models/character/MvCharacter.h"
#include "protocol/objects/CharaStateObjects.h"
#include "tests/handlers/FatalWarningView.h"
#include "tests/support/StandInLog.h"
#include "world/GameCore.h"
#include "tests/handlers/RecMainScene.h"
#include "world/services/SceneServices.h"
#include "scenes/indoor/InstanceDungeonScene.h"
#include "scenes/land/NewTownScene.h"
#include "scenes/sea/SeaScene.h"
#include "world/services/WorldFeatureServices.h"

namespace
{
const DWORD kPlayerId = 0x100;
const DWORD kOtherId = 0x2000001;
// Fields of the generated map.
const DWORD kSeaField = 100;        // kind 0, map id 6120
const DWORD kTownField = 200;       // kind 1, flags 1 and 2
const DWORD kNamedField = 400;      // kind 4
const DWORD kPortField = 600;       // kind 6
const DWORD kInstanceField = 1100;  // kind 11
const DWORD kFantasyField = 2400;   // kind 24


class FieldHandlersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
        m_core.reset();  // the first core made is the one registered
        m_core.reset(new CGameCore);
        ASSERT_TRUE(m_core->GetMap().Load()) << "the login tree's field files are missing";
        m_core->GetPlayer().SetID((int)kPlayerId);
        m_scene.m_sceneFlags = 0;
        SetMainScene(&m_scene);
        GetWarningMessageStore().Clear();
        StandInLogClear();
    }
    void TearDown() override
    {
        SetMainScene(NULL);
        GetWarningMessageStore().Clear();
    }
    CMvMap& Map() { return m_core->GetMap(); }
    static void Deliver(int category, int sub, int result, void* object)
    {
        ASSERT_TRUE(DispatchGameMessage(result == 1 ? 4 : 5, category, sub, result, object));
    }
    static void SucceedField(CFieldNotifyObj& field, DWORD id, int kind)
    {
        field.SetResult(1);
        field.SetSequence(3);
        field.SetValue1(id);
        field.SetValue2((uint32_t)kind);
    }

    std::unique_ptr<CGameCore> m_core;
    CRecHandlerMainScene m_scene;
};

// "[N] [N] [N]" and its parameters, as the generator writes the scenario's
// texts (8502 and 8558: the level, then an unfilled second slot).
std::wstring Text(int id, const std::wstring& parameter)
{
    const std::wstring n = L"[" + std::to_wstring(id) + L"]";
    return n + L" " + n + L" " + n + (parameter.empty() ? L"" : L" " + parameter);
}
}  // namespace

TEST_F(FieldHandlersTest, EntryWritesTheFieldTheMarksTheValuesAndBringsTheListedCharactersIn)
{
    // The switch byte counts only at sea and in town-like fields with flag 4.
    const struct
    {
        DWORD current;
        DWORD viewWord;
    } rows[] = {{kSeaField, 0x2A}, {kFantasyField, 0x2A}, {kTownField, 0}, {kPortField, 0}};
    for (const auto& r : rows)
    {
        SetUp();
        ASSERT_TRUE(Map().SetCurrentField(r.current));
        Map().SetViewWord(0x77);
        Map().SetFieldEventValue(kSeaField, 9);
        CFieldNotifyObj field;
        SucceedField(field, kSeaField, 0);
        field.SetByte1(11);  // P: nation 1
        field.SetByte2(3);   // Q: town state
        field.SetByte3(12);  // R: nation 2
        field.SetByte4(0x2A);
        for (int i = 0; i < 4; ++i) field.SetSix(i, (uint32_t)(i + 1));
        field.SetSix(4, 0x4444);      // K
        field.SetSix(5, kTownField);  // B
        field.SetByte5(4);            // A
        field.SetValue3(kPortField);  // D
        field.SetByte6(5);            // C
        field.SetFlag(6);             // U
        field.SetByte7(7);            // V
        field.SetValue6((uint32_t)-8);  // T
        field.GetValues().Add((int)kPlayerId);
        field.GetValues().Add((int)kOtherId);

        Deliver(14, 1, 1, &field);

        const std::string what = "current field " + std::to_string(r.current);
        const CMvField* sea = Map().GetField(kSeaField);
        ASSERT_TRUE(sea != NULL);
        EXPECT_EQ(11u, sea->m_nation1) << what;
        EXPECT_EQ(3, sea->m_townState) << what;
        EXPECT_EQ(12u, sea->m_nation2) << what;
        EXPECT_EQ(std::vector<DWORD>({1, 2, 3, 4}),
                  std::vector<DWORD>(sea->m_events, sea->m_events + 4)) << what;
        EXPECT_EQ(0x4444u, sea->m_eventArgument) << what;
        EXPECT_EQ(9u, sea->m_eventValue) << what << ": the event value stays";
        EXPECT_EQ(4, Map().GetFirstMarkState()) << what;
        EXPECT_EQ(r.viewWord, Map().GetViewWord()) << what;
        EXPECT_EQ(6, Map().GetDisplayByte1()) << what;
        EXPECT_EQ(7, Map().GetDisplayByte2()) << what;
        EXPECT_EQ(-8, m_core->GetFieldValue()) << what;
        EXPECT_TRUE(m_core->FindCharacter(kPlayerId) != NULL) << what;
        EXPECT_TRUE(m_core->FindCharacter(kOtherId) != NULL) << what;
        EXPECT_TRUE(m_core->FindCharacter(kPlayerId)->IsBlockNeeded(0)) << what << ": the player wants its pieces";
        EXPECT_EQ((DWORD)CMainScene::kFieldReady, m_scene.GetSceneFlags()) << what;
        EXPECT_TRUE(StandInLogHas("RefreshFleetPanel")) << what;
        EXPECT_FALSE(FatalWarning().pending) << what;
    }
    // The marks: B with A, D with C.
    ASSERT_TRUE(Map().SetCurrentField(kTownField));
    EXPECT_TRUE(Map().IsFirstMarkState4());
    ASSERT_TRUE(Map().SetCurrentField(kPortField));
    EXPECT_TRUE(Map().IsSecondMarkOdd());
}

TEST_F(FieldHandlersTest, LinkKindsCaptionAndLinkTheField)
{
    enum EScene { kMain, kDungeon, kNewTown };
    const std::string production = "InstanceDungeonScene::OnProduction(256,0,0)";
    const struct
    {
        const char* what;
        DWORD field;
        int fieldKind;
        DWORD linked;
        int linkKind, level, word, variant, sceneValue;
        EScene scene;
        std::wstring caption;
        int mode;
        DWORD mapId;
        std::vector<std::string> log;
        DWORD pendingAfter;  // of the new-town scene
    } rows[] = {
        {"link 1, variant 0: the linked field", kInstanceField, 11, kSeaField, 1, 0, 0, 0, -1, kMain,
         Text(7738, L"Cove"), 1, 6120, {}, 0},
        {"link 1, variant 1: instance record 1", kInstanceField, 11, 1, 1, 0, 0, 1, -1, kMain, Text(7738, L"Cove"), 1,
         6122, {}, 0},
        {"link 2, level 4", kInstanceField, 11, 2, 2, 4, 0, 0, -1, kDungeon, Text(8502, L"4 "), 2, 7002, {}, 0},
        {"link 3, level 0: no level", kInstanceField, 11, 2, 3, 0, 0, 0, -1, kMain, Text(8530, L"Cove"), 3, 7002, {}, 0},
        {"link 5, level 3 and word 2: level 23", kInstanceField, 11, 2, 5, 3, 2, 0, -1, kDungeon, Text(8558, L"23 "), 5,
         7002, {production}, 0},
        {"link 5, level 0", kInstanceField, 11, 2, 5, 0, 2, 0, -1, kMain, Text(8567, L"Cove"), 5, 7002, {}, 0},
        {"link 6 with a level", kInstanceField, 11, 3, 6, 1, 0, 0, -1, kNewTown, Text(8921, L"Cove"), 6, 7003, {}, 0},
        {"link 6 without", kInstanceField, 11, 3, 6, 0, 0, 0, -1, kNewTown, Text(8921, L"Cove"), 6, 7003, {}, 5},
        {"link 7", kInstanceField, 11, 4, 7, 0, 0, 0, -1, kMain, Text(1520, L"Cove"), 7, 7004, {}, 0},
        {"no link, field kind 4: named", kNamedField, 4, 0, 0, 0, 0, 0, -1, kMain, Text(8034, L"Cove"), 0, 0, {}, 0},
        {"no link, field kind 24: the scene value", kFantasyField, 24, 0, 0, 0, 0, 0, 3, kMain, L"", 0, 0, {}, 0},
    };
    for (const auto& r : rows)
    {
        SetUp();
        m_scene.m_nParamOverride = -1;
        CInstanceDungeonScene dungeonScene;
        CNewTownScene newTownScene;
        newTownScene.SetPendingValue(5);
        if (r.scene == kDungeon) SetMainScene(&dungeonScene);
        if (r.scene == kNewTown) SetMainScene(&newTownScene);
        CFieldNotifyObj field;
        SucceedField(field, r.field, r.fieldKind);
        field.SetText(L"Cove");
        field.SetValue4(r.linked);
        field.SetValue5(77);  // Y1: the link value
        field.SetByte9((uint8_t)r.linkKind);
        field.SetByte10((uint8_t)r.level);
        field.SetShort((uint16_t)r.word);
        field.SetValue7((uint32_t)r.variant);
        field.SetSigned(r.sceneValue);

        Deliver(14, 1, 1, &field);
        SetMainScene(&m_scene);

        const CMvField* entered = Map().GetField(r.field);
        ASSERT_TRUE(entered != NULL) << r.what;
        EXPECT_EQ(CStringW(r.caption.c_str()), entered->m_customName) << r.what;
        EXPECT_EQ(r.mode, entered->m_fieldMode) << r.what;
        EXPECT_EQ(r.mapId, entered->m_mapId) << r.what;
        EXPECT_EQ(r.linkKind == 1 ? 77 : 0, m_core->GetLinkValue()) << r.what;
        EXPECT_EQ(r.sceneValue, m_scene.m_nParamOverride) << r.what;
        EXPECT_EQ(r.pendingAfter, newTownScene.GetPendingValue() * (r.scene == kNewTown ? 1 : 0)) << r.what;
        const CInstanceDungeonInfo& dungeon = m_core->GetInstanceDungeon();
        EXPECT_EQ(r.linkKind == 5 ? 2u : 0u, dungeon.GetMode()) << r.what;
        EXPECT_EQ(r.linkKind == 5 ? (DWORD)(r.level + 10 * r.word) : 0u, dungeon.m_level) << r.what;
        EXPECT_EQ(r.linkKind == 5 && r.level == 0 ? 1u : 0u, dungeon.GetSecondFlag()) << r.what;
        std::vector<std::string> log;
        for (const std::string& line : StandInLog())
            if (line.rfind("InstanceDungeonScene::", 0) == 0) log.push_back(line);
        EXPECT_EQ(r.log, log) << r.what;
    }
}

TEST_F(FieldHandlersTest, AFailedEntryIsFatalUnlessTheServerIsNotReady)
{
    const struct
    {
        int result;
        bool notice;
    } rows[] = {{-1, true}, {0, true}, {-1044, false}};
    for (const auto& r : rows)
    {
        SetUp();
        const int serial = (int)CWarningMessageStore::NextWarningId();  // the notice takes the next one
        CFieldNotifyObj field;
        field.SetResult((uint16_t)r.result);
        Deliver(14, 1, r.result, &field);
        EXPECT_EQ(r.notice, FatalWarning().pending != FALSE) << r.result;
        EXPECT_EQ(0u, m_scene.GetSceneFlags()) << r.result;
        if (!r.notice) continue;
        EXPECT_EQ(CStringW(Text(2552, L"").c_str()), FatalWarning().element.text) << r.result;
        EXPECT_EQ(FatalCaption(2554), FatalWarning().element.caption) << r.result;
        EXPECT_EQ(serial + 1, (int)FatalWarning().element.id) << r.result;
    }
}

TEST_F(FieldHandlersTest, FieldObjectsAppearTakeTheirDataAndQueueTheirEventsAtSea)
{
    // 103/1: created and shown, or shown again at sea.
    const struct
    {
        const char* what;
        DWORD current;
        bool known;
        int sub;
        DWORD stateBefore, stateAfter;
    } pushes[] = {
        {"new", kTownField, false, 1, 0, 0x01},
        {"known, at sea", kSeaField, true, 1, 0x06, 0x01},
        {"known, in a town", kTownField, true, 1, 0x06, 0x06},
        {"other sub-command", kSeaField, false, 2, 0, 0},
    };
    for (const auto& r : pushes)
    {
        SetUp();
        ASSERT_TRUE(Map().SetCurrentField(r.current));
        if (r.known) m_core->CreateFieldObject(77)->m_state = r.stateBefore;
        CFieldObjectNotifyObj pushed;
        pushed.SetObjectId(77);
        Deliver(103, r.sub, 0, &pushed);
        CFieldObject* object = m_core->FindFieldObject(77);
        EXPECT_EQ(r.sub == 1, object != NULL) << r.what;
        if (object != NULL)
        {
            EXPECT_EQ(r.stateAfter, object->m_state) << r.what;
        }
    }

    // 14/2: taken (arrived, no longer asked), or asked again after a failure;
    // at sea with the sea scene, the events.
    const struct
    {
        const char* what;
        DWORD current;
        BOOL seaScene;
        int result;
        int16_t state;
        int eventValue;
        int replies;
        DWORD stateAfter;
        uint32_t further;  // the first further value the object keeps
        DWORD pending;
        int queued, queuedOnce;
    } replies[] = {
        {"town", kTownField, TRUE, 1, 0, 5, 1, 0x05, 0, 0, 0, 0},
        {"failed", kSeaField, TRUE, 0, 0, 5, 1, 0x01, 0, 0, 0, 0},
        {"sea, plain scene", kSeaField, FALSE, 1, 0, 5, 1, 0x05, 0, 0, 0, 0},
        {"sea, event 5 twice: one pair", kSeaField, TRUE, 1, 0, 5, 2, 0x05, 9, 1, 2, 1},
        {"sea, event 3, state 2", kSeaField, TRUE, 1, 2, 3, 1, 0x05, 9, 0, 1, 1},
        {"sea, event 0, state 1: no further values", kSeaField, TRUE, 1, 1, 0, 1, 0x05, 0, 0, 1, 0},
    };
    for (const auto& r : replies)
    {
        SetUp();
        CSeaScene seaScene;
        if (r.seaScene) SetMainScene(&seaScene);
        ASSERT_TRUE(Map().SetCurrentField(r.current));
        CFieldObject* object = m_core->CreateFieldObject(77);
        object->m_state = 0x03;
        CFieldObjectNotifyObj data;
        data.SetObjectId(77);
        data.SetValue(r.state);
        data.SetPosition(D3DXVECTOR4(10.0f, 20.0f, 30.0f, 1.0f));
        data.SetValue2(0x1234);
        data.SetValue3(r.eventValue);
        data.SetFlag1(9);
        data.SetFlag2(10);
        for (int i = 0; i < r.replies; ++i) Deliver(14, 2, r.result, &data);

        EXPECT_EQ(r.stateAfter, object->m_state) << r.what;
        EXPECT_EQ(r.result == 1 ? 10.0f : 0.0f, object->m_data.position[0]) << r.what;
        EXPECT_EQ(r.result == 1 ? 0x1234u : 0u, object->m_data.value) << r.what;
        EXPECT_EQ(r.further, object->m_data.further[0]) << r.what;
        EXPECT_EQ(r.pending, object->m_pendingWord) << r.what;
        EXPECT_EQ(r.queued, (int)seaScene.GetObjectEvents(0).GetSize()) << r.what;
        EXPECT_EQ(r.queuedOnce, (int)seaScene.GetObjectEvents(1).GetSize()) << r.what;
        if (r.queuedOnce > 0)
        {
            EXPECT_EQ(77u, seaScene.GetObjectEvents(1)[0].objectId) << r.what;
            EXPECT_EQ((DWORD)r.eventValue, seaScene.GetObjectEvents(1)[0].value) << r.what;
        }
        SetMainScene(&m_scene);
    }
}
