// Messages per second through the character category's decoder and its
// handler (the application's path: receive dispatcher, decoder, handler
// frame, select store or world-entry data) for a character list of 20
// characters and for the 174-byte entry answer, next to the same bundles
// unpacked by the receive dispatcher into a decoder that only counts.
#include <cstdio>
#include <string>

#include "bench/support/BenchMeasure.h"
#include "bench/support/FrameSink.h"
#include "handlers/MessageHandlerFrame.h"
#include "login/select/CharaSelectData.h"
#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "world/GameCore.h"

namespace {

// The anchor: the dispatcher hands category 10 to a decoder that only counts.
class CCountingSocket : public CMvSocket {
public:
    int OnGameMessage(const char* data, int length) override
    {
        if (length >= 1 && static_cast<uint8_t>(data[0]) == CAT_CHARACTER) {
            ++counted;
            return 0;
        }
        return CMvSocket::OnGameMessage(data, length);
    }
    long long counted = 0;
};

void U8(std::string& out, unsigned v) { out.push_back(static_cast<char>(v)); }
void U16(std::string& out, unsigned v)
{
    U8(out, v >> 8);
    U8(out, v);
}
void U32(std::string& out, uint32_t v)
{
    U16(out, v >> 16);
    U16(out, v);
}
void Text(std::string& out, const char* s)
{
    out += s;
    U8(out, 0);
}

// [10][3][ss][1][world][count] and the records, the four values and the flag.
std::string ListReply(int characters)
{
    std::string m;
    U8(m, CAT_CHARACTER);
    U8(m, 3);
    U16(m, 1);
    U16(m, 1);
    U32(m, 1);
    U32(m, characters);
    for (int i = 0; i < characters; ++i) {
        char name[16];
        snprintf(name, sizeof name, "Sailor%02d", i);
        Text(m, name);
        U8(m, 1);
        U8(m, 1);
        U8(m, 0);
        U16(m, 17);
        for (int b = 0; b < 17; ++b)
            U8(m, b * 7);
        U8(m, 3);
        for (int e = 0; e < 3; ++e)
            U16(m, 100 + e);
        U32(m, 1001 + i);
        U8(m, 0);
        U32(m, 1);   // the header's world: no text
        U32(m, 10101);
        U32(m, 0);
        U8(m, 0);
        U32(m, 0);
        U16(m, 0);
        U16(m, 0);
    }
    for (int v = 0; v < 4; ++v)
        U32(m, 0xFFFFFFFFu);
    U8(m, 0);
    return m;
}

// The entry answer as the test peer sends it: 174 bytes.
std::string EntryAnswer()
{
    std::string m;
    U8(m, CAT_CHARACTER);
    U8(m, 2);
    U16(m, 2);
    U16(m, 1);
    U8(m, 0);                   // no ids
    U32(m, 3);                  // settings: value A, four words, byte G
    m.append(8, '\0');
    U8(m, 0);
    m.append(72, '\0');         // no colours
    U8(m, 0);                   // byte B
    m.append(16, '\0');         // four floats
    U16(m, 0);                  // no setting list
    m.append(40, '\0');         // ten load values
    U8(m, 0);
    U8(m, 0);
    U8(m, 1);                   // one world entry
    U8(m, 1);
    Text(m, "TestWorld");
    Text(m, "TW");
    U8(m, 1);
    U8(m, 1);
    U32(m, 0);
    return m;
}

std::string Bundle(const std::string& message)
{
    std::string out(1, static_cast<char>(CAT_BUNDLE));
    U16(out, static_cast<unsigned>(message.size()));
    return out + message;
}

double MessagesPerSecond(CMvSocket& sock, const std::string& bundle, int rounds)
{
    const int length = static_cast<int>(bundle.size());
    for (int i = 0; i < rounds / 20; ++i)
        sock.OnGameMessage(bundle.data(), length);
    const double t0 = NowMs();
    for (int i = 0; i < rounds; ++i) {
        if (sock.OnGameMessage(bundle.data(), length) != 1) {
            printf("dispatch failed\n");
            return 0.0;
        }
    }
    return rounds / ((NowMs() - t0) / 1000.0);
}

void Report(const char* what, const std::string& message, int rounds)
{
    const std::string bundle = Bundle(message);
    CMvSocket handled;
    CFrameSink sink;
    handled.SetEventSink(&sink);
    CCountingSocket counting;
    CFrameSink unused;
    counting.SetEventSink(&unused);

    const double anchor = MessagesPerSecond(counting, bundle, rounds);
    const double subject = MessagesPerSecond(handled, bundle, rounds);
    printf("%s (%d bytes)\n", what, static_cast<int>(message.size()));
    printf("  decoder and handler   %12.0f messages/s  (events %lld)\n", subject, sink.events);
    printf("  dispatcher, counting  %12.0f messages/s  (counted %lld)\n", anchor, counting.counted);
    printf("  ratio %.5f of the counting dispatcher\n", anchor > 0.0 ? subject / anchor : 0.0);
}

} // namespace

int main()
{
    CGameCore core;
    const std::string list = ListReply(20);
    const std::string entry = EntryAnswer();
    if (entry.size() != 174) {
        printf("entry answer is %d bytes, not 174\n", static_cast<int>(entry.size()));
        return 1;
    }
    Report("character list of 20 characters", list, 20000);
    Report("entry answer", entry, 100000);
    if (GetCharaSelectData().GetCharacterList().GetSize() != 20) {
        printf("the list did not reach the store\n");
        return 1;
    }
    return 0;
}
