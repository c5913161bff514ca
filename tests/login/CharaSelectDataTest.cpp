// The character select store: its request states, the character list edits,
// the room for a new character, entering the game, and the creation data
// lookups with the values they derive into a new character record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "login/select/CharaSelectHost.h"
#include "models/character/MvCharacter.h"
#include "tests/login/CharaMakeBlock.h"
#include "world/GameCore.h"
#include "world/services/AppServices.h"

namespace
{

CGameCharacterInfo Character(uint32_t id, int32_t classValue, uint32_t world, const wchar_t* name = L"x")
{
    CGameCharacterInfo info;
    info.SetId(id);
    info.SetByteH(classValue);
    info.SetValueX(world);
    info.SetName(name);
    return info;
}

void Load(CCharaSelectData& store, const std::vector<CGameCharacterInfo>& characters)
{
    CGameCharacterNotifyObj reply;
    for (const CGameCharacterInfo& c : characters)
        reply.GetCharacters().Add(c);
    store.LoadCharacterList(reply);
}

void SetBlock(CCharaSelectData& store, const CCharaMakeBlock& block)
{
    const std::vector<uint8_t> bytes = block.Bytes();
    store.SetMakeData((int)bytes.size(), bytes.data());
}

class CRecordingHost : public CCharaSelectHost
{
public:
    void SetGameEnterTime(__int64 seconds) override { enterTime = seconds; }
    void SetPlayPhase(BOOL play) override { playPhase = play; }
    __int64 enterTime = -1;
    int playPhase = -1;
};

template <class T>
std::vector<T> Items(const CList<T>& list)
{
    std::vector<T> out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        out.push_back(list.GetNext(pos));
    return out;
}

std::vector<std::pair<DWORD, DWORD>> Pairs(const CList<CCharaMakeSkill>& list)
{
    std::vector<std::pair<DWORD, DWORD>> out;
    for (const CCharaMakeSkill& s : Items(list))
        out.push_back({s.skillId, s.level});
    return out;
}

}  // namespace

TEST(CharaSelectDataTest, EachRequestKindHasItsWaitingFailedAndDoneStates)
{
    CCharaSelectData store;
    EXPECT_EQ(CCharaSelectData::kIdle, store.GetState());
    typedef BOOL (CCharaSelectData::*Test)() const;
    const Test waiting[] = {&CCharaSelectData::IsWaiting0, &CCharaSelectData::IsWaiting1, &CCharaSelectData::IsWaiting2,
                            &CCharaSelectData::IsWaiting3, &CCharaSelectData::IsWaiting4, &CCharaSelectData::IsWaiting5,
                            &CCharaSelectData::IsWaiting6};
    const Test done[] = {&CCharaSelectData::IsDone0, &CCharaSelectData::IsDone1, &CCharaSelectData::IsDone2,
                         &CCharaSelectData::IsDone3, &CCharaSelectData::IsDone4, &CCharaSelectData::IsDone5,
                         &CCharaSelectData::IsDone6};
    for (int k = 0; k < CCharaSelectData::kRequestKinds; ++k)
    {
        store.SetWaiting(k);
        EXPECT_EQ(3 * k, store.GetState());
        for (int j = 0; j < CCharaSelectData::kRequestKinds; ++j)
        {
            EXPECT_EQ(j == k, (store.*waiting[j])()) << k << " " << j;
            EXPECT_FALSE((store.*done[j])()) << k << " " << j;
        }
        store.SetResult(k, TRUE, 40 + k);
        EXPECT_EQ(3 * k + 1, store.GetState());
        EXPECT_EQ((DWORD)(40 + k), store.GetResultCode());
        EXPECT_FALSE((store.*done[k])());
        store.SetResult(k, FALSE, 500 + k);
        EXPECT_TRUE((store.*done[k])());
        EXPECT_FALSE((store.*waiting[k])());
        // Only the create request keeps its value apart, as the new id.
        EXPECT_EQ(k == 2 ? (DWORD)(40 + k) : (DWORD)(500 + k), store.GetResultCode()) << k;
    }
    EXPECT_EQ(502u, store.GetCreatedId());
}

TEST(CharaSelectDataTest, RemoveAndRenameTouchOnlyTheFirstCharacterWithTheId)
{
    CCharaSelectData store;
    CGameCharacterInfo flagged = Character(7, 0, 1, L"Old");
    flagged.SetValueM(0x80000005);
    Load(store, {Character(5, 0, 1, L"A"), flagged, Character(7, 0, 1, L"Twin")});

    EXPECT_FALSE(store.RemoveCharacter(99));
    EXPECT_EQ(3, store.GetCharacterList().GetSize());

    store.RenameCharacter(99, L"Nobody");
    store.RenameCharacter(7, L"New");
    const CGameCharacterInfoArray& list = store.GetCharacterList();
    EXPECT_EQ(CStringW(L"New"), list[1].GetName());
    EXPECT_EQ(0x00000005u, list[1].GetValueM()) << "the rename flag goes, the other flags stay";
    EXPECT_EQ(CStringW(L"Twin"), list[2].GetName());
    EXPECT_EQ(CStringW(L"A"), list[0].GetName());

    EXPECT_TRUE(store.RemoveCharacter(7));
    ASSERT_EQ(2, store.GetCharacterList().GetSize());
    EXPECT_EQ(CStringW(L"Twin"), store.GetCharacterList()[1].GetName());
}

TEST(CharaSelectDataTest, CanCreateCountsTheCharactersOfTheCurrentWorld)
{
    struct Row
    {
        const char* what;
        std::vector<CGameCharacterInfo> characters;
        int field4;
        BOOL allowed;
    };
    const Row rows[] = {
        {"three on the world, field 4 = -1 (maximum 3)",
         {Character(1, 0, 3), Character(2, 1, 3), Character(3, 3, 3)}, -1, FALSE},
        {"three on the world, field 4 = 0 (maximum 4)",
         {Character(1, 0, 3), Character(2, 1, 3), Character(3, 3, 3)}, 0, TRUE},
        {"class 4 does not count while field 4 = -1",
         {Character(1, 0, 3), Character(2, 1, 3), Character(3, 4, 3)}, -1, TRUE},
        {"class 4 counts while field 4 = 0",
         {Character(1, 0, 3), Character(2, 4, 3), Character(3, 4, 3), Character(4, 4, 3)}, 0, FALSE},
        {"characters of other worlds do not count",
         {Character(1, 0, 3), Character(2, 0, 3), Character(3, 0, 2), Character(4, 0, 5)}, -1, TRUE},
        {"no characters", {}, -1, TRUE},
    };
    const int savedMax = GetAppMaxCharacters();
    for (const Row& row : rows)
    {
        CCharaSelectData store;
        Load(store, row.characters);
        store.SetReplyField4(row.field4);
        store.SetCurrentWorld(3);
        EXPECT_EQ(row.field4 >= 0 ? 4 : 3, GetAppMaxCharacters()) << row.what;
        EXPECT_EQ(row.allowed, store.CanCreateCharacter()) << row.what;
    }
    SetAppMaxCharacters(savedMax);
}

TEST(CharaSelectDataTest, EnterGameGivesThePlayerTheIdAndTheApplicationItsTimeAndPhase)
{
    std::unique_ptr<CGameCore> own;
    if (GetGameCore() == NULL)
        own.reset(new CGameCore);
    ASSERT_NE((CGameCore*)NULL, GetGameCore());
    CRecordingHost host;
    ICharaSelectHost* previous = SetCharaSelectHost(&host);
    const __int64 before = (__int64)_time64(NULL);
    CCharaSelectData store;
    store.EnterGame(0x00ABCDEF);
    const __int64 after = (__int64)_time64(NULL);
    SetCharaSelectHost(previous == &host ? NULL : previous);
    EXPECT_EQ(0x00ABCDEF, GetGameCore()->GetPlayer().GetID());
    EXPECT_GE(host.enterTime, before);
    EXPECT_LE(host.enterTime, after);
    EXPECT_EQ(TRUE, host.playPhase);
}

TEST(CharaSelectDataTest, ASecondCreationBlockReplacesTheFirst)
{
    CCharaSelectData store;
    EXPECT_FALSE(store.HasMakeData());
    CCharaMakeBlock first;
    first.Byte(0, 1).Byte(0, 2).Byte(0, 3);
    SetBlock(store, first);
    CCharaMakeBlock second;
    second.Byte(0, 9);
    SetBlock(store, second);
    CList<BYTE> nations;
    EXPECT_EQ(1, store.GetNationList(nations));
    EXPECT_EQ(std::vector<BYTE>{9}, Items(nations));
    EXPECT_EQ((int)second.Bytes().size(), store.GetMakeDataSize());
}

TEST(CharaSelectDataTest, ListLookupsFilterByTheRecordsChoices)
{
    CCharaSelectData store;
    CCharaMakeBlock b;
    b.Byte(0, 2).Byte(0, 1).Byte(1, 3).Byte(1, 1);
    b.Pair(10, 0, 5).Pair(10, 1, 0x86).Pair(10, 1, 6);
    // Keys 6 and 0x86 differ only in bit 7.
    b.Pair(11, 6, 1).Pair(11, 0x86, 2).Pair(11, 6, 3).Pair(11, 5, 4);
    b.Byte(12, 1).Byte(12, 2).Byte(12, 21);
    b.Pair(13, 1, 7).Pair(13, 3, 8).Pair(13, 0, 9).Pair(13, 1, 10);
    b.Color(14, 0x00010203, 0x00040506).Color(15, 0x00AABBCC, 0);
    b.Equip(16, 3, 1, 1001).Equip(16, 3, 0, 1002).Equip(16, 1, 1, 1003).Equip(17, 3, 1, 110001);
    b.Equip(18, 3, 1, 210001).Equip(18, 3, 1, 210002).Equip(19, 3, 1, 310001);
    b.Place(0, -60, 0, 0, 0, 0, 1).Place(2, 60, 1, 2, 0, 0, -1);
    SetBlock(store, b);

    CCharaMakeParam param;
    param.SetJob(3);
    param.SetStyleIndex(2);  // body type 1, body model 6
    CList<BYTE> bytes;
    CList<int> ints;
    EXPECT_EQ(2, store.GetNationList(bytes));
    EXPECT_EQ((std::vector<BYTE>{2, 1}), Items(bytes));
    store.GetJobList(bytes);
    EXPECT_EQ((std::vector<BYTE>{3, 1}), Items(bytes));
    store.GetPartBList(ints, param);
    EXPECT_EQ((std::vector<int>{1, 3}), Items(ints)) << "the whole key byte filters";
    EXPECT_EQ(3, store.GetPartBMaxCount()) << "6 and 0x86 are one group";
    store.GetPartAVariantList(ints, param);
    EXPECT_EQ((std::vector<int>{7, 10}), Items(ints));
    EXPECT_EQ(3, store.GetPartAVariantMaxCount()) << "odd keys 1, 3, 1 against even key 0";
    EXPECT_EQ(3, store.GetPartATypeCount());
    store.GetEquipCandidates1(ints, param);
    EXPECT_EQ((std::vector<int>{1001}), Items(ints));
    store.GetEquipCandidates2(ints, param);
    EXPECT_EQ((std::vector<int>{110001}), Items(ints));
    store.GetEquipCandidates3(ints, param);
    EXPECT_EQ((std::vector<int>{210001, 210002}), Items(ints));
    store.GetEquipCandidates4(ints, param);
    EXPECT_EQ((std::vector<int>{310001}), Items(ints));

    CList<CCharaMakePos> places;
    ASSERT_EQ(2, store.GetStartPositions(places));
    const CCharaMakePos p = Items(places)[1];
    EXPECT_EQ(2, p.place);
    EXPECT_EQ((std::vector<float>{60, 1, 2, 1}), std::vector<float>(p.pos, p.pos + 4));
    EXPECT_EQ((std::vector<float>{0, 0, -1, 0}), std::vector<float>(p.dir, p.dir + 4));

    // Picks by index: the last entry past the end of the list.
    struct Row
    {
        int style, partB, partAType, variant, colorA;
        int bodyType, bodyModel, gotPartB, gotPartAType, gotVariant;
        DWORD color1;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0, 5, 4, 1, 9, 0x00010203},
        {2, 1, 2, 1, 0, 1, 6, 3, 21, 10, 0x00010203},
        {9, 9, 9, 9, 9, 1, 6, 3, 21, 10, 0x00010203},
    };
    for (const Row& row : rows)
    {
        param.SetStyleIndex((BYTE)row.style);
        param.SetPartBIndex((BYTE)row.partB);
        param.SetPartATypeIndex((BYTE)row.partAType);
        param.SetPartAVariantIndex((BYTE)row.variant);
        param.SetColorAIndex((BYTE)row.colorA);
        EXPECT_EQ(row.bodyType, store.GetBodyType(param)) << row.style;
        EXPECT_EQ(row.bodyModel, store.GetBodyModel(param)) << row.style;
        EXPECT_EQ(row.gotPartB, store.GetPartB(param)) << row.style;
        EXPECT_EQ(row.gotPartAType, store.GetPartAType(param)) << row.style;
        EXPECT_EQ(row.gotVariant, store.GetPartAVariant(param)) << row.style;
        EXPECT_EQ(row.color1, store.GetColorA(param).color1) << row.style;
        EXPECT_EQ(0x00AABBCCu, store.GetColorB(param).color1) << row.style;
    }
    EXPECT_EQ(1, store.GetStyleBodyType(200));
}

TEST(CharaSelectDataTest, DerivedValuesFollowTheirSkipAndOrderRules)
{
    CCharaSelectData store;
    CCharaMakeParam param;
    param.SetNation(4);
    param.SetJob(2);
    param.SetNationSkill(0, 55, 55);
    // Without creation data the record is left as it is.
    store.ApplyNationSkills(param);
    store.ApplyJobParams(param);
    EXPECT_EQ(55u, param.GetNationSkill(0).skillId);

    CCharaMakeBlock b;
    b.Byte(0, 4).Byte(0, 1).Byte(1, 2).Byte(1, 1);
    // Nation 4: twelve skills, the 2nd and 5th of level 0.
    for (int i = 0; i < 12; ++i)
        b.Triple(3, 4, (uint16_t)(300 + i), (uint16_t)(i == 1 || i == 4 ? 0 : 1 + i));
    b.Triple(3, 1, 999, 1);
    // Job 2: a level-0 skill in second place; values with a later duplicate,
    // a 0 value, and an index of 3.
    b.Triple(4, 2, 400, 1).Triple(4, 2, 401, 0).Triple(4, 2, 402, 2).Triple(4, 258, 403, 1);
    b.Triple(4, 2, 404, 1).Triple(4, 2, 405, 1).Triple(4, 2, 406, 1);
    b.Triple(2, 2, 0, 5).Triple(2, 2, 0, 6).Triple(2, 2, 1, 0).Triple(2, 2, 3, 9).Triple(2, 2, 2, 7);
    SetBlock(store, b);

    store.InitMakeParam(param);
    EXPECT_EQ(4, param.GetNation());
    EXPECT_EQ(2, param.GetJob());
    CList<CCharaMakeSkill> skills;
    param.GetNationSkills(skills);
    EXPECT_EQ((std::vector<std::pair<DWORD, DWORD>>{{300, 1}, {302, 3}, {303, 4}, {305, 6}, {306, 7}, {307, 8},
                                                     {308, 9}, {309, 10}, {310, 11}, {311, 12}}),
              Pairs(skills));
    EXPECT_EQ((std::pair<DWORD, DWORD>(400, 1)), std::make_pair(param.GetJobSkill(0).skillId, param.GetJobSkill(0).level));
    EXPECT_EQ(0u, param.GetJobSkill(1).skillId) << "a level-0 record keeps its pair empty";
    EXPECT_EQ(402u, param.GetJobSkill(2).skillId);
    EXPECT_EQ(405u, param.GetJobSkill(4).skillId) << "job 258 is not job 2; the sixth record is not stored";
    // Last record wins in the record; the first in the job rows' lookup.
    EXPECT_EQ(6, param.GetJobValue(0));
    EXPECT_EQ(0, param.GetJobValue(1));
    EXPECT_EQ(7, param.GetJobValue(2));
    EXPECT_EQ(5, store.GetJobValue(2, 0));
    EXPECT_EQ(9, store.GetJobValue(2, 3));
    EXPECT_EQ(0, store.GetJobValue(1, 0));

    // Ten of the nation's twelve and five of the job's six have a level.
    EXPECT_EQ(10 + 5, store.CountStartSkills(4, 2));
    EXPECT_EQ(1, store.CountStartSkills(1, 9));
    param.GetAllSkills(skills);
    ASSERT_EQ(14, (int)skills.GetCount());
    EXPECT_EQ(400u, skills.GetHead().skillId) << "job skills first";
    EXPECT_EQ(311u, skills.GetTail().skillId);
}
