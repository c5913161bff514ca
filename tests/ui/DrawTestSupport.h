// A real device on a real window for the drawing tests of the 2D layer, a
// graphic set built in the test through the filling operations, and reading
// the back buffer back.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "tests/support/SeamScope.h"
#include "ui/GraphicManager.h"

// Colours of the test set's texture blocks.
enum ETestColor
{
    TC_WHITE = 0,
    TC_RED,
    TC_GREEN,
    TC_BLUE,
    TC_YELLOW,
    TC_CYAN,
    TC_MAGENTA,
    TC_COUNT
};
DWORD TestColorValue(ETestColor color);

// A shown window of the drawing tests with a client area of the size.
HWND CreateDrawTestWindow(int width, int height);

// The device shared by the drawing tests (made on first use); NULL with the
// reason in *why when none could be made.
C3DDevice* GetTestDevice(const char** why);

// Set 0 of a fresh graphic manager: kTestImageCount images of 8 x 8 pixels,
// all white unless given a colour; images beyond the count are unknown.
class CTestGraphics
{
public:
    enum { kTestImageCount = 1200, kImageSize = 8 };

    CTestGraphics();
    ~CTestGraphics();
    // Call before the first use of an image; every image is white first.
    void SetImageColor(int image, ETestColor color);
    // Image size other than 8 x 8 (the texture block stays the same).
    void SetImageSize(int image, int width, int height);
    // Removes an image (the set's records end just before it when it is last).
    void Forget(int image);
    // Builds the texture and records into the manager as set 0 (or another set).
    BOOL Install(UINT set = 0);
    CGraphicManager& Manager() { return m_manager; }

private:
    CGraphicManager m_manager;
    std::vector<SImageRecord> m_records;
    std::vector<BOOL> m_forgotten;
};

// Clears the back buffer, lets draw() run, and reads the result back.
template <typename F>
BOOL DrawAndRead(C3DDevice* device, F draw, std::vector<DWORD>* pixels);
BOOL ReadBack(C3DDevice* device, std::vector<DWORD>* pixels);
void ClearBack(C3DDevice* device, DWORD color);
DWORD PixelAt(C3DDevice* device, const std::vector<DWORD>& pixels, int x, int y);
BOOL IsNear(DWORD a, DWORD b, int tolerance = 8);

template <typename F>
BOOL DrawAndRead(C3DDevice* device, F draw, std::vector<DWORD>* pixels)
{
    ClearBack(device, 0xFF000000);
    draw();
    return ReadBack(device, pixels);
}

// A seam that watches scene bracketing: the deepest nesting seen and the
// scenes begun.
class CSceneWatchSeam : public CDeviceSeam
{
public:
    CSceneWatchSeam() : depth(0), deepest(0), begun(0), refuseBegin(FALSE) {}
    HRESULT BeginScene(IDirect3DDevice9* device) override;
    HRESULT EndScene(IDirect3DDevice9* device) override;
    void OnStateSent(EDeviceCall call, DWORD index, DWORD type) override { ++states; }

    int depth;
    int deepest;
    int begun;
    BOOL refuseBegin;  // the device refuses every scene
    UINT states = 0;
};

class CDrawPrimitiveLink;

// The drawing tests' fixture: the shared device, a test set to fill, and a
// draw of one link onto a black back buffer.
class CDrawTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void Install() { ASSERT_TRUE(m_graphics.Install()); }
    // Builds the link's geometry, draws it and reads the back buffer.
    std::vector<DWORD> Draw(CDrawPrimitiveLink& link);
    DWORD At(const std::vector<DWORD>& pixels, int x, int y) { return PixelAt(m_device, pixels, x, y); }

    C3DDevice* m_device = NULL;
    CTestGraphics m_graphics;
};

