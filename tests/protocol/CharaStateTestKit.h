// Pieces of the character state channel tests: a socket whose application
// stand-in records every raised event and lets a row look at the object
// while it lives, and rows that check one sub-command at its minimum length.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/MvSocket.h"
#include "tests/protocol/WireBytes.h"

struct SStateEvent {
    int kind, category, sub, code;
    intptr_t value;
    std::string className;   // empty when no object rides with the event
};

class CStateProbe : public IMvSocketEvents {
public:
    CStateProbe() { socket.SetEventSink(this); }
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override;
    // Through the socket's receive dispatcher, as a received record goes.
    int Decode(const std::string& message);
    void Reset() { events.clear(); }

    CMvSocket socket;
    std::vector<SStateEvent> events;
    // Called with each raised object while the decoder still holds it.
    std::function<void(const CObject&)> inspect;
};

// One sub-command of category 101: the whole message at its minimum length
// (or longer where the row says so), the class it raises, and what the
// object must hold.
struct SStateRow {
    const char* what;
    CWire message;
    const char* className;
    std::function<void(const CObject&)> check;
    bool minimal = true;   // one byte less must give -1
};

// Decodes the row: 0 and exactly one event of kind 4, category 101, the
// row's sub-command and result 0 with an object of the row's class that
// passes the check; when minimal, one byte less gives -1 and raises nothing.
void ExpectStateRow(const SStateRow& row);

template <typename T>
const T& As(const CObject& object)
{
    return static_cast<const T&>(object);
}

// A category-101 message header.
inline CWire State(int sub)
{
    CWire w;
    w.U8(101).U8(sub);
    return w;
}

inline bool Near(float a, float b) { return std::fabs(a - b) < 1e-4f; }
