// The part-table lookups the character models use, on the kit's tables:
// body records and models, the option map as the costume carry table, and
// lookups outside the tables that find nothing.
#include <gtest/gtest.h>

#include "models/character/MvCharacterModel.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelResources.h"

TEST(PartTableLookupTest, BodiesOptionsAndLookupsOutsideTheTables)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    const CCharaPartTables& tables = kit.Get();
    ASSERT_EQ(&tables, GetCharaPartTables());

    struct SBody
    {
        WORD id;
        BOOL hasRecord;
        WORD model;
    } bodies[] = {
        {0, TRUE, 910},   {1, TRUE, 911},    {2, TRUE, 0xFFFF},  // no model of its own: 65535
        {239, TRUE, 939}, {300, FALSE, 0xFFFF},                   // past the 118 rows
    };
    for (const SBody& b : bodies) {
        EXPECT_EQ(b.hasRecord, tables.GetBodyRecord(b.id) != NULL) << "body " << b.id;
        EXPECT_EQ(b.model, tables.GetBodyModel(b.id)) << "body " << b.id;
    }

    struct SOption
    {
        WORD key;
        int mode;
        BOOL allowed;
    } options[] = {
        {10, 0, TRUE}, {10, 1, TRUE},   // value 0: always
        {11, 0, FALSE}, {11, 1, TRUE},  // value 1: mode 1 only
        {23, 1, FALSE},                 // value 2: never
        {99, 0, TRUE},                  // no value: allowed
    };
    for (const SOption& o : options)
        EXPECT_EQ(o.allowed, tables.IsOptionAllowed(o.key, o.mode)) << "key " << o.key << " mode " << o.mode;

    EXPECT_TRUE(tables.FindPart(2, 11) != NULL);
    EXPECT_TRUE(tables.FindPart(7, 11) == NULL);
    EXPECT_TRUE(tables.FindPart(-1, 11) == NULL);
    EXPECT_TRUE(tables.GetBodyPartEntry(0, 2, 5) != NULL);
    EXPECT_TRUE(tables.GetBodyPartEntry(0, 2, 6) == NULL);
    EXPECT_TRUE(tables.GetBodyPartEntry(0, 7, 0) == NULL);
    EXPECT_TRUE(tables.GetBodyPartEntry(300, 2, 0) == NULL);
}

TEST(PartTableLookupTest, WithoutTablesAModelTakesNoBodyAndNoPart)
{
    const CCharaPartTables* previous = GetCharaPartTables();
    SetCharaPartTables(NULL);
    {
        CRecordingModelResources resources;
        resources.ProvideEverything(TRUE);
        CMvCharacterModel model(TRUE);
        model.SetBody(0);
        EXPECT_EQ(-1, model.GetBodyId());
        EXPECT_TRUE(model.GetModelData() == NULL);
        model.SetPart(3, 20);
        EXPECT_TRUE(resources.RequestedIds(kResModel).empty());
        EXPECT_EQ(0u, resources.CountCalls('A', kResModel));
        EXPECT_TRUE(model.GetSlotRecord(3) == NULL);
        EXPECT_FALSE(model.IsLoading());
    }
    SetCharaPartTables(previous);
}
