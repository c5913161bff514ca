#include "protocol/CharacterRequests.h"

#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

namespace {

const uint8_t kSubPosture = 11;
const uint8_t kSubSeatPosture = 13;
const uint8_t kSubAction = 32;
const uint8_t kSubBasic = 41;
const uint8_t kSubSecond = 42;
const uint8_t kSubLandLook = 43;
const uint8_t kSubSeaLook = 44;
const uint8_t kSubLandExtra = 45;
const uint8_t kSubSeaExtra = 46;
const uint8_t kSubText = 52;
// A look version of 255 stands for an empty cache: no version, no stamp.
const uint8_t kNoLookVersion = 255;
const int kMaxRequestBytes = 11;

// Builds one request; Put* append big-endian fields.
class CRequest {
public:
    explicit CRequest(uint8_t sub) : m_length(0)
    {
        Put8(CAT_CHARACTER);
        Put8(sub);
    }
    void Put8(uint8_t v) { m_bytes[m_length++] = static_cast<char>(v); }
    void Put16(uint16_t v)
    {
        Put8(static_cast<uint8_t>(v >> 8));
        Put8(static_cast<uint8_t>(v));
    }
    void Put32(uint32_t v)
    {
        Put16(static_cast<uint16_t>(v >> 16));
        Put16(static_cast<uint16_t>(v));
    }
    int Send(CMvSocket& socket) const { return socket.Send(m_bytes, m_length) ? 1 : 0; }

private:
    char m_bytes[kMaxRequestBytes];
    int m_length;
};

// The short requests without a sequence number leave in the next bundle.
int SendBundled(CMvSocket& socket, const CRequest& request, bool stampTime)
{
    if (stampTime)
        socket.StampRequestTime();
    if (!request.Send(socket))
        return 0;
    socket.SetBundling(TRUE);
    return 1;
}

int SendWithId(CMvSocket& socket, uint8_t sub, uint32_t id)
{
    CRequest request(sub);
    request.Put16(static_cast<uint16_t>(socket.NextSequence()));
    request.Put32(id);
    return request.Send(socket);
}

int SendLookRequest(CMvSocket& socket, uint8_t sub, uint32_t id, uint8_t version, uint16_t stamp)
{
    CRequest request(sub);
    request.Put16(static_cast<uint16_t>(socket.NextSequence()));
    request.Put32(id);
    if (version != kNoLookVersion) {
        request.Put8(version);
        request.Put16(stamp);
    }
    return request.Send(socket);
}

int SendSequenceOnly(CMvSocket& socket, uint8_t sub)
{
    CRequest request(sub);
    request.Put16(static_cast<uint16_t>(socket.NextSequence()));
    return request.Send(socket);
}

} // namespace

int SendPosture(CMvSocket& socket, uint8_t posture, uint8_t seatObjectFlag)
{
    CRequest request(kSubPosture);
    request.Put8(posture);
    request.Put8(seatObjectFlag);
    return SendBundled(socket, request, true);
}

int SendSeatPosture(CMvSocket& socket, uint8_t posture, uint8_t bodyModeFlag)
{
    CRequest request(kSubSeatPosture);
    request.Put8(posture);
    request.Put8(bodyModeFlag);
    return SendBundled(socket, request, false);
}

int SendAction(CMvSocket& socket, uint8_t action)
{
    CRequest request(kSubAction);
    request.Put8(action);
    return SendBundled(socket, request, true);
}

int SendCharacter41(CMvSocket& socket, uint32_t id) { return SendWithId(socket, kSubBasic, id); }
int SendCharacter42(CMvSocket& socket, uint32_t id) { return SendWithId(socket, kSubSecond, id); }
int SendCharacter52(CMvSocket& socket, uint32_t id) { return SendWithId(socket, kSubText, id); }

int SendCharacter43(CMvSocket& socket, uint32_t id, uint8_t version, uint16_t stamp)
{
    return SendLookRequest(socket, kSubLandLook, id, version, stamp);
}

int SendCharacter44(CMvSocket& socket, uint32_t id, uint8_t version, uint16_t stamp)
{
    return SendLookRequest(socket, kSubSeaLook, id, version, stamp);
}

int SendCharacter45(CMvSocket& socket) { return SendSequenceOnly(socket, kSubLandExtra); }
int SendCharacter46(CMvSocket& socket) { return SendSequenceOnly(socket, kSubSeaExtra); }
