// A character's look from the 17-byte packed record, and a body without a
// model of its own taking the body of its sex (body id AND 1).
#include <gtest/gtest.h>

#include "engine/model/ModelData.h"
#include "models/character/CharaLook.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelResources.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelResources.h"

TEST(CharaLookPackedTest, PackedLookFillsTheFirstThreeEntries)
{
    const BYTE packed[kPackedLookSize] = {0x2C, 10, 20, 30, 0, 0, 0, 3, 7, 41, 50, 60, 70, 0, 0, 0, 0x01};
    SCharaLook look;
    look.entries[3].index = 99;
    look.SetFromPacked(packed);
    const struct
    {
        WORD index;
        BYTE red, green, blue, fourth;
    } rows[] = {
        {0x012C, 10, 20, 30, 255},    // body p16 x 256 + p0
        {3007, 0xFF, 0xFF, 0xFF, 255},  // part A p7 x 1000 + p8; its colour stays as it was
        {41, 50, 60, 70, 255},          // part B
        {99, 0xFF, 0xFF, 0xFF, 0xFF},   // untouched
        {0, 0xFF, 0xFF, 0xFF, 0xFF},
    };
    for (int i = 0; i < SCharaLook::kEntries; ++i) {
        SCOPED_TRACE(i);
        const SCharaLookEntry& e = look.entries[i];
        EXPECT_EQ(rows[i].index, e.index);
        EXPECT_EQ(rows[i].red, e.red);
        EXPECT_EQ(rows[i].green, e.green);
        EXPECT_EQ(rows[i].blue, e.blue);
        EXPECT_EQ(rows[i].fourth, e.fourth);
    }
}

TEST(CharaLookPackedTest, ABodyWithoutAModelUsesTheBodyOfItsSex)
{
    CKitTables tables("samples/tables/66_first.bin", "samples/tables/67_body7_no_model.bin");
    ASSERT_TRUE(tables.IsLoaded()) << "no generated sample tables";
    ASSERT_EQ(0xFFFF, tables.Get().GetBodyModel(7));
    CRecordingModelResources resources;
    resources.ProvideEverything(TRUE);
    CMvCharacterModel model(TRUE);
    model.SetBody(7);
    ASSERT_TRUE(model.GetModelData() != NULL);
    // The sample's body i has model 500 + i: body 1's.
    EXPECT_EQ(501u | kResIdCharaModel, model.GetModelData()->m_id);
    EXPECT_EQ(1, model.GetBodyId());
}
