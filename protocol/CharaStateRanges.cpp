// Character state pushes that set the ranges and parameters of the pirates'
// war and of monster appearances, and the gunpowder parameters. A range
// message carries some of its object's values, told by the sub-command; the
// others take fixed defaults. Range values are plain integers, turned into
// floats without the map scale.
#include "protocol/CharaStateSubs.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace CharaStateRanges {

const int kBodyOffset = 2;
const uint8_t kMonsterFullKind = 6;
const uint8_t kMonsterShortKind = 17;
const int kMonsterShortValues = 4;

// The values a range message may carry, with the defaults of those it does
// not: A -1, B to F 0, G -1, H -1.
struct SRangeValues {
    int32_t a = -1, b = 0, c = 0, d = 0, e = 0, f = 0, g = -1, h = -1;
};

void StoreRange(const SRangeValues& values, int32_t& a, D3DXVECTOR4& vector, float& e, float& f)
{
    a = values.a;
    vector = D3DXVECTOR4(static_cast<float>(values.b), static_cast<float>(values.c), static_cast<float>(values.d), 1.0f);
    e = static_cast<float>(values.e);
    f = static_cast<float>(values.f);
}

// The values a range sub-command carries, by its place in its run of five:
// A alone, B C D, E alone, F alone, or all of them (G and H too for monsters).
bool ReadCarriedValues(CMsgReader& reader, int step, bool monster, SRangeValues& values)
{
    switch (step) {
    case 0:
        return reader.I32(values.a);
    case 1:
        return reader.I32(values.b) && reader.I32(values.c) && reader.I32(values.d);
    case 2:
        return reader.I32(values.e);
    case 3:
        return reader.I32(values.f);
    default:
        return reader.I32(values.a) && reader.I32(values.b) && reader.I32(values.c) && reader.I32(values.d) &&
               reader.I32(values.e) && reader.I32(values.f) && (!monster || (reader.I32(values.g) && reader.I32(values.h)));
    }
}

} // namespace CharaStateRanges

int CMvSocket::DecodeCharaStateRange(const char* data, int length, int sub)
{
    using namespace CharaStateRanges;
    CMsgReader reader(data, length);
    if (!reader.Seek(kBodyOffset))
        return kMsgShort;

    auto raise = [&](auto& object, bool read) {
        if (!read)
            return reader.Failed() ? reader.Error() : kMsgShort;
        return RaiseCharaState(sub, &object);
    };

    switch (sub) {
    case CHS_PIRATES_WAR_RANGE_144:
    case CHS_PIRATES_WAR_RANGE_145:
    case CHS_PIRATES_WAR_RANGE_146:
    case CHS_PIRATES_WAR_RANGE_147:
    case CHS_PIRATES_WAR_RANGE_148: {
        CPiratesWarRangeNotifyObj range;
        uint8_t kind = 0;
        SRangeValues values;
        bool read = reader.U8(kind) && ReadCarriedValues(reader, sub - CHS_PIRATES_WAR_RANGE_144, false, values);
        range.rangeKind = kind;
        StoreRange(values, range.a, range.rangeVector, range.e, range.f);
        return raise(range, read);
    }
    case CHS_PIRATES_WAR_ACTION_FLAG: {
        CPiratesWarActionFlagNotifyObj flag;
        uint16_t value2 = 0;
        bool read = reader.U32(flag.value1) && reader.U16(value2);
        flag.value2 = value2;
        return raise(flag, read);
    }
    case CHS_PIRATES_WAR_PARAM: {
        CPiratesWarParamNotifyObj param;
        bool read = reader.U8(param.mode) && reader.U32(param.value1) && reader.U8(param.byte1);
        if (read && param.mode == CPiratesWarParamNotifyObj::kFullMode) {
            read = reader.U16(param.shorts[0]) && reader.U16(param.shorts[1]) && reader.U16(param.shorts[2]) &&
                   reader.U16(param.short4) && reader.U8(param.byte2) && reader.U32(param.value2) &&
                   reader.U8(param.byte3) && reader.U8(param.byte4) && reader.U8(param.byte5);
            for (uint32_t& value : param.values)
                read = read && reader.U32(value);
        }
        return raise(param, read);
    }
    case CHS_MONSTER_RANGE_159:
    case CHS_MONSTER_RANGE_160:
    case CHS_MONSTER_RANGE_161:
    case CHS_MONSTER_RANGE_162:
    case CHS_MONSTER_RANGE_163: {
        CMonsterRangeNotifyObj range;
        uint8_t monsterByte = 0;
        SRangeValues values;
        bool read = reader.U8(range.monsterKind) && reader.U8(monsterByte) &&
                    ReadCarriedValues(reader, sub - CHS_MONSTER_RANGE_159, true, values);
        range.monsterByte = monsterByte;
        StoreRange(values, range.a, range.rangeVector, range.e, range.f);
        range.g = values.g;
        range.h = static_cast<float>(values.h);
        return raise(range, read);
    }
    case CHS_MONSTER_PARAM: {
        CMonsterParamNotifyObj param;
        bool read = reader.U8(param.kind) && reader.U32(param.charaId) && reader.U32(param.value) &&
                    reader.U8(param.byte1);
        int carried = 0;
        if (param.kind == kMonsterFullKind)
            carried = CMonsterParamNotifyObj::kValues;
        else if (param.kind == kMonsterShortKind)
            carried = kMonsterShortValues;
        for (int i = 0; i < carried; ++i)
            read = read && reader.U32(param.values[i]);
        return raise(param, read);
    }
    case CHS_GUNPOWDER_PARAM: {
        CGunPowderParamNotifyObj param;
        bool read = reader.U8(param.byte1);
        for (uint32_t& value : param.values)
            read = read && reader.U32(value);
        return raise(param, read);
    }
    default:
        return kMsgShort;
    }
}
