// The skill-use table shared by all characters and the world clock the
// player's character keeps.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "models/character/MvCharacter.h"
#include "models/character/SkillUse.h"
#include "tests/models/CharacterWorldDouble.h"

namespace {

class SkillUseTest : public ::testing::Test {
protected:
    void SetUp() override { ClearUseSkills(); }
    void TearDown() override { ClearUseSkills(); }
};

class WorldClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world.player = &m_player;
        SetLengths(60, 600, 3600, 4);
    }
    // Seconds of a day, a month and a year, and the days of a cycle.
    void SetLengths(DWORD day, DWORD month, DWORD year, DWORD cycleDays)
    {
        m_world.optionValues[16] = day;
        m_world.optionValues[17] = month;
        m_world.optionValues[18] = year;
        m_world.optionValues[19] = cycleDays;
    }
    CCharacterWorldDouble m_world;
    CMvCharacter m_player;
};

} // namespace

TEST_F(SkillUseTest, SlotsStoreSkillsAndMarksAndTheLastClearRemovesTheEntry)
{
    SetUseSkill(7, 0, 0, FALSE);  // skill 0 without an entry creates nothing
    EXPECT_EQ(0, GetUseSkillCount());
    EXPECT_EQ(0, GetUseSkillId(7, 0));

    SetUseSkill(7, 2, 610, TRUE);
    SetUseSkill(7, 3, 36, FALSE);
    EXPECT_EQ(1, GetUseSkillCount());
    EXPECT_EQ(0, GetUseSkillId(7, 0));  // an empty slot reads skill 0
    EXPECT_EQ(610, GetUseSkillId(7, 2));
    EXPECT_TRUE(GetUseSkillMark(7, 2));
    EXPECT_FALSE(GetUseSkillMark(7, 3));
    EXPECT_TRUE(HasUseSkill(7, 36));
    EXPECT_FALSE(HasUseSkill(8, 36));
    EXPECT_FALSE(IsUseSkillMarked(7, 36));
    MarkUseSkillSecond(7, 36, FALSE);
    EXPECT_FALSE(IsUseSkillMarked(7, 36));
    MarkUseSkillSecond(7, 36, TRUE);
    EXPECT_TRUE(IsUseSkillMarked(7, 36));
    MarkUseSkillFirst(7, 36);
    EXPECT_TRUE(GetUseSkillMark(7, 3));
    EXPECT_EQ(0, GetUseSkillId(7, 4));  // outside the four slots

    SetUseSkill(7, 2, 0, FALSE);
    EXPECT_EQ(1, GetUseSkillCount());  // slot 3 still used
    SetUseSkill(7, 3, 0, FALSE);
    EXPECT_EQ(0, GetUseSkillCount());
    EXPECT_FALSE(HasUseSkill(7, 36));
    EXPECT_FALSE(HasUseSkill(7, 0));
}

TEST_F(SkillUseTest, RewritingASlotDrawsNewRandomBitsButReadsTheSame)
{
    srand(1);
    SetUseSkill(9, 1, 1234, TRUE);
    const DWORD first = GetUseSkillWord(9, 1);
    SetUseSkill(9, 1, 1234, TRUE);
    const DWORD second = GetUseSkillWord(9, 1);
    EXPECT_NE(first >> 20, second >> 20);
    EXPECT_EQ(first & 0xFFFFF, second & 0xFFFFF);
    EXPECT_EQ((65535u - 1234u) << 4 | 1u, second & 0xFFFFF);
    CMvCharacter c;
    c.SetID(9);
    SUseSkillSlot slot = {};
    c.GetUseSkill(slot, 1);
    EXPECT_EQ(1234u, slot.skillId);
    EXPECT_EQ(1u, slot.firstMark);
}

TEST_F(SkillUseTest, CharacterGroupsAndRemoval)
{
    CCharacterWorldDouble world;
    CMvCharacter c;
    c.SetID(0x2000001);
    struct Row {
        int skill;
        BOOL s12, a, b, cGroup;
    } rows[] = {
        {12, TRUE, FALSE, FALSE, FALSE},  {16, FALSE, TRUE, FALSE, FALSE},  {11, FALSE, TRUE, FALSE, FALSE},
        {600, FALSE, FALSE, TRUE, FALSE}, {609, FALSE, FALSE, TRUE, FALSE}, {610, FALSE, FALSE, FALSE, TRUE},
        {615, FALSE, FALSE, TRUE, FALSE}, {39, FALSE, FALSE, TRUE, FALSE},  {658, FALSE, FALSE, FALSE, TRUE},
        {616, FALSE, FALSE, FALSE, FALSE}, {35, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Row& row : rows) {
        c.SetUseSkill(0, row.skill, FALSE);
        EXPECT_EQ(row.s12, c.HasSkill12()) << row.skill;
        EXPECT_EQ(row.a, c.HasSkillGroupA()) << row.skill;
        EXPECT_EQ(row.b, c.HasSkillGroupB()) << row.skill;
        EXPECT_EQ(row.cGroup, c.HasSkillGroupC()) << row.skill;
    }
    // Releasing the character removes its entry.
    c.OnRemove();
    EXPECT_FALSE(c.HasUseSkill(658));
    EXPECT_EQ(0, GetUseSkillCount());
}

TEST_F(WorldClockTest, CountersWrapAtTheirPeriodsAndYearsAreCounted)
{
    struct Row {
        const char* name;
        DWORD day, month, year, cycleDays;
        DWORD dayMs, cycleMs, yearMs;
        float dt;
        DWORD years, dayAfter, cycleAfter, yearAfter;
    } rows[] = {
        {"a step of 0.0015 s adds 1 ms", 60, 600, 3600, 4, 10, 10, 10, 0.0015f, 0, 11, 11, 11},
        {"a step of 0.0009 s adds nothing", 60, 600, 3600, 4, 10, 10, 10, 0.0009f, 0, 10, 10, 10},
        {"a day of 0 lasts one second", 0, 600, 3600, 4, 999, 0, 0, 0.002f, 0, 1, 2, 2},
        {"the cycle wraps at D x C", 60, 600, 3600, 4, 0, 239999, 0, 0.002f, 0, 2, 1, 2},
        {"without days per cycle it wraps every second", 60, 600, 3600, 0, 0, 999, 0, 0.002f, 0, 2, 1, 2},
        {"a year completes", 60, 600, 3600, 4, 0, 0, 3599999, 0.003f, 1, 3, 3, 2},
        // 50 days of 100000 s: 5e12 ms; in 32 bits the period wraps.
        {"long days and cycles in 64 bits", 100000, 600, 0xFFFFFFFFu, 50, 0, 4000000000u, 4000000000u, 1.0f, 0,
         1000, 4000001000u, 4000001000u},
        {"a year longer than 32-bit milliseconds", 60, 600, 5000000, 4, 0, 0, 4294966000u, 1.0f, 0, 1000, 1000,
         4294967000u},
    };
    for (const Row& row : rows) {
        SetLengths(row.day, row.month, row.year, row.cycleDays);
        m_player.SetDayTime(row.dayMs);
        m_player.SetCycleTime(row.cycleMs);
        m_player.SetYearTime(row.yearMs);
        const DWORD total = m_player.GetTotalTime();
        EXPECT_EQ(row.years, m_player.AdvanceClock(row.dt)) << row.name;
        EXPECT_EQ(row.dayAfter, m_player.GetDayTime()) << row.name;
        EXPECT_EQ(row.cycleAfter, m_player.GetCycleTime()) << row.name;
        EXPECT_EQ(row.yearAfter, m_player.GetYearTime()) << row.name;
        EXPECT_EQ(total + (DWORD)(row.dt * 1000.0f), m_player.GetTotalTime()) << row.name;
    }
}

TEST_F(WorldClockTest, FractionsPhaseAndMonth)
{
    SetLengths(100, 1000, 10000, 4);  // a cycle of 400 s
    struct Row {
        DWORD cycleMs;
        float phase;
    } rows[] = {{0, 0.0f}, {100000, 0.3535534f}, {200000, 0.5f}, {300000, 0.6464466f}, {400000, 1.0f}};
    for (const Row& row : rows) {
        m_player.SetCycleTime(row.cycleMs);
        EXPECT_NEAR(row.phase, m_player.GetEasedDayFraction(), 1e-5) << row.cycleMs;
    }
    m_world.optionFlags = 0x8000;
    EXPECT_EQ(0.5f, m_player.GetEasedDayFraction());
    m_world.optionFlags = 0;
    SetLengths(100, 1000, 10000, 0);
    m_player.SetCycleTime(500);
    EXPECT_EQ(1.0f, m_player.GetEasedDayFraction());  // no days per cycle: the phase stands at 1

    m_player.SetDayTime(25000);
    EXPECT_FLOAT_EQ(0.25f, m_player.GetDayFraction());
    m_player.SetYearTime(2500000);
    EXPECT_FLOAT_EQ(3.5f, m_player.GetGameMonth());
    m_player.SetYearTime(0xFFFFFFFFu);
    EXPECT_EQ(13.0f, m_player.GetGameMonth());  // never beyond 13
}

TEST_F(WorldClockTest, OnlyThePlayersUpdateAdvancesTheClock)
{
    CMvCharacter other;
    other.SetDayTime(5);
    other.Update(1.0f);
    EXPECT_EQ(5u, other.GetDayTime());
    m_player.SetDayTime(5);
    m_player.Update(1.0f);
    EXPECT_EQ(1005u, m_player.GetDayTime());
}
