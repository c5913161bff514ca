// Messages per second through the character state channel the way the
// application takes it: a received bundle of about 1,000 bytes of mixed
// category-101 pushes (a move, a status mask, a skill use, a character
// appearing and leaving) unpacked by the receive dispatcher, each entry read
// by its decoder and raised to the handler frame. The anchor, in the same
// run: the same bundle through the dispatcher alone, each entry handed to the
// refusing route of an undecoded category, whose refusal is only counted.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "bench/support/FrameSink.h"
#include "handlers/MessageHandlerFrame.h"
#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "world/GameCore.h"

namespace {

const size_t kBundleTarget = 1000;

// The anchor: category 101 goes to the refusing route; its answer is counted
// and the bundle goes on.
class CRefusingSocket : public CMvSocket {
public:
    int OnGameMessage(const char* data, int length) override
    {
        if (length >= 1 && static_cast<uint8_t>(data[0]) == CAT_CHARA_STATE) {
            refused += RefuseUndecodedCategory(data, length) < 0 ? 1 : 0;
            return 0;
        }
        return CMvSocket::OnGameMessage(data, length);
    }
    long long refused = 0;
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

std::string Header(int sub)
{
    std::string m;
    U8(m, CAT_CHARA_STATE);
    U8(m, static_cast<unsigned>(sub));
    return m;
}

// 6: a character moves (19 bytes).
std::string Move(uint32_t id, int step)
{
    std::string m = Header(6);
    U32(m, id);
    U8(m, 0);
    U16(m, static_cast<unsigned>(1000 + step));
    U8(m, 0);
    U16(m, static_cast<unsigned>(2000 + step));
    U8(m, static_cast<unsigned>(step % 90));
    U16(m, 25);
    U32(m, 1);
    return m;
}

// 10: status values 0 and 1 by the mask (18 bytes).
std::string Status(uint32_t id)
{
    std::string m = Header(10);
    U32(m, id);
    U32(m, 3);
    U16(m, 6);
    m.append("\x64\x00\x00\x00\x32\x00", 6);
    return m;
}

// 35: a skill used on two targets, no optional parts (22 bytes).
std::string SkillUse(uint32_t id)
{
    std::string m = Header(35);
    U32(m, id);
    U16(m, 301);
    for (int i = 0; i < 4; ++i) {
        U16(m, i < 2 ? 0x1000u + i : 0u);
        U8(m, i < 2 ? 1u : 0u);
    }
    U8(m, 0);
    U8(m, 0);
    return m;
}

// 21 and 22: a character appears and leaves (6 bytes each).
std::string Signal(int sub, uint32_t id)
{
    std::string m = Header(sub);
    U32(m, id);
    return m;
}

void Put(std::string& out, const std::string& m)
{
    U16(out, static_cast<unsigned>(m.size()));
    out += m;
}

// Whether this build's decoder reads the message (some group readers may
// not be in it yet).
bool Decodes(const std::string& m)
{
    CMvSocket socket;
    CFrameSink sink;
    socket.SetEventSink(&sink);
    return socket.OnGameMessage(m.data(), static_cast<int>(m.size())) == 0 && sink.events == 1;
}

std::string MixedBundle(int* messages, std::vector<std::string>* left)
{
    typedef std::string (*PFN_MAKE)(uint32_t id, int step);
    struct SKind {
        const char* name;
        PFN_MAKE make;
    } kinds[] = {
        {"6", [](uint32_t id, int step) { return Move(id, step); }},
        {"10", [](uint32_t id, int) { return Status(id); }},
        {"35", [](uint32_t id, int) { return SkillUse(id); }},
        {"21", [](uint32_t id, int) { return Signal(21, id); }},
        {"22", [](uint32_t id, int) { return Signal(22, id); }},
    };
    std::vector<PFN_MAKE> used;
    for (const SKind& k : kinds) {
        if (Decodes(k.make(7001, 0)))
            used.push_back(k.make);
        else
            left->push_back(k.name);
    }
    std::string out(1, static_cast<char>(CAT_BUNDLE));
    int n = 0;
    bool full = used.empty();
    for (int step = 0; !full; ++step) {
        for (size_t k = 0; k < used.size() && !full; ++k) {
            const std::string m = used[k](7001 + static_cast<uint32_t>(step % 4), step);
            full = out.size() + 2 + m.size() > kBundleTarget;
            if (!full) {
                Put(out, m);
                ++n;
            }
        }
    }
    *messages = n;
    return out;
}

double MessagesPerSecond(CMvSocket& sock, const std::string& bundle, int perBundle, int rounds)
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
    const double seconds = (NowMs() - t0) / 1000.0;
    return seconds > 0.0 ? static_cast<double>(rounds) * perBundle / seconds : 0.0;
}

} // namespace

int main()
{
    CGameCore core;
    int perBundle = 0;
    std::vector<std::string> left;
    const std::string bundle = MixedBundle(&perBundle, &left);
    if (perBundle == 0) {
        printf("character state bench: no message of the mix is read by this build\n");
        return 1;
    }

    CMvSocket handled;
    CFrameSink sink;
    handled.SetEventSink(&sink);
    CRefusingSocket refusing;
    CFrameSink unused;
    refusing.SetEventSink(&unused);

    const int rounds = 50000;
    const double anchor = MessagesPerSecond(refusing, bundle, perBundle, rounds);
    const double subject = MessagesPerSecond(handled, bundle, perBundle, rounds);
    printf("character state channel: bundle of %d bytes, %d pushes of 101 (6, 10, 35, 21, 22 in turn)\n",
           static_cast<int>(bundle.size()), perBundle);
    for (const std::string& name : left)
        printf("  101/%s is not read by this build's decoder: left out of the mix\n", name.c_str());
    printf("  dispatch, decoding and handling  %12.0f messages/s  (events %lld)\n", subject, sink.events);
    printf("  dispatch only, refusing route    %12.0f messages/s  (refused %lld)\n", anchor, refusing.refused);
    printf("  ratio %.4f of the dispatch-only figure\n", anchor > 0.0 ? subject / anchor : 0.0);
    return 0;
}
