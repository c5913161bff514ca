// Character state pushes of ship courses and ship state. A course arrives as
// a position, a direction code and lengths; the decoder works out the world
// points and heading angles itself so the handler gets them ready to use.
// Offsets count from the message's first byte; the body starts at 2.
#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace CharaStateShips {

const int kBodyOffset = 2;
const int kFollowTextCapacity = 64;
const double kPi = 3.14159265358979323846;
// A direction code counts two-degree steps.
const double kDirectionCodesPerHalfTurn = 90.0;
const float kMillisecondsPerSecond = 1000.0f;
// Course kinds.
const uint32_t kCourseStraight = 1;
const uint32_t kCourseHold = 2;
const uint32_t kCourseHeading = 3;
const uint32_t kCourseStop = 4;
// Slots of the state fields: middle, low, top.
const int kStateMiddle = 0;
const int kStateLow = 1;
const int kStateTop = 2;
// Parts of a ship state, announced by its flag bits.
const uint8_t kShipStateHasWords = 0x01;
const uint8_t kShipStateHasSlot = 0x02;
const uint8_t kShipStateHasAllSlots = 0x04;

float HeadingOfCode(int8_t code)
{
    return static_cast<float>(-code * kPi / kDirectionCodesPerHalfTurn);
}

// p + unit(code) x (length x scale), w kept from p.
D3DXVECTOR4 PointAlong(const D3DXVECTOR4& from, int8_t code, float length)
{
    D3DXVECTOR4 unit;
    DirectionFromByte(&unit, code);
    return D3DXVECTOR4(from.x + unit.x * length, from.y + unit.y * length, from.z + unit.z * length, from.w);
}

// What every course message begins with, and what it ends with.
struct SCourseStart {
    uint32_t id = 0;
    D3DXVECTOR4 position;
    int8_t code = 0;
};

bool ReadCourseStart(CMsgReader& reader, SCourseStart& start)
{
    int32_t x = 0, z = 0;
    if (!reader.U32(start.id) || !reader.Pos24(x) || !reader.Pos24(z) || !reader.I8(start.code))
        return false;
    MapToWorldPosition3D(&start.position, x, 0, z);
    return true;
}

// Duration (i16 milliseconds, at least 1), the state byte, the optional extra byte.
bool ReadCourseEnd(CMsgReader& reader, CShipNotifyObj& ship)
{
    int16_t milliseconds = 0;
    uint8_t state = 0;
    if (!reader.I16(milliseconds) || !reader.U8(state))
        return false;
    ship.SetDuration(static_cast<float>(milliseconds < 1 ? 1 : milliseconds) / kMillisecondsPerSecond);
    ship.SetState(kStateLow, state & 7u);
    ship.SetState(kStateMiddle, (state >> 3) & 7u);
    ship.SetState(kStateTop, state >> 6);
    if (reader.Remaining() > 0) {
        uint8_t extra = 0;
        reader.U8(extra);
        ship.SetPackedExtra(extra);
        ship.SetExtraPresent(1);
    }
    return true;
}

int DecodeCourse(CMvSocket& socket, CMsgReader& reader, int sub)
{
    SCourseStart start;
    if (!ReadCourseStart(reader, start))
        return reader.Error();
    CShipNotifyObj ship;
    ship.SetId(start.id);
    ship.SetPosition(start.position);
    D3DXVECTOR4 direction;
    DirectionFromByte(&direction, start.code);
    ship.SetDirection(direction);
    ship.SetCoursePoint(0, start.position);
    const float heading = HeadingOfCode(start.code);
    ship.SetHeading(0, heading);

    switch (sub) {
    case CHS_SHIP_COURSE: {
        int16_t length = 0;
        if (!reader.I16(length))
            return reader.Error();
        ship.SetCoursePoint(1, PointAlong(start.position, start.code, length * kMapToWorldScale * 0.5f));
        ship.SetCoursePoint(2, PointAlong(start.position, start.code, length * kMapToWorldScale));
        ship.SetHeading(1, heading);
        ship.SetHeading(2, heading);
        ship.SetCourseKind(kCourseStraight);
        break;
    }
    case CHS_SHIP_TURN: {
        int8_t heading1 = 0, heading2 = 0;
        uint8_t leg1 = 0, leg2 = 0;
        int16_t length1 = 0, length2 = 0;
        if (!reader.I8(heading1) || !reader.U8(leg1) || !reader.I16(length1) || !reader.I8(heading2) ||
            !reader.U8(leg2) || !reader.I16(length2))
            return reader.Error();
        // The leg codes go to the direction table as the signed codes they are.
        const D3DXVECTOR4 point1 =
            PointAlong(start.position, static_cast<int8_t>(leg1), length1 * kMapToWorldScale);
        ship.SetCoursePoint(1, point1);
        ship.SetCoursePoint(2, PointAlong(point1, static_cast<int8_t>(leg2), length2 * kMapToWorldScale));
        ship.SetHeading(1, HeadingOfCode(heading1));
        ship.SetHeading(2, HeadingOfCode(heading2));
        ship.SetCourseKind(kCourseStraight);
        break;
    }
    case CHS_SHIP_HEADING:
        // The message gives no further points: the ship turns where it is.
        ship.SetCoursePoint(1, start.position);
        ship.SetCoursePoint(2, start.position);
        ship.SetCourseKind(kCourseHeading);
        break;
    default:   // CHS_SHIP_STOP, CHS_SHIP_HOLD: the ship stays where it is
        ship.SetCoursePoint(1, start.position);
        ship.SetCoursePoint(2, start.position);
        ship.SetHeading(1, heading);
        ship.SetHeading(2, heading);
        ship.SetCourseKind(sub == CHS_SHIP_STOP ? kCourseStop : kCourseHold);
        break;
    }
    if (!ReadCourseEnd(reader, ship))
        return reader.Error();
    return socket.RaiseCharaState(sub, &ship);
}

int DecodeSailRate(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint8_t rate = 0;
    if (!reader.U8(rate))
        return reader.Error();
    CShipSailrateNotifyObj object;
    object.SetSailRate(rate);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeFollow(CMvSocket& socket, CMsgReader& reader, int sub)
{
    int8_t value = 0;
    if (!reader.I8(value))
        return reader.Error();
    CStringW first, second;
    if (reader.Remaining() > 0 && !reader.String(kFollowTextCapacity, first))
        return reader.Error();
    if (reader.Remaining() > 0 && !reader.String(kFollowTextCapacity, second))
        return reader.Error();
    CShipFollowNotifyObj object;
    object.SetValue(static_cast<uint32_t>(static_cast<int32_t>(value)));
    object.SetText1(first);
    object.SetText2(second);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeAssistantExchange(CMvSocket& socket, CMsgReader& reader, int sub)
{
    CAssistantShipExchangeNotifyObj object;
    uint32_t value1 = 0, value2 = 0;
    uint16_t word1 = 0, word2 = 0, word3 = 0, word4 = 0;
    uint8_t byte = 0;
    if (!reader.U32(value1) || !reader.U32(value2) || !reader.U16(word1) || !reader.U16(word2) ||
        !reader.U16(word3) || !reader.U16(word4) || !reader.U8(byte))
        return reader.Error();
    object.SetValue1(value1);
    object.SetValue2(value2);
    object.SetShort1(word1);
    object.SetShort2(word2);
    object.SetShort3(word3);
    object.SetShort4(word4);
    object.SetByte(byte);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeAssistantPower(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t value = 0;
    uint16_t word = 0;
    if (!reader.U32(value) || !reader.U16(word))
        return reader.Error();
    CAssistantActionPowerNotifyObj object;
    object.SetValue(value);
    object.SetActionPower(word);
    return socket.RaiseCharaState(sub, &object);
}

int DecodeAutoNavigation(CMvSocket& socket, CMsgReader& reader, int sub)
{
    uint32_t value = 0;
    uint8_t byte = 0;
    if (!reader.U32(value) || !reader.U8(byte))
        return reader.Error();
    CAutoNavigationNotifyObj object;
    object.routeId = value;
    object.state = byte;
    return socket.RaiseCharaState(sub, &object);
}

int DecodeShipState(CMvSocket& socket, CMsgReader& reader, int sub)
{
    CShipStateNotifyObj object;
    uint8_t flags = 0;
    if (!reader.U32(object.value) || !reader.U8(flags))
        return reader.Error();
    object.flags = flags;
    if ((flags & kShipStateHasWords) && (!reader.U16(object.short1) || !reader.U16(object.short2)))
        return reader.Error();
    if (flags & kShipStateHasSlot) {
        uint8_t index = 0;
        if (!reader.U8(index))
            return reader.Error();
        object.slotIndex = index;
        if (index < CShipStateNotifyObj::kSlots && !reader.U16(object.slots[index]))
            return reader.Error();
    }
    if (flags & kShipStateHasAllSlots)
        for (uint16_t& slot : object.slots)
            if (!reader.U16(slot))
                return reader.Error();
    return socket.RaiseCharaState(sub, &object);
}

} // namespace CharaStateShips

int CMvSocket::DecodeCharaStateShip(const char* data, int length, int sub)
{
    namespace S = CharaStateShips;
    CMsgReader reader(data, length);
    if (!reader.Seek(S::kBodyOffset))
        return reader.Error();
    switch (sub) {
    case CHS_SHIP_COURSE:
    case CHS_SHIP_TURN:
    case CHS_SHIP_HEADING:
    case CHS_SHIP_STOP:
    case CHS_SHIP_HOLD: return S::DecodeCourse(*this, reader, sub);
    case CHS_SAIL_RATE_32:
    case CHS_SAIL_RATE_33: return S::DecodeSailRate(*this, reader, sub);
    case CHS_SHIP_FOLLOW: return S::DecodeFollow(*this, reader, sub);
    case CHS_ASSISTANT_SHIP_EXCHANGE: return S::DecodeAssistantExchange(*this, reader, sub);
    case CHS_ASSISTANT_ACTION_POWER: return S::DecodeAssistantPower(*this, reader, sub);
    case CHS_AUTO_NAVIGATION: return S::DecodeAutoNavigation(*this, reader, sub);
    case CHS_SHIP_STATE: return S::DecodeShipState(*this, reader, sub);
    default: return kMsgShort;
    }
}
