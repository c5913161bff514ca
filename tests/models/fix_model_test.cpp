// Fixed models: the table rows, taking the model and texture of a number
// (none for 0, the old ones kept when either is missing), the fade floor,
// the camera rules (inside, occlusion) and the row's effect on its point.
// The models are made in code with the kit's fixed-model boxes (numbers 1,
// 2, 682 and 683: half sizes as the generator makes them, standing on y 0).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/model/ModelData.h"
#include "engine/objects/3DResource.h"
#include "engine/objects/Camera.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "models/common/EffectSystem.h"
#include "models/common/ModelResources.h"
#include "models/common/MvFixModel.h"
#include "models/common/PickShape.h"
#include "tests/models/RecordingModelScene.h"

namespace
{
struct SKitShape
{
    UINT number;
    D3DXVECTOR3 half;
};
const SKitShape kKitShapes[] = {
    {1, D3DXVECTOR3(20, 30, 20)},
    {2, D3DXVECTOR3(40, 15, 25)},
    {682, D3DXVECTOR3(300, 200, 300)},
    {683, D3DXVECTOR3(250, 180, 400)},
};

// Model data and textures by resource id; a missing id cannot be acquired.
class CKitResources : public IModelResources
{
public:
    CKitResources() : m_previous(GetModelResources()) { SetModelResources(this); }
    ~CKitResources() override
    {
        SetModelResources(m_previous);
        for (auto& entry : m_resources)
            C3DResource::Release(entry.second);
    }

    void AddFixModel(UINT number, BOOL withTexture)
    {
        for (const SKitShape& shape : kKitShapes)
        {
            if (shape.number != number)
                continue;
            CDXModelDataBase* data = new CDXModelDataBase();
            data->SetBoundingBox(D3DXVECTOR3(-shape.half.x, 0, -shape.half.z),
                                 D3DXVECTOR3(shape.half.x, 2 * shape.half.y, shape.half.z));
            m_resources[0x05000000 + number] = data;
        }
        if (withTexture)
            m_resources[0x05000000 + 2000 + number] = new C3DResource();
    }

    C3DResource* Acquire(UINT kind, UINT id) override
    {
        char line[64];
        sprintf(line, "%u:%08x", kind, id);
        acquired.push_back(line);
        auto it = m_resources.find(id);
        if (it == m_resources.end())
            return NULL;
        it->second->AddRef();
        return it->second;
    }
    void Request(UINT, UINT, IResourceRequest*) override {}
    void Cancel(UINT, IResourceRequest*) override {}
    BOOL GetAsyncReads() const override { return TRUE; }
    void SetAsyncReads(BOOL) override {}

    C3DResource* Find(UINT id) { return m_resources.count(id) ? m_resources[id] : NULL; }

    std::vector<std::string> acquired;

private:
    std::map<UINT, C3DResource*> m_resources;
    IModelResources* m_previous;
};

class CRecordingEffect : public IModelEffect
{
public:
    CRecordingEffect(int id) : effectId(id), attachment(NULL), point(-1), plays(0), terminated(FALSE), visible(TRUE)
    {
        D3DXMatrixIdentity(&matrix);
        matrix._11 = 5.0f;  // not identity until set
    }
    void SetMatrix(const D3DXMATRIX& m) override { matrix = m; }
    void GetMatrix(D3DXMATRIX* out) const override { *out = matrix; }
    void Attach(IAttachment* a, int p) override
    {
        attachment = a;
        point = p;
    }
    void Play() override { ++plays; }
    void Terminate() override { terminated = TRUE; }
    BOOL IsPlaying() const override { return !terminated; }
    void SetVisible(BOOL on) override { visible = on; }

    int effectId;
    D3DXMATRIX matrix;
    IAttachment* attachment;
    int point;
    int plays;
    BOOL terminated;
    BOOL visible;
};

class CRecordingEffects : public IModelEffectSystem
{
public:
    ~CRecordingEffects() override
    {
        for (CRecordingEffect* e : live)
            delete e;
    }
    IModelEffect* CreateEffectById(int effectId, DWORD) override
    {
        created.push_back(effectId);
        CRecordingEffect* e = new CRecordingEffect(effectId);
        live.push_back(e);
        return e;
    }
    void ReleaseEffect(IModelEffect* effect) override
    {
        for (size_t i = 0; i < live.size(); ++i)
        {
            if (live[i] == effect)
            {
                released.push_back(live[i]->effectId);
                delete live[i];
                live.erase(live.begin() + i);
                return;
            }
        }
    }
    void PlayEffectById(int, const D3DXMATRIX&, int) override {}
    void EmitEffectWithVelocity(int, const D3DXMATRIX&, const D3DXVECTOR3&, int) override {}
    void EmitEffectAlongDirection(int, const D3DXVECTOR3&, const D3DXVECTOR3&, int) override {}
    void SetEffectParam(int, int, float) override {}

    std::vector<int> created;
    std::vector<int> released;
    std::vector<CRecordingEffect*> live;
};

// The field the fixed models stand on.
class CFieldWorld : public IMvCharacterWorld
{
public:
    CFieldWorld(int kind, int level) : fieldKind(kind), fieldLevel(level), landBattle(FALSE)
    {
        SetCharacterWorld(this);
    }
    ~CFieldWorld() override { SetCharacterWorld(NULL); }
    int GetFieldKind() override { return fieldKind; }
    int GetFieldLevel() override { return fieldLevel; }
    BOOL IsLandBattleRunning() override { return landBattle; }

    int fieldKind;
    int fieldLevel;
    BOOL landBattle;
};

CCamera LookingFrom(const D3DXVECTOR4& eye, const D3DXVECTOR4& target)
{
    CCamera camera;
    const D3DXVECTOR4 up(0, 1, 0, 0);
    camera.SetLookAt(&eye, &target, &up);
    camera.SetNearFar(10.0f, 10000.0f);
    return camera;
}
}  // namespace

TEST(FixModelTest, TableRowsAndNumbersPastTheTable)
{
    struct
    {
        UINT number;
        BOOL inTable;
        DWORD model;
        DWORD texture;
        DWORD effect;
        DWORD point;
    } cases[] = {
        {0, TRUE, 0, 0, 1148, 0},
        {1, TRUE, 0x05000001, 0x050007D1, 680, 1},
        {2, TRUE, 0x05000002, 0x050007D2, 1148, 0},
        {51, TRUE, 0x05000033, 0x05000803, 694, 0},
        {612, TRUE, 0x05000264, 0x05000A34, 778, 0},
        {627, TRUE, 0x05000273, 0x05000A43, 1148, 0},
        {718, TRUE, 0x050002CE, 0x05000A9E, 958, 1},
        {735, TRUE, 0x050002DF, 0x05000AAF, 975, 1},
        {736, FALSE, 0, 0, 1148, 0},
        {0xFFFFFFFF, FALSE, 0, 0, 1148, 0},
    };
    for (const auto& c : cases)
    {
        SFixModelRow row;
        EXPECT_EQ(c.inTable, GetFixModelRow(c.number, &row)) << c.number;
        EXPECT_EQ(c.model, row.modelId) << c.number;
        EXPECT_EQ(c.texture, row.textureId) << c.number;
        EXPECT_EQ(c.effect, row.effectId) << c.number;
        EXPECT_EQ(c.point, row.effectPoint) << c.number;
        EXPECT_EQ(0xFFFFu, row.soundWord & 0xFFFF) << c.number;
    }
}

TEST(FixModelTest, NumberZeroStaysEmptyAndAFailedAcquireKeepsTheOldModel)
{
    CKitResources kit;
    kit.AddFixModel(1, TRUE);
    kit.AddFixModel(2, FALSE);  // its texture is missing
    CMvFixModel model;

    model.SetFixModel(0);
    EXPECT_EQ(NULL, model.GetModelData());
    EXPECT_TRUE(kit.acquired.empty());

    model.SetFixModel(1);
    ASSERT_EQ(kit.Find(0x05000001), model.GetModelData());
    EXPECT_EQ(kit.Find(0x050007D1), model.GetTexture());
    EXPECT_EQ(2, kit.Find(0x05000001)->m_refCount);  // the table's and the model's
    EXPECT_EQ((std::vector<std::string>{"1:05000001", "7:050007d1"}), kit.acquired);

    model.SetFixModel(2);
    EXPECT_EQ(2u, model.GetFixModel());
    EXPECT_EQ(kit.Find(0x05000001), model.GetModelData());
    EXPECT_EQ(kit.Find(0x050007D1), model.GetTexture());
    EXPECT_EQ(1, kit.Find(0x05000002)->m_refCount);  // taken and given back

    model.SetFixModel(736);
    EXPECT_EQ(kit.Find(0x05000001), model.GetModelData());
    EXPECT_EQ(4u, kit.acquired.size());  // nothing asked past the table
}

TEST(FixModelTest, FadingStopsAtThirtyPercentAndAtFull)
{
    CMvFixModel model;
    model.FadeOut(0.5f);
    model.Update(0.25f);
    EXPECT_NEAR(0.5f, model.GetAlpha(), 1e-6f);
    model.Update(10.0f);
    EXPECT_FLOAT_EQ(0.3f, model.GetAlpha());
    EXPECT_EQ(CMvFixModel::kFadeNone, model.GetFadeState());
    model.Update(10.0f);
    EXPECT_FLOAT_EQ(0.3f, model.GetAlpha());

    D3DXCOLOR fade;
    EXPECT_TRUE(model.GetFadeColor(&fade));
    EXPECT_FLOAT_EQ(0.3f, fade.a);
    EXPECT_FLOAT_EQ(1.0f, fade.r);

    model.FadeIn(1.0f);
    model.Update(5.0f);
    EXPECT_FLOAT_EQ(1.0f, model.GetAlpha());
    EXPECT_FALSE(model.GetFadeColor(&fade));

    // Set directly, any value from 0 goes; FadeInFrom clamps its start.
    model.SetAlpha(0.0f);
    EXPECT_FLOAT_EQ(0.0f, model.GetAlpha());
    model.FadeInFrom(2.0f, 1.5f);
    EXPECT_FLOAT_EQ(1.0f, model.GetAlpha());
    model.FadeInFrom(2.0f, -1.0f);
    EXPECT_FLOAT_EQ(0.0f, model.GetAlpha());
    model.Update(1.0f);
    EXPECT_FLOAT_EQ(0.5f, model.GetAlpha());
}

TEST(FixModelTest, CameraInsideHidesItUnlessTheModelIsWalkedInto)
{
    CKitResources kit;
    kit.AddFixModel(682, TRUE);
    kit.AddFixModel(2, TRUE);
    CFieldWorld field(1, 0);

    struct
    {
        const char* what;
        UINT number;
        D3DXVECTOR4 eye;
        D3DXVECTOR4 target;
        BOOL rules;  // SetOcclusionRules on a field of kind 1
        BOOL drawn;
    } cases[] = {
        {"eye inside 682", 682, D3DXVECTOR4(0, 100, -100, 1), D3DXVECTOR4(0, 100, 500, 1), FALSE, FALSE},
        {"near point inside 682", 682, D3DXVECTOR4(0, 100, -305, 1), D3DXVECTOR4(0, 100, 500, 1), FALSE, FALSE},
        {"eye outside 682", 682, D3DXVECTOR4(0, 100, -400, 1), D3DXVECTOR4(0, 100, -1000, 1), FALSE, TRUE},
        {"682 walked into on a field of kind 1", 682, D3DXVECTOR4(0, 100, -100, 1), D3DXVECTOR4(0, 100, 500, 1),
         TRUE, TRUE},
        {"2 on a field of kind 1, eye inside", 2, D3DXVECTOR4(0, 10, 0, 1), D3DXVECTOR4(0, 10, 500, 1), TRUE,
         FALSE},
    };
    for (const auto& c : cases)
    {
        CMvFixModel model;
        model.SetFixModel(c.number);
        if (c.rules)
            model.SetOcclusionRules(7);
        const CCamera camera = LookingFrom(c.eye, c.target);
        model.ApplyCameraRules(&camera);
        EXPECT_EQ(c.drawn, model.IsDrawn()) << c.what;
    }

    CMvFixModel walkedInto;
    walkedInto.SetFixModel(682);
    walkedInto.SetOcclusionRules(7);
    EXPECT_TRUE(walkedInto.IsSkippingInside());
    EXPECT_EQ(CMvFixModel::kOcclusionNone, walkedInto.GetOcclusionMode());
    EXPECT_EQ(7u, walkedInto.GetCharacterValue());
}

TEST(FixModelTest, ModelBetweenCameraAndTargetFadesOrThinsAtOnce)
{
    CKitResources kit;
    kit.AddFixModel(2, TRUE);
    CFieldWorld field(1, 0);
    CMvFixModel model;
    model.SetFixModel(2);
    model.SetOcclusionRules(0);
    ASSERT_EQ(CMvFixModel::kOcclusionFade, model.GetOcclusionMode());

    const CCamera blocked = LookingFrom(D3DXVECTOR4(0, 10, -300, 1), D3DXVECTOR4(0, 10, 300, 1));
    const CCamera clear = LookingFrom(D3DXVECTOR4(200, 10, -300, 1), D3DXVECTOR4(200, 10, 300, 1));
    // The target in front of the model: the model is behind it, no fade.
    const CCamera short_ = LookingFrom(D3DXVECTOR4(0, 10, -300, 1), D3DXVECTOR4(0, 10, -100, 1));
    model.ApplyCameraRules(&short_);
    EXPECT_EQ(CMvFixModel::kFadeNone, model.GetFadeState());
    model.ApplyCameraRules(&blocked);
    EXPECT_EQ(CMvFixModel::kFadeOut, model.GetFadeState());
    model.Update(0.2f);
    EXPECT_NEAR(0.6f, model.GetAlpha(), 1e-5f);
    model.Update(1.0f);
    EXPECT_FLOAT_EQ(0.3f, model.GetAlpha());
    model.ApplyCameraRules(&clear);
    EXPECT_EQ(CMvFixModel::kFadeIn, model.GetFadeState());
    model.Update(1.0f);
    EXPECT_FLOAT_EQ(1.0f, model.GetAlpha());

    // On a staged field a character in state 20 makes it thin at once.
    CFieldWorld staged(11, 3);
    CMvCharacter character;
    character.m_position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    character.m_direction = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    character.m_charaState = 20;
    CMvFixModel carried;
    carried.SetFixModel(2);
    carried.SetCharacter(&character);
    carried.SetOcclusionRules(0);
    ASSERT_EQ(CMvFixModel::kOcclusionAtOnce, carried.GetOcclusionMode());
    carried.ApplyCameraRules(&blocked);
    EXPECT_FLOAT_EQ(0.3f, carried.GetAlpha());
    carried.ApplyCameraRules(&clear);
    EXPECT_FLOAT_EQ(1.0f, carried.GetAlpha());
    carried.SetCharacter(NULL);
}

TEST(FixModelTest, RowOneEffectFollowsPointOneAndChangesAfterItsDelay)
{
    CKitResources kit;
    kit.AddFixModel(1, TRUE);
    kit.AddFixModel(2, TRUE);
    CFieldWorld field(11, 2);
    CRecordingEffects effects;
    CRecordingModelScene scene;
    scene.effectSystems[IModelScene::kGeneralEffects] = &effects;
    CMvCharacter character;
    character.m_position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    character.m_direction = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    character.m_charaState = 21;
    {
        CMvFixModel model;
        model.SetCharacter(&character);
        model.SetFixModel(1);
        EXPECT_TRUE(effects.created.empty());  // made by the first update
        model.Update(0.0f);
        ASSERT_EQ((std::vector<int>{680}), effects.created);
        CRecordingEffect* effect = effects.live[0];
        EXPECT_EQ(&model, dynamic_cast<CMvFixModel*>(effect->attachment));
        EXPECT_EQ(1, effect->point);
        EXPECT_EQ(1, effect->plays);
        EXPECT_FLOAT_EQ(1.0f, effect->matrix._11);
        model.Update(0.1f);
        EXPECT_EQ(1u, effects.created.size());

        // Thinned, hidden and shown again by the next update.
        model.SetAlpha(0.5f);
        EXPECT_FALSE(effect->visible);
        model.Update(0.1f);
        EXPECT_TRUE(effect->visible);
        model.HideEffect();
        EXPECT_FALSE(effect->visible);
        field.landBattle = TRUE;
        model.Update(0.1f);
        EXPECT_FALSE(effect->visible);  // kept hidden during the land battle
        field.landBattle = FALSE;

        // The effect of another row: the old one ends, is handed back after
        // three seconds, and the next update makes the new one.
        model.ChangeEffect(51);
        EXPECT_TRUE(effect->terminated);
        model.Update(2.0f);
        EXPECT_TRUE(effects.released.empty());
        model.Update(1.5f);
        EXPECT_EQ((std::vector<int>{680}), effects.released);
        model.Update(0.1f);
        EXPECT_EQ((std::vector<int>{680, 694}), effects.created);
        EXPECT_EQ(0, effects.live[0]->point);
        model.SetCharacter(NULL);
    }
    // The destructor hands the effect back.
    EXPECT_EQ((std::vector<int>{680, 694}), effects.released);

    // Without an effect row nothing is made, nor without a general effect
    // system.
    CMvFixModel plain;
    plain.SetFixModel(2);
    plain.Update(0.1f);
    EXPECT_EQ(2u, effects.created.size());
    scene.effectSystems[IModelScene::kGeneralEffects] = NULL;
    scene.effectSystems[IModelScene::kWakeEffects] = &effects;
    CMvFixModel withoutGeneral;
    withoutGeneral.SetFixModel(1);
    withoutGeneral.Update(0.1f);
    EXPECT_EQ(2u, effects.created.size());
}

TEST(FixModelTest, FollowsItsCharacterAndLetsGoOfIt)
{
    CKitResources kit;
    kit.AddFixModel(1, TRUE);
    CMvCharacter character;
    character.m_position = D3DXVECTOR4(120.0f, 3.0f, -40.0f, 1.0f);
    character.m_direction = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
    CMvFixModel* model = new CMvFixModel();
    character.AttachFixModel(model);
    model->SetCharacter(&character);
    model->SetFixModel(1);
    EXPECT_FLOAT_EQ(120.0f, model->GetWorldMatrix()._41);
    EXPECT_FLOAT_EQ(1.0f, model->GetWorldMatrix()._31);

    character.m_position.x = 150.0f;
    model->Update(0.1f);
    EXPECT_FLOAT_EQ(150.0f, model->GetWorldMatrix()._41);

    // Going away, the model tells its character to drop it.
    delete model;
    EXPECT_EQ(NULL, character.GetFixModel());
}

TEST(FixModelTest, CharacterInItsFixModelIsPickedByTheModelsBox)
{
    CKitResources kit;
    kit.AddFixModel(683, TRUE);
    CMvCharacter character;
    character.m_position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    character.m_direction = D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f);
    CMvFixModel model;
    model.SetCharacter(&character);
    model.SetFixModel(683);

    SPickShape shape;
    shape.kind = 0;
    shape.halfWidth = 30.0f;
    shape.height = 180.0f;
    shape.owner = &character;
    shape.fixModel = &model;
    // Beside the character's cylinder but inside the 683 box (half 250 wide).
    const D3DXVECTOR4 ray[2] = {D3DXVECTOR4(200, 300, -1000, 1), D3DXVECTOR4(0, 0, 1, 0)};
    const D3DXVECTOR4 outside[2] = {D3DXVECTOR4(260, 300, -1000, 1), D3DXVECTOR4(0, 0, 1, 0)};
    struct
    {
        int state;
        int hit;
    } cases[] = {{12, 1}, {34, 1}, {0, 0}, {20, 0}};
    for (const auto& c : cases)
    {
        character.m_charaState = c.state;
        EXPECT_EQ(c.hit, shape.HitTest(ray)) << "state " << c.state;
        EXPECT_EQ(0, shape.HitTest(outside)) << "state " << c.state;
    }
    shape.owner = NULL;
    character.m_charaState = 12;
    EXPECT_EQ(0, shape.HitTest(ray));
    model.SetCharacter(NULL);
}
