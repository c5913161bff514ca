#include "platform/seams/GameClock.h"

#include <mmsystem.h>

namespace {

PFN_CLOCK_SOURCE g_timeSource = nullptr;
PFN_CLOCK_SOURCE g_tickSource = nullptr;
const volatile DWORD* g_manualValue = nullptr;

DWORD ReadManual() { return g_manualValue ? *g_manualValue : 0; }

}  // namespace

DWORD GameTimeMs() { return g_timeSource ? g_timeSource() : timeGetTime(); }

DWORD GameTickCountMs() { return g_tickSource ? g_tickSource() : GetTickCount(); }

void SetGameClockSource(PFN_CLOCK_SOURCE timeSource, PFN_CLOCK_SOURCE tickSource) {
  g_timeSource = timeSource;
  g_tickSource = tickSource;
}

void SetManualClock(const volatile DWORD* value) {
  g_manualValue = value;
  if (value)
    SetGameClockSource(&ReadManual, &ReadManual);
  else
    SetGameClockSource(nullptr, nullptr);
}
