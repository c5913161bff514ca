// The later world-feature objects: defaults that are not zero, the bounded
// town entries, the run-time classes of the family and of the three
// containers, and whole copies of the fireworks array.
#include <gtest/gtest.h>

#include "protocol/objects/WorldFeatureObjects.h"

TEST(WorldFeatureObjects, DefaultsThatAreNotZero)
{
    CPursuitProductionMpdelNotifyObj pursuit;
    EXPECT_EQ(-1, pursuit.value2);
    EXPECT_EQ(-1, pursuit.value3);
    EXPECT_EQ(0xFF, pursuit.byte2);
    EXPECT_EQ(0, pursuit.flag);

    CSailorItemNotifyObj sailor;
    EXPECT_EQ(0xFF000000u, sailor.value);

    CGoldRushMapMarkerNotifyObj markers;
    CPetSkillSurveyNotifyObj survey;
    CMonsterRangeNotifyObj monster;
    CPiratesWarRangeNotifyObj pirates;
    CLoreNotifyObj lore;
    const D3DXVECTOR4* positions[] = {&markers.positions[14], &survey.positions[63], &monster.rangeVector,
                                      &pirates.rangeVector, &lore.position};
    for (const D3DXVECTOR4* p : positions) {
        EXPECT_EQ(0.0f, p->x);
        EXPECT_EQ(1.0f, p->w);
    }

    CLoginNoticeNotifyObj notice;
    EXPECT_STREQ("", notice.text1);
    EXPECT_STREQ("", notice.text2);

    CNewTownObjectBuildNotifyObj town;
    EXPECT_EQ(0xFFFF, town.GetSequence());
    EXPECT_EQ(0u, town.GetCount());
}

TEST(WorldFeatureObjects, NewTownEntriesStopAtFortyNine)
{
    CNewTownObjectBuildNotifyObj town;
    CNewTownObjectBuildNotifyObj::SEntry entry = {49, 1, 2, 3, {4, 5}, 6};
    town.SetEntry(49, entry);
    town.SetEntry(50, entry);   // ignored
    struct {
        int index;
        int result;
        int id;   // the id copied out, 0xABCD when nothing was copied
    } rows[] = {{0, 1, 0}, {49, 1, 49}, {50, 0, 0xABCD}, {-1, 0, 0xABCD}};
    for (const auto& row : rows) {
        CNewTownObjectBuildNotifyObj::SEntry out = {0xABCD, 0, 0, 0, {0, 0}, 0};
        EXPECT_EQ(row.result, town.GetEntry(row.index, out)) << row.index;
        EXPECT_EQ(row.id, out.objectId) << row.index;
    }
    CNewTownObjectBuildNotifyObj::SEntry out = {};
    town.GetEntry(49, out);
    EXPECT_EQ(5, out.pair[1]);
    EXPECT_EQ(6, out.last);
}

TEST(WorldFeatureObjects, RunTimeClasses)
{
    CNewTownObjectBuildNotifyObj town;
    CCharaAtlasLandFlagNotifyObj landFlag;
    CMonsterRangeNotifyObj monster;
    CFireworksEventNotifyObj event;
    struct {
        const CObject* object;
        const char* name;
        const CRuntimeClass* base;
    } rows[] = {
        {&town, "CNewTownObjectBuildNotifyObj", RUNTIME_CLASS(CResultNotifyObj)},
        {&landFlag, "CCharaAtlasLandFlagNotifyObj", RUNTIME_CLASS(CObject)},
        {&monster, "CMonsterRangeNotifyObj", RUNTIME_CLASS(CCharaNotifyBaseObj)},
        {&event, "CFireworksEventNotifyObj", RUNTIME_CLASS(CCharaNotifyBaseObj)},
    };
    for (const auto& row : rows) {
        const CRuntimeClass* rc = row.object->GetRuntimeClass();
        EXPECT_STREQ(row.name, rc->m_lpszClassName);
        EXPECT_EQ(0xFFFFu, rc->m_wSchema);
        EXPECT_EQ(nullptr, rc->m_pfnCreateObject);
        EXPECT_EQ(row.base, rc->m_pBaseClass) << row.name;
    }

    // The containers are the class library's list and array and report
    // CObject's run-time class.
    CCharaOutsightNotifyObj outsight;
    CHongShopSealNotifyObj seals;
    CFireworksEventNotifyArray events;
    const CObject* containers[] = {&outsight, &seals, &events};
    for (const CObject* c : containers)
        EXPECT_EQ(RUNTIME_CLASS(CObject), c->GetRuntimeClass());
}

TEST(WorldFeatureObjects, FireworksArrayCopiesItsElements)
{
    CFireworksEventNotifyArray events;
    events.SetSize(2);
    EXPECT_TRUE(events[1].IsStateZero());
    events[1].SetValue3(77);
    events[1].SetState(1);
    events[1].SetId(5);

    CFireworksEventNotifyArray copy;
    copy = events;
    events[1].SetValue3(1);
    ASSERT_EQ(2, copy.GetSize());
    EXPECT_EQ(77u, copy[1].GetValue3());
    EXPECT_EQ(5u, copy[1].GetId());
    EXPECT_TRUE(copy[1].IsStateOne());
}

TEST(WorldFeatureObjects, NoticeRecordTextsTreatNullAsEmpty)
{
    SCharaStateNotice notice;
    notice.SetName(L"Name");
    notice.SetText(L"Text");
    notice.SetName(nullptr);
    notice.SetText(nullptr);
    EXPECT_STREQ(L"", notice.GetName().GetString());
    EXPECT_STREQ(L"", notice.GetText().GetString());
}
