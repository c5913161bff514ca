// The scene effect system: one cached effect per table id, nothing for ids
// of 1148 and above or table entries without data, and the copy effects'
// slots and capacities.
#include <gtest/gtest.h>

#include "tests/scenes/EffectTestSupport.h"

namespace
{
// Effect 1 of the static table: effect data 0, texture 1.
const UINT kTextureOf1 = 0x2010000 + 1;
const UINT kDataOf1 = 0x2000000 + 0;

class SceneEffectSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_effects.Init(&m_device));
        m_texture = new C3DResource;
        m_data = MakeTimedEffect(2, 1.0f);
        m_resources.Provide(0, kTextureOf1, m_texture);
        m_resources.Provide(4, kDataOf1, m_data);
        D3DXMatrixIdentity(&m_matrix);
    }
    void TearDown() override
    {
        m_effects.ReleaseAllCopyEffects();
        m_effects.Shutdown();
    }
    size_t LiveElements() const
    {
        size_t n = 0;
        for (CEffectContainer* e : m_effects.GetElementSlots())
            n += e != NULL;
        return n;
    }

    C3DDevice m_device;
    CSceneEffectSystem m_effects;
    CEffectResources m_resources;
    C3DResource* m_texture = NULL;
    CEffectData* m_data = NULL;
    D3DXMATRIX m_matrix;
};
}  // namespace

TEST_F(SceneEffectSystemTest, PlayingAnIdAgainUsesItsOneCachedEffect)
{
    m_effects.PlayEffectById(1, m_matrix, 1);
    CEffectGroup* first = m_effects.PeekCachedEffect(1);
    ASSERT_TRUE(first != NULL);
    m_effects.PlayEffectByIdMode6(1, m_matrix, 0, 2.0f);
    m_effects.SetEffectParameterById(1, 3, 1.0f);
    EXPECT_EQ(first, m_effects.PeekCachedEffect(1));
    EXPECT_EQ(2u, LiveElements());
    // One texture and one effect-data acquire, both references handed back
    // (the effect keeps its own texture reference).
    EXPECT_EQ(2u, m_resources.acquired.size());
    EXPECT_EQ(1, m_data->m_refCount);
    EXPECT_EQ(2, m_texture->m_refCount);
}

TEST_F(SceneEffectSystemTest, IdsWithoutACacheSlotOrTableDataMakeNoEffect)
{
    // 1148 means "none"; ids above it have no slot. Neither may leave a new,
    // never released effect behind on every call.
    const int ids[] = {1148, 1149, 5000, -1, 0};
    for (int id : ids)
    {
        m_effects.PlayEffectById(id, m_matrix, 1);
        m_effects.PlayEffectById(id, m_matrix, 1);
        m_effects.SetEffectParameterById(id, 1, 0.0f);
        EXPECT_EQ(0u, LiveElements()) << "id " << id;
    }
    EXPECT_TRUE(m_resources.acquired.empty());
    // A missing resource gives no effect either.
    m_resources.Provide(4, kDataOf1, new C3DResource);
    EXPECT_EQ(NULL, m_effects.CreateEffectById(1, 0));
}

TEST_F(SceneEffectSystemTest, CopyEffectsKeepTheirSlotsAndCapacities)
{
    ASSERT_TRUE(m_effects.SetCopyCount(2, 0));
    EXPECT_FALSE(m_effects.CreateCopyEffect(2, 1, 4, 0.0f));   // no slot 2
    EXPECT_FALSE(m_effects.CreateCopyEffect(0, 1148, 4, 0.0f));
    ASSERT_TRUE(m_effects.CreateCopyEffect(0, 1, 3, 0.0f));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, m_effects.AddCopyInstance(0, m_matrix));
    EXPECT_EQ(-1, m_effects.AddCopyInstance(0, m_matrix));  // beyond capacity
    EXPECT_EQ(-1, m_effects.AddCopyInstance(1, m_matrix));  // empty slot
    EXPECT_EQ(-1, m_effects.AddCopyInstance(7, m_matrix));
    m_effects.ClearCopyInstances(0);
    EXPECT_EQ(0, m_effects.AddCopyInstance(0, m_matrix));

    // Two slots hold room for 512 instances in all.
    EXPECT_FALSE(m_effects.CreateCopyEffect(1, 1, 510, 0.0f));
    EXPECT_EQ(NULL, m_effects.GetCopyEffect(1)->source);
    EXPECT_EQ(2u, LiveElements());  // the refused effect was released
    EXPECT_TRUE(m_effects.CreateCopyEffect(1, 1, 509, 0.0f));

    EXPECT_TRUE(m_effects.SetCopyCount(0, 0));
    EXPECT_EQ(0u, m_effects.GetCopyCount());
    EXPECT_EQ(0u, LiveElements());
    EXPECT_EQ(1, m_texture->m_refCount);
}

TEST(SceneEffectCacheTest, IdsPastTheCacheNeverMakeAnEffectToPlay)
{
    // Even where an effect could be made for such an id, playing it must not
    // leave a new, never released effect behind on every call.
    CScriptedSceneEffects effects;
    effects.anyId = TRUE;
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    for (int i = 0; i < 3; ++i)
    {
        effects.PlayEffectById(1148, m, 1);
        effects.PlayEffectByIdMode5(1500, m, 0, 1.0f);
        effects.SetEffectParameterById(1149, 1, 0.0f);
    }
    EXPECT_TRUE(effects.created.empty());
    effects.PlayEffectById(1147, m, 1);
    effects.PlayEffectById(1147, m, 1);
    EXPECT_EQ(std::vector<int>({1147}), effects.created);
}

TEST(SceneModelEffectsTest, ModelsPlayReplayAndHandBackTheirEffects)
{
    CScriptedSceneEffects effects(1.0f);
    CSceneModelEffects models(&effects);
    IModelEffect* effect = models.CreateEffectById(5, 0);
    ASSERT_TRUE(effect != NULL);
    EXPECT_TRUE(effect->IsPlaying());
    effects.Update(1.5f);
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    models.ReleaseEffect(effect);
    for (CEffectContainer* e : effects.GetElementSlots())
        EXPECT_EQ(NULL, e);
    effects.missing.push_back(6);
    EXPECT_EQ(NULL, models.CreateEffectById(6, 0));
    EXPECT_EQ(NULL, CSceneModelEffects(NULL).CreateEffectById(5, 0));
}
