// What the controls show, read back from Wine's device with a graphic set
// built in the test: the scroll-bar arrows' normal, pressed and disabled
// faces, and the popup menu's icons centred on their rows.
#include "platform/pch.h"

#include "tests/ui/DrawTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/ImageFont.h"
#include "ui/ScrollBar.h"
#include "ui/command/PopupMenu.h"

namespace
{
class ControlDrawTest : public CDrawTest
{
protected:
    void SetUp() override
    {
        CDrawTest::SetUp();
        CDxWindowManager::Shutdown();
        CDxWindowManager::Reset();
        CDxWindowManager::OnScreenSize(320, 240);
        m_top.Make(0, 0, 300, 220, CDxWindow::kTopLevel, 0, NULL);
        m_top.ShowWindow(0);
    }
    void TearDown() override
    {
        m_top.DestroyWindow();
        CDxWindowManager::Shutdown();
        Calls().clear();
    }
    CRecWindow m_top{"Top"};
};

TEST_F(ControlDrawTest, ScrollArrowsShowNormalPressedAndDisabledFaces)
{
    const int firstImages[3] = {840, 841, 842}, secondImages[3] = {843, 844, 845};
    const ETestColor faces[3] = {TC_RED, TC_GREEN, TC_BLUE};
    for (int i = 0; i < 3; ++i) {
        m_graphics.SetImageColor(firstImages[i], faces[i]);
        m_graphics.SetImageColor(secondImages[i], faces[i]);
    }
    Install();
    CMvScrollV bar;
    const RECT rc = {100, 50, 116, 182};
    const SScrollRange init = {1000, 100, 0, 10};
    ASSERT_TRUE(bar.Create(&rc, 13000, &init, &m_top));
    bar.ShowWindow(2);
    ASSERT_NE(nullptr, bar.GetClientLink());

    // At the start the first arrow is disabled, the second one normal.
    std::vector<DWORD> pixels = Draw(*bar.GetClientLink());
    EXPECT_TRUE(IsNear(TestColorValue(TC_BLUE), At(pixels, 108, 58))) << std::hex << At(pixels, 108, 58);
    EXPECT_TRUE(IsNear(TestColorValue(TC_RED), At(pixels, 108, 174))) << std::hex << At(pixels, 108, 174);

    const POINT press = {108, 174};
    CDxWindowManager::OnLButtonDown(0, &press);
    pixels = Draw(*bar.GetClientLink());
    EXPECT_TRUE(IsNear(TestColorValue(TC_GREEN), At(pixels, 108, 174))) << std::hex << At(pixels, 108, 174);
    CDxWindowManager::OnLButtonUp(0, &press);

    bar.SetPos(900);  // at the end: the second arrow is disabled, the first normal
    pixels = Draw(*bar.GetClientLink());
    EXPECT_TRUE(IsNear(TestColorValue(TC_RED), At(pixels, 108, 58))) << std::hex << At(pixels, 108, 58);
    EXPECT_TRUE(IsNear(TestColorValue(TC_BLUE), At(pixels, 108, 174))) << std::hex << At(pixels, 108, 174);
    bar.DestroyWindow();
}

TEST_F(ControlDrawTest, PopupIconsSitCentredOnTheirRowsNewOrMoved)
{
    m_graphics.SetImageColor(500, TC_YELLOW);
    m_graphics.SetImageSize(500, 8, 10);
    Install();
    CPopupMenu menu;
    RECT rc;
    menu.CalcMenuRect(&rc, 60, 2, FALSE);
    ::OffsetRect(&rc, 20, 20);
    ASSERT_TRUE(menu.Create(&rc, 9, &m_top));
    menu.AddItem(500, L"a", 1, 0);
    menu.AddItem(500, L"b", 2, 0);
    menu.ShowWindow(0);
    CDxWindowManager::Tick();
    for (int row = 0; row < 2; ++row) {
        const CMenuItem* item = menu.GetItem(row);
        ASSERT_NE(nullptr, item->icon);
        EXPECT_EQ(row * 18 + 3, item->icon->GetContentRect().top) << row;  // (16 - 10) / 2
        EXPECT_EQ(4, item->icon->GetContentRect().left);
        ASSERT_NE(nullptr, item->label);
        EXPECT_EQ(12, item->label->GetContentRect().left);  // pushed right by the icon
    }
    // Drawn again (a change of colours redraws every row): the icons stay put.
    menu.SetColors(0xFFFFFFFF, 0xFF808080);
    CDxWindowManager::Tick();
    EXPECT_EQ(3, menu.GetItem(0)->icon->GetContentRect().top);
    EXPECT_EQ(21, menu.GetItem(1)->icon->GetContentRect().top);
    const std::vector<DWORD> pixels = Draw(*menu.GetClientLink());
    // The client area starts 8 pixels inside the menu at (20, 20).
    EXPECT_TRUE(IsNear(TestColorValue(TC_YELLOW), At(pixels, 28 + 4 + 4, 28 + 3 + 5)))
        << std::hex << At(pixels, 36, 36);
    menu.DestroyWindow();
}
}
