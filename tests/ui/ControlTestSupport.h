// The controls' tests: a top-level owner window on an 800 x 600 screen that
// records what its controls post and call, a game clock that moves only when
// a frame is stepped, and the sound ids that reach the wave banks. Input goes
// straight into the window manager; notifications are read at the next Tick.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SoundEffects.h"
#include "platform/seams/GameClock.h"
#include "sound/SoundManager.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

// Records OnVScroll and OnHScroll beside the base recorder's calls.
class COwnerWindow : public CRecWindow
{
public:
    explicit COwnerWindow(const char* name) : CRecWindow(name) {}
    void OnVScroll(int id) override { Add("OnVScroll(" + std::to_string(id) + ")"); }
    void OnHScroll(int id) override { Add("OnHScroll(" + std::to_string(id) + ")"); }
};

// A window that leaves the tree when it goes out of scope.
template <class T>
struct Live : T
{
    using T::T;
    ~Live() override { this->DestroyWindow(); }
};

class ControlTest : public ::testing::Test
{
protected:
    enum { kFrameMs = 16 };

    void SetUp() override
    {
        CDxWindowManager::Shutdown();
        s_clock = 100000;
        SetManualClock(&s_clock);
        CDxWindowManager::Reset();
        CDxWindowManager::OnScreenSize(800, 600);
        Calls().clear();
        m_sound.Install();
        const RECT rc = {0, 0, 400, 300};
        m_owner.Create(&rc, CDxWindow::kTopLevel, 0, 0, NULL);
        m_owner.ShowWindow(0);
        Calls().clear();
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        CDxWindowManager::Shutdown();
        m_sound.Remove();
        SetManualClock(NULL);
        Calls().clear();
    }

    // One frame: the clock moves by the elapsed time, then the manager ticks.
    static void Frame(DWORD elapsedMs = kFrameMs)
    {
        s_clock += elapsedMs;
        CDxWindowManager::Tick();
    }
    // The owner's calls of one kind ("OnCommand", "OnVScroll") since the last read.
    std::vector<std::string> Take(const std::string& kind)
    {
        std::vector<std::string> out, rest;
        for (const std::string& c : Calls())
            (c.rfind("Owner." + kind, 0) == 0 ? out : rest).push_back(c);
        Calls() = rest;
        return out;
    }
    // Steps one frame and returns the notifications it delivered.
    std::vector<std::string> Notices()
    {
        Take("OnCommand");
        Frame();
        return Take("OnCommand");
    }
    static std::string Cmd(UINT id, UINT code, UINT param)
    {
        return "Owner.OnCommand(" + std::to_string(id) + "," + std::to_string(code) + "," + std::to_string(param) + ")";
    }
    static void Down(int x, int y, UINT flags = 0) { Mouse(&CDxWindowManager::OnLButtonDown, x, y, flags); }
    static void Up(int x, int y, UINT flags = 0) { Mouse(&CDxWindowManager::OnLButtonUp, x, y, flags); }
    static void DoubleClick(int x, int y) { Mouse(&CDxWindowManager::OnLButtonDblClk, x, y, 0); }
    static void Move(int x, int y, UINT flags = 0) { Mouse(&CDxWindowManager::OnMouseMove, x, y, flags); }
    static void Hover(int x, int y)
    {
        const POINT pt = {x, y};
        CDxWindowManager::UpdateHover(&pt);
    }
    static BOOL Key(UINT vk, UINT repeat = 1, UINT flags = 0) { return CDxWindowManager::OnKeyDown(vk, repeat, flags); }
    static void Mouse(BOOL (*handler)(UINT, const POINT*), int x, int y, UINT flags)
    {
        const POINT pt = {x, y};
        handler(flags, &pt);
    }
    int CountSound(int id) const
    {
        int n = 0;
        for (int s : m_sound.m_ids)
            n += s == id ? 1 : 0;
        return n;
    }

    static volatile DWORD s_clock;
    COwnerWindow m_owner{"Owner"};
    CSoundRecorder m_sound;
};
