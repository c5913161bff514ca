// The application's socket-event slot as the message benchmarks run it:
// every event goes through the handler frame and is counted.
#pragma once

#include "handlers/MessageHandlerFrame.h"
#include "protocol/MvSocket.h"

class CFrameSink : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        DispatchGameMessage(kind, category, sub, code, data);
        ++events;
        return 0;
    }
    long long events = 0;
};
