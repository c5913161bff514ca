// Instance dungeon, new town, world atlas and sea events of the character
// state channel: each sub-command at its minimum length with the edge-case
// values, the town's entry bound, and the conditional tails.
#include "tests/protocol/CharaStateGroupKit.h"

#include "protocol/CharaStateSubs.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace {

const CharaStateGroupReader kEvents = &CMvSocket::DecodeCharaStateEvent;

template <class T>
const T& As(const void* object)
{
    return *static_cast<const T*>(object);
}

void ExpectPosition(const D3DXVECTOR4& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(x, v.x);
    EXPECT_FLOAT_EQ(y, v.y);
    EXPECT_FLOAT_EQ(z, v.z);
    EXPECT_FLOAT_EQ(1.0f, v.w);
}

CWire WithPair(CWire w, uint32_t x, uint32_t z)
{
    MapPair(w, x, z);
    return w;
}

CWire TownBuild(int count, int records)
{
    CWire w = CharaState(CHS_NEW_TOWN_BUILD).U8(count);
    for (int i = 0; i < records; ++i)
        w.U16(100 + i).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6);
    return w;
}

CWire GoldRush(int count, int height)
{
    CWire w = CharaState(CHS_GOLD_RUSH_MARKERS).U8(count);
    for (int i = 0; i < 15; ++i) {
        w.U8(height);
        MapPair(w, 1 + static_cast<uint32_t>(i), 2);
    }
    return w;
}

} // namespace

TEST(CharaStateEvents, EachSubCommandAtItsMinimumLength)
{
    std::vector<SCharaStateRow> rows = {
        {"81 production", CharaState(CHS_DUNGEON_PRODUCTION).U32(0x01020304).U8(5), [](const void* o) {
             const auto& p = As<CInstanceDungeonProductionNotifyObj>(o);
             EXPECT_EQ(0x01020304u, p.GetValue());
             EXPECT_EQ(5, p.GetByte1());
             EXPECT_EQ(0, p.GetByte2());
             EXPECT_EQ(0u, p.GetId());
         }},
        {"114 production with second byte", CharaState(CHS_DUNGEON_PRODUCTION2).U32(7).U8(5).U8(6), [](const void* o) {
             EXPECT_EQ(5, As<CInstanceDungeonProductionNotifyObj>(o).GetByte1());
             EXPECT_EQ(6, As<CInstanceDungeonProductionNotifyObj>(o).GetByte2());
         }},
        {"82 time", CharaState(CHS_DUNGEON_TIME).U8(3).U32(0xFFFFFFFEu), [](const void* o) {
             EXPECT_EQ(3, As<CInstanceDungeonTimeNotifyObj>(o).GetByte());
             EXPECT_EQ(0xFFFFFFFEu, As<CInstanceDungeonTimeNotifyObj>(o).GetValue());
         }},
        {"112 time value", CharaState(CHS_DUNGEON_TIME_VALUE).U32(600), [](const void* o) {
             EXPECT_EQ(0, As<CInstanceDungeonTimeNotifyObj>(o).GetByte());
             EXPECT_EQ(600u, As<CInstanceDungeonTimeNotifyObj>(o).GetValue());
         }},
        {"83 hp: the wire gives the second value first", CharaState(CHS_DUNGEON_HP).U32(9).U8(8).U16(1).U16(2), [](const void* o) {
             const auto& hp = As<CInstanceDungeonHpNotifyObj>(o);
             EXPECT_EQ(9u, hp.GetValue());
             EXPECT_EQ(8, hp.GetByte());
             EXPECT_EQ(2, hp.GetShort1());
             EXPECT_EQ(1, hp.GetShort2());
         }},
        {"109 caution sign-extended", CharaState(CHS_DUNGEON_CAUTION).U8(0xFF),
         [](const void* o) { EXPECT_EQ(0xFFFFFFFFu, As<CInstanceDungeonCautionNotifyObj>(o).GetValue()); }},
        {"110 key flag", CharaState(CHS_DUNGEON_KEY_FLAG_110).U8(0x81),
         [](const void* o) { EXPECT_EQ(0x81, As<CInstanceDungeonKeyFlagNotifyObj>(o).GetKeyFlag()); }},
        {"111 key flag", CharaState(CHS_DUNGEON_KEY_FLAG_111).U8(1),
         [](const void* o) { EXPECT_EQ(1, As<CInstanceDungeonKeyFlagNotifyObj>(o).GetKeyFlag()); }},
        {"113 gimmick", CharaState(CHS_DUNGEON_GIMMICK).U32(1).U32(0x80000000u), [](const void* o) {
             EXPECT_EQ(1u, As<CInstanceDungeonGimmickChangeNotifyObj>(o).GetValue1());
             EXPECT_EQ(0x80000000u, As<CInstanceDungeonGimmickChangeNotifyObj>(o).GetValue2());
         }},
        {"84 one record", CharaState(CHS_NEW_TOWN_BUILD).U8(1).U16(5).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6), [](const void* o) {
             const auto& town = As<CNewTownObjectBuildNotifyObj>(o);
             EXPECT_EQ(1u, town.GetCount());
             CNewTownObjectBuildNotifyObj::SEntry e = {};
             ASSERT_EQ(1, town.GetEntry(0, e));
             EXPECT_EQ(5, e.objectId);
             EXPECT_EQ(1, e.value1);   // b
             EXPECT_EQ(2, e.value2);   // c
             EXPECT_EQ(3, e.value3);   // d
             EXPECT_EQ(5, e.pair[0]);  // e
             EXPECT_EQ(6, e.pair[1]);  // f
             EXPECT_EQ(4, e.last);     // g
         }},
        {"84 count -1", CharaState(CHS_NEW_TOWN_BUILD).U8(0xFF), [](const void* o) {
             const auto& town = As<CNewTownObjectBuildNotifyObj>(o);
             EXPECT_EQ(0xFFFFFFFFu, town.GetCount());
             CNewTownObjectBuildNotifyObj::SEntry e = {};
             ASSERT_EQ(1, town.GetEntry(0, e));
             EXPECT_EQ(0, e.objectId);
         }},
        {"122 count 3 still reads fifteen records", GoldRush(3, 200), [](const void* o) {
             const auto& markers = As<CGoldRushMapMarkerNotifyObj>(o);
             EXPECT_EQ(3, markers.count);
             ExpectPosition(markers.positions[0], 10.0f, 200.0f, 20.0f);
             ExpectPosition(markers.positions[14], 150.0f, 200.0f, 20.0f);
         }},
        {"123 triangle", WithPair(WithPair(WithPair(CharaState(CHS_ATLAS_TRIANGLE), 1, 2), 3, 4), 0xFFFFFF, 0), [](const void* o) {
             const auto& t = As<CWorldAtlasTriangleNotifyObj>(o);
             ExpectPosition(t.corners[0], 10.0f, 0.0f, 20.0f);
             ExpectPosition(t.corners[1], 30.0f, 0.0f, 40.0f);
             ExpectPosition(t.corners[2], -10.0f, 0.0f, 0.0f);
         }},
        {"126 atlantis", WithPair(CharaState(CHS_ATLANTIS_POSITION).U8(2).U32(77), 5, 6), [](const void* o) {
             const auto& a = As<CAtlantisPositionNotifyObj>(o);
             EXPECT_EQ(2, a.byte1);
             EXPECT_EQ(77u, a.value);
             ExpectPosition(a.position, 50.0f, 0.0f, 60.0f);
         }},
        {"131 phenomena", WithPair(CharaState(CHS_PHENOMENA).U8(1).U32(2), 3, 4).U32(5).U8(6), [](const void* o) {
             const auto& p = As<CPhenomenaNotifyObj>(o);
             EXPECT_EQ(1, p.byte1);
             EXPECT_EQ(2u, p.value1);
             ExpectPosition(p.position, 30.0f, 0.0f, 40.0f);
             EXPECT_EQ(5u, p.value2);
             EXPECT_EQ(6, p.byte2);
         }},
        {"132 phenomena hint", CharaState(CHS_PHENOMENA_HINT).U32(44),
         [](const void* o) { EXPECT_EQ(44u, As<CPhenomenaHintNotifyObj>(o).value); }},
        {"152 lore", WithPair(CharaState(CHS_LORE_152).U16(0xBEEF).U32(3), 7, 8).U8(9), [](const void* o) {
             const auto& l = As<CLoreNotifyObj>(o);
             EXPECT_EQ(0xBEEF, l.short1);
             EXPECT_EQ(3u, l.value);
             ExpectPosition(l.position, 70.0f, 0.0f, 80.0f);
             EXPECT_EQ(9, l.byte1);
         }},
        {"157 lore", WithPair(CharaState(CHS_LORE_157).U16(1).U32(2), 0, 0).U8(3),
         [](const void* o) { EXPECT_EQ(3, As<CLoreNotifyObj>(o).byte1); }},
        {"153 relief", CharaState(CHS_RELIEF_RESCUE).U8(1).U32(2).U32(3), [](const void* o) {
             const auto& r = As<CReliefRescueParamNotifyObj>(o);
             EXPECT_EQ(1, r.byte1);
             EXPECT_EQ(2u, r.value1);
             EXPECT_EQ(3u, r.value2);
         }},
        {"155 fantasy sea", WithPair(CharaState(CHS_FANTASY_SEA_INFO).U8(0x11).U32(5).U8(0x22), 1, 1), [](const void* o) {
             const auto& s = As<CFantasySeaInfoNotifyObj>(o);
             EXPECT_EQ(0x11, s.halves[0]);
             EXPECT_EQ(0x22, s.halves[1]);
             EXPECT_EQ(5u, s.value);
             ExpectPosition(s.position, 10.0f, 0.0f, 10.0f);
             EXPECT_EQ(0, s.byte1);
         }},
        {"156 fantasy sea value", CharaState(CHS_FANTASY_SEA_VALUE).U8(0x33), [](const void* o) {
             EXPECT_EQ(0x33, As<CFantasySeaInfoNotifyObj>(o).byte1);
             EXPECT_EQ(0u, As<CFantasySeaInfoNotifyObj>(o).value);
         }},
        {"143 arctic permit from 0x80", CharaState(CHS_ARCTIC_PERMIT).U8(0x80),
         [](const void* o) { EXPECT_EQ(1u, As<CArcticPermitNotifyObj>(o).permit); }},
        {"143 arctic permit from 0", CharaState(CHS_ARCTIC_PERMIT).U8(0),
         [](const void* o) { EXPECT_EQ(0u, As<CArcticPermitNotifyObj>(o).permit); }},
        {"166 sailor item bytes read little-endian", CharaState(CHS_SAILOR_ITEM).U8(1).U8(2).U8(3).U8(4),
         [](const void* o) { EXPECT_EQ(0x04030201u, As<CSailorItemNotifyObj>(o).value); }},
        {"167 flagged production zeroes its tail", CharaState(CHS_PURSUIT_PRODUCTION).U32(0x55).U8(1), [](const void* o) {
             const auto& p = As<CPursuitProductionMpdelNotifyObj>(o);
             EXPECT_EQ(0x55u, p.value);
             EXPECT_EQ(1, p.flag);
             EXPECT_EQ(0, p.byte1);
             EXPECT_EQ(0, p.short1);
             EXPECT_EQ(0, p.value2);
             EXPECT_EQ(0, p.value3);
             EXPECT_EQ(0, p.byte2);
         }},
        {"167 production with its tail", CharaState(CHS_PURSUIT_PRODUCTION).U32(1).U8(0).U8(2).U16(3).U32(0xFFFFFFFCu).U32(5).U8(6),
         [](const void* o) {
             const auto& p = As<CPursuitProductionMpdelNotifyObj>(o);
             EXPECT_EQ(0, p.flag);
             EXPECT_EQ(2, p.byte1);
             EXPECT_EQ(3, p.short1);
             EXPECT_EQ(-4, p.value2);
             EXPECT_EQ(5, p.value3);
             EXPECT_EQ(6, p.byte2);
         }},
    };
    RunMinimumLengthRows(kEvents, rows);
}

TEST(CharaStateEvents, MessageLengthsOfTheFixedLayouts)
{
    // The minimum lengths the layouts give, so a row built one field short
    // cannot pass unnoticed.
    struct {
        int sub;
        int length;
        CWire message;
    } rows[] = {
        {CHS_GOLD_RUSH_MARKERS, 108, GoldRush(0, 0)},
        {CHS_ATLAS_TRIANGLE, 20, WithPair(WithPair(WithPair(CharaState(CHS_ATLAS_TRIANGLE), 0, 0), 0, 0), 0, 0)},
        {CHS_PHENOMENA, 18, WithPair(CharaState(CHS_PHENOMENA).U8(0).U32(0), 0, 0).U32(0).U8(0)},
        {CHS_FANTASY_SEA_INFO, 14, WithPair(CharaState(CHS_FANTASY_SEA_INFO).U8(0).U32(0).U8(0), 0, 0)},
        {CHS_PURSUIT_PRODUCTION, 19, CharaState(CHS_PURSUIT_PRODUCTION).U32(0).U8(0).U8(0).U16(0).U32(0).U32(0).U8(0)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.length, row.message.Length()) << row.sub;
        CCharaStateGroupSocket socket(kEvents);
        EXPECT_EQ(kMsgOk, socket.Decode(row.message.Str())) << row.sub;
        EXPECT_EQ(kMsgShort, socket.Decode(row.message.Cut(row.length - 1))) << row.sub;
    }
}

TEST(CharaStateEvents, NewTownEntryBound)
{
    struct {
        const char* name;
        int count;
        int records;
        int result;
    } rows[] = {
        {"50 entries", 50, 50, kMsgOk},
        {"51 entries", 51, 51, kMsgCountTooLarge},
        {"127 entries", 127, 0, kMsgCountTooLarge},
        {"3 entries, 2 records", 3, 2, kMsgShort},
        {"count 0, records ignored", 0, 1, kMsgOk},
        {"count -128", 0x80, 0, kMsgOk},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCharaStateGroupSocket socket(kEvents);
        EXPECT_EQ(row.result, socket.Decode(TownBuild(row.count, row.records).Str(), [&](const void* o) {
            const auto& town = As<CNewTownObjectBuildNotifyObj>(o);
            EXPECT_EQ(static_cast<uint32_t>(static_cast<int8_t>(row.count)), town.GetCount());
            CNewTownObjectBuildNotifyObj::SEntry e = {};
            EXPECT_EQ(1, town.GetEntry(49, e));
            EXPECT_EQ(row.count == 50 ? 149 : 0, e.objectId);
        }));
        EXPECT_EQ(row.result == kMsgOk ? 1u : 0u, socket.capture.raised.size());
    }
}

TEST(CharaStateEvents, ConditionalTailsNeedTheirBytes)
{
    // 114 needs its second byte, 82 its leading byte; 167 with flag 0 needs
    // all 19 bytes.
    struct {
        const char* name;
        CWire message;
    } rows[] = {
        {"114 without its second byte", CharaState(CHS_DUNGEON_PRODUCTION2).U32(1).U8(2)},
        {"82 as long as 112", CharaState(CHS_DUNGEON_TIME).U32(1)},
        {"167 flag 0 with 18 bytes", CharaState(CHS_PURSUIT_PRODUCTION).U32(0).U8(0).U8(0).U16(0).U32(0).U32(0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCharaStateGroupSocket socket(kEvents);
        EXPECT_EQ(kMsgShort, socket.Decode(row.message.Str()));
        EXPECT_TRUE(socket.capture.raised.empty());
    }
}
