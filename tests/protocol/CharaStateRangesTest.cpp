// Pirates-war and monster ranges and parameters of the character state
// channel: each sub-command at its minimum length, the defaults of the values
// a message does not carry, and the mode- and kind-dependent lengths.
#include "tests/protocol/CharaStateGroupKit.h"

#include "protocol/CharaStateSubs.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace {

const CharaStateGroupReader kRanges = &CMvSocket::DecodeCharaStateRange;

template <class T>
const T& As(const void* object)
{
    return *static_cast<const T*>(object);
}

uint32_t Signed(int32_t v) { return static_cast<uint32_t>(v); }

struct SExpectedRange {
    int32_t a;
    float b, c, d, e, f;
};

void ExpectPiratesRange(const void* o, uint32_t kind, const SExpectedRange& x)
{
    const auto& r = As<CPiratesWarRangeNotifyObj>(o);
    EXPECT_EQ(kind, r.rangeKind);
    EXPECT_EQ(x.a, r.a);
    EXPECT_FLOAT_EQ(x.b, r.rangeVector.x);
    EXPECT_FLOAT_EQ(x.c, r.rangeVector.y);
    EXPECT_FLOAT_EQ(x.d, r.rangeVector.z);
    EXPECT_FLOAT_EQ(1.0f, r.rangeVector.w);
    EXPECT_FLOAT_EQ(x.e, r.e);
    EXPECT_FLOAT_EQ(x.f, r.f);
    EXPECT_EQ(0u, r.GetId());
}

void ExpectMonsterRange(const void* o, const SExpectedRange& x, int32_t g, float h)
{
    const auto& r = As<CMonsterRangeNotifyObj>(o);
    EXPECT_EQ(0xC1, r.monsterKind);
    EXPECT_EQ(0xFEu, r.monsterByte);
    EXPECT_EQ(x.a, r.a);
    EXPECT_FLOAT_EQ(x.b, r.rangeVector.x);
    EXPECT_FLOAT_EQ(x.c, r.rangeVector.y);
    EXPECT_FLOAT_EQ(x.d, r.rangeVector.z);
    EXPECT_FLOAT_EQ(1.0f, r.rangeVector.w);
    EXPECT_FLOAT_EQ(x.e, r.e);
    EXPECT_FLOAT_EQ(x.f, r.f);
    EXPECT_EQ(g, r.g);
    EXPECT_FLOAT_EQ(h, r.h);
}

CWire Monster(int sub)
{
    return CharaState(sub).U8(0xC1).U8(0xFE);
}

} // namespace

TEST(CharaStateRanges, EachSubCommandAtItsMinimumLength)
{
    std::vector<SCharaStateRow> rows = {
        {"144 A alone", CharaState(CHS_PIRATES_WAR_RANGE_144).U8(0x90).U32(5),
         [](const void* o) { ExpectPiratesRange(o, 0x90, {5, 0, 0, 0, 0, 0}); }},
        {"145 B C D unscaled", CharaState(CHS_PIRATES_WAR_RANGE_145).U8(1).U32(Signed(-3)).U32(4).U32(5),
         [](const void* o) { ExpectPiratesRange(o, 1, {-1, -3.0f, 4.0f, 5.0f, 0, 0}); }},
        {"146 E alone", CharaState(CHS_PIRATES_WAR_RANGE_146).U8(2).U32(7),
         [](const void* o) { ExpectPiratesRange(o, 2, {-1, 0, 0, 0, 7.0f, 0}); }},
        {"147 F alone", CharaState(CHS_PIRATES_WAR_RANGE_147).U8(3).U32(Signed(-8)),
         [](const void* o) { ExpectPiratesRange(o, 3, {-1, 0, 0, 0, 0, -8.0f}); }},
        {"148 all six", CharaState(CHS_PIRATES_WAR_RANGE_148).U8(4).U32(1).U32(2).U32(3).U32(4).U32(5).U32(6),
         [](const void* o) { ExpectPiratesRange(o, 4, {1, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}); }},
        {"149 action flag", CharaState(CHS_PIRATES_WAR_ACTION_FLAG).U32(0x01020304).U16(0xFFFF), [](const void* o) {
             EXPECT_EQ(0x01020304u, As<CPiratesWarActionFlagNotifyObj>(o).value1);
             EXPECT_EQ(0xFFFFu, As<CPiratesWarActionFlagNotifyObj>(o).value2);
         }},
        {"150 mode 2 in 8 bytes", CharaState(CHS_PIRATES_WAR_PARAM).U8(2).U32(9).U8(8), [](const void* o) {
             const auto& p = As<CPiratesWarParamNotifyObj>(o);
             EXPECT_EQ(2, p.mode);
             EXPECT_EQ(9u, p.value1);
             EXPECT_EQ(8, p.byte1);
             EXPECT_EQ(0, p.shorts[0]);
             EXPECT_EQ(0u, p.values[3]);
         }},
        {"150 mode 3 in 40 bytes",
         CharaState(CHS_PIRATES_WAR_PARAM).U8(3).U32(1).U8(2).U16(3).U16(4).U16(5).U16(6).U8(7).U32(8).U8(9).U8(10).U8(11)
             .U32(12).U32(13).U32(14).U32(15),
         [](const void* o) {
             const auto& p = As<CPiratesWarParamNotifyObj>(o);
             EXPECT_EQ(3, p.mode);
             EXPECT_EQ(3, p.shorts[0]);
             EXPECT_EQ(5, p.shorts[2]);
             EXPECT_EQ(6, p.short4);
             EXPECT_EQ(7, p.byte2);
             EXPECT_EQ(8u, p.value2);
             EXPECT_EQ(9, p.byte3);
             EXPECT_EQ(11, p.byte5);
             EXPECT_EQ(12u, p.values[0]);
             EXPECT_EQ(15u, p.values[3]);
         }},
        {"159 A alone", Monster(CHS_MONSTER_RANGE_159).U32(5),
         [](const void* o) { ExpectMonsterRange(o, {5, 0, 0, 0, 0, 0}, -1, -1.0f); }},
        {"160 B C D", Monster(CHS_MONSTER_RANGE_160).U32(Signed(-3)).U32(2).U32(1),
         [](const void* o) { ExpectMonsterRange(o, {-1, -3.0f, 2.0f, 1.0f, 0, 0}, -1, -1.0f); }},
        {"161 E leaves G and H at -1", Monster(CHS_MONSTER_RANGE_161).U32(6),
         [](const void* o) { ExpectMonsterRange(o, {-1, 0, 0, 0, 6.0f, 0}, -1, -1.0f); }},
        {"162 F alone", Monster(CHS_MONSTER_RANGE_162).U32(7),
         [](const void* o) { ExpectMonsterRange(o, {-1, 0, 0, 0, 0, 7.0f}, -1, -1.0f); }},
        {"163 all eight", Monster(CHS_MONSTER_RANGE_163).U32(1).U32(2).U32(3).U32(4).U32(5).U32(6).U32(7).U32(Signed(-2)),
         [](const void* o) { ExpectMonsterRange(o, {1, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}, 7, -2.0f); }},
        {"164 kind 1 carries four fields", CharaState(CHS_MONSTER_PARAM).U8(1).U32(100).U32(200).U8(3), [](const void* o) {
             const auto& p = As<CMonsterParamNotifyObj>(o);
             EXPECT_EQ(1, p.kind);
             EXPECT_EQ(100u, p.charaId);
             EXPECT_EQ(200u, p.value);
             EXPECT_EQ(3, p.byte1);
             EXPECT_EQ(0u, p.values[0]);
         }},
        {"164 kind 17 fills four of eight", CharaState(CHS_MONSTER_PARAM).U8(17).U32(1).U32(2).U8(3).U32(10).U32(11).U32(12).U32(13),
         [](const void* o) {
             const auto& p = As<CMonsterParamNotifyObj>(o);
             EXPECT_EQ(10u, p.values[0]);
             EXPECT_EQ(13u, p.values[3]);
             for (int i = 4; i < CMonsterParamNotifyObj::kValues; ++i)
                 EXPECT_EQ(0u, p.values[i]) << i;
         }},
        {"164 kind 6 fills all eight", CharaState(CHS_MONSTER_PARAM).U8(6).U32(1).U32(2).U8(3).U32(10).U32(11).U32(12).U32(13)
             .U32(14).U32(15).U32(16).U32(17),
         [](const void* o) { EXPECT_EQ(17u, As<CMonsterParamNotifyObj>(o).values[7]); }},
        {"168 gunpowder", CharaState(CHS_GUNPOWDER_PARAM).U8(9).U32(1).U32(2).U32(3).U32(0xFFFFFFFFu), [](const void* o) {
             const auto& p = As<CGunPowderParamNotifyObj>(o);
             EXPECT_EQ(9, p.byte1);
             EXPECT_EQ(1u, p.values[0]);
             EXPECT_EQ(0xFFFFFFFFu, p.values[3]);
         }},
    };
    // The lengths the layouts give, so a row one field short is caught.
    const int lengths[] = {7, 15, 7, 7, 27, 8, 8, 40, 8, 16, 8, 8, 36, 12, 28, 44, 19};
    ASSERT_EQ(sizeof lengths / sizeof lengths[0], rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(lengths[i], rows[i].message.Length()) << rows[i].name;
    RunMinimumLengthRows(kRanges, rows);
}

TEST(CharaStateRanges, ModeAndKindDecideTheLength)
{
    struct {
        const char* name;
        CWire message;
        int result;
    } rows[] = {
        {"150 mode 3 in 8 bytes", CharaState(CHS_PIRATES_WAR_PARAM).U8(3).U32(0).U8(0), kMsgShort},
        {"150 mode 4 in 8 bytes", CharaState(CHS_PIRATES_WAR_PARAM).U8(4).U32(0).U8(0), kMsgOk},
        {"164 kind 6 with four values", CharaState(CHS_MONSTER_PARAM).U8(6).U32(0).U32(0).U8(0).Fill(16, 0), kMsgShort},
        {"164 kind 17 in 12 bytes", CharaState(CHS_MONSTER_PARAM).U8(17).U32(0).U32(0).U8(0), kMsgShort},
        {"164 kind 7 in 12 bytes", CharaState(CHS_MONSTER_PARAM).U8(7).U32(0).U32(0).U8(0), kMsgOk},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCharaStateGroupSocket socket(kRanges);
        EXPECT_EQ(row.result, socket.Decode(row.message.Str()));
        EXPECT_EQ(row.result == kMsgOk ? 1u : 0u, socket.capture.raised.size());
    }
}
