// The login tests' fixture: a device whose back buffer is a 1024 x 768
// game screen, the frame's test application (its graphic manager, restore
// manager and scene layer), the common graphics, the message tables and
// still sets 0 to 9 from the generator's login tree beside the program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/frame/FrameTestSupport.h"

class C3DDevice;
class CDrawPrimitive;
class CDrawPrimitiveLink;
class CMvGraphicManager;

enum { kLoginScreenWidth = 1024, kLoginScreenHeight = 768 };

// The shared device (made on first use); NULL with the reason in *why.
C3DDevice* GetLoginTestDevice(const char** why);

// The thread's queue emptied (the device window's messages dispatched), the
// quit message kept in *quit when one is given.
void DrainLoginMessages(MSG* quit);

// The primitives of a link in drawing order.
std::vector<CDrawPrimitive*> Primitives(const CDrawPrimitiveLink& link);

class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The game screen's size as the window system and the scenes see it.
    void SetScreenSize(int width, int height);
    CMvGraphicManager& Graphics();

    C3DDevice* m_device = NULL;
    std::unique_ptr<CFrameTestApp> m_app;
};
