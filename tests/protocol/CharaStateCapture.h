// A stand-in for the application that copies the object a character state
// reader raises while it lives, and the socket the readers run on.
#pragma once

#include <string>

#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "tests/protocol/WireBytes.h"

template <class T>
class CStateCapture : public IMvSocketEvents {
public:
    CStateCapture() { socket.SetEventSink(this); }

    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        ++raised;
        lastKind = kind;
        lastCategory = category;
        lastSub = sub;
        lastCode = code;
        hasObject = data != nullptr;
        if (data)
            object = *static_cast<const T*>(data);
        return 0;
    }

    // Runs one group reader on the message; the sub-command is its second byte.
    int Run(int (CMvSocket::*reader)(const char*, int, int), const std::string& message)
    {
        const int sub = message.size() > 1 ? static_cast<uint8_t>(message[1]) : 0;
        return (socket.*reader)(message.data(), static_cast<int>(message.size()), sub);
    }

    CMvSocket socket;
    T object;
    int raised = 0;
    int lastKind = 0, lastCategory = 0, lastSub = 0, lastCode = -1;
    bool hasObject = false;
};

// A message of category 101 whose body is still to be written.
inline CWire StateMsg(int sub)
{
    CWire w;
    w.U8(CAT_CHARA_STATE).U8(sub);
    return w;
}

// A map pair: x then z, three bytes each.
inline CWire& MapPair(CWire& w, uint32_t x, uint32_t z)
{
    return w.U8(static_cast<int>(x >> 16)).U16(static_cast<int>(x)).U8(static_cast<int>(z >> 16)).U16(static_cast<int>(z));
}
