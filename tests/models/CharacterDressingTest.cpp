// Dressing a character model from the scenario's looks on the kit's part
// tables, with a recording resource manager: what is acquired at once, what
// is requested (models kind 1, textures kind 7, cloth kind 3), when loading
// ends, and the appearance rules of the part slots.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/model/ModelData.h"
#include "models/character/MvCharacterModel.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelResources.h"

namespace
{
UINT M(UINT number) { return number | kResIdCharaModel; }
UINT T(UINT number) { return number | kResIdCharaTexture; }
UINT C(UINT number) { return number | kResIdClothSim; }

std::set<UINT> Requested(const CRecordingModelResources& r, UINT kind)
{
    std::vector<UINT> ids = r.RequestedIds(kind);
    return std::set<UINT>(ids.begin(), ids.end());
}

// One scenario character: body, face, second part, costume, head gear,
// equipment 4, hands and right-hand item (0: not set).
struct SLook
{
    const char* name;
    int body, face, second, costume, headGear, equip4, hands, item;
    int storedBody;
    UINT bodyModel;
    std::set<UINT> models;    // requested, kind 1
    std::set<UINT> textures;  // requested, kind 7
    std::set<UINT> acquired;  // acquired at once, kind 1
};

void Dress(CMvCharacterModel& model, const SLook& look)
{
    model.SetBody(look.body);
    const int parts[6] = {look.face, look.second, look.costume, look.headGear, look.equip4, look.hands};
    for (UINT slot = 0; slot < 6; ++slot)
        if (parts[slot] != 0)
            model.SetPart(slot, parts[slot]);
    if (look.item != 0)
        model.SetHandItem(look.item, 0);
}

// A world model of body 0 on a manager that has every model and texture.
struct CBody0
{
    CBody0() : model(TRUE)
    {
        resources.ProvideEverything(TRUE);
        model.SetBody(0);
    }
    CRecordingModelResources resources;
    CMvCharacterModel model;
};

std::set<UINT> Acquired(const CRecordingModelResources& r, UINT kind)
{
    std::set<UINT> ids;
    for (const CRecordingModelResources::SCall& c : r.calls)
        if (c.op == 'A' && c.kind == kind)
            ids.insert(c.id);
    return ids;
}
}  // namespace

TEST(CharacterDressingTest, ScenarioLooksRequestTheirPartsAndLoadingEndsWhenAllAreIn)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    const SLook looks[] = {
        // Head gear 21 (kind 1) makes slot 1 reload with its alternative
        // variant; costume 11 (costume kind 1) leaves equipment 4 empty.
        {"Aldo", 0, 1000, 1, 11, 21, 30, 40, 50, 0, M(910),
         {M(1000), M(1001), M(1100), M(1101), M(1301), M(1500), M(1501), M(1502)},
         {T(1001), T(1100), T(1101), T(1201), T(1301), T(1502)},
         {M(910), M(1201), M(1600)}},
        // Body 239: face 21003 shows variants 2 and 3, equipment 30 takes the
        // costume's bits 6-7 (3).
        {"Cato", 239, 21003, 2, 13, 20, 30, 40, 0, 239, M(939),
         {M(5002), M(5003), M(5101), M(5300), M(5403), M(5500), M(5501), M(5502)},
         {T(5003), T(5101), T(5203), T(5300), T(5403), T(5502)},
         {M(939), M(5203)}},
        // Body 2 has no model: the default body of its sex, stored as 0.
        {"Fen", 2, 2000, 2, 10, 0, 0, 40, 0, 0, M(910),
         {M(1000), M(1001), M(1101), M(1500), M(1501), M(1502)},
         {T(1001), T(1101), T(1200), T(1502)},
         {M(910), M(1200)}},
    };
    for (const SLook& look : looks) {
        SCOPED_TRACE(look.name);
        CRecordingModelResources resources;
        resources.ProvideEverything(TRUE);
        CMvCharacterModel model(TRUE);
        model.SetBody(look.body);
        // The body model is there at once.
        ASSERT_TRUE(model.GetModelData() != NULL);
        EXPECT_EQ(look.bodyModel, model.GetModelData()->m_id);
        EXPECT_EQ(look.storedBody, model.GetBodyId());
        Dress(model, look);
        EXPECT_EQ(look.models, Requested(resources, kResModel));
        EXPECT_EQ(look.textures, Requested(resources, kResCharaTexture));
        EXPECT_EQ(look.acquired, Acquired(resources, kResModel));
        // Loading stays set until every requester is idle.
        ASSERT_TRUE(resources.HasPending());
        model.Update(0.0f);
        EXPECT_TRUE(model.GetLoadingFlag());
        EXPECT_TRUE(model.IsLoading());
        resources.CompleteAll();
        model.Update(0.0f);
        EXPECT_FALSE(model.GetLoadingFlag());
        // The first update after that takes the bounds of every part: the
        // made-up part models are 20 + (id & 0xFF) high.
        D3DXVECTOR4 lo, hi;
        model.GetBoundingBox(&lo, &hi);
        float top = 0.0f;
        for (UINT k = 0; k < CMvCharacterModel::kSlotCount; ++k) {
            CDXModelDataBase* data = model.GetPart(k)->GetModelData();
            if (data != NULL && data->GetBoxMax().y > top)
                top = data->GetBoxMax().y;
        }
        EXPECT_GT(top, 0.0f);
        EXPECT_FLOAT_EQ(top, hi.y);
        EXPECT_FLOAT_EQ(-10.0f, lo.x);
    }
}

TEST(CharacterDressingTest, AppearanceRulesOfThePartSlots)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";

    {
        SCOPED_TRACE("a failed part stays empty and loading still ends");
        CRecordingModelResources resources;
        resources.ProvideEverything(TRUE);
        resources.Fail(kResModel, M(1300));
        CMvCharacterModel model(TRUE);
        model.SetBody(0);
        model.SetPart(3, 20);
        resources.CompleteAll();
        model.Update(0.0f);
        EXPECT_FALSE(model.GetLoadingFlag());
        EXPECT_TRUE(model.GetPart(3)->GetModelData() == NULL);
        EXPECT_TRUE(model.GetPart(3)->GetTexture() != NULL);
        EXPECT_EQ(20, model.GetPartId(3));
    }
    {
        SCOPED_TRACE("head gear of kind 2 empties slot 1; kind 0 brings it back");
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(1, 1);
        resources.CompleteAll();
        ASSERT_TRUE(model.GetPart(1)->GetModelData() != NULL);
        model.SetPart(3, 22);
        EXPECT_TRUE(model.GetPart(1)->GetModelData() == NULL);
        resources.ClearCalls();
        model.SetPart(3, 20);
        EXPECT_EQ(std::set<UINT>({M(1100), M(1300)}), Requested(resources, kResModel));
    }
    {
        SCOPED_TRACE("head gear with bit 13 loads the base face");
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(0, 2005);  // variants 2 (far) and 1 (near)
        EXPECT_EQ(std::set<UINT>({M(1002), M(1001)}), Requested(resources, kResModel));
        resources.CompleteAll();
        resources.ClearCalls();
        model.SetPart(3, 23);  // replaces the face: face 2000's variants 0 and 1
        EXPECT_EQ(std::set<UINT>({M(1000), M(1001), M(1303)}), Requested(resources, kResModel));
        EXPECT_EQ(2005, model.GetPartId(0));
    }
    {
        SCOPED_TRACE("a costume with equal bits 6-11 reloads nothing");
        std::vector<BYTE> parts = CKitTables::ReadParts();
        // Costume 12 takes costume 11's flags (costume kind 1, bits 6-7 = 1).
        ASSERT_TRUE(CKitTables::PatchPart(&parts, 2, 12, 8, {0x40, 0x01}));
        CKitTables patched(parts, CKitTables::ReadBodies());
        ASSERT_TRUE(patched.IsLoaded());
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(4, 31);
        model.SetPart(2, 11);
        resources.CompleteAll();
        resources.ClearCalls();
        model.SetPart(2, 12);
        // Only the costume itself: its model at once, its texture and cloth.
        EXPECT_EQ(std::set<UINT>(), Requested(resources, kResModel));
        EXPECT_EQ(std::set<UINT>({M(1202)}), Acquired(resources, kResModel));
        resources.ClearCalls();
        model.SetPart(2, 13);  // other bits: slot 4 is loaded again
        EXPECT_EQ(std::set<UINT>({M(1401)}), Requested(resources, kResModel));
    }
    {
        SCOPED_TRACE("the player's parts load at once inside the immediate-loading bracket");
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        {
            CImmediateLoading immediate;
            model.SetPart(3, 20);
            model.SetPart(5, 40);
        }
        EXPECT_EQ(std::vector<BOOL>({FALSE, TRUE}), resources.asyncHistory);
        EXPECT_FALSE(resources.HasPending());
        EXPECT_FALSE(model.IsLoading());
        EXPECT_TRUE(model.GetPart(3)->GetModelData() != NULL);
        EXPECT_TRUE(model.GetPart(5)->GetModelData() != NULL);
    }
    {
        SCOPED_TRACE("after the texture, cloth numbers c, b, a are asked, each missing one skipped");
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(2, 12);  // variant 2: cloth numbers 7048, 7049, 7050
        resources.CompleteAll();
        EXPECT_EQ(std::vector<UINT>({T(1202), T(1202)}), resources.RequestedIds(kResCharaTexture));
        EXPECT_EQ(std::vector<UINT>({C(7050), C(7049), C(7048)}), resources.RequestedIds(kResClothSim));
        model.Update(0.0f);
        EXPECT_FALSE(model.GetLoadingFlag());
    }
}

TEST(CharacterDressingTest, BrokenPartRecordsStayInsideTheirRecords)
{
    {
        SCOPED_TRACE("a colour count of 15 writes only the five entries the record holds");
        CKitTables kit("broken/tables/66_colour_count_15.bin", NULL);
        ASSERT_TRUE(kit.IsLoaded()) << "no generated broken part table";
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetHandItem(52, 0);
        for (UINT s = 0; s < 5; ++s) {
            // Colour entry s of the kit's item 52 names colour slot s.
            const BYTE first[3] = {(BYTE)((s + 1) * 53), (BYTE)((s + 1) * 97 + 40), (BYTE)((s + 1) * 151 + 80)};
            EXPECT_FLOAT_EQ(first[0] / 255.0f, model.GetColorSlot(s, 0).r) << "slot " << s;
            EXPECT_FLOAT_EQ(first[2] / 255.0f, model.GetColorSlot(s, 0).b) << "slot " << s;
        }
        for (UINT s = 5; s < CMvCharacterModel::kColorSlotCount; ++s) {
            EXPECT_FLOAT_EQ(1.0f, model.GetColorSlot(s, 0).r) << "slot " << s;
            EXPECT_FLOAT_EQ(1.0f, model.GetColorSlot(s, 1).g) << "slot " << s;
        }
    }
    {
        SCOPED_TRACE("a colour slot of 200 is skipped");
        CKitTables kit("broken/tables/66_colour_slot_200.bin", NULL);
        ASSERT_TRUE(kit.IsLoaded());
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(5, 40);
        for (UINT s = 0; s < CMvCharacterModel::kColorSlotCount; ++s)
            EXPECT_FLOAT_EQ(1.0f, model.GetColorSlot(s, 0).r) << "slot " << s;
    }
    {
        SCOPED_TRACE("a cloth count of 9 asks only the three numbers of the entry");
        CKitTables kit(NULL, "broken/tables/67_cloth_count_9.bin");
        ASSERT_TRUE(kit.IsLoaded());
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(2, 12);
        resources.CompleteAll();
        EXPECT_EQ(std::vector<UINT>({C(7050), C(7049), C(7048)}), resources.RequestedIds(kResClothSim));
    }
    {
        SCOPED_TRACE("a missing third hand: no texture, no cloth, the slot keeps its model");
        CKitTables kit(NULL, "broken/tables/67_missing_variant.bin");
        ASSERT_TRUE(kit.IsLoaded());
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(5, 40);
        EXPECT_EQ(std::set<UINT>({M(1500), M(1501)}), Requested(resources, kResModel));
        EXPECT_TRUE(Requested(resources, kResCharaTexture).empty());
        EXPECT_EQ(40, model.GetPartId(5));
    }
    {
        SCOPED_TRACE("a missing variant clears its slot");
        // Hands 40 made to show variant 2 first, which the broken body table lacks.
        std::vector<BYTE> parts = CKitTables::ReadParts();
        ASSERT_TRUE(CKitTables::PatchPart(&parts, 5, 40, 0, {2, 0}));
        CKitTables kit(parts, CKitTables::ReadBodies("broken/tables/67_missing_variant.bin"));
        ASSERT_TRUE(kit.IsLoaded());
        CBody0 body0;
        CRecordingModelResources& resources = body0.resources;
        CMvCharacterModel& model = body0.model;
        model.SetPart(5, 40);
        EXPECT_EQ(-1, model.GetPartId(5));
        EXPECT_TRUE(Requested(resources, kResModel).empty());
        EXPECT_FALSE(model.IsLoading());
    }
}
