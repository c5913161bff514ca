#include "protocol/CharacterRequests.h"

#include <cmath>

#include "protocol/MapCoordinates.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

namespace CharacterRequests {

// Sub-commands of the requests.
enum : uint8_t {
    kSubPosture = 11,
    kSubWalk = 12,
    kSubSeatPosture = 13,
    kSubSteer = 21,
    kSubHeading = 22,
    kSubSailLevel = 23,
    kSubSailLevel2 = 24,
    kSubNaviValue = 25,
    kSubWalkPosition = 31,
    kSubAction = 32,
    kSubBaseInfo = 41,
    kSubAppearance = 42,
    kSubOutline1 = 43,
    kSubOutline2 = 44,
    kSubStatus = 45,
    kSubSeaStatus = 46,
    kSubSkills = 47,
    kSubItems = 48,
    kSubQuickSlots = 49,
    kSubMakeQuickSlots = 50,
    kSubQuickSlotUse = 51,
    kSubAppeal = 52,
    kSubCommand53 = 53,
    kSubActions = 62,
    kSubActionList = 63,
    kSubUseSkill = 64,
    kSubCommand65 = 65,
    kSubUseItem = 66,
    kSubCommand67 = 67,
    kSubSeaParty = 71,
    kSubCommand72 = 72,
    kSubCommand73 = 73,
    kSubLandParty = 74,
    kSubPersonCommands = 91,
    kSubPersonCommands2 = 92,
    kSubCommand102 = 102,
    kSubClearPending = 103,
    kSubPersonTalk = 104,
    kSubTownMove = 106,
    kSubTownMove2 = 107,
    kSubCommand112 = 112,
    kSubCommand113 = 113,
    kSubFlow = 114,
};

const int kMaxRequestBytes = 128;
const uint32_t kMapCoordinateLimit = 0xFFFFFF;
const int kPostureSit = 3;
const int kPostureLie = 5;
const int kMaxSailLevel = 4;
const int kMaxSailLevel2 = 7;
const uint8_t kWalkModeStart = 1;
const uint8_t kWalkModeStop = 2;

// One request in a local buffer.
class CRequest {
public:
    // Without a sequence number: the two-byte header of the movement requests.
    explicit CRequest(uint8_t sub) : m_writer(m_bytes, sizeof m_bytes), m_sequence(0)
    {
        m_writer.U8(CAT_CHARACTER);
        m_writer.U8(sub);
    }
    CRequest(CMvSocket& socket, uint8_t sub) : m_writer(m_bytes, sizeof m_bytes), m_sequence(socket.NextSequence())
    {
        m_writer.RequestHeader(CAT_CHARACTER, sub, static_cast<uint16_t>(m_sequence));
    }
    CMsgWriter& W() { return m_writer; }

    void Position(const D3DXVECTOR4& position)
    {
        m_writer.Pos24(static_cast<int32_t>(MapCoordinateForWire(position.x)));
        m_writer.Pos24(static_cast<int32_t>(MapCoordinateForWire(position.z)));
    }
    void Direction(const D3DXVECTOR4& direction)
    {
        m_writer.U8(static_cast<uint8_t>(DirectionToByte(direction.x, direction.z)));
    }

    // The socket's Send result (non-zero accepted, 0 refused).
    int Send(CMvSocket& socket, bool bundle = false) const
    {
        if (m_writer.Overflowed())
            return 0;
        socket.StampRequestTime();
        const BOOL sent = socket.Send(m_writer.Data(), m_writer.Length());
        if (sent && bundle)
            socket.SetBundling(TRUE);
        return sent ? 1 : 0;
    }
    // The sequence number, -1 when refused.
    int SendSequenced(CMvSocket& socket, bool bundle = false) const
    {
        if (m_writer.Overflowed())
            return -1;
        return Send(socket, bundle) ? m_sequence : -1;
    }

private:
    char m_bytes[kMaxRequestBytes];
    CMsgWriter m_writer;
    int m_sequence;
};

int HeaderOnlySequenced(CMvSocket& socket, uint8_t sub)
{
    return CRequest(socket, sub).SendSequenced(socket);
}

int HeaderOnlySend(CMvSocket& socket, uint8_t sub)
{
    return CRequest(socket, sub).Send(socket);
}

int WithIdSend(CMvSocket& socket, uint8_t sub, uint32_t id)
{
    CRequest request(socket, sub);
    request.W().U32(id);
    return request.Send(socket);
}

int OutlineRequest(CMvSocket& socket, uint8_t sub, uint32_t id, uint8_t kind, uint16_t check)
{
    CRequest request(socket, sub);
    request.W().U32(id);
    if (kind != kNoCachedOutlineKind) {
        request.W().U8(kind);
        request.W().U16(check);
    }
    return request.Send(socket);
}

int PersonRequest(CMvSocket& socket, uint8_t sub, uint32_t personId, uint32_t location)
{
    CRequest request(socket, sub);
    request.W().U32(personId);
    request.W().U32(location);
    return request.SendSequenced(socket);
}

int SailLevel(CMvSocket& socket, uint8_t sub, int level, int maxLevel)
{
    if (level < 0)
        level = 0;
    if (level > maxLevel)
        level = maxLevel;
    CRequest request(socket, sub);
    request.W().U8(static_cast<uint8_t>(level));
    return request.SendSequenced(socket);
}

int Walk(CMvSocket& socket, uint8_t mode, const D3DXVECTOR4& position, const D3DXVECTOR4& direction,
         const float* value)
{
    // Set before the send: the word stays as it is when the socket refuses.
    socket.SetPositionPending(mode == kWalkModeStart ? -1 : 0);
    CRequest request(kSubWalk);
    request.W().U8(mode);
    request.Position(position);
    request.Direction(direction);
    if (value != nullptr)
        request.W().U16(MovementValueForWire(*value));
    return request.Send(socket, true);
}

} // namespace CharacterRequests

namespace CR = CharacterRequests;

uint32_t MapCoordinateForWire(float world)
{
    const double map = std::trunc(static_cast<double>(world) * 0.1);
    if (!(map >= 0.0) || map > static_cast<double>(CR::kMapCoordinateLimit))
        return CR::kMapCoordinateLimit;
    return static_cast<uint32_t>(map);
}

uint16_t MovementValueForWire(float v)
{
    const double scaled = std::trunc(static_cast<double>(v) * 0.1);
    if (v < 0.0f) {
        // Far below the 16-bit range it still goes out as a negative word.
        const double clamped = scaled < -32768.0 ? -32768.0 : scaled;
        return static_cast<uint16_t>(static_cast<int16_t>(clamped));
    }
    if (!(scaled > 0.0))
        return 1;
    return scaled > 65535.0 ? 0xFFFF : static_cast<uint16_t>(scaled);
}

int SendPosture(CMvSocket& socket, uint8_t posture, uint8_t placeFlag)
{
    CR::CRequest request(CR::kSubPosture);
    request.W().U8(posture);
    request.W().U8(placeFlag);
    return request.Send(socket, true);
}

int SendPosture(CMvSocket& socket, IPostureCharacter& character, int posture, bool apply)
{
    if (apply) {
        if (posture == CR::kPostureSit && (character.HasBodyMode() || character.IsBodyMode5()) &&
            !character.CheckPlace(false) && character.IsStateBit0Set() && character.GetGroundAttribute() == 0)
            posture = CR::kPostureLie;
        if (!character.SetPosture(posture))
            return 0;
    }
    if (posture == CR::kPostureSit)
        character.CheckPlace(true);
    else
        character.ClearPlaced();
    return SendPosture(socket, static_cast<uint8_t>(posture), character.IsPlaced() ? 1 : 0);
}

int SendCharacter12(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& direction, float value)
{
    return CR::Walk(socket, CR::kWalkModeStart, position, direction, &value);
}

int SendCharacter12B(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& direction)
{
    return CR::Walk(socket, CR::kWalkModeStop, position, direction, nullptr);
}

int SendSeatPosture(CMvSocket& socket, uint8_t posture, uint8_t bodyModeFlag)
{
    CR::CRequest request(CR::kSubSeatPosture);
    request.W().U8(posture);
    request.W().U8(bodyModeFlag);
    return request.Send(socket, true);
}

int SendCharacter13(CMvSocket& socket, IPostureCharacter& character, int posture)
{
    if (!character.IsStateBit0Set() || character.CheckPlace(false) || !character.CanChangePosture())
        return 0;
    const bool bodyMode = character.HasBodyMode() || character.IsBodyMode5();
    const bool atOnce = posture == 3 || posture == 59 || posture == 65;
    if (!atOnce) {
        if (!bodyMode || character.GetGroundAttribute() == 0)
            return 0;
        if (posture != 5 && posture != 60 && posture != 66)
            return 0;
    }
    return SendSeatPosture(socket, static_cast<uint8_t>(posture), bodyMode ? 1 : 0);
}

int SendCharacter21(CMvSocket& socket, const D3DXVECTOR4& position)
{
    CR::CRequest request(CR::kSubSteer);
    request.Position(position);
    return request.Send(socket);
}

int SendCharacter22(CMvSocket& socket, const D3DXVECTOR4& direction)
{
    CR::CRequest request(CR::kSubHeading);
    request.Direction(direction);
    return request.Send(socket);
}

int SendCharacter31(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& /*second*/, float value)
{
    CR::CRequest request(CR::kSubWalkPosition);
    request.Position(position);
    request.W().U16(MovementValueForWire(value));
    return request.Send(socket);
}

int SendCharacter32(CMvSocket& socket, uint8_t value)
{
    CR::CRequest request(CR::kSubAction);
    request.W().U8(value);
    return request.Send(socket, true);
}

int SendAction(CMvSocket& socket, uint8_t action) { return SendCharacter32(socket, action); }

int SendCharacter23(CMvSocket& socket, int level) { return CR::SailLevel(socket, CR::kSubSailLevel, level, CR::kMaxSailLevel); }
int SendCharacter24(CMvSocket& socket, int level) { return CR::SailLevel(socket, CR::kSubSailLevel2, level, CR::kMaxSailLevel2); }

int SendCharacter25(CMvSocket& socket, uint16_t value, uint8_t byte)
{
    CR::CRequest request(socket, CR::kSubNaviValue);
    request.W().U16(value);
    request.W().U8(byte);
    return request.SendSequenced(socket);
}

int SendCharacter106(CMvSocket& socket, uint32_t value1, uint32_t value2, const D3DXVECTOR4& position,
                     const D3DXVECTOR4& direction)
{
    CR::CRequest request(socket, CR::kSubTownMove);
    request.W().U32(value1);
    request.W().U32(value2);
    request.Position(position);
    request.Direction(direction);
    return request.Send(socket);
}

int SendCharacter107(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& direction, uint8_t byte)
{
    CR::CRequest request(socket, CR::kSubTownMove2);
    request.Position(position);
    request.Direction(direction);
    request.W().U8(byte);
    return request.Send(socket);
}

int SendCharacter41(CMvSocket& socket, uint32_t id) { return CR::WithIdSend(socket, CR::kSubBaseInfo, id); }
int SendCharacter42(CMvSocket& socket, uint32_t id) { return CR::WithIdSend(socket, CR::kSubAppearance, id); }

int SendCharacter43(CMvSocket& socket, uint32_t id, uint8_t cachedKind, uint16_t checkValue)
{
    return CR::OutlineRequest(socket, CR::kSubOutline1, id, cachedKind, checkValue);
}

int SendCharacter44(CMvSocket& socket, uint32_t id, uint8_t cachedKind, uint16_t checkValue)
{
    return CR::OutlineRequest(socket, CR::kSubOutline2, id, cachedKind, checkValue);
}

int SendCharacter45(CMvSocket& socket) { return CR::HeaderOnlySend(socket, CR::kSubStatus); }
int SendCharacter46(CMvSocket& socket) { return CR::HeaderOnlySend(socket, CR::kSubSeaStatus); }

int SendCharacter47(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubSkills); }
int SendCharacter48(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubItems); }
int SendCharacter49(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubQuickSlots); }

int SendCharacter50(CMvSocket& socket, const SQuickSlotRequestEntry* slots, int count)
{
    CR::CRequest request(socket, CR::kSubMakeQuickSlots);
    for (int i = 0; i < kQuickSlotCount; ++i) {
        const bool present = slots != nullptr && i < count;
        request.W().U32(present ? slots[i].id : 0);
        request.W().U8(present ? slots[i].kind : 0);
    }
    return request.SendSequenced(socket);
}

int SendCharacter51(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubQuickSlotUse); }
int SendCharacter52(CMvSocket& socket, uint32_t id) { return CR::WithIdSend(socket, CR::kSubAppeal, id); }
int SendCharacter53(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubCommand53); }

int SendCharacter62(CMvSocket& socket, uint32_t id)
{
    CR::CRequest request(socket, CR::kSubActions);
    request.W().U32(id);
    return request.SendSequenced(socket);
}

int SendCharacter63(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubActionList); }

int SendCharacter64(CMvSocket& socket, uint16_t skillId)
{
    CR::CRequest request(socket, CR::kSubUseSkill);
    request.W().U16(skillId);
    return request.SendSequenced(socket, true);
}

int SendCharacter65(CMvSocket& socket, uint16_t value)
{
    CR::CRequest request(socket, CR::kSubCommand65);
    request.W().U16(value);
    return request.SendSequenced(socket);
}

int SendCharacter66(CMvSocket& socket, uint32_t item1, uint32_t item2, uint8_t byte)
{
    CR::CRequest request(socket, CR::kSubUseItem);
    request.W().U32(item1);
    request.W().U32(item2);
    request.W().U8(byte);
    return request.SendSequenced(socket);
}

int SendCharacter67(CMvSocket& socket, uint8_t byte1, uint8_t byte2)
{
    CR::CRequest request(socket, CR::kSubCommand67);
    request.W().U8(byte1);
    request.W().U8(byte2);
    return request.SendSequenced(socket, true);
}

int SendCharacter71(CMvSocket& socket) { return CR::HeaderOnlySend(socket, CR::kSubSeaParty); }
int SendCharacter72(CMvSocket& socket) { return CR::HeaderOnlySend(socket, CR::kSubCommand72); }
int SendCharacter73(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubCommand73); }
int SendCharacter74(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubLandParty); }

int SendCharacter91(CMvSocket& socket, uint32_t personId, uint32_t location)
{
    return CR::PersonRequest(socket, CR::kSubPersonCommands, personId, location);
}

int SendCharacter92(CMvSocket& socket, uint32_t personId, uint32_t location)
{
    return CR::PersonRequest(socket, CR::kSubPersonCommands2, personId, location);
}

int SendCharacter104(CMvSocket& socket, uint32_t personId, uint32_t location)
{
    return CR::PersonRequest(socket, CR::kSubPersonTalk, personId, location);
}

int SendCharacter102(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubCommand102); }
int SendCharacter103(CMvSocket& socket) { return CR::HeaderOnlySend(socket, CR::kSubClearPending); }
int SendCharacter112(CMvSocket& socket) { return CR::HeaderOnlySend(socket, CR::kSubCommand112); }
int SendCharacter113(CMvSocket& socket) { return CR::HeaderOnlySequenced(socket, CR::kSubCommand113); }
int SendCharacter114(CMvSocket& socket) { return CR::HeaderOnlySend(socket, CR::kSubFlow); }
