// The scene's sound sources and the environment file's sound-object and
// effect-placement sections, the phenomenon, the scene-path cue, the presets
// and the sky values.
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <vector>

#include "engine/objects/EffectContainer.h"
#include "scenes/base/ScenePresentation.h"
#include "scenes/base/SceneSounds.h"
#include "tests/scenes/SceneSoundTestOutput.h"

namespace
{
D3DXMATRIX IdentityListener()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// A sound-object section of records (kind, x, y, z) at offset 8 of a file.
std::vector<BYTE> SoundSection(const std::vector<DWORD>& kinds)
{
    std::vector<BYTE> file(8 + kinds.size() * 16, 0xCD);
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        const float xyz[3] = {(float)i * 100.0f, 1.0f, 2.0f};
        memcpy(&file[8 + i * 16], &kinds[i], 4);
        memcpy(&file[8 + i * 16 + 4], xyz, 12);
    }
    return file;
}

class CTestEffectMaker : public ISceneEffectMaker
{
public:
    CTestEffectMaker() : fail(FALSE), calls(0) {}
    CEffectContainer* CreateEffectById(int effectId, int) override
    {
        ++calls;
        lastId = effectId;
        if (fail)
            return NULL;
        made.push_back(new CEffectContainer);
        return made.back();
    }
    ~CTestEffectMaker() override
    {
        for (CEffectContainer* c : made)
            delete c;
    }
    BOOL fail;
    int calls;
    int lastId = 0;
    std::vector<CEffectContainer*> made;
};
}  // namespace

TEST(SceneSoundsTest, LoopVolumeAndPanFollowTheListener)
{
    CSceneSoundTestOutput output;
    struct Row
    {
        const char* what;
        D3DXVECTOR4 point;
        float level;
        int left;
        int right;
    };
    // Loop 3's setup: inner 1000, fall-off 500, scale 1000 (rolloff 0.01).
    const Row rows[] = {
        // At the listener each channel gets 0.5: level 2 makes k x c = 0.5.
        {"at the listener", D3DXVECTOR4(0, 0, 0, 1), 2.0f, -301, -301},
        {"level 1", D3DXVECTOR4(0, 0, 0, 1), 1.0f, -602, -602},
        {"level 0", D3DXVECTOR4(0, 0, 0, 1), 0.0f, -10000, -10000},
        {"far away", D3DXVECTOR4(1.0e8f, 0, 0, 1), 1.0f, -10000, -10000},
    };
    for (const Row& r : rows)
    {
        CMvSeObjSet set;
        set.SetLoopCount(1);
        set.SetupLoop(0, 2310, 1000.0f, 500.0f, r.level, 0.01f, -1);
        set.AddLoopPoint(0, r.point);
        int left = 0, right = 0;
        set.GetLoop(0)->ComputeChannels(IdentityListener(), &left, &right);
        EXPECT_EQ(r.left, left) << r.what;
        EXPECT_EQ(r.right, right) << r.what;
        set.StartLoops();
        ASSERT_TRUE(set.GetLoop(0)->emitter != NULL) << r.what;
        EXPECT_EQ(-10000, set.GetLoop(0)->emitter->volume) << r.what;  // silent until the first update
        set.UpdateLoops(IdentityListener());
        EXPECT_EQ(r.left > r.right ? r.left : r.right, set.GetLoop(0)->emitter->volume) << r.what;
        EXPECT_EQ(r.right - r.left, set.GetLoop(0)->emitter->pan) << r.what;
    }

    // A point to the listener's right pans right; moving the listener
    // round by half a turn pans it left.
    CMvSeObjSet set;
    set.SetLoopCount(1);
    set.SetupLoop(0, 2310, 1000.0f, 500.0f, 1.0f, 0.01f, -1);
    set.AddLoopPoint(0, D3DXVECTOR4(3000, 0, 0, 1));
    set.StartLoops();
    set.UpdateLoops(IdentityListener());
    EXPECT_GT(set.GetLoop(0)->emitter->pan, 0);
    D3DXMATRIX turned;
    D3DXMatrixRotationY(&turned, 3.14159265f);
    set.UpdateLoops(turned);
    EXPECT_LT(set.GetLoop(0)->emitter->pan, 0);

    // Removing the loops hands their emitters back.
    const int taken = output.TakenCount();
    set.SetLoopCount(0);
    EXPECT_EQ(taken - 1, output.TakenCount());
}

TEST(SceneSoundsTest, OneShotsAmbienceAndClearWithoutFreeEmitters)
{
    CSceneSoundTestOutput output(2);
    CMvSeObjSet set;
    CMvSeObj* a = set.PlayAt(1025, D3DXVECTOR4(1, 2, 3, 1));
    ASSERT_TRUE(a != NULL);
    EXPECT_EQ(1025, a->soundId);
    EXPECT_TRUE(a->positioned);
    EXPECT_FLOAT_EQ(3.0f, a->position[2]);
    set.StartBaseAmbience();
    ASSERT_TRUE(set.GetBaseAmbience() != NULL);
    EXPECT_EQ(kBaseAmbienceSound, set.GetBaseAmbience()->soundId);
    EXPECT_TRUE(set.PlayAt(1027, D3DXVECTOR4(0, 0, 0, 1)) == NULL);  // none free: nothing plays
    EXPECT_EQ(1, set.GetOneShotCount());

    set.SetLoopCount(1);
    set.SetupLoop(0, 2307, 800.0f, 200.0f, 0.25f, 0.01f, -1);
    set.AddLoopPoint(0, D3DXVECTOR4(0, 0, 0, 1));
    set.StartLoops();
    EXPECT_TRUE(set.GetLoop(0)->emitter == NULL);  // stays silent
    set.Clear();
    EXPECT_EQ(0, output.TakenCount());
    EXPECT_TRUE(set.GetBaseAmbience() == NULL);
    EXPECT_EQ(1, set.GetLoopCount());  // the loops are not touched
}

TEST(SceneSoundsTest, SoundObjectSectionSkipsIndicesOutsideItsTables)
{
    CSceneSoundTestOutput output;
    const std::vector<DWORD> kinds = {0x8000, 0x800E, 0x800F, 0xFFFF, 0, 0, 5, 6, 0x7FFFFFFF};
    const std::vector<BYTE> file = SoundSection(kinds);
    CMvSeObjSet set;
    ASSERT_TRUE(ReadSoundObjectSection(file.data(), file.size(), 8, (DWORD)kinds.size(), set));

    ASSERT_EQ(2, set.GetOneShotCount());  // 0x800F and 0xFFFF name no one-shot
    EXPECT_EQ(6, set.GetLoopCount());
    const CMv2dLoopSE* loop0 = set.GetLoop(0);
    ASSERT_EQ(2u, loop0->points.size());
    EXPECT_EQ(2307u, loop0->sound);
    EXPECT_FLOAT_EQ(640000.0f, loop0->innerSq);
    EXPECT_FLOAT_EQ(40000.0f, loop0->falloffSq);
    EXPECT_FLOAT_EQ(0.25f, loop0->level);
    EXPECT_FLOAT_EQ(1000.0f, loop0->scale);
    EXPECT_FLOAT_EQ(400.0f, loop0->points[0].x);
    EXPECT_FLOAT_EQ(1.0f, loop0->points[1].w);
    EXPECT_EQ(2312u, set.GetLoop(5)->sound);
    EXPECT_EQ(1u, set.GetLoop(5)->points.size());
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(kNoSoundId, set.GetLoop(i)->sound) << i;  // never start
    set.StartLoops();
    EXPECT_TRUE(set.GetLoop(1)->emitter == NULL);
    EXPECT_TRUE(set.GetLoop(0)->emitter != NULL);

    struct Row
    {
        const char* what;
        int offset;
        DWORD count;
        size_t size;
        BOOL result;
    };
    const Row rows[] = {
        {"absent", -1, 5, 8, TRUE},
        {"past the end", 8, 2, 8 + 16, FALSE},
        {"count from the file alone", 8, 0x7FFFFFFF, 8 + 16, FALSE},
        {"offset past the end", 64, 0, 8 + 16, FALSE},
        {"negative offset", -2, 1, 8 + 16, FALSE},
        {"fits exactly", 8, 1, 8 + 16, TRUE},
    };
    for (const Row& r : rows)
    {
        CMvSeObjSet other;
        EXPECT_EQ(r.result, ReadSoundObjectSection(file.data(), r.size, r.offset, r.count, other)) << r.what;
    }
}

TEST(SceneSoundsTest, EffectPlacementSectionAndTheFoamChoice)
{
    // Two placements: object numbers, then two matrices.
    std::vector<BYTE> file(4 + 2 * 4 + 2 * 64, 0);
    const DWORD numbers[2] = {31, 6};
    memcpy(&file[4], numbers, sizeof numbers);
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 10.0f, 20.0f, 30.0f);
    memcpy(&file[4 + 8 + 64], (const float*)m, 64);
    std::vector<SEffectPlacement> placements;
    ASSERT_TRUE(ReadEffectPlacementSection(file.data(), file.size(), 4, 2, placements));
    ASSERT_EQ(2u, placements.size());
    EXPECT_EQ(31u, placements[0].objectNumber);
    EXPECT_FLOAT_EQ(30.0f, placements[1].matrix._43);
    EXPECT_FALSE(ReadEffectPlacementSection(file.data(), file.size() - 1, 4, 2, placements));
    EXPECT_TRUE(placements.empty());
    EXPECT_FALSE(ReadEffectPlacementSection(file.data(), file.size(), 4, 0x7FFFFFFF, placements));
    EXPECT_TRUE(ReadEffectPlacementSection(file.data(), file.size(), -1, 2, placements));

    struct Row
    {
        int effect;
        BOOL waves;
        BOOL foam;
    };
    const Row rows[] = {{6, TRUE, TRUE}, {7, TRUE, TRUE}, {96, TRUE, TRUE}, {6, FALSE, FALSE}, {5, TRUE, FALSE}};
    for (const Row& r : rows)
        EXPECT_EQ(r.foam, IsFoamPlacementEffect(r.effect, r.waves)) << r.effect;
}

TEST(ScenePresentationTest, PhenomenonRanges)
{
    CSceneSoundTestOutput output;
    SPhenomenonRecord record = {};
    record.effectId = 20;
    record.height = 7.0f;
    record.angle = 90;
    record.eye[0] = 1.0f;
    struct Row
    {
        const char* what;
        int range;
        float playerX;  // the phenomenon is at x = 0
        BOOL made;
    };
    const Row rows[] = {
        {"range 0: everywhere", 0, 1.0e6f, TRUE},
        {"negative range: never", -1, 0.0f, FALSE},
        {"inside the range (units of 10)", 5, 49.0f, TRUE},
        {"outside the range", 5, 51.0f, FALSE},
    };
    for (const Row& r : rows)
    {
        CTestEffectMaker maker;
        CMvSeObjSet setB;
        CScenePhenomenon p;
        p.SetPhenomenon(TRUE, 100, 0.0f, 0.0f, r.range, &record);
        const D3DXVECTOR4 player(r.playerX, 0, 0, 1);
        p.UpdatePhenomenon(&player, D3DXVECTOR3(0, 0, 0), &record, &maker, setB);
        EXPECT_EQ(r.made, p.phenomenonEffect != NULL) << r.what;
        if (p.phenomenonEffect != NULL)
        {
            EXPECT_FLOAT_EQ(7.0f, p.phenomenonEffect->m_matrix._42) << r.what;
            EXPECT_NEAR(1.0f, p.phenomenonEffect->m_matrix._31, 1e-5f) << r.what;  // turned by 90 degrees
        }
    }

    // Without a record the position takes height 0 and no effect is made.
    CTestEffectMaker maker;
    CMvSeObjSet setB;
    CScenePhenomenon p;
    p.SetPhenomenon(TRUE, 100, 3.0f, 4.0f, 0, NULL);
    EXPECT_FLOAT_EQ(0.0f, p.phenomenonPos.y);
    EXPECT_FLOAT_EQ(1.0f, p.phenomenonPos.w);
    const D3DXVECTOR4 player(0, 0, 0, 1);
    p.UpdatePhenomenon(&player, D3DXVECTOR3(0, 0, 0), NULL, &maker, setB);
    EXPECT_EQ(0, maker.calls);

    // An effect that cannot be made is tried again next frame; switching
    // the phenomenon off removes it in the next frame; an absent player
    // changes nothing.
    p.SetPhenomenon(TRUE, 100, 0.0f, 0.0f, 0, &record);
    EXPECT_FLOAT_EQ(1.0f, p.fixedViewEye.x);
    maker.fail = TRUE;
    p.UpdatePhenomenon(&player, D3DXVECTOR3(0, 0, 0), &record, &maker, setB);
    EXPECT_TRUE(p.phenomenonEffect == NULL);
    maker.fail = FALSE;
    p.UpdatePhenomenon(&player, D3DXVECTOR3(0, 0, 0), &record, &maker, setB);
    EXPECT_EQ(2, maker.calls);
    ASSERT_TRUE(p.phenomenonEffect != NULL);
    p.SetPhenomenon(FALSE, 100, 0.0f, 0.0f, 0, &record);
    p.UpdatePhenomenon(NULL, D3DXVECTOR3(0, 0, 0), &record, &maker, setB);
    EXPECT_TRUE(p.phenomenonEffect != NULL);
    p.UpdatePhenomenon(&player, D3DXVECTOR3(0, 0, 0), &record, &maker, setB);
    EXPECT_TRUE(p.phenomenonEffect == NULL);
    EXPECT_TRUE(p.phenomenonSound == NULL);
    EXPECT_EQ(0, setB.GetOneShotCount());
}

TEST(ScenePresentationTest, ScenePathAndItsCue)
{
    CSceneSoundTestOutput output;
    SScenePathRecord record = {};
    record.id = 3230;
    record.effectId = 30;
    record.mode = 2;
    record.height = 5.0f;
    const DWORD times[5] = {1000, 2000, 500, 9000, 9000};
    memcpy(record.times, times, sizeof times);
    record.endEye[1] = 4.0f;

    CTestEffectMaker maker;
    CScenePath path;
    EXPECT_FALSE(path.StartScenePath(&record, 3231, 0, 0, TRUE, &maker));  // another id
    CScenePath high;
    EXPECT_TRUE(high.StartScenePath(&record, 0x10000 | 3230, 0, 0, FALSE, &maker));  // the low 16 bits count
    EXPECT_FALSE(path.StartScenePath(NULL, 3230, 0, 0, TRUE, &maker));
    path.AdvanceCueClock(4.0f);
    EXPECT_TRUE(path.StartScenePath(&record, 3230, 2.0f, 3.0f, TRUE, &maker));
    EXPECT_FLOAT_EQ(3.5f, path.GetScenePathTotal());  // mode 2: the first three phases
    EXPECT_FLOAT_EQ(2.0f, path.GetScenePathTime(1));
    EXPECT_FLOAT_EQ(4.0f, path.pathEndEye.y);
    EXPECT_FLOAT_EQ(1.0f, path.pathEndEye.w);
    ASSERT_TRUE(path.scenePathEffect != NULL);
    EXPECT_FLOAT_EQ(5.0f, path.scenePathEffect->m_matrix._42);
    EXPECT_FLOAT_EQ(4.0f, path.cueStart);

    // Cue 3230 fires 11.2 s after it was armed, once.
    path.UpdateScenePathCue(15.1f);
    EXPECT_TRUE(output.played.empty());
    path.UpdateScenePathCue(15.2f);
    ASSERT_EQ(1u, output.played.size());
    EXPECT_EQ(2059, output.played[0].id);
    EXPECT_EQ(0u, path.cueRecordId);
    EXPECT_FLOAT_EQ(0.0f, path.cueStart);
    path.UpdateScenePathCue(40.0f);
    EXPECT_EQ(1u, output.played.size());
    EXPECT_FALSE(path.StopScenePath());
    EXPECT_TRUE(path.scenePathEffect == NULL);

    // Another record id never fires, and the cue clock then counts on past
    // 60 s; an unarmed clock starts again at 0.
    CScenePath other;
    other.AdvanceCueClock(1.0f);
    other.ArmCue(3231);
    for (int i = 0; i < 70; ++i)
        other.AdvanceCueClock(1.0f);
    other.UpdateScenePathCue(other.cueClock);
    EXPECT_EQ(1u, output.played.size());
    EXPECT_FLOAT_EQ(71.0f, other.cueClock);
    CScenePath idle;
    for (int i = 0; i < 61; ++i)
        idle.AdvanceCueClock(1.0f);
    EXPECT_FLOAT_EQ(1.0f, idle.cueClock);

    // Mode 0 starts no path.
    record.mode = 0;
    CScenePath none;
    none.SetScenePathTotal(9.0f);
    EXPECT_FALSE(none.StartScenePath(&record, 3230, 0, 0, TRUE, &maker));
    EXPECT_FLOAT_EQ(0.0f, none.GetScenePathTotal());
}

TEST(ScenePresentationTest, PresetsAndSkyValues)
{
    struct Row
    {
        int preset;
        int presetOverride;
        int row;  // -1: none
    };
    const Row rows[] = {{3, -1, 3}, {3, 15, -1}, {3, 0, 0}, {-1, -1, -1}, {14, -1, 14}, {15, -1, -1}, {2, -5, 2}};
    for (const Row& r : rows)
    {
        CSceneEnvironmentValues v;
        v.environmentPreset = r.preset;
        v.environmentPresetOverride = r.presetOverride;
        const SEnvironmentPreset* p = v.GetEnvironmentPreset();
        if (r.row < 0)
        {
            EXPECT_TRUE(p == NULL) << r.preset << "/" << r.presetOverride;
            continue;
        }
        ASSERT_TRUE(p != NULL) << r.preset << "/" << r.presetOverride;
        if (r.row == 3)
        {
            EXPECT_FLOAT_EQ(0.81f, p->values[0]);
            EXPECT_FLOAT_EQ(10000.0f, p->values[4]);
            EXPECT_FLOAT_EQ(310000.0f, p->values[5]);
            EXPECT_FLOAT_EQ(1250000.0f, p->values[16]);
        }
        EXPECT_FLOAT_EQ(0.0f, p->values[15]);
        EXPECT_FLOAT_EQ(1.0f, p->values[20]);
    }

    CSceneEnvironmentValues v;
    v.SetSkyTimeOfDay(240.0f);
    v.SetSkyDate(1200.0f);
    v.SetSkyLatitude(181.0f);
    EXPECT_FLOAT_EQ(0.0f, v.skyTimeOfDay);
    EXPECT_FLOAT_EQ(0.0f, v.skyDate);
    EXPECT_FLOAT_EQ(0.0f, v.skyLatitude);
    v.SetSkyTimeOfDay(120.0f);
    v.SetSkyDate(600.0f);
    EXPECT_FLOAT_EQ(0.5f, v.skyTimeOfDay);
    EXPECT_FLOAT_EQ(7.0f, v.skyDate);
    v.SetSkyLatitude(0.0f);
    EXPECT_NEAR(-90.0f, v.skyLatitude / 0.017453292f, 1e-3f);
    v.SetSkyLatitude(180.0f);
    EXPECT_NEAR(89.0055f, v.skyLatitude / 0.017453292f, 1e-3f);
    EXPECT_EQ(-1, v.colorSetOverride);
}
