// Character state pushes about instance dungeons, objects built in a new
// town, marks on the world atlas and the sea map, phenomena, lore, relief,
// the fantasy sea, arctic permits, sailor items and pursuit productions.
// None of them names a character: the objects' ids stay 0.
#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace CharaStateEvents {

const int kBodyOffset = 2;
const int kTownRecordBytes = 8;

// A map coordinate pair (x, z) as a world position on the ground.
bool ReadEventPosition(CMsgReader& reader, D3DXVECTOR4& out)
{
    int32_t x = 0, z = 0;
    if (!reader.Pos24(x) || !reader.Pos24(z))
        return false;
    MapToWorldPosition3D(&out, x, 0, z);
    return true;
}

int ReadTownBuild(CMsgReader& reader, CNewTownObjectBuildNotifyObj& town)
{
    int8_t count = 0;
    if (!reader.I8(count))
        return reader.Error();
    // The object holds 50 entries and the wire does not bound the count.
    if (count > 0 && (!reader.Bounded(static_cast<uint32_t>(count), CNewTownObjectBuildNotifyObj::kEntries)))
        return reader.Error();
    if (count > 0 && count * kTownRecordBytes > reader.Remaining())
        return kMsgShort;
    for (int i = 0; i < count; ++i) {
        uint8_t record[kTownRecordBytes];
        if (!reader.Bytes(record, sizeof record))
            return reader.Error();
        CNewTownObjectBuildNotifyObj::SEntry entry;
        entry.objectId = static_cast<uint16_t>((record[0] << 8) | record[1]);
        entry.value1 = record[2];
        entry.value2 = record[3];
        entry.value3 = record[4];
        entry.last = record[5];
        entry.pair[0] = record[6];
        entry.pair[1] = record[7];
        town.SetEntry(i, entry);
    }
    town.SetCount(static_cast<uint32_t>(static_cast<int32_t>(count)));
    return kMsgOk;
}

int ReadPursuit(CMsgReader& reader, CPursuitProductionMpdelNotifyObj& pursuit)
{
    if (!reader.U32(pursuit.value) || !reader.U8(pursuit.flag))
        return reader.Error();
    if (pursuit.flag != 0) {
        // Not the class defaults: a flagged production carries none of these.
        pursuit.byte1 = 0;
        pursuit.short1 = 0;
        pursuit.value2 = 0;
        pursuit.value3 = 0;
        pursuit.byte2 = 0;
        return kMsgOk;
    }
    if (!reader.U8(pursuit.byte1) || !reader.U16(pursuit.short1) || !reader.I32(pursuit.value2) ||
        !reader.I32(pursuit.value3) || !reader.U8(pursuit.byte2))
        return reader.Error();
    return kMsgOk;
}

int ReadGoldRushMarkers(CMsgReader& reader, CGoldRushMapMarkerNotifyObj& markers)
{
    if (!reader.U8(markers.count))
        return reader.Error();
    // All fifteen records are always there, whatever the count says.
    for (D3DXVECTOR4& position : markers.positions) {
        uint8_t height = 0;
        if (!reader.U8(height) || !ReadEventPosition(reader, position))
            return reader.Error();
        position.y = static_cast<float>(height);
    }
    return kMsgOk;
}

} // namespace CharaStateEvents

int CMvSocket::DecodeCharaStateEvent(const char* data, int length, int sub)
{
    using namespace CharaStateEvents;
    CMsgReader reader(data, length);
    if (!reader.Seek(kBodyOffset))
        return kMsgShort;

    // Raises the object only when its whole body was read.
    auto raise = [&](auto& object, bool read) {
        if (!read)
            return reader.Failed() ? reader.Error() : kMsgShort;
        return RaiseCharaState(sub, &object);
    };

    switch (sub) {
    case CHS_DUNGEON_PRODUCTION:
    case CHS_DUNGEON_PRODUCTION2: {
        CInstanceDungeonProductionNotifyObj production;
        uint32_t value = 0;
        uint8_t byte1 = 0, byte2 = 0;
        bool read = reader.U32(value) && reader.U8(byte1) && (sub != CHS_DUNGEON_PRODUCTION2 || reader.U8(byte2));
        production.SetValue(value);
        production.SetByte1(byte1);
        production.SetByte2(byte2);
        return raise(production, read);
    }
    case CHS_DUNGEON_TIME:
    case CHS_DUNGEON_TIME_VALUE: {
        CInstanceDungeonTimeNotifyObj time;
        uint8_t byte = 0;
        uint32_t value = 0;
        bool read = (sub != CHS_DUNGEON_TIME || reader.U8(byte)) && reader.U32(value);
        time.SetByte(byte);
        time.SetValue(value);
        return raise(time, read);
    }
    case CHS_DUNGEON_HP: {
        CInstanceDungeonHpNotifyObj hp;
        uint32_t value = 0;
        uint8_t byte = 0;
        uint16_t second = 0, first = 0;
        // The wire gives the second 16-bit value before the first.
        bool read = reader.U32(value) && reader.U8(byte) && reader.U16(second) && reader.U16(first);
        hp.SetValue(value);
        hp.SetByte(byte);
        hp.SetShort1(first);
        hp.SetShort2(second);
        return raise(hp, read);
    }
    case CHS_DUNGEON_CAUTION: {
        CInstanceDungeonCautionNotifyObj caution;
        int8_t value = 0;
        bool read = reader.I8(value);
        caution.SetValue(static_cast<uint32_t>(static_cast<int32_t>(value)));
        return raise(caution, read);
    }
    case CHS_DUNGEON_KEY_FLAG_110:
    case CHS_DUNGEON_KEY_FLAG_111: {
        CInstanceDungeonKeyFlagNotifyObj key;
        uint8_t flag = 0;
        bool read = reader.U8(flag);
        key.SetKeyFlag(flag);
        return raise(key, read);
    }
    case CHS_DUNGEON_GIMMICK: {
        CInstanceDungeonGimmickChangeNotifyObj gimmick;
        uint32_t value1 = 0, value2 = 0;
        bool read = reader.U32(value1) && reader.U32(value2);
        gimmick.SetValue1(value1);
        gimmick.SetValue2(value2);
        return raise(gimmick, read);
    }
    case CHS_NEW_TOWN_BUILD: {
        CNewTownObjectBuildNotifyObj town;
        int result = ReadTownBuild(reader, town);
        if (result != kMsgOk)
            return result;
        return raise(town, true);
    }
    case CHS_GOLD_RUSH_MARKERS: {
        CGoldRushMapMarkerNotifyObj markers;
        int result = ReadGoldRushMarkers(reader, markers);
        if (result != kMsgOk)
            return result;
        return raise(markers, true);
    }
    case CHS_ATLAS_TRIANGLE: {
        CWorldAtlasTriangleNotifyObj triangle;
        bool read = true;
        for (D3DXVECTOR4& corner : triangle.corners)
            read = read && ReadEventPosition(reader, corner);
        return raise(triangle, read);
    }
    case CHS_ATLANTIS_POSITION: {
        CAtlantisPositionNotifyObj atlantis;
        bool read = reader.U8(atlantis.byte1) && reader.U32(atlantis.value) && ReadEventPosition(reader, atlantis.position);
        return raise(atlantis, read);
    }
    case CHS_PHENOMENA: {
        CPhenomenaNotifyObj phenomena;
        bool read = reader.U8(phenomena.byte1) && reader.U32(phenomena.value1) &&
                    ReadEventPosition(reader, phenomena.position) && reader.U32(phenomena.value2) &&
                    reader.U8(phenomena.byte2);
        return raise(phenomena, read);
    }
    case CHS_PHENOMENA_HINT: {
        CPhenomenaHintNotifyObj hint;
        bool read = reader.U32(hint.value);
        return raise(hint, read);
    }
    case CHS_LORE_152:
    case CHS_LORE_157: {
        CLoreNotifyObj lore;
        bool read = reader.U16(lore.short1) && reader.U32(lore.value) && ReadEventPosition(reader, lore.position) &&
                    reader.U8(lore.byte1);
        return raise(lore, read);
    }
    case CHS_RELIEF_RESCUE: {
        CReliefRescueParamNotifyObj relief;
        bool read = reader.U8(relief.byte1) && reader.U32(relief.value1) && reader.U32(relief.value2);
        return raise(relief, read);
    }
    case CHS_FANTASY_SEA_INFO: {
        CFantasySeaInfoNotifyObj sea;
        bool read = reader.U8(sea.halves[0]) && reader.U32(sea.value) && reader.U8(sea.halves[1]) &&
                    ReadEventPosition(reader, sea.position);
        return raise(sea, read);
    }
    case CHS_FANTASY_SEA_VALUE: {
        CFantasySeaInfoNotifyObj sea;
        bool read = reader.U8(sea.byte1);
        return raise(sea, read);
    }
    case CHS_ARCTIC_PERMIT: {
        CArcticPermitNotifyObj permit;
        uint8_t byte = 0;
        bool read = reader.U8(byte);
        permit.permit = byte != 0 ? 1 : 0;
        return raise(permit, read);
    }
    case CHS_SAILOR_ITEM: {
        CSailorItemNotifyObj item;
        uint8_t bytes[4] = {};
        bool read = reader.Bytes(bytes, sizeof bytes);
        if (read)
            item.value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        return raise(item, read);
    }
    case CHS_PURSUIT_PRODUCTION: {
        CPursuitProductionMpdelNotifyObj pursuit;
        int result = ReadPursuit(reader, pursuit);
        if (result != kMsgOk)
            return result;
        return raise(pursuit, true);
    }
    default:
        return kMsgShort;
    }
}
