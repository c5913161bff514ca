#include "protocol/MvSocket.h"

#include <cstdlib>
#include <ctime>

#include "net/PingTracker.h"
#include "platform/seams/GameClock.h"
#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"

IMPLEMENT_DYNAMIC(CMvSocket, CTavrinOnlineGameBaseSocket)

namespace {

const int kSequenceLimit = 32767;
const int kPingBytes = 5;
const int kReplyResultBytes = 6;

int DrawFromRuntime()
{
    return static_cast<int>(static_cast<int64_t>(rand()) * 32768 / (static_cast<int64_t>(RAND_MAX) + 1));
}

int (*g_sequenceDraw)() = nullptr;

} // namespace

void CMvSocket::SetSequenceDraw(int (*draw)())
{
    g_sequenceDraw = draw;
}

CMvSocket::CMvSocket()
    : m_sequence(0), m_lastRequestTime(0), m_positionPending(0), m_requests(10), m_sink(nullptr), m_pingTracker(nullptr), m_bundleDepth(0),
      m_sessionState(nullptr), m_outlineStore(nullptr)
{
}

CMvSocket::~CMvSocket()
{
    m_requests.RemoveAll();
}

int CMvSocket::Init()
{
    const int drawn = g_sequenceDraw ? g_sequenceDraw() : DrawFromRuntime();
    m_sequence = static_cast<uint16_t>(drawn & 0x7FFF);
    return CTavrinOnlineGameBaseSocket::Init();
}

int CMvSocket::NextSequence()
{
    m_sequence = m_sequence >= kSequenceLimit ? 1 : static_cast<uint16_t>(m_sequence + 1);
    return m_sequence;
}

int CMvSocket::AddCmdRequest(uint16_t sequence, uint8_t category, uint8_t sub, CCmdRequestData& data)
{
    CCmdRequest request;
    request.sequence = sequence;
    request.category = category;
    request.sub = sub;
    request.data = data;
    m_requests.AddTail(request);
    return 1;
}

int CMvSocket::FindCmdRequest(uint16_t sequence, uint8_t category, uint8_t sub, CCmdRequestData& out)
{
    POSITION pos = m_requests.GetHeadPosition();
    while (pos) {
        POSITION at = pos;
        const CCmdRequest& r = m_requests.GetNext(pos);
        if (r.sequence != sequence || r.category != category || r.sub != sub)
            continue;
        out = r.data;
        m_requests.RemoveAt(at);
        return 1;
    }
    return 0;
}

void CMvSocket::StampRequestTime()
{
    m_lastRequestTime = static_cast<int64_t>(_time64(nullptr));
}

UINT CMvSocket::GetCodePage() const
{
    return AfxGetCodePage();
}

int CMvSocket::NotifyEvent(int kind, int category, int sub, int code, void* data)
{
    return m_sink ? m_sink->OnSocketEvent(kind, category, sub, code, data) : 0;
}

int CMvSocket::NotifyReplyResult(const char* data, int length)
{
    CMsgReader reader(data, length);
    SMsgHeader header;
    if (length < kReplyResultBytes || ReadReplyHeader(reader, header) < 0)
        return kMsgShort;
    NotifyEvent(NotifyKindForResult(header.result), header.category, static_cast<uint8_t>(header.sub),
                header.result, nullptr);
    return kMsgOk;
}

int CMvSocket::SendPing()
{
    const uint32_t now = GameTimeMs();
    const char message[kPingBytes] = {
        static_cast<char>(CAT_PING), static_cast<char>(now >> 24), static_cast<char>(now >> 16),
        static_cast<char>(now >> 8), static_cast<char>(now),
    };
    if (!Send(message, sizeof message))
        return 0;
    if (m_pingTracker)
        m_pingTracker->OnPingSent(now);
    return 1;
}
