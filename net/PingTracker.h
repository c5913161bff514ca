// Latency of the game connection from the last five pings and their echoes.
#pragma once

#include <cstdint>

class CPingTracker {
public:
    typedef uint32_t (*PFN_CLOCK)();
    static constexpr int kSlots = 5;

    CPingTracker();

    // The millisecond clock of the echo times (the game clock unless set).
    void SetClock(PFN_CLOCK clock) { m_clock = clock; }
    void Reset();
    void OnPingSent(uint32_t time);
    void OnPingReply(uint32_t echoedTime);
    int32_t GetLatency() const;
    int32_t GetAverageLatency() const;
    uint32_t GetLatencyColor() const;
    float GetSlowdown() const;

    // Slot states.
    enum { kFree = 0, kSent = 1, kAnswered = 2 };
    uint8_t GetSlotState(int slot) const { return slot >= 0 && slot < kSlots ? m_state[slot] : 0; }
    int GetOldest() const { return m_oldest; }
    int GetNext() const { return m_next; }

private:
    uint32_t Now() const;

    uint8_t m_state[kSlots];
    uint32_t m_sent[kSlots];
    uint32_t m_reply[kSlots];
    int8_t m_oldest;
    int8_t m_next;
    PFN_CLOCK m_clock;
};
