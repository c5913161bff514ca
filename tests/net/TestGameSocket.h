// A game socket for the tests: the bundle, ping and dispatch the real game
// socket supplies, reduced to what the connection tests need, and every event
// recorded.
#pragma once

#include <string>
#include <vector>

#include "net/PingTracker.h"
#include "net/TavrinOnlineGameBaseSocket.h"

struct SSocketEvent {
    int kind;
    int category;
    int code;
    intptr_t value;   // the data pointer's value, or what it points at for events 6 and 8
};

class CTestGameSocket : public CTavrinOnlineGameBaseSocket {
public:
    static constexpr uint8_t kCatPing = 3;
    static constexpr uint8_t kCatBundle = 99;
    static constexpr uint8_t kCatNotice = 255;
    // A message of this category makes the dispatcher fail (a protocol error).
    static constexpr uint8_t kCatBroken = 0x7E;

    int NotifyEvent(int kind, int category, int sub, int code, void* data) override;
    int OnGameMessage(const char* data, int length) override;
    int SendPing() override;
    int BeginBundle() override;
    int AppendToBundle(const void* data, int length) override;

    std::vector<int> Kinds() const;
    const SSocketEvent* Last(int kind) const;

    std::vector<SSocketEvent> events;
    std::vector<std::string> messages;   // hex of every game message dispatched
    CPingTracker tracker;
};

// Connects sock in `mode` to the peer listener named `key` in the ready file
// that MRV_PEER_READY names and runs it until the connect has ended; returns
// "" when connected, else the reason. *transcript gets the peer's transcript
// path.
std::string ConnectToPeerListener(CTestGameSocket& sock, const std::string& key, int mode,
                                  std::string* transcript);
