#include "net/PingTracker.h"

#include "platform/seams/GameClock.h"

namespace {

uint32_t GameClock() { return GameTimeMs(); }

struct SColor {
    float r, g, b;
};
const SColor kFast = {88, 195, 255};
const SColor kSlow = {255, 216, 88};
const SColor kLagging = {255, 88, 98};
const float kBandSec = 0.7f;

// Signed age of a u32 clock difference: survives the wrap at 2^32.
inline int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

int Channel(float from, float to, float t)
{
    int v = static_cast<int>(from) + static_cast<int>((to - from) * t);
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

uint32_t Blend(const SColor& from, const SColor& to, float t)
{
    return 0xFF000000u | static_cast<uint32_t>(Channel(from.r, to.r, t)) << 16 |
           static_cast<uint32_t>(Channel(from.g, to.g, t)) << 8 | static_cast<uint32_t>(Channel(from.b, to.b, t));
}

} // namespace

CPingTracker::CPingTracker() : m_clock(GameClock) { Reset(); }

uint32_t CPingTracker::Now() const { return m_clock ? m_clock() : GameTimeMs(); }

void CPingTracker::Reset()
{
    for (int i = 0; i < kSlots; ++i) {
        m_state[i] = kFree;
        m_sent[i] = 0;
        m_reply[i] = 0;
    }
    m_oldest = -1;
    m_next = 0;
}

void CPingTracker::OnPingSent(uint32_t time)
{
    if (m_next < 0)
        return;
    m_state[m_next] = kSent;
    m_sent[m_next] = time;
    m_reply[m_next] = 0;
    if (m_oldest < 0)
        m_oldest = m_next;
    m_next = static_cast<int8_t>((m_next + 1) % kSlots);
    if (m_state[m_next] == kSent)
        m_next = -1;
}

void CPingTracker::OnPingReply(uint32_t echoedTime)
{
    if (m_oldest < 0)
        return;
    int match = -1;
    for (int i = 0, slot = m_oldest; i < kSlots; ++i, slot = (slot + 1) % kSlots) {
        if (i > 0 && slot == m_next)
            break;
        if (m_state[slot] == kSent && m_sent[slot] == echoedTime) {
            match = slot;
            break;
        }
    }
    if (match < 0)
        return;
    // Echoes lost on the way are closed by this later one.
    const uint32_t now = Now();
    for (int slot = m_oldest;; slot = (slot + 1) % kSlots) {
        if (m_state[slot] == kSent) {
            m_state[slot] = kAnswered;
            m_reply[slot] = now;
            if (m_next < 0)
                m_next = static_cast<int8_t>(slot);
        }
        if (slot == match)
            break;
    }
    int after = (match + 1) % kSlots;
    m_oldest = m_state[after] == kSent ? static_cast<int8_t>(after) : -1;
}

int32_t CPingTracker::GetLatency() const
{
    if (m_next < 0)
        return 0;
    int32_t latency = 0;
    for (int i = 0, slot = m_next; i < kSlots; ++i, slot = (slot + 1) % kSlots) {
        if (m_state[slot] == kAnswered)
            latency = Diff(m_reply[slot], m_sent[slot]);
    }
    if (m_oldest >= 0 && m_state[m_oldest] == kSent) {
        int32_t age = Diff(Now(), m_sent[m_oldest]);
        if (age > latency)
            latency = age;
    }
    return latency;
}

int32_t CPingTracker::GetAverageLatency() const
{
    int64_t sum = 0;
    int count = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (m_state[i] == kAnswered) {
            sum += Diff(m_reply[i], m_sent[i]);
            ++count;
        }
    }
    const int64_t first = count > 0 ? sum / count : 0;
    const uint32_t now = Now();
    // A server that stops answering drives the average up as its pings age.
    for (int i = 0; i < kSlots; ++i) {
        if (m_state[i] == kSent) {
            int32_t age = Diff(now, m_sent[i]);
            if (age >= first) {
                sum += age;
                ++count;
            }
        }
    }
    return count > 0 ? static_cast<int32_t>(sum / count) : 0;
}

uint32_t CPingTracker::GetLatencyColor() const
{
    const float l = static_cast<float>(GetLatency()) / 1000.0f;
    if (l <= kBandSec)
        return Blend(kFast, kFast, 0.0f);
    if (l <= 2 * kBandSec)
        return Blend(kFast, kSlow, (l - kBandSec) / kBandSec);
    if (l <= 3 * kBandSec)
        return Blend(kSlow, kLagging, (l - 2 * kBandSec) / kBandSec);
    return Blend(kLagging, kLagging, 0.0f);
}

float CPingTracker::GetSlowdown() const
{
    const float a = static_cast<float>(GetAverageLatency()) / 1000.0f;
    return a <= kBandSec ? 1.0f : a / kBandSec;
}
