#include "platform/pch.h"

#include <algorithm>

#include "tests/ui/WindowTestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

TEST_F(WindowTest, ChildrenAppearWithTheirParentAndDestructionGoesLeavesFirst)
{
    CRecWindow top("Top"), a("A"), a1("A1"), b("B");
    const RECT rc = {10, 10, 110, 110};
    top.Create(&rc, CDxWindow::kTopLevel, 0, 1, NULL);
    a.Make(0, 0, 50, 50, CDxWindow::kChild, 0, &top, 2);
    a1.Make(0, 0, 10, 10, CDxWindow::kChild, 0, &a, 3);
    const RECT brc = {60, 0, 70, 10};
    b.Create(&brc, CDxWindow::kChild, 0, 4, &top);  // never shown

    // Shown under a hidden parent: not visible until the parent shows.
    EXPECT_FALSE(a.IsWindowVisible());
    top.ShowWindow(2);
    EXPECT_TRUE(a.IsWindowVisible());
    EXPECT_TRUE(a1.IsWindowVisible());
    EXPECT_FALSE(b.IsWindowVisible());
    EXPECT_EQ(&a, top.FindChild(2));
    EXPECT_EQ(&a1, CDxWindowManager::FindWindow(3));
    RECT screen;
    a1.GetClientScreenRect(&screen);
    EXPECT_EQ(10, screen.left);

    Calls().clear();
    top.DestroyWindow();
    EXPECT_EQ((Lines{"A1.OnDestroy", "A.OnDestroy", "B.OnDestroy", "Top.OnDestroy"}), Calls());
    EXPECT_FALSE(a.IsCreated());
    EXPECT_EQ(0u, a.GetSerial());
    EXPECT_TRUE(CDxWindowManager::FindWindow(3) == NULL);
    // A destroyed window may be created again.
    EXPECT_TRUE(top.Create(&rc, CDxWindow::kTopLevel, 0, 1, NULL));
    EXPECT_TRUE(top.IsCreated());
}

TEST_F(WindowTest, HidingOrDestroyingReleasesFocusCaptureTrackingAndHover)
{
    struct Row
    {
        const char* name;
        bool destroy;
    };
    for (const Row& row : {Row{"hide", false}, Row{"destroy", true}}) {
        SCOPED_TRACE(row.name);
        CRecWindow top("Top"), panel("Panel"), edit("Edit");
        top.Make(0, 0, 200, 200, CDxWindow::kTopLevel, 0, NULL);
        panel.Make(0, 0, 100, 100, CDxWindow::kChild, 0, &top);
        edit.Make(10, 10, 20, 20, CDxWindow::kChild, CDxWindow::kStyleFocusable, &panel);
        top.ShowWindow(0);
        edit.SetFocus();
        ASSERT_EQ(&edit, CDxWindowManager::GetFocus());
        edit.SetCapture();
        edit.BeginMouseTrack(NULL, NULL, NULL);
        const POINT over = {15, 15};
        CDxWindowManager::UpdateHover(&over);
        ASSERT_EQ(&edit, CDxWindowManager::GetHoverWindow());
        Calls().clear();
        if (row.destroy)
            panel.DestroyWindow();
        else
            panel.ShowWindow(1);
        EXPECT_TRUE(Called("Edit.OnKillFocus"));
        EXPECT_TRUE(Called("Edit.OnMouseTrackEnd"));
        EXPECT_TRUE(Called("Edit.OnMouseLeave"));
        EXPECT_TRUE(CDxWindowManager::GetFocus() == NULL);
        EXPECT_TRUE(CDxWindowManager::GetCapture() == NULL);
        EXPECT_TRUE(CDxWindowManager::GetMouseTracker() == NULL);
        EXPECT_TRUE(CDxWindowManager::GetHoverWindow() == NULL);
        if (row.destroy) {
            // The focus goes before the window is told it is destroyed.
            EXPECT_LT(std::find(Calls().begin(), Calls().end(), "Edit.OnKillFocus"),
                      std::find(Calls().begin(), Calls().end(), "Edit.OnDestroy"));
            EXPECT_TRUE(top.GetFocusChild() == NULL);
        }
        top.DestroyWindow();
    }
}

TEST_F(WindowTest, EnablingAChildOfADisabledParentChangesNothingBelowIt)
{
    CRecWindow top("Top"), child("Child"), leaf("Leaf");
    top.Make(0, 0, 100, 100, CDxWindow::kTopLevel, 0, NULL);
    child.Make(0, 0, 50, 50, CDxWindow::kChild, 0, &top);
    leaf.Make(0, 0, 10, 10, CDxWindow::kChild, 0, &child);
    top.EnableWindow(FALSE);
    EXPECT_FALSE(child.IsEnabled());
    EXPECT_FALSE(leaf.IsEnabled());

    Calls().clear();
    child.EnableWindow(TRUE);
    EXPECT_FALSE(child.IsEnabled());
    EXPECT_FALSE(leaf.IsEnabled());
    EXPECT_TRUE(Calls().empty());

    // Enabling the parent enables the subtree, except what was disabled by request.
    leaf.EnableWindow(FALSE);
    top.EnableWindow(TRUE);
    EXPECT_TRUE(child.IsEnabled());
    EXPECT_FALSE(leaf.IsEnabled());
}

TEST_F(WindowTest, MoveWindowNormalisesAndClampsToTheFrameMinimum)
{
    CRecWindow w("W");
    w.m_bFramed = TRUE;  // caption 10, borders 2 x 2, minimum client 20 x 10
    w.Make(0, 0, 100, 100, CDxWindow::kTopLevel, CDxWindow::kStyleMovable, NULL);
    struct Row
    {
        RECT in;
        RECT out;
    };
    const Row rows[] = {
        {{50, 60, 10, 20}, {10, 20, 50, 60}},   // inverted
        {{10, 20, 15, 22}, {10, 20, 34, 44}},   // below the minimum 24 x 24
        {{0, 0, 300, 200}, {0, 0, 300, 200}},
    };
    for (const Row& row : rows) {
        w.MoveWindow(&row.in);
        const RECT& got = w.GetWindowRect();
        EXPECT_EQ(row.out.left, got.left);
        EXPECT_EQ(row.out.top, got.top);
        EXPECT_EQ(row.out.right, got.right);
        EXPECT_EQ(row.out.bottom, got.bottom);
    }
    // The client area is what the frame leaves.
    EXPECT_EQ(300 - 4, w.GetClientRect().right);
    EXPECT_EQ(200 - 4 - 10, w.GetClientRect().bottom);
    EXPECT_EQ(2, w.GetClientOrigin().x);
    EXPECT_EQ(12, w.GetClientOrigin().y);
}

TEST_F(WindowTest, NotificationsArriveOnceAtTheNextTickAndNeverAtADestroyedWindow)
{
    CRecWindow parent("Parent"), gone("Gone");
    parent.Make(0, 0, 100, 100, CDxWindow::kTopLevel, 0, NULL);
    gone.Make(200, 0, 10, 10, CDxWindow::kTopLevel, 0, NULL);
    parent.PostCommand(7, 0, 0);
    parent.PostCommand(7, 0, 0);
    parent.PostCommand(7, 0, 1);
    gone.PostCommand(9, 0, 0);
    EXPECT_FALSE(Called("Parent.OnCommand(7,0,0)"));
    gone.DestroyWindow();
    parent.m_bPostOnCommand = TRUE;  // posts (8, 0, 0) while delivering
    Calls().clear();
    CDxWindowManager::Tick();
    const Lines commands = [] {
        Lines out;
        for (const std::string& c : Calls())
            if (c.find("OnCommand") != std::string::npos)
                out.push_back(c);
        return out;
    }();
    EXPECT_EQ((Lines{"Parent.OnCommand(7,0,0)", "Parent.OnCommand(7,0,1)", "Parent.OnCommand(8,0,0)"}), commands);
    EXPECT_EQ(0, CDxWindowManager::GetPendingCommandCount());
}

TEST_F(WindowTest, AfterTheSerialCounterWrapsRegisteredSerialsAreSkipped)
{
    CRecWindow one("One"), two("Two"), three("Three");
    CDxWindowManager::SetLastSerial(0xFFFFFFFEu);
    one.Make(0, 0, 10, 10, CDxWindow::kTopLevel, 0, NULL);
    EXPECT_EQ(0xFFFFFFFFu, one.GetSerial());
    two.Make(0, 0, 10, 10, CDxWindow::kTopLevel, 0, NULL);
    EXPECT_EQ(1u, two.GetSerial());
    // Wrap again while both are still registered.
    CDxWindowManager::SetLastSerial(0xFFFFFFFEu);
    three.Make(0, 0, 10, 10, CDxWindow::kTopLevel, 0, NULL);
    EXPECT_NE(one.GetSerial(), three.GetSerial());
    EXPECT_NE(two.GetSerial(), three.GetSerial());
    EXPECT_NE(0u, three.GetSerial());
    EXPECT_EQ(&three, CDxWindowManager::LookupSerial(three.GetSerial()));
}

TEST_F(WindowTest, UpdateAndDrawWalkTheTreeInTheirOrders)
{
    CRecWindow low("Low"), high("High"), c1("C1"), c2("C2");
    low.Make(0, 0, 10, 10, CDxWindow::kTopLevel, 0, NULL);
    high.Make(0, 0, 10, 10, CDxWindow::kTopLevel, 0, NULL);
    c1.Make(0, 0, 5, 5, CDxWindow::kChild, 0, &high);
    c2.Make(0, 0, 5, 5, CDxWindow::kChild, 0, &high);
    Calls().clear();
    CDxWindowManager::Tick();
    EXPECT_EQ((Lines{"C2.Update", "C1.Update", "High.Update", "Low.Update"}), Calls());
    Calls().clear();
    CDxWindowManager::DrawWindows();
    EXPECT_EQ((Lines{"Low.Draw", "High.Draw", "C1.Draw", "C2.Draw"}), Calls());
}

}  // namespace
