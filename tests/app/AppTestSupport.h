// Shared pieces of the application tests: a manual game clock, message
// draining and an application object tied to this test program.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/seams/GameClock.h"

// Removes every queued message of the thread, WM_QUIT included, so that one
// test's leftovers (a destroyed main window posts WM_QUIT) never reach the next.
inline void DrainMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

// Drives the game clock by hand for the lifetime of the object.
class CManualClock
{
public:
    explicit CManualClock(DWORD start = 0) : m_now(start) { SetManualClock(&m_now); }
    ~CManualClock() { SetManualClock(NULL); }

    void Set(DWORD now) { m_now = now; }
    void Advance(DWORD ms) { m_now += ms; }
    DWORD Now() const { return m_now; }

private:
    volatile DWORD m_now;
};

// A plain event log: tests compare sequences of short strings.
typedef std::vector<std::string> CEventLog;

// Ties the framework to this program (instance, names, message filter hook);
// call after the application object is constructed.
inline void InitTestApp()
{
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
}
