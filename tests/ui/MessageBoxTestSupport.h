// The fixture of the message-box, command-window and title tests: the
// interface font on the shared device, a 320 x 240 screen (the test device's) with an owner
// window over all of it, the game clock moved by the test, the sounds that reach the wave banks, the button
// still set of the boxes made in memory, and input fed straight into the
// window manager.
#pragma once

#include <string>
#include <vector>

#include "tests/ui/GlyphTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

class CDxButton;
class CImageFont;
class CMvBaseWindow;

class MessageBoxTest : public CGlyphTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A text of the interface font exactly width pixels wide (empty when
    // none of the tried ones is).
    static std::wstring TextOfWidth(int width);
    // The text primitives of a window's client link, in drawing order.
    static std::vector<CImageFont*> TextsOf(CMvBaseWindow& window);
    static void Key(UINT vk);
    static void Press(BOOL (*handler)(UINT, const POINT*), int x, int y);
    // Press and release at the button's centre.
    static void Click(CDxWindow& button);
    // One frame: the notices the owner received.
    std::vector<std::string> Notices();
    // Every window drawn onto a cleared back buffer, read back.
    std::vector<DWORD> DrawWindows();
    // One frame after ms milliseconds of the game clock.
    void Step(DWORD ms);

    CRecWindow m_top{"Top"};
    CSoundRecorder m_sound;
    // Set 5: Yes 139 (40 x 20, red), No 142 (48 x 20, green), confirm modes
    // 4 (24 wide) and 13 (32 wide), and their legacy images.
    CMemoryStills* m_stills = NULL;
    // The game clock, moved only by Step.
    volatile DWORD m_clock = 5000;
};
