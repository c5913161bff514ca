// The new character record: its packed look and the look the models take,
// its equipment look from the item look table, its skill lists, and the
// 108-byte create request built from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scenes/records/ItemAppearanceTable.h"
#include "data/DataFileNames.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "protocol/CharacterMessages.h"
#include "tests/login/CharaMakeBlock.h"
#include "world/GameCore.h"

namespace
{

class CharaMakeParamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (GetGameCore() == NULL)
            m_ownCore.reset(new CGameCore);
        CItemAppearanceTable& items = GetItemAppearanceTable();
        items.ClearItemAppearances();
        GetGameCore()->SetItemAppearances(&items);
        const SItemAppearance known[] = {{10010, 10, 0}, {110020, 20, 0}, {210030, 30, 0}, {310040, 40, 0}, {410050, 50, 0}};
        for (const SItemAppearance& record : known)
            items.AddRecord(new SItemAppearance(record));

        CCharaMakeBlock b;
        b.Byte(0, 1).Byte(1, 1);
        b.Pair(10, 0, 0).Pair(10, 1, 3);
        b.Pair(11, 3, 2).Pair(11, 0, 1);
        b.Byte(12, 1).Byte(12, 2);
        b.Pair(13, 1, 5).Pair(13, 0, 0);
        b.Color(14, 0x00C89678, 0).Color(14, 0x00112233, 0x00445566);
        b.Color(15, 0x003C2814, 0x00010203);
        GetCharaSelectData().Reset();
        const std::vector<uint8_t> bytes = b.Bytes();
        GetCharaSelectData().SetMakeData((int)bytes.size(), bytes.data());
    }
    void TearDown() override
    {
        GetCharaSelectData().Reset();
        GetItemAppearanceTable().ClearItemAppearances();
    }

    std::unique_ptr<CGameCore> m_ownCore;
};

std::vector<uint8_t> Range(const void* bytes, size_t from, size_t to)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    return std::vector<uint8_t>(p + from, p + to);
}

}  // namespace

TEST_F(CharaMakeParamTest, PackedLookTakesTheChosenEntries)
{
    CCharaMakeParam param;
    param.SetStyleIndex(1);        // body type 1, body model 3
    param.SetColorAIndex(1);       // (17, 34, 51 / 68, 85, 102)
    param.SetPartATypeIndex(1);    // type 2
    param.SetPartAVariantIndex(0); // body type 1's first variant: 5
    param.SetPartBIndex(0);        // body model 3's first part B: 2
    BYTE packed[CCharaMakeParam::kLookBytes];
    memset(packed, 0xCC, sizeof packed);
    param.GetPackedLook(packed);
    EXPECT_EQ((std::vector<uint8_t>{3, 17, 34, 51, 68, 85, 102, 2, 5, 2, 0x3C, 0x28, 0x14, 1, 2, 3, 0}),
              Range(packed, 0, sizeof packed));

    SCharaLook look;
    param.GetLook(look);
    EXPECT_EQ(3, look.entries[0].index);
    EXPECT_EQ((std::vector<uint8_t>{17, 34, 51, 0xFF}), Range(&look.entries[0].red, 0, 4));
    EXPECT_EQ(2005, look.entries[1].index);
    EXPECT_EQ(0xFF, look.entries[1].fourth);
    EXPECT_EQ(2, look.entries[2].index);
    EXPECT_EQ((std::vector<uint8_t>{0x3C, 0x28, 0x14, 0xFF}), Range(&look.entries[2].red, 0, 4));
    EXPECT_TRUE(look.entries[3].IsEmpty());
}

TEST_F(CharaMakeParamTest, EquipmentLookTakesEachItemsLookIdByClass)
{
    struct Row
    {
        const char* what;
        DWORD fields[CCharaMakeParam::kEquipFields];
        WORD entries[SCharaEquipLook::kEntries];
    };
    const Row rows[] = {
        {"nothing equipped", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"class 2 only", {0, 0, 0, 210030, 0}, {0, 0, 30, 0, 0, 0}},
        {"every class and the fixed item", {10010, 110020, 310040, 210030, 410050}, {10, 20, 30, 40, 50, 0}},
        {"an item the table does not know", {10099, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        CCharaMakeParam param;
        for (int f = 0; f < CCharaMakeParam::kEquipFields; ++f)
            param.SetEquipItem(f, row.fields[f]);
        SCharaEquipLook look;
        look.entries[0].index = 77;  // cleared first
        param.GetEquipLook(look);
        for (int e = 0; e < SCharaEquipLook::kEntries; ++e)
        {
            EXPECT_EQ(row.entries[e], look.entries[e].index) << row.what << " entry " << e;
            EXPECT_EQ(0xFF, look.entries[e].red) << row.what;
        }
    }
    WORD lookId = 9;
    EXPECT_FALSE(FindItemLookId(10099, lookId));
    EXPECT_EQ(0, lookId);
    EXPECT_TRUE(FindItemLookId(310040, lookId));
    EXPECT_EQ(40, lookId);
    EXPECT_EQ(CCharaMakeParam::EQUIP_CLASS2, CCharaMakeParam::GetEquipFieldOfClass(CCharaMakeParam::GetItemClass(210030)));
    EXPECT_EQ(-1, CCharaMakeParam::GetEquipFieldOfClass(4));
}

TEST_F(CharaMakeParamTest, SkillListsKeepOnlyWholePairs)
{
    CCharaMakeParam param;
    param.SetNationSkill(0, 500, 0);
    param.SetNationSkill(1, 501, 2);
    param.SetNationSkill(2, 0, 3);
    param.SetJobSkill(1, 600, 1);
    param.SetJobSkill(4, 601, 1);
    CList<CCharaMakeSkill> skills;
    param.GetNationSkills(skills);
    ASSERT_EQ(1, (int)skills.GetCount());
    EXPECT_EQ(501u, skills.GetHead().skillId);
    param.GetJobSkills(skills);
    EXPECT_EQ(2, (int)skills.GetCount());
    param.GetAllSkills(skills);
    ASSERT_EQ(3, (int)skills.GetCount());
    EXPECT_EQ(600u, skills.GetHead().skillId);
    EXPECT_EQ(501u, skills.GetTail().skillId);
}

TEST_F(CharaMakeParamTest, CreateRequestRecordIsLaidOutAsTheServerReadsIt)
{
    CCharaMakeParam param;
    param.SetNation(0x0102);
    param.SetJob(0x0304);
    param.SetStyleIndex(1);
    param.SetColorAIndex(1);
    param.SetEquipItem(CCharaMakeParam::EQUIP_CLASS2, 210030);
    param.SetEquipItem(CCharaMakeParam::EQUIP_FIXED, 410050);
    // 60 UTF-8 bytes: 20 three-byte characters.
    param.SetName(std::wstring(20, L'\xAC00').c_str());

    SCharaMakeRecord record;
    memset(&record, 0xCC, sizeof record);
    GetCharaSelectData().BuildCreateRequest(record, param);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&record);
    EXPECT_EQ((std::vector<uint8_t>{0xEA, 0xB0, 0x80}), Range(bytes, 0, 3));
    EXPECT_EQ((std::vector<uint8_t>{0xEA, 0xB0, 0x80}), Range(bytes, 57, 60));
    EXPECT_EQ(0, bytes[60]) << "the name's terminator";
    EXPECT_EQ(1, bytes[64]) << "body type of style 1";
    EXPECT_EQ(0x02, bytes[65]) << "nation's low byte";
    EXPECT_EQ(0x0304, *reinterpret_cast<const uint16_t*>(bytes + 66));
    EXPECT_EQ((std::vector<uint8_t>{3, 17, 34, 51, 68, 85, 102}), Range(bytes, 68, 75));
    EXPECT_EQ(0, bytes[84]) << "the look's last byte";
    // Only the class-2 item goes out, at offset 100; the fixed item stays home.
    const uint32_t* values = reinterpret_cast<const uint32_t*>(bytes + 88);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 210030, 0}), std::vector<uint32_t>(values, values + 5));

    // A name longer than the field is cut to whole characters inside it.
    param.SetName(std::wstring(40, L'\xAC00').c_str());
    GetCharaSelectData().BuildCreateRequest(record, param);
    EXPECT_EQ(0, bytes[63]);
    EXPECT_EQ(0, bytes[SCharaMakeRecord::kNameBytes - 1]);
    EXPECT_EQ(0xEA, bytes[60]);
}

TEST(CharaItemLookTableTest, TheGeneratedItemTableGivesTheScenariosItemsTheirLooks)
{
    // The login tree beside the program holds the scenario's item table.
    CString path;
    ASSERT_TRUE(GetDataFileName(65, path));
    CItemAppearanceTable table;
    ASSERT_TRUE(table.LoadFrom(path)) << (LPCSTR)path;
    const struct
    {
        DWORD item;
        BOOL known;
        WORD look;
    } rows[] = {{10010, TRUE, 10}, {110021, TRUE, 21}, {210031, TRUE, 31}, {310040, TRUE, 40}, {410050, TRUE, 50},
                {10099, FALSE, 0}};
    for (const auto& row : rows)
    {
        const SItemAppearance* record = table.FindItemAppearance(row.item);
        EXPECT_EQ(row.known, record != NULL) << row.item;
        EXPECT_EQ(row.look, record != NULL ? record->appearance : 0) << row.item;
    }
    table.ClearItemAppearances();
    EXPECT_TRUE(table.FindItemAppearance(10010) == NULL);
}
