#include "platform/pch.h"

#include "tests/ui/MessageBoxTestSupport.h"

#include "data/SoundEffects.h"
#include "platform/seams/GameClock.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/MvBaseWindow.h"
#include "ui/MvButton.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

void MessageBoxTest::SetUp()
{
    CGlyphTest::SetUp();
    CDxWindowManager::Shutdown();
    CDxWindowManager::Reset();
    CDxWindowManager::OnScreenSize(320, 240);
    Calls().clear();
    m_sound.Install();
    m_stills = new CMemoryStills(5, {{0, 139, 40, 20, 0xFFFF0000},
                                     {0, 142, 48, 20, 0xFF00FF00},
                                     {0, 4, 24, 20, 0xFFFFFF00},
                                     {0, 13, 32, 20, 0xFF00FFFF},
                                     {0, 4057, 30, 40, 0xFFFF0000},
                                     {0, 4060, 50, 40, 0xFF00FF00},
                                     {0, 4042, 24, 40, 0xFFFFFF00},
                                     {0, 4054, 32, 40, 0xFF00FFFF}});
    ASSERT_TRUE(m_stills->IsMade());
    m_top.Make(0, 0, 320, 240, CDxWindow::kTopLevel, 0, NULL);
    SetManualClock(&m_clock);
    CDxWindowManager::Tick();  // the frame clock starts here
}

void MessageBoxTest::Step(DWORD ms)
{
    m_clock += ms;
    CDxWindowManager::Tick();
}

void MessageBoxTest::TearDown()
{
    SetManualClock(NULL);
    m_top.DestroyWindow();
    CDxWindowManager::Shutdown();
    delete m_stills;
    m_stills = NULL;
    m_sound.Remove();
    Calls().clear();
    CGlyphTest::TearDown();
}

std::wstring MessageBoxTest::TextOfWidth(int width)
{
    for (WCHAR a = L'!'; a < 0x7F; ++a) {
        for (WCHAR b = L'!'; b < 0x7F; ++b) {
            for (int n = 1; n <= 12; ++n) {
                std::wstring text(n, a);
                text += b;
                RECT rc = {0, 0, 0, 0};
                CalcTextRect(text.c_str(), &rc, -1, 0, 4);
                if (rc.right == width)
                    return text;
                if (rc.right > width)
                    break;
            }
        }
    }
    return std::wstring();
}

std::vector<CImageFont*> MessageBoxTest::TextsOf(CMvBaseWindow& window)
{
    std::vector<CImageFont*> texts;
    CMvDrawLink* link = window.GetClientLink();
    for (CDrawPrimitive* p = link != NULL ? link->GetFirst() : NULL; p != NULL; p = link->GetNext(p))
        if (CImageFont* text = dynamic_cast<CImageFont*>(p))
            texts.push_back(text);
    return texts;
}

void MessageBoxTest::Key(UINT vk)
{
    CDxWindowManager::OnKeyDown(vk, 1, 0);
    CDxWindowManager::OnKeyUp(vk, 1, 0xC0000000);
}

void MessageBoxTest::Press(BOOL (*handler)(UINT, const POINT*), int x, int y)
{
    const POINT pt = {x, y};
    handler(0, &pt);
}

void MessageBoxTest::Click(CDxWindow& button)
{
    RECT rc;
    button.GetWindowScreenRect(&rc);
    const int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
    Press(&CDxWindowManager::OnLButtonDown, x, y);
    Press(&CDxWindowManager::OnLButtonUp, x, y);
}

std::vector<std::string> MessageBoxTest::Notices()
{
    std::vector<std::string> out;
    // Two frames: a button's click reaches its box, the box's answer the owner.
    for (int frame = 0; frame < 2; ++frame) {
        Calls().clear();
        CDxWindowManager::Tick();
        for (const std::string& c : Calls())
            if (c.rfind("Top.OnCommand", 0) == 0)
                out.push_back(c);
    }
    Calls().clear();
    return out;
}

namespace
{
// Every window under the root, owned top-level windows included.
void ResetLinks(CDxWindow* window)
{
    if (CMvBaseWindow* w = dynamic_cast<CMvBaseWindow*>(window)) {
        for (CMvDrawLink* link : {w->GetFrameLink(), w->GetClientLink()})
            if (link != NULL)
                link->DeviceReset(FALSE);
    }
    if (CMvButton* b = dynamic_cast<CMvButton*>(window))
        if (b->GetDrawLink() != NULL)
            b->GetDrawLink()->DeviceReset(FALSE);
    for (CDxWindow* c = window->GetFirstChild(); c != NULL; c = c->GetNextSibling())
        ResetLinks(c);
}
}  // namespace

std::vector<DWORD> MessageBoxTest::DrawWindows()
{
    std::vector<DWORD> pixels;
    EXPECT_TRUE(DrawAndRead(
        m_device,
        [] {
            ResetLinks(CDxWindowManager::GetDesktopRoot());
            CDxWindowManager::DrawWindows();
        },
        &pixels));
    return pixels;
}
