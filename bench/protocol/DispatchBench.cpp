// Messages per second through the game socket's receive dispatcher: one
// received bundle of mixed small messages (pushes, replies, notices, a nested
// bundle), unpacked and dispatched entry by entry, each message's header read
// by a stand-in decoder and raised to an application hook that counts it.
#include <cstdio>
#include <string>
#include <vector>

#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "bench/support/BenchMeasure.h"

namespace {

class CCountingSink : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        (void)data;
        ++events;
        checksum += static_cast<unsigned>(kind + category + sub + code);
        return 0;
    }
    long long events = 0;
    unsigned checksum = 0;
};

// Bundles and notices take the real dispatcher's path; the other categories,
// whose decoders live elsewhere, get a stand-in that reads their header the
// way every decoder does and raises one event.
class CBenchSocket : public CMvSocket {
public:
    int OnGameMessage(const char* data, int length) override
    {
        if (length < 1)
            return -1;
        const uint8_t category = static_cast<uint8_t>(data[0]);
        if (category == CAT_BUNDLE || category == CAT_NOTICE)
            return CMvSocket::OnGameMessage(data, length);
        if (category < 100)
            return NotifyReplyResult(data, length);
        CMsgReader reader(data, length);
        SMsgHeader header;
        if (ReadPushHeader(reader, header) < 0)
            return -1;
        uint32_t id = 0;
        if (!reader.U32(id))
            return reader.Error();
        NotifyEvent(kNotifyMessage, header.category, header.sub, 0, nullptr);
        return 0;
    }
};

void Put(std::string& out, const std::string& m)
{
    out.push_back(static_cast<char>(m.size() >> 8));
    out.push_back(static_cast<char>(m.size()));
    out += m;
}

// About a thousand bytes of what a busy frame brings: pushes with a few
// fields, result-only replies, notices, and one nested bundle.
std::string MixedBundle(int* messages)
{
    const std::string push(std::string("\x65\x03\x00\x00\x12\x34\x01\x02\x03\x04", 10));
    const std::string reply(std::string("\x0a\x07\x01\x02\x00\x01", 6));
    const std::string notice(std::string("\xff\x01", 2));
    std::string inner(1, static_cast<char>(CAT_BUNDLE));
    for (int i = 0; i < 4; ++i)
        Put(inner, push);
    std::string out(1, static_cast<char>(CAT_BUNDLE));
    int n = 0;
    while (out.size() < 900) {
        Put(out, push);
        Put(out, reply);
        Put(out, notice);
        n += 3;
    }
    Put(out, inner);
    *messages = n + 4;
    return out;
}

} // namespace

int main()
{
    CBenchSocket sock;
    CCountingSink sink;
    sock.SetEventSink(&sink);

    int perBundle = 0;
    const std::string bundle = MixedBundle(&perBundle);
    const int length = static_cast<int>(bundle.size());

    const int warmup = 2000;
    for (int i = 0; i < warmup; ++i)
        sock.OnGameMessage(bundle.data(), length);

    const int rounds = 200000;
    sink.events = 0;
    const double t0 = NowMs() / 1000.0;
    for (int i = 0; i < rounds; ++i) {
        if (sock.OnGameMessage(bundle.data(), length) != 1) {
            printf("dispatch failed\n");
            return 1;
        }
    }
    const double seconds = NowMs() / 1000.0 - t0;
    const double messages = static_cast<double>(rounds) * perBundle;
    printf("receive dispatcher: bundle of %d bytes, %d mixed messages (one nested bundle)\n", length, perBundle);
    printf("  %10.0f bundles/s  %12.0f messages/s  %7.1f ns/message  %8.1f MB/s  (events %lld, check %u)\n",
           rounds / seconds, messages / seconds, seconds * 1e9 / messages, rounds * static_cast<double>(length) / seconds / 1e6,
           sink.events, sink.checksum);
    return 0;
}
