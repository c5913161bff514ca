// Fireworks: which adds are kept, the stages with their effects, the double
// burst, the show firework without a burst, and the limit of 16 in the air.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "models/character/MvCharacter.h"
#include "scenes/effects/Fireworks.h"
#include "world/GameCore.h"
#include "tests/scenes/EffectTestSupport.h"

namespace
{
class FireworksTest : public ::testing::Test
{
protected:
    void SetUp() override { m_list.SetEffectSystem(&m_effects); }
    void TearDown() override { m_list.Clear(); }
    // The effects play on for the time, then the list takes its step.
    void Step(float seconds)
    {
        m_effects.Update(seconds);
        m_list.Update(seconds);
    }
    float HeightOfLast() const
    {
        return m_effects.groups.back()->GetElement(0)->m_matrix._42;
    }

    CScriptedSceneEffects m_effects;
    CFireworksList m_list;
};
}  // namespace

TEST_F(FireworksTest, OnlyKnownKindsAndColoursAreAdded)
{
    const struct
    {
        int kind, color;
        size_t kept;
    } rows[] = {
        {427, 1, 0}, {437, 1, 0}, {428, 0, 0}, {428, 22, 0}, {428, 1, 1}, {436, 21, 1}, {434, 11, 1},
    };
    for (const auto& row : rows)
    {
        CFireworksList list;
        list.AddAtPosition(row.kind, row.color, 0, 0, 0);
        EXPECT_EQ(row.kept, list.GetList().size()) << row.kind << "/" << row.color;
    }
    EXPECT_EQ(742, CFireworksList::GetLaunchEffect(434));
    EXPECT_EQ(743 + 6, CFireworksList::GetBurstEffect(434, 6));
    EXPECT_EQ(797, CFireworksList::GetBurstEffect(435, 3));
    EXPECT_EQ(0, CFireworksList::GetBurstEffect(428, 7));
    EXPECT_EQ(0xFFFF, CFireworksList::GetLaunchSound(436));
}

TEST_F(FireworksTest, ADoubleColourBurstsAgainTenThousandHigher)
{
    m_list.AddAtPosition(429, 12, 0.0f, 100.0f, 0.0f);
    m_list.Update(0.0f);
    EXPECT_EQ(1, m_list.GetLaunchedCount());
    ASSERT_EQ(std::vector<int>({699}), m_effects.created);
    Step(0.5f);  // still rising
    ASSERT_EQ(1u, m_effects.created.size());
    Step(1.0f);
    ASSERT_EQ(std::vector<int>({699, 708}), m_effects.created);  // colour index 1
    EXPECT_FLOAT_EQ(100.0f, HeightOfLast());
    Step(1.5f);
    ASSERT_EQ(std::vector<int>({699, 708, 708}), m_effects.created);
    EXPECT_FLOAT_EQ(10100.0f, HeightOfLast());
    Step(1.5f);
    EXPECT_TRUE(m_list.GetList().empty());
    EXPECT_EQ(0, m_list.GetLaunchedCount());
    EXPECT_EQ(0u, m_effects.GetElementSlots().size() -
                      std::count(m_effects.GetElementSlots().begin(), m_effects.GetElementSlots().end(), nullptr));
}

TEST_F(FireworksTest, AShowKindWithoutABurstEndsWhenItShouldBurst)
{
    m_list.AddAtPosition(436, 5, 0.0f, 0.0f, 0.0f);  // colour index 4: effect 1148
    m_list.Update(0.0f);
    Step(1.5f);
    EXPECT_EQ(std::vector<int>({699}), m_effects.created);  // 1148 is never asked for
    EXPECT_TRUE(m_list.GetList().empty());
    EXPECT_EQ(0, m_list.GetLaunchedCount());
}

TEST_F(FireworksTest, TheSeventeenthWaitsUntilOneIsRemoved)
{
    for (int i = 0; i < 17; ++i)
        m_list.AddAtPosition(428, 1, (float)i, 0.0f, 0.0f);
    m_list.Update(0.0f);
    EXPECT_EQ(16, m_list.GetLaunchedCount());
    EXPECT_EQ(16u, m_effects.created.size());
    EXPECT_EQ(NULL, m_list.GetList().back().effects[0]);
    Step(1.5f);  // sixteen bursts
    EXPECT_EQ(32u, m_effects.created.size());
    EXPECT_EQ(NULL, m_list.GetList().back().effects[0]);
    Step(1.5f);  // the sixteen end, the last one launches in the same walk
    ASSERT_EQ(1u, m_list.GetList().size());
    EXPECT_TRUE(m_list.GetList().front().effects[0] != NULL);
    EXPECT_EQ(1, m_list.GetLaunchedCount());
}

TEST_F(FireworksTest, AFailedLaunchRemovesTheFireworkAndStopsTheWalk)
{
    m_effects.missing.push_back(699);
    m_list.AddAtPosition(428, 1, 0, 0, 0);
    m_list.AddAtPosition(428, 2, 0, 0, 0);
    m_list.Update(0.0f);
    EXPECT_EQ(1u, m_list.GetList().size());
    EXPECT_EQ(0, m_list.GetLaunchedCount());
    EXPECT_EQ(1u, m_effects.created.size());
}

TEST_F(FireworksTest, CharactersLaunchTheirOwnAndLeavingTakesTheirsAway)
{
    std::unique_ptr<CGameCore> made;
    CGameCore* core = GetGameCore();
    if (!core)
    {
        made.reset(new CGameCore);
        core = made.get();
    }
    const DWORD id = 0x01000077;
    ASSERT_TRUE(core->CreateCharacter(id) != NULL);
    m_list.AddForCharacter(0x01000078, 428, 1);  // not in the field
    m_list.AddForCharacter(id, 428, 1);
    ASSERT_EQ(1u, m_list.GetList().size());
    core->RemoveCharacter(id);
    m_list.Update(0.0f);
    EXPECT_TRUE(m_list.GetList().empty());
    EXPECT_EQ(0, m_list.GetLaunchedCount());
    EXPECT_TRUE(m_effects.created.empty());

    // The player's own goes up at once, ahead of the others.
    const DWORD player = (DWORD)core->GetPlayer().GetID();
    m_list.AddAtPosition(430, 1, 0, 0, 0);
    m_list.AddForPlayer(player + 1, 428, 1);
    EXPECT_EQ(1u, m_list.GetList().size());
    m_list.AddForPlayer(player, 428, 1);
    ASSERT_EQ(2u, m_list.GetList().size());
    EXPECT_EQ(player, m_list.GetList().front().ownerId);
    EXPECT_EQ(1, m_list.GetLaunchedCount());
    EXPECT_EQ(std::vector<int>({699}), m_effects.created);
}
