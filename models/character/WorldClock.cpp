// The world clock kept in the player's character: time of day, the cycle of
// several days and the year, advanced by the real time that passes.
#include "models/character/MvCharacter.h"

#include <math.h>

#include "models/character/CharacterWorld.h"

namespace {

const int kOptionDayLength = 16;
const int kOptionMonthLength = 17;
const int kOptionYearLength = 18;
const int kOptionCycleDays = 19;
const DWORD kOptionFixedPhase = 0x8000;
const float kPi = 3.1415927f;
const float kLastMonth = 13.0f;

// A length in seconds as a period in milliseconds; a length of 0 counts as 1.
// The periods are 64-bit: a long day or year (or a day times the days of a
// cycle) does not fit 32 bits and would wrap, possibly to a zero divisor.
uint64_t PeriodMs(DWORD seconds) { return (uint64_t)(seconds == 0 ? 1 : seconds) * 1000u; }

uint64_t DayPeriodMs() { return PeriodMs(GetCharacterWorld().GetGameOptionValue(kOptionDayLength)); }

// D x C x 1000; a product of 0 counts as 1000 ms.
uint64_t CyclePeriodMs()
{
    IMvCharacterWorld& world = GetCharacterWorld();
    const uint64_t day = world.GetGameOptionValue(kOptionDayLength);
    const uint64_t days = world.GetGameOptionValue(kOptionCycleDays);
    const uint64_t product = (day == 0 ? 1 : day) * days;
    return product == 0 ? 1000u : product * 1000u;
}

} // namespace

DWORD CMvCharacter::AdvanceClock(float dt)
{
    const uint64_t ms = dt > 0.0f ? (uint64_t)(dt * 1000.0f) : 0;
    m_dayTimeMs = (DWORD)(((uint64_t)m_dayTimeMs + ms) % DayPeriodMs());
    m_cycleTimeMs = (DWORD)(((uint64_t)m_cycleTimeMs + ms) % CyclePeriodMs());
    m_totalTimeMs += (DWORD)ms;
    const uint64_t year = PeriodMs(GetCharacterWorld().GetGameOptionValue(kOptionYearLength));
    const uint64_t yearTime = (uint64_t)m_yearTimeMs + ms;
    m_yearTimeMs = (DWORD)(yearTime % year);
    return (DWORD)(yearTime / year);
}

float CMvCharacter::GetDayFraction() const { return (float)((double)m_dayTimeMs / (double)DayPeriodMs()); }

float CMvCharacter::GetEasedDayFraction() const
{
    IMvCharacterWorld& world = GetCharacterWorld();
    if (world.TestGameOptionFlag(kOptionFixedPhase))
        return 0.5f;
    // Without days in a cycle the phase stands at its end.
    const uint64_t day = world.GetGameOptionValue(kOptionDayLength);
    const uint64_t period = (day == 0 ? 1 : day) * world.GetGameOptionValue(kOptionCycleDays) * 1000u;
    float t = period == 0 ? 1.0f : (float)((double)m_cycleTimeMs / (double)period);
    if (t < 0.0f)
        t = 0.0f;
    if (t > 1.0f)
        t = 1.0f;
    const float wave = sinf(t * kPi) * 0.5f;
    return t <= 0.5f ? wave : 1.0f - wave;
}

float CMvCharacter::GetGameMonth() const
{
    const uint64_t month = PeriodMs(GetCharacterWorld().GetGameOptionValue(kOptionMonthLength));
    const float value = (float)((double)m_yearTimeMs / (double)month) + 1.0f;
    return value > kLastMonth ? kLastMonth : value;
}
