// Character state channel: texts from the server, where characters stand,
// walk and face, the actions they start, signals about one character and the
// logout notice.
#include <cstdint>

#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"

namespace CharaStateTexts {

const int kBodyOffset = 2;
const int kMessageTextCapacity = 641;
const int kSenderNameCapacity = 64;
// A character moving to a point walks: the action code of walking.
const uint32_t kMoveToActionCode = 1;

// A map coordinate pair as a world position on the ground.
bool ReadTextsPosition(CMsgReader& reader, D3DXVECTOR4& out)
{
    int32_t x = 0;
    int32_t z = 0;
    if (!reader.Pos24(x) || !reader.Pos24(z))
        return false;
    MapToWorldPosition3D(&out, x, 0, z);
    return true;
}

bool ReadTextsDirection(CMsgReader& reader, D3DXVECTOR4& out)
{
    int8_t code = 0;
    if (!reader.I8(code))
        return false;
    DirectionFromByte(&out, code);
    return true;
}

bool ReadTextsSpeed(CMsgReader& reader, float& out)
{
    int16_t speed = 0;
    if (!reader.I16(speed))
        return false;
    MapToWorldScalar(&out, speed);
    return true;
}

// The display value is there only when a byte follows the field before it.
bool ReadDisplayValue(CMsgReader& reader, CServerMessageNotifyObj& object)
{
    if (reader.Remaining() < 1)
        return true;
    int8_t value = 0;
    if (!reader.I8(value))
        return false;
    object.SetDisplayValue(value);
    return true;
}

int DecodeServerText(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    CServerMessageNotifyObj object;
    CStringW text;
    switch (sub) {
    case CHS_SERVER_TEXT: {
        uint8_t kind = 0;
        if (!reader.String(kMessageTextCapacity, text) || !reader.U8(kind))
            return reader.Error();
        object.SetKind(kind);
        break;
    }
    case CHS_SERVER_TEXT2:
        if (!reader.String(kMessageTextCapacity, text))
            return reader.Error();
        break;
    case CHS_SERVER_TALK: {
        uint32_t senderId = 0;
        CStringW name;
        if (!reader.U32(senderId) || !reader.String(kSenderNameCapacity, name) ||
            !reader.String(kMessageTextCapacity, text))
            return reader.Error();
        object.SetSenderId(senderId);
        object.SetSenderName(name);
        break;
    }
    case CHS_LOGIN_MESSAGE: {
        int8_t messageId = 0;
        if (!reader.String(kMessageTextCapacity, text) || !reader.I8(messageId))
            return reader.Error();
        object.SetMessageId(static_cast<uint32_t>(static_cast<int32_t>(messageId)));
        break;
    }
    default:
        return kMsgShort;
    }
    object.SetMessage(text);
    if (sub != CHS_LOGIN_MESSAGE && !ReadDisplayValue(reader, object))
        return reader.Error();
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

int DecodeServerValue(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    uint32_t senderId = 0;
    if (!reader.U32(senderId))
        return reader.Error();
    CServerMessageNotifyObj object;
    object.SetSenderId(senderId);
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

// Subs about one character's place, walk and action.
int DecodeAction(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    CCharaActionNotifyObj object;
    uint32_t id = 0;
    const bool player = sub == CHS_PLAYER_PLACE_24 || sub == CHS_PLAYER_PLACE_25 || sub == CHS_PLAYER_PLACE_93 ||
                        sub == CHS_PLAYER_PLACE_96;
    // The player's own character is named by no id.
    if (!player && !reader.U32(id))
        return reader.Error();
    D3DXVECTOR4 position = DefaultPosition();
    D3DXVECTOR4 direction = DefaultDirection();
    float speed = 0.0f;
    switch (sub) {
    case CHS_ACTION:
    case CHS_ACTION_U: {
        uint8_t code = 0;
        uint8_t walk = 0;
        if (!reader.U8(code) || !reader.U8(walk))
            return reader.Error();
        object.SetActionCode(sub == CHS_ACTION ? static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(code)))
                                               : code);
        object.SetWalkFlag(walk);
        break;
    }
    case CHS_MOVE: {
        uint32_t moveValue = 0;
        if (!ReadTextsPosition(reader, position) || !ReadTextsDirection(reader, direction) ||
            !ReadTextsSpeed(reader, speed) || !reader.U32(moveValue))
            return reader.Error();
        object.SetPosition(position);
        object.SetDirection(direction);
        object.SetSpeed(speed);
        object.SetMoveValue(moveValue);
        break;
    }
    case CHS_MOVE_TO:
        if (!ReadTextsPosition(reader, position) || !ReadTextsSpeed(reader, speed))
            return reader.Error();
        object.SetPosition(position);
        object.SetSpeed(speed);
        object.SetActionCode(kMoveToActionCode);
        object.SetWalkFlag(0);
        break;
    case CHS_PLACE:
    case CHS_PLAYER_PLACE_24:
    case CHS_PLAYER_PLACE_25:
    case CHS_PLAYER_PLACE_93:
    case CHS_PLAYER_PLACE_96:
        if (!ReadTextsPosition(reader, position) || !ReadTextsDirection(reader, direction))
            return reader.Error();
        object.SetPosition(position);
        object.SetDirection(direction);
        break;
    case CHS_ACTION_VALUE: {
        int8_t value = 0;
        if (!reader.I8(value))
            return reader.Error();
        object.SetActionValue(static_cast<uint32_t>(static_cast<int32_t>(value)));
        break;
    }
    case CHS_ACTION_PAIR: {
        uint8_t first = 0;
        uint8_t second = 0;
        if (!reader.U8(first) || !reader.U8(second))
            return reader.Error();
        object.SetActionByte1(first);
        object.SetActionByte2(second);
        break;
    }
    case CHS_ACTION_STATE: {
        uint8_t state = 0;
        if (!reader.U8(state))
            return reader.Error();
        object.SetActionState(state);
        break;
    }
    default:
        return kMsgShort;
    }
    object.SetId(id);
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

int DecodeCharaSignal(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    uint32_t id = 0;
    if (!reader.U32(id))
        return reader.Error();
    CCharaNotifyBaseObj object;
    object.SetId(id);
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

int DecodeLogout(CMvSocket& socket, CMsgReader& reader, const char* data, int sub)
{
    uint32_t first = 0;
    uint32_t second = 0;
    if (!reader.U32(first) || !reader.U32(second))
        return reader.Error();
    CLogoutNotifyObj object;
    object.SetValue1(first);
    object.SetValue2(second);
    socket.RaiseCharaState(sub, &object);
    return kMsgOk;
}

} // namespace CharaStateTexts

int CMvSocket::DecodeCharaStateText(const char* data, int length, int sub)
{
    CMsgReader reader(data, length);
    if (!reader.Seek(CharaStateTexts::kBodyOffset))
        return kMsgShort;
    switch (sub) {
    case CHS_SERVER_TEXT:
    case CHS_SERVER_TEXT2:
    case CHS_SERVER_TALK:
    case CHS_LOGIN_MESSAGE:
        return CharaStateTexts::DecodeServerText(*this, reader, data, sub);
    case CHS_SERVER_VALUE:
        return CharaStateTexts::DecodeServerValue(*this, reader, data, sub);
    case CHS_ACTION:
    case CHS_ACTION_U:
    case CHS_MOVE:
    case CHS_MOVE_TO:
    case CHS_PLACE:
    case CHS_PLAYER_PLACE_24:
    case CHS_PLAYER_PLACE_25:
    case CHS_PLAYER_PLACE_93:
    case CHS_PLAYER_PLACE_96:
    case CHS_ACTION_VALUE:
    case CHS_ACTION_PAIR:
    case CHS_ACTION_STATE:
        return CharaStateTexts::DecodeAction(*this, reader, data, sub);
    case CHS_CHARA_SIGNAL_21:
    case CHS_CHARA_SIGNAL_22:
    case CHS_CHARA_SIGNAL_23:
    case CHS_CHARA_SIGNAL_47:
    case CHS_CHARA_SIGNAL_62:
    case CHS_CHARA_SIGNAL_63:
    case CHS_CHARA_SIGNAL_64:
    case CHS_CHARA_SIGNAL_68:
        return CharaStateTexts::DecodeCharaSignal(*this, reader, data, sub);
    case CHS_LOGOUT:
        return CharaStateTexts::DecodeLogout(*this, reader, data, sub);
    default:
        return kMsgShort;
    }
}
