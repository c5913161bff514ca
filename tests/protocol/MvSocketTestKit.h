// Shared pieces of the game-socket tests: an event log standing in for the
// application, and a socket whose decoders record what they are given.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "protocol/MvSocket.h"

struct SLoggedEvent {
    int kind, category, sub, code;
    intptr_t value;
};

class CEventLog : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        events.push_back({kind, category, sub, code, reinterpret_cast<intptr_t>(data)});
        return 0;
    }
    const SLoggedEvent* Last(int kind) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == kind)
                return &*it;
        return nullptr;
    }
    std::vector<SLoggedEvent> events;
};

// Messages of categories 10 to 14 are recorded and accepted, category 0x7E
// fails like a bad record, and everything else (bundles, notices, unknown
// categories) goes to the real dispatcher.
class CRecordingMvSocket : public CMvSocket {
public:
    static constexpr uint8_t kFirstRecorded = 10;
    static constexpr uint8_t kLastRecorded = 14;
    static constexpr uint8_t kCatBroken = 0x7E;

    CRecordingMvSocket() { SetEventSink(&log); }
    int OnGameMessage(const char* data, int length) override;
    void Reset()
    {
        delivered.clear();
        log.events.clear();
    }
    const char* Bundle() { return BundleBuffer(); }

    std::vector<std::string> delivered;   // hex of each message handed to a decoder
    CEventLog log;
};

std::string Hex(const std::string& bytes);
// A message of the category followed by n bytes counting up.
std::string Msg(uint8_t category, int n);
// [99] then {u16 length, message} for each message.
std::string Bundle(std::initializer_list<std::string> messages);
