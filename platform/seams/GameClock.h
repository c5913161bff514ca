// The game clock seam. Every read of timeGetTime/GetTickCount in the client goes
// through these two functions, so that tests can drive time (counter wrap,
// time-outs) without waiting.
#pragma once

#include <windows.h>

typedef DWORD (*PFN_CLOCK_SOURCE)();

// Milliseconds of the multimedia timer (timeGetTime) or of the tick counter (GetTickCount).
DWORD GameTimeMs();
DWORD GameTickCountMs();

// Replaces both sources; NULL restores the system's. Returns nothing: tests
// restore with SetGameClockSource(NULL, NULL).
void SetGameClockSource(PFN_CLOCK_SOURCE timeSource, PFN_CLOCK_SOURCE tickSource);

// A clock that only moves when told to: SetManualClock(&value) makes both
// sources read *value. Pass NULL to go back to the system clock.
void SetManualClock(const volatile DWORD* value);
