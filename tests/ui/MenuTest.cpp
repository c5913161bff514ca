// The popup menu and the side menu: their size rules, hover by point and by
// key, choices, toggles and closing, with the owner's notifications (sent at
// once) and the sounds.
#include "platform/pch.h"

#include "tests/ui/ControlTestSupport.h"
#include "ui/WindowBrush.h"
#include "ui/command/PopupMenu.h"
#include "ui/command/SideMenu.h"

namespace
{
const UINT kMenuId = 4711;

class PopupMenuTest : public ControlTest
{
protected:
    // Three rows at (100, 100); the client area starts 8 pixels in.
    void Make(WORD secondKind = 0)
    {
        const SMenuItemDef defs[3] = {
            {-1, L"one", 11, 0}, {-1, L"two", 22, secondKind}, {-1, L"three", 33, 0}};
        RECT rc;
        m_menu.CalcMenuRect(&rc, 60, 3, secondKind != 0);
        ::OffsetRect(&rc, 100, 100);
        ASSERT_TRUE(m_menu.Create(&rc, kMenuId, &m_owner));
        m_menu.AddItems(defs, 3);
        m_menu.ShowWindow(0);
        Frame();
        Take("OnCommand");
    }
    // A client point of the menu on screen.
    static int X(int x) { return 108 + x; }
    static int Y(int y) { return 108 + y; }

    Live<CPopupMenu> m_menu;
};

TEST_F(PopupMenuTest, SizeFollowsRowsTextAndCheckColumn)
{
    struct
    {
        int textWidth, count;
        BOOL check;
        int width, height;
    } cases[] = {
        {60, 3, FALSE, 84, 68},
        {60, 3, TRUE, 100, 68},
        {40, 1, FALSE, 64, 32},
        {10, 0, FALSE, 34, 16},
    };
    for (const auto& c : cases) {
        RECT rc;
        m_menu.CalcMenuRect(&rc, c.textWidth, c.count, c.check);
        EXPECT_EQ(c.width, rc.right - rc.left) << c.textWidth << "/" << c.count;
        EXPECT_EQ(c.height, rc.bottom - rc.top) << c.textWidth << "/" << c.count;
    }
    // Rows without text count but add no width; any nonzero kind adds the column.
    const SMenuItemDef defs[2] = {{-1, NULL, 1, 0}, {-1, NULL, 2, 2}};
    RECT rc;
    m_menu.CalcRectForItems(&rc, defs, 2);
    EXPECT_EQ(40, rc.right);
    EXPECT_EQ(50, rc.bottom);
}

TEST_F(PopupMenuTest, PointerHoversByRowPitchAndReleaseChooses)
{
    Make();
    struct
    {
        int y, row;
    } points[] = {{37, 2}, {34, 1}, {35, 1}, {15, 0}, {17, 0}, {18, 1}};
    for (const auto& p : points) {
        Move(X(10), Y(p.y));
        EXPECT_EQ(p.row, m_menu.GetHoverIndex()) << p.y;
    }
    Take("OnCommand");
    Move(X(10), Y(37));
    EXPECT_EQ((std::vector<std::string>{Cmd(kMenuId, 3, 33)}), Take("OnCommand"));
    Move(X(10), Y(80));  // over the border: the hover stays
    EXPECT_EQ(2, m_menu.GetHoverIndex());
    Move(X(10), Y(37));
    Down(X(10), Y(37));
    EXPECT_EQ(2, m_menu.GetHoverIndex());
    EXPECT_TRUE(Take("OnCommand").empty());
    Up(X(10), Y(37));
    EXPECT_EQ((std::vector<std::string>{Cmd(kMenuId, 1, 33), Cmd(kMenuId, 4, 0)}), Take("OnCommand"));
    EXPECT_EQ(1, CountSound(1536));
    EXPECT_FALSE(m_menu.IsWindowVisible());
}

TEST_F(PopupMenuTest, ArrowKeysWrapAndTellTheNewRow)
{
    Make();
    struct
    {
        UINT key;
        int row;
        int value;
    } steps[] = {{VK_UP, 2, 33}, {VK_DOWN, 0, 11}, {VK_UP, 2, 33}, {VK_LEFT, 0, 11}, {VK_RIGHT, 2, 33}};
    for (const auto& s : steps) {
        EXPECT_TRUE(Key(s.key));
        EXPECT_EQ(s.row, m_menu.GetHoverIndex());
        EXPECT_EQ((std::vector<std::string>{Cmd(kMenuId, 3, static_cast<UINT>(s.value))}), Take("OnCommand"));
    }
    EXPECT_FALSE(Key('A'));
    EXPECT_TRUE(m_menu.GetHighlight()->IsVisible());
}

TEST_F(PopupMenuTest, ToggleRowStaysOpenAndDisabledRowIsSilent)
{
    Make(2);
    EXPECT_TRUE(m_menu.HasCheckColumn());
    m_menu.SelectIndex(1);
    Take("OnCommand");
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_EQ((std::vector<std::string>{Cmd(kMenuId, 2, 22)}), Take("OnCommand"));
    EXPECT_TRUE(m_menu.IsItemChecked(22));
    EXPECT_TRUE(m_menu.IsWindowVisible());
    Frame();
    EXPECT_NE(nullptr, m_menu.GetItem(1)->check);

    m_menu.SetItemEnabled(33, FALSE);
    m_menu.SelectIndex(2);
    Take("OnCommand");
    m_sound.m_ids.clear();
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_TRUE(Take("OnCommand").empty());
    EXPECT_TRUE(m_sound.m_ids.empty());
}

TEST_F(PopupMenuTest, EscapeAndOutsidePressClose)
{
    Make();
    EXPECT_TRUE(Key(VK_ESCAPE));
    EXPECT_EQ((std::vector<std::string>{Cmd(kMenuId, 0, 0), Cmd(kMenuId, 4, 0)}), Take("OnCommand"));
    EXPECT_EQ(1, CountSound(1537));
    EXPECT_FALSE(m_menu.IsWindowVisible());
    m_menu.DestroyWindow();

    Make();
    Down(20, 250);
    EXPECT_EQ((std::vector<std::string>{Cmd(kMenuId, 0, 0), Cmd(kMenuId, 4, 0)}), Take("OnCommand"));
}

// ---------------------------------------------------------------------------
// Side menu

class CSideOwner : public COwnerWindow, public ISideMenuOwner
{
public:
    CSideOwner() : COwnerWindow("Side") {}
    void OnSideMenuSelect(const SSideMenuEntry* e) override { Add("Select(" + std::to_string(e->commandId) + ")"); }
    void OnSideMenuHover(const SSideMenuEntry* e) override
    {
        Add("Hover(" + std::to_string(e != NULL ? e->commandId : -1) + ")");
    }
    BOOL HasSideMenu(int commandId) override { return commandId != 3; }
};

TEST_F(ControlTest, SideMenuSizeHasAMinimumAndGrowsWithTheLegacyLook)
{
    CSideMenu menu;
    struct
    {
        BYTE variant;
        int textWidth, count;
        int width, height;
    } cases[] = {
        {0, 40, 1, 87, 67},
        {1, 40, 1, 104, 84},
        {0, 100, 3, 132, 92},
        {1, 100, 3, 164, 124},
    };
    for (const auto& c : cases) {
        menu.SetStyleVariant(c.variant);
        RECT rc;
        menu.CalcMenuRect(&rc, c.textWidth, c.count);
        EXPECT_EQ(c.width, rc.right) << int(c.variant) << "/" << c.textWidth;
        EXPECT_EQ(c.height, rc.bottom) << int(c.variant) << "/" << c.textWidth;
    }
    EXPECT_EQ(nullptr, menu.GetHoverEntry());
    EXPECT_FALSE(menu.IsWindowVisible());
}

TEST_F(ControlTest, SideMenuHoversChoosesAndSkipsRowsTheOwnerLacks)
{
    CSideOwner owner;
    const RECT ownerRect = {0, 0, 300, 300};
    owner.Create(&ownerRect, CDxWindow::kTopLevel, 0, 0, NULL);
    owner.ShowWindow(0);
    Live<CSideMenu> menu;
    const RECT rc = {10, 10, 200, 150};
    ASSERT_TRUE(menu.Create(&rc, 900, 0, &owner, 0));
    menu.ShowWindow(2);
    const SSideMenuEntry rows[3] = {
        {1, 100, 14000, {346, 36, 598, 332}, 0}, {2, 101, 0, {}, 1}, {3, 102, 12000, {}, 3}};
    Calls().clear();
    menu.AddEntries(rows, 3);
    EXPECT_TRUE(Called("Side.Hover(1)"));
    EXPECT_EQ(1, menu.GetHoverCommand());
    EXPECT_TRUE(menu.GetNode(2)->state & CSideMenu::kDisabled);

    Move(10 + 20, 10 + 45);  // client y 45: row 2
    EXPECT_TRUE(Called("Side.Hover(3)"));
    Up(10 + 20, 10 + 45);  // row 3 is disabled: no choice
    EXPECT_FALSE(Called("Side.Select(3)"));
    Move(10 + 20, 10 + 25);
    Up(10 + 20, 10 + 25);
    EXPECT_TRUE(Called("Side.Select(2)"));
    owner.DestroyWindow();
}
}
