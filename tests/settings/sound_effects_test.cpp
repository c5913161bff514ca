#include <gtest/gtest.h>

#include <set>

#include "data/SoundEffects.h"
#include "sound/SoundManager.h"

namespace
{
// Records what reaches the wave banks and which banks are stopped.
class CRecordingSoundManager : public CSoundManager
{
public:
    struct SPlayed
    {
        EPlayKind kind;
        SSoundPlay play;
        float x, y, z;
    };

    void StopBank(int bank) override { m_stoppedBanks.push_back(bank); }

    std::vector<SPlayed> m_played;
    std::vector<int> m_stoppedBanks;

protected:
    BOOL StartPlay(EPlayKind kind, const SSoundPlay& play, float x, float y, float z) override
    {
        m_played.push_back({kind, play, x, y, z});
        return TRUE;
    }
};

class SoundEffectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = GetSoundEffectOutput();
        SetSoundEffectOutput(&m_sound);
        m_sound.SetRunning(TRUE);
    }
    void TearDown() override { SetSoundEffectOutput(m_previous); }

    CRecordingSoundManager m_sound;
    ISoundEffectOutput* m_previous;
};
}

TEST_F(SoundEffectsTest, OnlyEffectBanksSixToFourteenPlay)
{
    struct Row { WORD id; BOOL plays; } rows[] = {
        {1536, TRUE}, {0x0EFF, TRUE}, {0x05FF, FALSE}, {0x0F00, FALSE}, {0x0001, FALSE}, {0xFFFF, FALSE},
    };
    for (const Row& row : rows)
    {
        m_sound.m_played.clear();
        PlaySoundEffect(row.id, -300);
        ASSERT_EQ(row.plays ? 1u : 0u, m_sound.m_played.size()) << row.id;
        if (!row.plays)
            continue;
        const SSoundPlay& p = m_sound.m_played[0].play;
        EXPECT_EQ(row.id >> 8, p.bank);
        EXPECT_EQ(row.id & 0xFF, p.index);
        EXPECT_EQ(0, p.tag);
        EXPECT_EQ(-300, p.volume);
        EXPECT_EQ(4096, p.rate);
        EXPECT_EQ(0, p.pan);
    }
    PlaySoundEffectEx(kSoundIdClose, 7);
    EXPECT_EQ(7, m_sound.m_played.back().play.tag);

    m_sound.SetRunning(FALSE);
    m_sound.m_played.clear();
    PlaySoundEffect(kSoundIdClick);
    PlaySoundEffectAt(786, 0, 1, 2, 3);
    PlayVoice(10);
    EXPECT_TRUE(m_sound.m_played.empty());
}

TEST_F(SoundEffectsTest, CharacterVoicesAndRandomPitch)
{
    srand(12345);
    std::set<int> voices;
    for (int i = 0; i < 60; ++i)
        PlayCharacterVoice(27);
    for (const CRecordingSoundManager::SPlayed& p : m_sound.m_played)
    {
        EXPECT_EQ(CSoundManager::kPlayVoice, p.kind);
        EXPECT_EQ(0, p.play.bank);
        voices.insert(p.play.index);
    }
    EXPECT_EQ((std::set<int>{87, 88, 89}), voices);
    m_sound.m_played.clear();
    PlayCharacterVoice(28);
    PlayCharacterVoice(-1);
    PlayVoice(0x0200);
    EXPECT_TRUE(m_sound.m_played.empty());

    std::set<int> rates;
    for (int i = 0; i < 60; ++i)
        PlaySoundEffectAt(786, 0, 1.0f, 2.0f, 3.0f);
    for (const CRecordingSoundManager::SPlayed& p : m_sound.m_played)
        rates.insert(p.play.rate);
    EXPECT_EQ((std::set<int>{3649, 3866, 4096, 4339, 4598}), rates);
    EXPECT_FLOAT_EQ(-3.0f, m_sound.m_played[0].z) << "the sound system turns z around";

    m_sound.m_played.clear();
    for (int i = 0; i < 20; ++i)
        PlaySoundEffectAt(784, 0, 0, 0, 0);
    for (const CRecordingSoundManager::SPlayed& p : m_sound.m_played)
        EXPECT_EQ(4096, p.play.rate);
    EXPECT_EQ(3649, RandomSoundRate(0));
    EXPECT_EQ(4598, RandomSoundRate(32767));

    // Positioned ids without a distance setting are not played.
    m_sound.m_played.clear();
    PlaySoundEffectAt(0x0600, 0, 0, 0, 0);
    EXPECT_TRUE(m_sound.m_played.empty());
}

TEST_F(SoundEffectsTest, StopsContinuousSlotsAndEmitters)
{
    StopSoundEffect(0x0E01);
    StopSoundEffect(0x0F01);
    EXPECT_EQ(std::vector<int>{14}, m_sound.m_stoppedBanks);
    EXPECT_TRUE(CSoundManager::HasContinuousSlot(3344));
    EXPECT_FALSE(CSoundManager::HasContinuousSlot(3339));

    std::vector<void*> taken;
    for (void* e = AllocSoundEmitter(); e != NULL; e = AllocSoundEmitter())
        taken.push_back(e);
    EXPECT_EQ(30u, taken.size());
    FreeSoundEmitter(NULL);
    FreeSoundEmitter(taken[4]);
    EXPECT_EQ(taken[4], AllocSoundEmitter());
}

// Until the wave banks and the DirectSound output land, the manager itself
// starts nothing and says so, so that its callers take their silent paths.
TEST(SoundManagerTest, StartsNoSoundAndOpensNoOutputItCannotOpen)
{
    CSoundManager manager;
    manager.SetRunning(TRUE);
    SSoundPlay play = {};
    play.bank = 4;
    play.index = 1;
    float lo = 0, hi = 0;
    ASSERT_TRUE(CSoundManager::GetDistances(0x0401, &lo, &hi));
    EXPECT_FALSE(manager.PlayEffectAt(play, 1, 2, 3));
    EXPECT_FALSE(manager.StartOutput(NULL, NULL, 2, 44100, 2, 16));
}
