// Character, ship and field state objects and the sea battle field objects:
// defaults, bounded indexed access, the outline record kinds, the bounded
// lookups and the derived attack value.
#include <gtest/gtest.h>

#include "protocol/objects/BattleFieldObjects.h"
#include "protocol/objects/CharaStateObjects.h"

namespace {

typedef uint8_t OutlineRecord[CCharaOutlineNotifyObj::kRecordBytes];

void PutLe16(OutlineRecord& record, int offset, uint16_t v)
{
    record[offset] = static_cast<uint8_t>(v);
    record[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(OutlineRecord& record, int offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        record[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

TEST(StateObjects, DefaultsOfTheCatalogue)
{
    CFieldNotifyObj field;
    EXPECT_EQ(7, field.GetByte2());
    EXPECT_EQ(-1, field.GetSigned());
    EXPECT_EQ(0, field.GetValues().GetSize());
    EXPECT_FALSE(field.IsSuccess());
    EXPECT_EQ(0xFFFF, field.GetSequence());

    CEffectNotifyObj effect;
    EXPECT_EQ(1148u, effect.GetEffectId());
    EXPECT_EQ(1.0f, effect.GetPosition().w);

    CNotifyItemDB itemDb;
    EXPECT_EQ(1u, itemDb.GetValue1());

    CCharaActionNotifyObj action;
    EXPECT_EQ(1.0f, action.GetPosition().w);
    EXPECT_EQ(0.0f, action.GetDirection().w);
}

TEST(StateObjects, IndexedGettersStayInsideTheirArrays)
{
    CCharaStatusNotifyObj status;
    for (int i = 0; i < 3; ++i)
        status.SetThreeBytes(i, static_cast<uint8_t>(10 + i));
    status.SetThreeBytes(3, 99);   // ignored
    struct { int index; int expected; } rows[] = {{0, 10}, {2, 12}, {3, 0}, {-1, 0}, {200, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(r.expected, status.GetThreeBytes(r.index)) << r.index;

    CBFInfoNotifyObj info;
    for (int i = 0; i < 5; ++i)
        info.SetValues(i, 100 + i);
    info.SetBytes(0, 1);
    info.SetBytes(1, 2);
    EXPECT_EQ(104u, info.GetValues(4));
    EXPECT_EQ(0u, info.GetValues(5));
    EXPECT_EQ(2, info.GetBytes(1));
    EXPECT_EQ(0, info.GetBytes(2));

    CCharaActionNotifyObj action;
    CCharaActionNotifyObj::SEntry entry = {7, 8};
    action.SetEntry(2, entry);
    CCharaActionNotifyObj::SEntry out = {1, 1};
    EXPECT_TRUE(action.GetEntry(2, out));
    EXPECT_EQ(7u, out.value);
    out = {1, 1};
    EXPECT_FALSE(action.GetEntry(3, out));
    EXPECT_EQ(1u, out.value);
}

TEST(StateObjects, PackedValuesOfStatusAndShip)
{
    CCharaStatusNotifyObj status;
    status.SetPacked(0x00005000);   // bits 12 and 14
    EXPECT_EQ(5u, status.GetPackedBits());
    status.SetItem17(4, 0xFF);
    EXPECT_EQ(0x7Fu, status.GetItem17Number());
    EXPECT_TRUE(status.GetItem17Flag());

    CShipNotifyObj ship;
    ship.SetPackedExtra(0x05);
    EXPECT_EQ(5u, ship.GetExtraNumber());
    EXPECT_FALSE(ship.GetExtraFlag());
    D3DXVECTOR4 point(9, 9, 9, 9);
    EXPECT_TRUE(ship.GetCoursePoint(0, point));
    EXPECT_EQ(1.0f, point.w);
    EXPECT_FALSE(ship.GetCoursePoint(3, point));
}

TEST(StateObjects, SalvageFlagIsSetOnlyByAPositiveByte)
{
    struct { uint8_t byte; uint32_t flag; } rows[] = {{0x00, 0}, {0x01, 1}, {0x7F, 1}, {0x80, 0}, {0xFF, 0}};
    for (const auto& r : rows) {
        CSalvageNotifyObj salvage;
        salvage.SetFlagFromByte(r.byte);
        EXPECT_EQ(r.flag, salvage.GetFlag()) << int(r.byte);
        EXPECT_EQ(0u, salvage.GetId());
    }
}

TEST(StateObjects, OutlineRecordOfEachKind)
{
    // Kind 2, a position: little-endian coordinates, direction code 45 (90
    // degrees), scalars scaled to world units, the no-position flag from the
    // second coordinate.
    OutlineRecord record = {};
    record[0] = 2;
    record[1] = 20;
    PutLe32(record, 2, 3);
    PutLe32(record, 6, 0x80000000u);
    PutLe32(record, 10, static_cast<uint32_t>(-4));
    record[14] = 9;
    record[15] = 45;
    PutLe16(record, 16, 2);
    PutLe16(record, 18, static_cast<uint16_t>(-1));
    PutLe16(record, 20, static_cast<uint16_t>(-7));
    CCharaOutlineNotifyObj outline;
    outline.SetFromRecord(1234, record);
    EXPECT_EQ(1234u, outline.GetId());
    EXPECT_TRUE(outline.IsPosition());
    const CCharaOutlineNotifyObj::SPosition& pos = outline.GetPositionRecord();
    EXPECT_EQ(1u, pos.noPosition);
    EXPECT_EQ(30.0f, pos.position.x);
    EXPECT_EQ(-40.0f, pos.position.z);
    EXPECT_EQ(1.0f, pos.position.w);
    EXPECT_NEAR(1.0f, pos.direction.x, 1e-6);
    EXPECT_NEAR(0.0f, pos.direction.z, 1e-6);
    EXPECT_EQ(20.0f, pos.scalar1);
    EXPECT_EQ(-10.0f, pos.scalar2);
    EXPECT_EQ(9, pos.value1);
    EXPECT_EQ(-7, pos.value2);

    PutLe32(record, 6, 5);
    outline.SetFromRecord(1234, record);
    EXPECT_EQ(0u, outline.GetPositionRecord().noPosition);
    EXPECT_EQ(50.0f, outline.GetPositionRecord().position.y);

    // Kind 1, a ship: the two ids get classes 10 and 11.
    OutlineRecord ship = {};
    ship[0] = 1;
    PutLe16(ship, 2, 0x0203);
    for (int i = 4; i <= 11; ++i)
        ship[i] = static_cast<uint8_t>(i);
    PutLe16(ship, 12, 42);
    PutLe16(ship, 14, 0);
    PutLe16(ship, 16, 0xBEEF);
    outline.SetFromRecord(77, ship);
    EXPECT_TRUE(outline.IsShip());
    EXPECT_EQ(0x0203, outline.GetShipLook().shipType);
    EXPECT_EQ(4, outline.GetShipLook().bytes[0]);
    EXPECT_EQ(11, outline.GetShipLook().bytes[7]);
    EXPECT_EQ(1000042u, outline.GetShipLook().firstId);
    EXPECT_EQ(0u, outline.GetShipLook().secondId);
    EXPECT_EQ(0xBEEF, outline.GetShipLook().value);

    // Kind 0, a character: packed look, six equipment ids, three bytes.
    OutlineRecord chara = {};
    chara[0] = 0;
    for (int i = 0; i < 17; ++i)
        chara[2 + i] = static_cast<uint8_t>(0x40 + i);
    for (int slot = 0; slot < 6; ++slot)
        PutLe16(chara, 20 + 2 * slot, static_cast<uint16_t>(0x100 + slot));
    chara[32] = 1;
    chara[33] = 2;
    chara[34] = 3;
    outline.SetFromRecord(5, chara);
    EXPECT_TRUE(outline.IsCharacter());
    EXPECT_EQ(0x40, outline.GetPackedLook()[0]);
    EXPECT_EQ(0x50, outline.GetPackedLook()[16]);
    EXPECT_EQ(0x105, outline.GetEquipId(5));
    EXPECT_EQ(0, outline.GetEquipId(6));
    EXPECT_EQ(3, outline.GetTrailing(2));

    CCharaOutlineNotifyObj copy;
    copy = outline;
    EXPECT_EQ(5u, copy.GetId());
    EXPECT_EQ(0x103, copy.GetEquipId(3));
    EXPECT_EQ(0x0203, copy.GetShipLook().shipType);
}

TEST(BattleFieldObjects, InfoLookupSearchesOnlyTheStoredEntries)
{
    CBFInfoNotifyObj info;
    info.SetEntry(0, 5, 50);
    info.SetEntry(1, 6, 60);
    info.SetEntry(2, 5, 51);   // the duplicate key: the first entry wins
    info.SetEntry(29, 9, 90);

    struct { uint32_t count; uint32_t key; int32_t expected; } rows[] = {
        {0, 5, -1},      // no entries used: nothing is read
        {1, 6, -1},      // the second entry is not in use
        {3, 5, 50},
        {3, 6, 60},
        {3, 7, -1},
        {30, 9, 90},
        {200, 9, 90},    // a count above the table: only its 30 entries are searched
        {200, 8, -1},
    };
    for (const auto& r : rows) {
        info.SetEntryCount(r.count);
        EXPECT_EQ(r.expected, info.Lookup(r.key)) << r.count << "/" << r.key;
    }

    CBFInfoNotifyObj copy;
    copy = info;
    EXPECT_EQ(90, copy.Lookup(9));
}

TEST(BattleFieldObjects, ReconnectionLookupSearchesOnlyTheStoredShips)
{
    CBFReconnectionNotifyObj snapshot;
    snapshot.EditShip(0)->id = 100;
    snapshot.EditShip(0)->nibble = 3;
    snapshot.EditShip(29)->id = 200;
    snapshot.EditShip(29)->nibble = 0xF;
    EXPECT_EQ(nullptr, snapshot.EditShip(30));

    struct { uint32_t count; uint32_t id; int32_t expected; } rows[] = {
        {0, 100, -1}, {1, 100, 3}, {29, 200, -1}, {30, 200, 15}, {0xFFFFFFFFu, 200, 15}, {255, 300, -1},
    };
    for (const auto& r : rows) {
        snapshot.SetShipCount(r.count);
        EXPECT_EQ(r.expected, snapshot.Lookup(r.id)) << r.count << "/" << r.id;
    }

    CBFMineNotifyObj mine;
    mine.SetValues(0, 11);
    snapshot.GetMines().AddTail(mine);
    CBFReconnectionNotifyObj copy;
    copy = snapshot;
    snapshot.GetMines().RemoveAll();
    ASSERT_EQ(1, copy.GetMines().GetCount());
    EXPECT_EQ(11u, copy.GetMines().GetHead().GetValues(0));
}

TEST(BattleFieldObjects, AttackRemainingNeverBelowZero)
{
    struct { uint8_t a, b, c; uint32_t expected; } rows[] = {
        {5, 3, 4, 0}, {10, 3, 4, 3}, {7, 3, 4, 0}, {255, 255, 255, 0}, {255, 0, 0, 255},
    };
    for (const auto& r : rows) {
        CBFAttackDataNotifyObj sea;
        sea.SetA(r.a);
        sea.SetB(r.b);
        sea.SetC(r.c);
        EXPECT_EQ(r.expected, sea.GetRemaining()) << int(r.a) << " " << int(r.b) << " " << int(r.c);
        CHBFAttackDataNotifyObj harbor;
        harbor.SetA(r.a);
        harbor.SetB(r.b);
        harbor.SetC(r.c);
        EXPECT_EQ(r.expected, harbor.GetRemaining());
    }
}

TEST(BattleFieldObjects, GanadorSetterIgnoresAnIndexAboveFour)
{
    CGanadorEffectDataNotifyObj ganador;
    ganador.SetEffectValue(44, 4);
    ganador.SetEffectValue(55, 5);
    ganador.SetEffectValue(66, -1);
    const uint32_t expected[5] = {0, 0, 0, 0, 44};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], ganador.GetEffectValues()[i]) << i;
    // The object's fields after the array are untouched too.
    EXPECT_EQ(0, ganador.GetByte1());
    ganador.SetText(nullptr);
    EXPECT_TRUE(ganador.GetText().IsEmpty());
}
