// Life sounds: timers, distance, field kind, night and weather.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "scenes/effects/LifeSounds.h"
#include "tests/scenes/SceneSoundTestOutput.h"

namespace
{
std::vector<BYTE> LifeRecords(const std::vector<DWORD>& kinds, float x)
{
    std::vector<BYTE> bytes(kinds.size() * 16);
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        const float xyz[3] = {x, 0.0f, 0.0f};
        memcpy(&bytes[i * 16], &kinds[i], 4);
        memcpy(&bytes[i * 16 + 4], xyz, 12);
    }
    return bytes;
}

SLifeSoundWorld FairDay(int fieldKind)
{
    SLifeSoundWorld w;
    w.hasPlayer = TRUE;
    w.player = D3DXVECTOR3(0, 0, 0);
    w.fieldKind = fieldKind;
    w.mainScene = TRUE;
    w.night = FALSE;
    w.weatherKind = 0;
    w.specialField = FALSE;
    return w;
}
}  // namespace

TEST(LifeSoundsTest, PointsPlayWhenTheirTimersRunOutNearThePlayer)
{
    CSceneSoundTestOutput output;
    CMvLifeSoundList list;
    list.BuildFrom(NULL, 0);
    EXPECT_EQ(0u, list.GetCount());
    list.UpdateAll(1.0f, FairDay(3));
    EXPECT_TRUE(output.played.empty());

    for (int i = 0; i < 200; ++i)
    {
        const float t = CMvLifeSoundList::NewTimer();
        ASSERT_GE(t, 5.0f);
        ASSERT_LE(t, 14.8f + 1e-4f);
    }

    const std::vector<BYTE> records = LifeRecords({0, 6}, 100.0f);
    list.BuildFrom(records.data(), 2);
    ASSERT_EQ(2u, list.GetCount());
    CMvChildLifeSound& point = list.GetPoints().front();
    EXPECT_FLOAT_EQ(1.0f, point.position.w);
    point.timer = 2.5f;
    list.UpdateAll(3.0f, FairDay(1));  // a 3-second frame counts as 1.0
    EXPECT_FLOAT_EQ(1.5f, point.timer);
    EXPECT_TRUE(output.played.empty());
    list.UpdateAll(3.0f, FairDay(1));
    list.UpdateAll(3.0f, FairDay(1));
    ASSERT_EQ(1u, output.played.size());  // the kind-6 point never plays
    EXPECT_EQ(515, output.played[0].id);
    EXPECT_TRUE(output.played[0].positioned);
    EXPECT_FLOAT_EQ(100.0f, output.played[0].x);
    EXPECT_GE(point.timer, 5.0f);  // renewed
}

TEST(LifeSoundsTest, ConditionsThatKeepAPointSilent)
{
    struct Row
    {
        const char* what;
        DWORD kind;
        float distance;
        SLifeSoundWorld world;
        BOOL counts;  // the timer runs
        BOOL plays;
    };
    SLifeSoundWorld night = FairDay(3);
    night.night = TRUE;
    SLifeSoundWorld rain = FairDay(3);
    rain.weatherKind = 2;
    SLifeSoundWorld rainSpecial = rain;
    rainSpecial.specialField = TRUE;
    SLifeSoundWorld noScene = FairDay(3);
    noScene.mainScene = FALSE;
    SLifeSoundWorld noPlayer = FairDay(3);
    noPlayer.hasPlayer = FALSE;
    const Row rows[] = {
        {"kind 2 in a field of kind 1", 2, 0.0f, FairDay(1), TRUE, FALSE},
        {"kind 2 in a field of kind 5", 2, 0.0f, FairDay(5), TRUE, TRUE},
        {"kind 5 in a field of kind 3", 5, 0.0f, FairDay(3), TRUE, TRUE},
        {"night", 0, 0.0f, night, TRUE, FALSE},
        {"rain", 1, 0.0f, rain, TRUE, FALSE},
        {"rain in the special field", 1, 0.0f, rainSpecial, TRUE, TRUE},
        {"no main scene", 0, 0.0f, noScene, TRUE, FALSE},
        {"exactly 50,000 away", 0, 50000.0f, FairDay(3), FALSE, FALSE},
        {"just inside", 0, 49999.0f, FairDay(3), TRUE, TRUE},
        {"no player", 0, 0.0f, noPlayer, FALSE, FALSE},
    };
    for (const Row& r : rows)
    {
        CSceneSoundTestOutput output;
        CMvLifeSoundList list;
        const std::vector<BYTE> records = LifeRecords({r.kind}, r.distance);
        list.BuildFrom(records.data(), 1);
        CMvChildLifeSound& point = list.GetPoints().front();
        point.timer = 0.5f;
        list.UpdateAll(1.0f, r.world);
        EXPECT_EQ(r.plays, output.played.size() == 1) << r.what;
        if (r.counts)
            EXPECT_GE(point.timer, 5.0f) << r.what;  // ran out and was renewed, played or not
        else
            EXPECT_FLOAT_EQ(0.5f, point.timer) << r.what;
    }
}
