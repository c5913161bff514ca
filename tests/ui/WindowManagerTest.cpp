#include "platform/pch.h"

#include "tests/ui/WindowTestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

enum EMsg { kLDown, kLUp, kRDown, kMove };

BOOL Send(EMsg msg, int x, int y)
{
    const POINT pt = {x, y};
    switch (msg) {
    case kLDown: return CDxWindowManager::OnLButtonDown(MK_LBUTTON, &pt);
    case kLUp: return CDxWindowManager::OnLButtonUp(0, &pt);
    case kRDown: return CDxWindowManager::OnRButtonDown(MK_RBUTTON, &pt);
    case kMove: return CDxWindowManager::OnMouseMove(0, &pt);
    }
    return FALSE;
}

// Two top-level windows; the later one on top overlaps the first. The top
// one has a control and a control that reaches outside it (clip-to-parent
// style 0x20 lets it be hit there).
struct SDesk
{
    CRecWindow back{"Back"}, front{"Front"}, button{"Button"}, wide{"Wide"}, over{"Over"};
    SDesk()
    {
        back.Make(0, 0, 200, 200, CDxWindow::kTopLevel, 0, NULL);
        front.Make(100, 100, 200, 200, CDxWindow::kTopLevel, CDxWindow::kStyleClosable, NULL);
        button.Make(10, 10, 50, 20, CDxWindow::kChild, CDxWindow::kStyleFocusable, &front);
        over.Make(20, 15, 20, 20, CDxWindow::kChild, 0, &front);  // later sibling: on top of button
        wide.Make(150, 150, 100, 100, CDxWindow::kChild, 0, &front);
        front.ShowWindow(0);
        Calls().clear();
    }
};

TEST_F(WindowTest, MouseMessagesGoToTheTopmostWindowInClientCoordinates)
{
    struct Row
    {
        const char* name;
        EMsg msg;
        POINT pt;
        BOOL taken;
        Lines calls;
    };
    const Row rows[] = {
        {"a control", kLDown, {115, 115}, TRUE, {"Button.OnSetFocus", "Button.OnLButtonDown(5,5)"}},
        {"the later sibling is on top", kLDown, {125, 120}, TRUE, {"Over.OnLButtonDown(5,5)"}},
        {"the top window over the one below", kLDown, {150, 150}, TRUE, {"Front.OnLButtonDown(50,50)"}},
        {"the window below, activating it", kLDown, {50, 50}, TRUE, {"Back.OnLButtonDown(50,50)"}},
        {"a child reaching past its parent, inside it", kLDown, {260, 260}, TRUE, {"Wide.OnLButtonDown(10,10)"}},
        {"nothing: the scene gets it", kLDown, {500, 500}, FALSE, {}},
        {"a move over the inactive window is not routed there", kMove, {50, 50}, FALSE, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SDesk desk;
        EXPECT_EQ(row.taken, Send(row.msg, row.pt.x, row.pt.y));
        EXPECT_EQ(row.calls, Calls());
    }
}

TEST_F(WindowTest, CaptureAndModalWindowsTakeTheMouse)
{
    {
        SDesk desk;
        desk.button.SetCapture();
        // Everywhere, in the capturing window's client coordinates.
        EXPECT_TRUE(Send(kMove, 500, 500));
        EXPECT_TRUE(Send(kLDown, 0, 0));
        EXPECT_TRUE(Send(kLUp, 50, 50));
        EXPECT_EQ((Lines{"Button.OnMouseMove(390,390)", "Button.OnLButtonDown(-110,-110)", "Button.OnLButtonUp(-60,-60)"}),
                  Calls());
        desk.button.ReleaseCapture();
    }
    CDxWindowManager::Shutdown();
    {
        SDesk desk;
        CRecWindow modal("Modal"), ok("Ok");
        modal.Make(400, 400, 100, 100, CDxWindow::kTopLevel, CDxWindow::kStyleModal, NULL);
        ok.Make(10, 10, 20, 20, CDxWindow::kChild, CDxWindow::kStyleFocusable, &modal);
        ASSERT_EQ(&modal, CDxWindowManager::GetModalWindow());
        Calls().clear();
        // Outside: the modal window takes it and nobody else gets it.
        EXPECT_TRUE(Send(kLDown, 115, 115));
        EXPECT_EQ((Lines{"Modal.OnLButtonDown(-285,-285)"}), Calls());
        Calls().clear();
        // On its child: the child gets it, the modal window is activated.
        EXPECT_TRUE(Send(kLDown, 415, 415));
        EXPECT_EQ((Lines{"Ok.OnSetFocus", "Ok.OnLButtonDown(5,5)"}), Calls());
        EXPECT_EQ(&modal, CDxWindowManager::GetActiveWindow());
        EXPECT_EQ(&ok, CDxWindowManager::GetFocus());
        modal.DestroyWindow();
        EXPECT_TRUE(CDxWindowManager::GetModalWindow() == NULL);
    }
}

TEST_F(WindowTest, EscapeAndRightClickCloseAClosableWindow)
{
    struct Row
    {
        const char* name;
        int how;  // 0 Escape, 1 right click on a control
        UINT repeat;
        UINT flags;
        BOOL canClose;
        BOOL closed;
    };
    const Row rows[] = {
        {"Escape", 0, 1, 0, TRUE, TRUE},
        {"Escape repeated", 0, 2, 0, TRUE, FALSE},
        {"Escape held", 0, 1, 0x4000, TRUE, FALSE},
        {"Escape refused", 0, 1, 0, FALSE, FALSE},
        {"right click on a control", 1, 1, 0, TRUE, TRUE},
        {"right click refused", 1, 1, 0, FALSE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SDesk desk;
        desk.front.m_bCanClose = row.canClose;
        if (row.how == 0) {
            CDxWindowManager::OnKeyDown(VK_ESCAPE, row.repeat, row.flags);
        } else {
            Send(kRDown, 115, 115);
        }
        EXPECT_EQ(row.closed, Called("Front.Close(1)"));
        EXPECT_EQ(!row.closed, desk.front.IsCreated());
        CDxWindowManager::Shutdown();
    }
}

TEST_F(WindowTest, TabCyclesTheFocusAndKeepsItWithoutAnotherCandidate)
{
    SDesk desk;
    CRecWindow second("Second");
    second.Make(100, 100, 10, 10, CDxWindow::kChild, CDxWindow::kStyleFocusable, &desk.front);
    // No focus window: nothing.
    EXPECT_FALSE(CDxWindowManager::OnTabKey(TRUE));
    desk.button.SetFocus();
    EXPECT_TRUE(CDxWindowManager::OnTabKey(TRUE));
    EXPECT_EQ(&second, CDxWindowManager::GetFocus());
    EXPECT_TRUE(CDxWindowManager::OnTabKey(TRUE));
    EXPECT_EQ(&desk.button, CDxWindowManager::GetFocus());
    EXPECT_TRUE(CDxWindowManager::OnTabKey(FALSE));
    EXPECT_EQ(&second, CDxWindowManager::GetFocus());
    // Hidden, the other one is no candidate: the focus stays, TRUE.
    desk.button.ShowWindow(1);
    EXPECT_TRUE(CDxWindowManager::OnTabKey(TRUE));
    EXPECT_EQ(&second, CDxWindowManager::GetFocus());
    // Keys go to the focus window; an unhandled key returns FALSE.
    second.m_bTake = FALSE;
    EXPECT_FALSE(CDxWindowManager::OnKeyDown('A', 1, 0));
    EXPECT_TRUE(Called("Second.OnKeyDown(65)"));
}

TEST_F(WindowTest, CaptionDragAndBorderResizeFollowThePointerWithinLimits)
{
    CRecWindow w("W");
    w.m_bFramed = TRUE;  // caption 10, borders 2, minimum window 24 x 24
    w.Make(100, 100, 100, 100, CDxWindow::kTopLevel, CDxWindow::kStyleMovable | CDxWindow::kStyleResizable, NULL);
    w.ShowWindow(0);
    // Caption drag.
    EXPECT_TRUE(Send(kLDown, 150, 105));
    EXPECT_TRUE(Send(kMove, 160, 125));
    EXPECT_TRUE(Send(kLDown, 0, 0));  // swallowed while dragging
    EXPECT_TRUE(Send(kLUp, 170, 125));
    EXPECT_EQ(120, w.GetWindowRect().left);
    EXPECT_EQ(120, w.GetWindowRect().top);
    EXPECT_TRUE(CDxWindowManager::GetMouseTracker() == NULL);
    // Right border, dragged far left: clamped to the minimum width.
    EXPECT_TRUE(Send(kLDown, 219, 170));
    EXPECT_TRUE(Send(kMove, 0, 170));
    Send(kLUp, 0, 170);  // ends the resize, then goes where a release goes
    EXPECT_EQ(24, w.GetWindowRect().right - w.GetWindowRect().left);
    EXPECT_EQ(120, w.GetWindowRect().left);
    // Resize edges without the right one: the width stays.
    w.SetResizeEdges(CDxWindow::kEdgeRight, FALSE);
    Send(kLDown, 143, 170);
    Send(kMove, 300, 170);
    Send(kLUp, 300, 170);
    EXPECT_EQ(24, w.GetWindowRect().right - w.GetWindowRect().left);
    // A middle press on the caption starts nothing.
    const POINT caption = {130, 125};
    EXPECT_TRUE(CDxWindowManager::OnMButtonDown(0, &caption));
    EXPECT_TRUE(CDxWindowManager::GetMouseTracker() == NULL);
}

TEST_F(WindowTest, WheelGoesToTheLastHitWindowThenItsTopLevelWindow)
{
    SDesk desk;
    desk.button.m_bTake = FALSE;
    desk.front.m_bTake = TRUE;
    Send(kLDown, 115, 115);
    Calls().clear();
    const POINT pt = {115, 115};
    EXPECT_TRUE(CDxWindowManager::OnMouseWheel(0, 120, &pt));
    EXPECT_EQ((Lines{"Button.OnMouseWheel(120)", "Front.OnMouseWheel(120)"}), Calls());
    desk.front.m_bTake = FALSE;
    desk.over.m_bTake = FALSE;
    desk.wide.m_bTake = FALSE;
    EXPECT_FALSE(CDxWindowManager::OnMouseWheel(0, 120, &pt));
}

TEST_F(WindowTest, HoverEntersOnlyInTheActiveWindow)
{
    SDesk desk;
    const POINT onButton = {115, 115}, onBack = {50, 50};
    CDxWindowManager::UpdateHover(&onButton);
    EXPECT_TRUE(Called("Button.OnMouseEnter"));
    EXPECT_TRUE(Called("Button.OnHoverUpdate(1)"));
    Calls().clear();
    // Back is not active: it hears the hover update but no enter.
    CDxWindowManager::UpdateHover(&onBack);
    EXPECT_EQ((Lines{"Button.OnMouseLeave", "Back.OnHoverUpdate(1)"}), Calls());
    EXPECT_TRUE(CDxWindowManager::GetHoverWindow() == NULL);
}

TEST_F(WindowTest, ScreenSizeChangesKeepWindowsOnTheScreen)
{
    CRecWindow fixed("Fixed"), movable("Movable"), wide("Wide");
    fixed.Make(700, 500, 100, 100, CDxWindow::kTopLevel, 0, NULL);
    movable.Make(500, 100, 200, 100, CDxWindow::kTopLevel, CDxWindow::kStyleMovable, NULL);
    wide.Make(-50, 550, 900, 100, CDxWindow::kTopLevel, 0, NULL);
    Calls().clear();
    CDxWindowManager::OnScreenSize(640, 480);
    EXPECT_TRUE(Called("Fixed.OnDisplayChange"));
    CDxWindowManager::KeepWindowsOnScreen();
    struct Row
    {
        CRecWindow* w;
        RECT expected;
    };
    const Row rows[] = {
        // Sticks out: moved fully back in.
        {&fixed, {540, 380, 640, 480}},
        // Movable and more than half on screen: stays.
        {&movable, {500, 100, 700, 200}},
        // Wider than the screen: only moved vertically.
        {&wide, {-50, 380, 850, 480}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.w->m_name);
        const RECT& got = row.w->GetWindowRect();
        EXPECT_EQ(row.expected.left, got.left);
        EXPECT_EQ(row.expected.top, got.top);
        EXPECT_EQ(row.expected.right, got.right);
        EXPECT_EQ(row.expected.bottom, got.bottom);
    }
    // The same size again changes nothing.
    Calls().clear();
    CDxWindowManager::OnScreenSize(640, 480);
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
