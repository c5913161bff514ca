#include "platform/pch.h"

#include "detailinfo/DetailPanel.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/DxButton.h"
#include "ui/MvBaseWindow.h"
#include "ui/SideMenuCursor.h"

namespace {

typedef std::vector<std::string> Lines;

// A push button whose parent records the clicks it is posted.
struct SButtonDesk
{
    CRecWindow top{"Top"};
    CDxButton button;
    explicit SButtonDesk(DWORD style)
    {
        top.Make(100, 100, 200, 200, CDxWindow::kTopLevel, 0, NULL);
        const RECT rc = {10, 10, 60, 30};
        button.Create(&rc, style, 5, &top);
        button.ShowWindow(2);
        top.ShowWindow(0);
        Calls().clear();
    }
    ~SButtonDesk() { top.DestroyWindow(); }
    int Clicks()
    {
        CDxWindowManager::Tick();
        int n = 0;
        for (const std::string& c : Calls())
            n += c == "Top.OnCommand(5,0,0)" ? 1 : 0;
        Calls().clear();
        return n;
    }
};

BOOL Mouse(BOOL (*handler)(UINT, const POINT*), int x, int y)
{
    const POINT pt = {x, y};
    return handler(0, &pt);
}

TEST_F(WindowTest, ButtonClicksOnlyWhenReleasedOverIt)
{
    struct Row
    {
        const char* name;
        std::vector<POINT> moves;
        POINT release;
        int clicks;
    };
    const Row rows[] = {
        {"press and release", {}, {120, 115}, 1},
        {"drag out, release outside", {{400, 400}}, {400, 400}, 0},
        {"out and back in", {{400, 400}, {120, 115}}, {120, 115}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SButtonDesk desk(0);
        EXPECT_TRUE(Mouse(&CDxWindowManager::OnLButtonDown, 120, 115));
        EXPECT_EQ(&desk.button, CDxWindowManager::GetCapture());
        for (const POINT& p : row.moves) {
            Mouse(&CDxWindowManager::OnMouseMove, p.x, p.y);
            const BOOL inside = p.x < 160;
            EXPECT_EQ(inside, (desk.button.GetButtonState() & CDxButton::kPressedLook) != 0);
        }
        Mouse(&CDxWindowManager::OnLButtonUp, row.release.x, row.release.y);
        EXPECT_TRUE(CDxWindowManager::GetCapture() == NULL);
        EXPECT_EQ(0u, desk.button.GetButtonState() & (CDxButton::kPushed | CDxButton::kPressedLook));
        EXPECT_EQ(row.clicks, desk.Clicks());
    }
}

TEST_F(WindowTest, ButtonEnterClicksOnceAndOnlyWithTheFocus)
{
    {
        SButtonDesk desk(0);
        desk.button.SetFocus();
        EXPECT_TRUE(CDxWindowManager::OnKeyDown(VK_RETURN, 1, 0));
        EXPECT_TRUE(desk.button.IsKeyPushed());
        // The first auto-repeat completes the click; the rest and the key-up add nothing.
        CDxWindowManager::OnKeyDown(VK_RETURN, 1, 0x4000);
        CDxWindowManager::OnKeyDown(VK_RETURN, 1, 0x4000);
        EXPECT_TRUE(CDxWindowManager::OnKeyUp(VK_RETURN, 1, 0xC000));
        EXPECT_EQ(1, desk.Clicks());
        // Other keys are not the button's.
        EXPECT_FALSE(CDxWindowManager::OnKeyDown('A', 1, 0));
    }
    CDxWindowManager::Shutdown();
    {
        // Reached as the capture without the focus: pushes and releases, no click.
        SButtonDesk desk(CDxButton::kStyleNoFocus);
        desk.button.SetCapture();
        CDxWindowManager::OnKeyDown(VK_RETURN, 1, 0);
        CDxWindowManager::OnKeyUp(VK_RETURN, 1, 0xC000);
        EXPECT_EQ(0, desk.Clicks());
        EXPECT_TRUE(CDxWindowManager::GetCapture() == NULL);
    }
}

TEST_F(WindowTest, ButtonCheckStylesAndCancelledPresses)
{
    struct Row
    {
        const char* name;
        DWORD style;
        std::vector<BOOL> checkedAfterClicks;
    };
    const Row rows[] = {
        {"toggle", CDxButton::kStyleToggle, {TRUE, FALSE, TRUE}},
        {"stay-checked", CDxButton::kStyleStayChecked, {TRUE, TRUE}},
        {"stay-checked, other bit", CDxButton::kStyleStayCheckedAlt, {TRUE, TRUE}},
        {"plain", 0, {FALSE, FALSE}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SButtonDesk desk(row.style);
        for (size_t i = 0; i < row.checkedAfterClicks.size(); ++i) {
            Mouse(&CDxWindowManager::OnLButtonDown, 120, 115);
            Mouse(&CDxWindowManager::OnLButtonUp, 120, 115);
            EXPECT_EQ(row.checkedAfterClicks[i], desk.button.GetCheck()) << i;
            // A checked stay-checked button ignores presses: one click only.
            const int expected = (row.style & (CDxButton::kStyleStayChecked | CDxButton::kStyleStayCheckedAlt)) && i > 0 ? 0 : 1;
            EXPECT_EQ(expected, desk.Clicks()) << i;
        }
    }
    // Deactivating the application during a press cancels it without a click.
    SButtonDesk desk(0);
    Mouse(&CDxWindowManager::OnLButtonDown, 120, 115);
    CDxWindowManager::OnActivateApp(FALSE);
    EXPECT_EQ(0u, desk.button.GetButtonState() & CDxButton::kPushed);
    Mouse(&CDxWindowManager::OnLButtonUp, 120, 115);
    EXPECT_EQ(0, desk.Clicks());
}

TEST_F(WindowTest, GameWindowTakesANewOwnerKeyEachTimeAndReleasesItsDetailPanel)
{
    CDetailOwnerKey::SetLastValue(0x7FFFFFFE);
    CMvBaseWindow window;
    const RECT rc = {10, 10, 110, 60};
    window.Create(&rc, CDxWindow::kTopLevel, 0, 1, NULL);
    EXPECT_EQ(0x7FFFFFFFu, window.GetDetailOwnerKey().GetValue());
    // A panel this window opened goes with it; another window's stays.
    CDetailPanel* holder = GetDetailInfoHolder();
    holder->m_bShown = TRUE;
    holder->m_ownerKey = window.GetDetailOwnerKey();
    window.DestroyWindow();
    EXPECT_FALSE(holder->m_bShown);
    EXPECT_EQ(0u, window.GetDetailOwnerKey().GetValue());

    window.Create(&rc, CDxWindow::kTopLevel, 0, 1, NULL);
    EXPECT_EQ(1u, window.GetDetailOwnerKey().GetValue());  // the counter wrapped to 1
    CDetailOwnerKey other;
    other.Assign();
    holder->m_bShown = TRUE;
    holder->m_ownerKey = other;
    window.DestroyWindow();
    EXPECT_TRUE(holder->m_bShown);
    // A panel without an owner key is released by anyone.
    holder->m_ownerKey.Clear();
    ReleaseDetailInfoIfOwner(holder, &other);
    EXPECT_FALSE(holder->m_bShown);
}

TEST_F(WindowTest, GameWindowHasItsDrawLinksFromCreationToDestruction)
{
    CMvBaseWindow window;
    const RECT rc = {10, 10, 110, 60};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        window.Create(&rc, CDxWindow::kTopLevel, 0, 1, NULL);
        ASSERT_TRUE(window.GetClientLink() != NULL);
        ASSERT_TRUE(window.GetFrameLink() != NULL);
        ASSERT_TRUE(window.GetFrameBrush() != NULL);
        // One reference, the frame link's: releasing the link frees the brush.
        EXPECT_EQ(1, window.GetFrameBrush()->GetRefCount());
        window.DestroyWindow();
        EXPECT_TRUE(window.GetClientLink() == NULL);
        EXPECT_TRUE(window.GetFrameLink() == NULL);
        EXPECT_TRUE(window.GetFrameBrush() == NULL);
    }
}

TEST_F(WindowTest, GameWindowLayoutHelpers)
{
    CMvBaseWindow ref;
    const RECT refRc = {700, 500, 900, 700};
    ref.Create(&refRc, CDxWindow::kTopLevel, 0, 1, NULL);
    struct Row
    {
        const char* name;
        BOOL inClient;
        CDxWindow* ref;
        RECT expected;
    };
    const Row rows[] = {
        {"on the screen", FALSE, NULL, {350, 275, 450, 325}},
        // In the client: centred in (0, 0, 200, 200), not clamped.
        {"in the client", TRUE, &ref, {50, 75, 150, 125}},
        // On a window reaching off the screen: clamped back in.
        {"on a window", FALSE, &ref, {700, 550, 800, 600}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RECT rc = {0, 0, 100, 50};
        CMvBaseWindow::CenterRectIn(&rc, row.inClient, row.ref);
        EXPECT_EQ(row.expected.left, rc.left);
        EXPECT_EQ(row.expected.top, rc.top);
        EXPECT_EQ(row.expected.right, rc.right);
        EXPECT_EQ(row.expected.bottom, rc.bottom);
    }
    // Larger than the area: not moved in that direction.
    RECT big = {-10, 700, 900, 720};
    const RECT area = {0, 0, 800, 600};
    CMvBaseWindow::ClampRectToArea(&big, &area);
    EXPECT_EQ(-10, big.left);
    EXPECT_EQ(580, big.top);
    ref.DestroyWindow();
}

TEST_F(WindowTest, FocusCursorFollowsTheFocusedGameWindow)
{
    CSideMenuCursor* cursor = GetSideMenuCursor();
    CRecWindow top("Top");
    top.Make(0, 0, 300, 300, CDxWindow::kTopLevel, 0, NULL);
    CMvBaseWindow a, b;
    const RECT rc = {0, 0, 10, 10};
    a.Create(&rc, CDxWindow::kChild, CDxWindow::kStyleFocusable, 1, &top);
    b.Create(&rc, CDxWindow::kChild, CDxWindow::kStyleFocusable, 2, &top);
    a.SetFocusCursor(cursor);
    b.SetFocusCursor(cursor);
    a.SetStyleVariant(1);
    a.ShowWindow(2);
    b.ShowWindow(2);
    top.ShowWindow(0);
    a.SetFocus();
    EXPECT_TRUE(cursor->IsAttachedToWindow(&a));
    EXPECT_EQ(1, cursor->GetStyleVariant());
    EXPECT_FALSE(cursor->IsAttachedToWindow(NULL));
    b.SetFocus();
    EXPECT_TRUE(cursor->IsAttachedToWindow(&b));
    // Detaching another window changes nothing; attaching a cell forgets the window.
    cursor->DetachWindow(&a);
    EXPECT_TRUE(cursor->IsAttachedToWindow(&b));
    CSelectGridItem* const cell = reinterpret_cast<CSelectGridItem*>(&top);
    cursor->AttachToItem(cell, 1);
    EXPECT_FALSE(cursor->IsAttachedToWindow(&b));
    EXPECT_TRUE(cursor->IsAttachedToItem(cell));
    cursor->AttachToWindow(&b, 0);
    EXPECT_FALSE(cursor->IsAttachedToItem(cell));
    // Hiding the focused window takes the cursor away.
    b.ShowWindow(1);
    EXPECT_TRUE(cursor->GetAttachedWindow() == NULL);
    top.DestroyWindow();
}

}  // namespace
