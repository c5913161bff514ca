#include "platform/pch.h"

#include <gmock/gmock.h>

#include "models/character/MvCharacterModel.h"
#include "tests/world/WorldTestSupport.h"
#include "tests/support/StandInLog.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
// A high body shows its mark when the mark byte is set.
void ShowMark(CMvCharacter& character, BOOL shown) {
    character.m_look.entries[0].index = CMvCharacter::kHighBody;
    character.m_mark = shown ? 1 : 0;
}

class CharacterListTest : public CWorldTest {
protected:
    void SetUp() override {
        CWorldTest::SetUp();
        LoadCore();
        EnterField(200);  // on land
        StandInLogClear();
    }

    // A listed character at (x, z) with the given state bits.
    CMvCharacter& Place(DWORD id, float x, float z, DWORD state) {
        CMvCharacter& character = AddCharacter(id);
        character.m_position.x = x;
        character.m_position.z = z;
        character.SetDataState(state);
        return character;
    }
};
}  // namespace

TEST_F(CharacterListTest, ThePlayersIdReusesTheEmbeddedCharacterWhichIsNeverDeleted) {
    CMvCharacter& player = m_core->GetPlayer();
    player.SetID(0x100);
    CMvCharacterModel model(TRUE);
    player.AttachModel(&model);
    player.m_position.x = 5.0f;
    EXPECT_EQ(&player, m_core->CreateCharacter(0x100));
    EXPECT_EQ(0.0f, player.m_position.x);  // listed anew: from the origin
    EXPECT_EQ(&player, m_core->FindCharacter(0x100));
    player.m_position.x = 5.0f;
    EXPECT_EQ(&player, m_core->CreateCharacter(0x100));  // listed: returned as it is
    EXPECT_EQ(5.0f, player.m_position.x);

    EXPECT_TRUE(m_core->RemoveCharacter(0x100));
    EXPECT_FALSE(m_core->RemoveCharacter(0x100));
    EXPECT_EQ(NULL, m_core->FindCharacter(0x100));
    EXPECT_EQ(NULL, player.GetModel());  // its models are detached
    EXPECT_EQ(0x100, player.GetID());     // the object itself lives on

    CMvCharacter* other = m_core->CreateCharacter(0x2000001);
    ASSERT_NE((CMvCharacter*)NULL, other);
    EXPECT_NE(&player, other);
    EXPECT_EQ(0x2000001, other->GetID());
    m_core->CreateCharacter(0x100);
    m_core->RemoveAllCharacters();
    EXPECT_EQ(0, m_core->GetCharacterList().GetCount());
    EXPECT_EQ(0x100, player.GetID());
}

TEST_F(CharacterListTest, RemovingAllCharactersDropsOnlyThePlayersCachedLooks) {
    CMvCharaCache& cache = m_core->GetCharaCache();
    cache.Clear();
    SOutlineRecord record = {};
    record.kind = 2;
    for (DWORD id : {0x10u, 0xFFFFFFu, 0x1000000u, 0x3000000u}) {
        cache.Store(CMvCharaCache::HALF_CHARACTER, id, record);
        cache.Store(CMvCharaCache::HALF_SHIP, id, record);
    }
    m_core->RemoveAllCharacters();
    EXPECT_EQ(2, cache.GetCount(CMvCharaCache::HALF_CHARACTER));
    EXPECT_EQ(2, cache.GetCount(CMvCharaCache::HALF_SHIP));
    EXPECT_FALSE(cache.Contains(CMvCharaCache::HALF_SHIP, 0xFFFFFF));
    EXPECT_TRUE(cache.Contains(CMvCharaCache::HALF_SHIP, 0x1000000));
    m_core->Reset();
    EXPECT_EQ(0, cache.GetCount(CMvCharaCache::HALF_CHARACTER));
}

TEST_F(CharacterListTest, AppearingPlayerAsksForEverythingAtOnce) {
    m_core->GetPlayer().SetID(0x100);
    m_core->AppearCharacter(0x100);
    // Nothing cached: the look request is the short one.
    EXPECT_THAT(StandInLog(), ElementsAre("SendCharacter41(256)", "SendCharacter42(256)", "SendCharacter43(256)",
                                          "SendCharacter45"));
    EXPECT_EQ(0x10000u | 0x20000 | 0x40000 | 0x100000, m_core->GetPlayer().GetDataState());

    EnterField(100);  // aboard: the sea look and equipment
    m_core->RemoveAllCharacters();
    StandInLogClear();
    m_core->AppearCharacter(0x100);
    EXPECT_THAT(StandInLog(), ElementsAre("SendCharacter41(256)", "SendCharacter42(256)", "SendCharacter44(256)",
                                          "SendCharacter46"));

    // Any other character is only listed; the budget asks later.
    StandInLogClear();
    m_core->AppearCharacter(0x2000001);
    EXPECT_NE((CMvCharacter*)NULL, m_core->FindCharacter(0x2000001));
    EXPECT_THAT(StandInLog(), IsEmpty());
}

TEST_F(CharacterListTest, ServerChangesMarkWhatIsWanted) {
    m_core->RequestCharacterInfo(0x2000001);
    CMvCharacter* character = m_core->FindCharacter(0x2000001);
    ASSERT_NE((CMvCharacter*)NULL, character);
    EXPECT_EQ(0x100u | 0x200, character->GetDataState());
    character->SetDataState(0x1 | 0x20000);  // information arrived, second asked
    m_core->RequestCharacterInfo(0x2000001);
    EXPECT_EQ(0x1u | 0x200, character->GetDataState());

    m_core->RequestAppearance(0x2000001);
    EXPECT_TRUE(character->IsBlockNeeded(kDataLandLook));
    character->SetDataState(0x2 | 0x4 | 0x8 | 0x200 | 0x20000 | 0x400 | 0x800 | 0x80000 | 0x100 | 0x1000);
    m_core->RefreshCharacter(0x2000001);
    EXPECT_EQ(0x100u | 0x1000, character->GetDataState());

    m_core->CreateEventCharacter(0x3000001);
    EXPECT_EQ(0x1u | 0x2 | 0x400, m_core->FindCharacter(0x3000001)->GetDataState());
    m_core->CreateEventCharacterNow(0x3000002);
    EXPECT_EQ(0x10000u | 0x2 | 0x400, m_core->FindCharacter(0x3000002)->GetDataState());
    EXPECT_THAT(StandInLog(), ElementsAre("SendCharacter41(50331650)"));
}

TEST_F(CharacterListTest, BudgetServesCharactersByPriority) {
    CMvCharacter& player = AddPlayer(0x100);
    player.SetDataState(0x2);  // placed: its second block is there
    Place(0x2000001, 10.0f, 0.0f, 0x400);   // far: priority 400
    Place(0x2000002, 0.5f, 0.0f, 0x400);    // below one unit squared: priority 0, like the player
    Place(0x2000003, 99.0f, 0.0f, 0x200);   // second information wanted: priority 3
    Place(0x2000004, 50.0f, 0.0f, 0x100);   // basic information wanted: priority 2
    Place(0x2000005, 1.0f, 0.0f, 0);        // nothing wanted: no request
    m_core->IssueInfoRequests(100);
    EXPECT_THAT(StandInLog(), ElementsAre("SendCharacter43(33554434)", "SendCharacter41(33554436)",
                                          "SendCharacter42(33554435)", "SendCharacter43(33554433)"));

    // The total is compared after each character's cost: 4 + 1 reach 5.
    for (DWORD id : {0x2000001u, 0x2000002u}) m_core->FindCharacter(id)->SetDataState(0x400);
    m_core->FindCharacter(0x2000003)->SetDataState(0x200);
    m_core->FindCharacter(0x2000004)->SetDataState(0x100);
    StandInLogClear();
    m_core->IssueInfoRequests(5);
    EXPECT_THAT(StandInLog(), ElementsAre("SendCharacter43(33554434)", "SendCharacter41(33554436)"));
}

TEST_F(CharacterListTest, UnplacedPlayerLeavesCharactersWithoutPendingRequestsUnserved) {
    AddPlayer(0x100).SetDataState(0x1);  // its second block not there yet
    Place(0x2000001, 1.0f, 0.0f, 0x400);
    m_core->IssueInfoRequests(100);
    EXPECT_THAT(StandInLog(), IsEmpty());

    // A single listed character is served whatever it is.
    m_core->RemoveAllCharacters();
    Place(0x2000001, 1.0f, 0.0f, 0x400 | 0x1000);
    m_core->IssueInfoRequests(0);
    EXPECT_THAT(StandInLog(), ElementsAre("SendCharacter43(33554433)"));
}

TEST_F(CharacterListTest, FailedSendsStillCountAndStayWanted) {
    CMvCharacter& player = AddPlayer(0x100);
    player.SetDataState(0x100 | 0x200 | 0x400 | 0x1000);
    m_requests.refuse = TRUE;
    m_core->IssueInfoRequests(10);  // the player's four requests cost 10
    EXPECT_EQ(4u, StandInLog().size());
    EXPECT_EQ(0x100u | 0x200 | 0x400 | 0x1000, player.GetDataState());
    // Without a game socket nothing is asked for either, so the needed bits stay.
    m_requests.refuse = FALSE;
    m_core->SetGameSocket(NULL);
    StandInLogClear();
    m_core->IssueInfoRequests(10);
    EXPECT_THAT(StandInLog(), IsEmpty());
    EXPECT_EQ(0x100u | 0x200 | 0x400 | 0x1000, player.GetDataState());
}

TEST_F(CharacterListTest, FieldObjectsAskFirstAndUseTheirCache) {
    CFieldObject* first = m_core->CreateFieldObject(0x500);
    CFieldObject* second = m_core->CreateFieldObject(0x501);
    ASSERT_NE((CFieldObject*)NULL, first);
    EXPECT_EQ(first, m_core->CreateFieldObject(0x500));
    EXPECT_EQ(first, m_core->FindFieldObject(0x500));
    first->m_state = CFieldObject::kStateNeedsInfo;
    second->m_state = CFieldObject::kStateNeedsInfo;
    m_core->GetObjectCache().m_ids.SetAt(0x501, 0);  // a cached message that can be replayed
    Place(0x2000001, 0.0f, 0.0f, 0x100);

    // Budget 0: the call ends after the first field object.
    m_core->IssueInfoRequests(0);
    EXPECT_EQ(1u, StandInLog().size());
    StandInLogClear();
    m_core->IssueInfoRequests(100);
    EXPECT_TRUE(StandInLogHas("SendCharacter41(33554433)"));
    EXPECT_TRUE(first->m_state & CFieldObject::kStateAsked);
    EXPECT_TRUE(second->m_state & CFieldObject::kStateAsked);
    EXPECT_TRUE(StandInLogHas("ReplayFieldObjectMessage(1281)") || StandInLogHas("SendField2(1280)"));

    m_core->RemoveAllFieldObjects();
    EXPECT_EQ(NULL, m_core->FindFieldObject(0x500));
}

TEST_F(CharacterListTest, GhostedCharacters) {
    CMvCharacter& player = AddPlayer(0x100);
    CMvCharacter& low = AddCharacter(0x50);
    CMvCharacter& high = AddCharacter(0x1000000);
    ShowMark(high, TRUE);
    for (int i = 0; i < 3; ++i) m_core->CountFrame(1);

    struct {
        const char* name;
        void (*arrange)(CGameCore&, CMvCharacter&, CMvCharacter&);
        BOOL lowGhosted, highGhosted;
    } rows[] = {
        {"plain", [](CGameCore&, CMvCharacter&, CMvCharacter&) {}, TRUE, TRUE},
        {"kind 44 low id needs its mark", [](CGameCore&, CMvCharacter& l, CMvCharacter&) { l.m_kind = 44; }, FALSE,
         TRUE},
        {"kind 27 high id", [](CGameCore&, CMvCharacter&, CMvCharacter& h) {
             h.m_kind = 27;
             ShowMark(h, FALSE);
         }, TRUE, TRUE},
        {"mark hidden", [](CGameCore&, CMvCharacter&, CMvCharacter& h) { ShowMark(h, FALSE); }, TRUE, FALSE},
        {"owned by the player", [](CGameCore&, CMvCharacter&, CMvCharacter& h) { h.m_carrierId = 0x100; }, TRUE, FALSE},
        {"owner not listed", [](CGameCore&, CMvCharacter&, CMvCharacter& h) { h.m_carrierId = 0x777; }, TRUE, TRUE},
        {"field flag set", [](CGameCore& c, CMvCharacter&, CMvCharacter&) { c.FieldFlagWord() = 1; }, TRUE, FALSE},
    };
    for (const auto& row : rows) {
        low.m_kind = 0;
        high.m_kind = 0;
        ShowMark(high, TRUE);
        high.m_carrierId = 0;
        m_core->FieldFlagWord() = 0;
        row.arrange(*m_core, low, high);
        EXPECT_EQ(row.lowGhosted, m_core->IsGhosted(&low)) << row.name;
        EXPECT_EQ(row.highGhosted, m_core->IsGhosted(&high)) << row.name;
    }
    EXPECT_FALSE(m_core->IsGhosted(&player));
    EXPECT_FALSE(m_core->IsGhosted(NULL));
    EnterField(100);
    EXPECT_FALSE(m_core->IsGhosted(&low));  // aboard ships nobody is ghosted
    EnterField(200);
    m_core->CountFrame(0);
    EXPECT_FALSE(m_core->IsGhosted(&low));  // not before the third frame
}

TEST_F(CharacterListTest, ModelsAreReattachedThroughTheMainScene) {
    CMvCharacter& other = AddCharacter(0x2000001);
    CMvCharacterModel model(TRUE);
    other.AttachModel(&model);
    EXPECT_TRUE(m_core->ReattachLandModel(&other));
    EXPECT_EQ(&model, other.GetModel());  // no main scene: nothing done
    CRecWorldSceneLink scene;
    SetWorldSceneLink(&scene);
    EXPECT_TRUE(m_core->ReattachLandModel(&other));
    EXPECT_EQ(NULL, other.GetModel());
    m_core->DetachCharacterModels(0x2000001);
    EXPECT_THAT(StandInLog(), ElementsAre("RemoveCharacterModel(33554433)", "AddCharacterModel(33554433)",
                                          "RemoveCharacterModel(33554433)", "DetachCharacterObject(33554433)",
                                          "RemoveShownName(33554433)"));
    SetWorldSceneLink(NULL);
}

// A text parameter made from a character carries its name and attribute byte.
TEST_F(CharacterListTest, TextParameterFromACharacterCarriesItsNameAndAttribute) {
    CMvCharacter& player = AddPlayer(0x100);
    player.m_name = L"Ilse";
    player.m_attribute = 5;
    const CParamString param(player);
    EXPECT_EQ(CStringW(L"Ilse"), param.m_strText);
    EXPECT_EQ(5, param.m_byAttribute);
    EXPECT_EQ(CParam::kString, param.GetParamType());
}
