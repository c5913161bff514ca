// The login, character list and character reply objects at their edges, and
// the map coordinate and direction helpers.
#include <cmath>

#include <gtest/gtest.h>

#include "protocol/MapCoordinates.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/LoginObjects.h"

TEST(LoginObjectsTest, DefaultsAndIndexedGettersStayInsideTheirArrays)
{
    const CGameCharacterNotifyObj list;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(-1, list.GetListValue(i)) << i;
    EXPECT_EQ(-1, list.GetListValue(4));
    EXPECT_EQ(0, list.GetCharacters().GetSize());
    EXPECT_EQ(0u, list.GetValue1());
    EXPECT_EQ(0u, list.GetValue7());

    CLoadNotifyObj load;
    uint8_t bytes[24];
    for (int i = 0; i < 24; ++i)
        bytes[i] = static_cast<uint8_t>(i + 1);
    load.SetSettingList(bytes, 24);
    EXPECT_EQ(1, load.GetSettingByte(24));    // modulo 24: the first byte
    EXPECT_EQ(2, load.GetSettingByte(25));
    EXPECT_EQ(24, load.GetSettingByte(-1));
    load.SetEntry(5, 9, L"Last", L"L");
    load.SetEntry(6, 9, L"Beyond", L"B");      // stores nothing
    EXPECT_EQ(9, load.GetEntryByte(5));
    EXPECT_EQ(0, load.GetEntryByte(6));
    EXPECT_TRUE(load.GetEntryName(6).IsEmpty());
    EXPECT_TRUE(load.GetEntryTag(6).IsEmpty());
    EXPECT_EQ(0, load.GetEntryByte(-1));
    EXPECT_EQ(0.0f, load.GetFloat(4));

    CCharaSkillNotifyObj skills;
    EXPECT_EQ(nullptr, skills.GetEntry(0));    // beyond the count
    CCharaSkillNotifyObj::SSkillEntry entry = {7, -3, 1, 2, 99};
    ASSERT_TRUE(skills.AddEntry(entry));
    ASSERT_NE(nullptr, skills.GetEntry(0));
    EXPECT_EQ(-3, skills.GetEntry(0)->value);
    EXPECT_EQ(nullptr, skills.GetEntry(1));
    EXPECT_EQ(nullptr, skills.GetEntry(-1));
    for (int i = 1; i < CCharaSkillNotifyObj::kMaxSkills; ++i)
        ASSERT_TRUE(skills.AddEntry(entry));
    EXPECT_FALSE(skills.AddEntry(entry));      // the 200 are full
    EXPECT_EQ(200u, skills.GetCount());
    EXPECT_EQ(nullptr, skills.GetEntry(200));

    CCharaWantedPersonNotifyObj wanted;
    wanted.SetPerson(4, 55, L"Fifth", 3);
    wanted.SetPerson(5, 66, L"Sixth", 4);      // stores nothing
    EXPECT_EQ(55u, wanted.GetPersonId(4));
    EXPECT_EQ(0u, wanted.GetPersonId(5));
    EXPECT_TRUE(wanted.GetPersonName(5).IsEmpty());
    EXPECT_EQ(0, wanted.GetWantedValue(5));
    EXPECT_EQ(0u, wanted.GetPersonId(-1));
    wanted.SetCount(9);
    EXPECT_EQ(5, wanted.GetCount());

    CGameCharacterInfo info;
    info.SetName(nullptr);
    EXPECT_TRUE(info.GetName().IsEmpty());
    uint8_t look[20];
    for (int i = 0; i < 20; ++i)
        look[i] = static_cast<uint8_t>(0x10 + i);
    info.SetBodyLook(look, 20);                // at most 17 kept
    EXPECT_EQ(0x20, info.GetBodyLook()[16]);
    const uint16_t ids[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    info.SetEquipment(ids, 8);                 // at most 6 kept
    EXPECT_EQ(6, info.GetEquipmentCount());
    EXPECT_EQ(0, info.GetEquipmentId(6));
    EXPECT_EQ(0, info.GetLookByte(3));

    const CResultNotifyObj result;
    EXPECT_EQ(0xFFFF, result.GetSequence());
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(-1, CServerMessageNotifyObj().GetDisplayValue());
    EXPECT_EQ(-1, CCharaChargeItemNotifyObj().GetValue());
    EXPECT_EQ(-1, CQuickSlotUseNotifyObj::CItem().byte4);
    EXPECT_EQ(2u, CCharaDoActionNotifyObj().GetKind());
}

TEST(LoginObjectsTest, CopiesOwnTheirBlocksAndReplaceTheirLists)
{
    CCharaDoActionNotifyObj empty;
    CCharaDoActionNotifyObj target;
    target.Allocate(3);
    target = empty;                            // count 0: no block
    EXPECT_EQ(0u, target.GetCount());
    EXPECT_EQ(nullptr, target.GetEntries());

    CCharaDoActionNotifyObj two;
    two.Allocate(2);
    two.SetEntry(1, 301, -4);
    {
        CCharaDoActionNotifyObj copy(two);
        ASSERT_EQ(2u, copy.GetCount());
        EXPECT_NE(two.GetEntries(), copy.GetEntries());
        EXPECT_EQ(-4, copy.GetEntry(1)->value);
    }
    EXPECT_EQ(301u, two.GetEntry(1)->actionId);   // the copy's end left this block intact
    EXPECT_EQ(nullptr, two.GetEntry(2));

    CGameCharacterMakingNotifyObj making;
    const char data[5] = {1, 2, 3, 4, 5};
    making.SetData(data, 5);
    CGameCharacterMakingNotifyObj* copy = new CGameCharacterMakingNotifyObj(making);
    EXPECT_NE(making.GetData(), copy->GetData());
    delete copy;
    EXPECT_EQ(5, making.GetData()[4]);
    making = CGameCharacterMakingNotifyObj();
    EXPECT_EQ(0u, making.GetSize());
    EXPECT_EQ(nullptr, making.GetData());

    CGameCharacterNotifyObj listA;
    CGameCharacterInfo one;
    one.SetId(1);
    listA.GetCharacters().Add(one);
    listA.GetCharacters().Add(one);
    CGameCharacterNotifyObj listB;
    CGameCharacterInfo other;
    other.SetId(9);
    listB.GetCharacters().Add(other);
    listB.SetListValue(2, 44);
    listA = listB;
    ASSERT_EQ(1, listA.GetCharacters().GetSize());
    EXPECT_EQ(9u, listA.GetCharacters()[0].GetId());
    EXPECT_EQ(44, listA.GetListValue(2));

    CCharaItemNotifyObj items;
    CCharaItemNotifyObj::SItem item = {{1, 2, 3, 4, 5, 6, 7, 8}};
    items.GetItems().AddTail(item);
    items.GetItems().AddTail(item);
    CCharaItemNotifyObj fewer;
    item.values[0] = 77;
    fewer.GetItems().AddTail(item);
    fewer.GetChargeItems().SetValue(12);
    items = fewer;
    ASSERT_EQ(1, items.GetItems().GetCount());
    EXPECT_EQ(77u, items.GetItems().GetHead().values[0]);
    EXPECT_EQ(12, items.GetChargeItems().GetValue());

    CLoadNotifyObj load;
    load.AddId(5);
    load.SetEntry(0, 1, L"Name", L"Tag");
    CLoadNotifyObj loadCopy;
    loadCopy.AddId(8);
    loadCopy.AddId(9);
    loadCopy = load;
    ASSERT_EQ(1, loadCopy.GetIds().GetSize());
    EXPECT_EQ(5, loadCopy.GetIds()[0]);
    EXPECT_EQ(L"Name", std::wstring(static_cast<const wchar_t*>(loadCopy.GetEntryName(0))));

    CQuickSlotNotifyObj slots;
    CQuickSlotNotifyObj::CItem a;
    a.id = 5;
    a.kind = 2;
    a.word = 9;
    slots.GetList().Add(a);
    EXPECT_EQ(1, slots.Find(5, 2));
    EXPECT_EQ(0, slots.Find(5, 3));
    EXPECT_EQ(0, slots.Find(2, 5));
}

TEST(MapCoordinatesTest, MapValuesScaleByTenAndDirectionCodesAreTwoDegreeSteps)
{
    D3DXVECTOR4 p(0, 0, 0, 0);
    MapToWorldPosition3D(&p, 12, -3, 2147483647);
    EXPECT_FLOAT_EQ(120.0f, p.x);
    EXPECT_FLOAT_EQ(-30.0f, p.y);
    EXPECT_FLOAT_EQ(21474836480.0f, p.z);
    EXPECT_FLOAT_EQ(1.0f, p.w);
    float s = 0.0f;
    MapToWorldScalar(&s, -7);
    EXPECT_FLOAT_EQ(-70.0f, s);

    struct SRow {
        int code;
        float x, z;
    } rows[] = {
        {0, 0.0f, -1.0f}, {45, 1.0f, 0.0f}, {-45, -1.0f, 0.0f}, {-90, 0.0f, 1.0f},
        {90, 0.0f, 1.0f},      // wraps round to -90
        {15, 0.5f, -0.8660254f}, {-128, 0.9702957f, 0.2419219f},   // -128 is code 52: 104 degrees
    };
    for (const SRow& row : rows) {
        D3DXVECTOR4 d(9, 9, 9, 9);
        DirectionFromByte(&d, row.code);
        EXPECT_NEAR(row.x, d.x, 1e-5f) << row.code;
        EXPECT_EQ(0.0f, d.y) << row.code;
        EXPECT_NEAR(row.z, d.z, 1e-5f) << row.code;
        EXPECT_EQ(0.0f, d.w) << row.code;
    }
    for (int code = -128; code < 128; ++code) {
        const int8_t byte = static_cast<int8_t>(code);
        D3DXVECTOR4 d;
        DirectionFromByte(&d, &byte);
        EXPECT_NEAR(1.0f, std::sqrt(d.x * d.x + d.z * d.z), 1e-5f) << code;
        // The vector's code is the code again.
        if (code > -90 && code < 90)
            EXPECT_EQ(code, DirectionToByte(d.x, d.z)) << code;
    }
}
