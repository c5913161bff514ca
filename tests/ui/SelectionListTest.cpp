// The selection list on the window tree: what clicks, double clicks, Ctrl
// clicks, drags, Enter and the arrows post to the parent, queued
// notifications of removed rows, the scroll bars the content asks for, and
// rows holding primitives only while in view.
#include "platform/pch.h"

#include "tests/ui/ControlTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/command/SelectionList.h"

namespace
{
const UINT kListId = 321;
const int kRowHeight = 20;
const int kPitch = 28;  // row height + the default gap of 8

// A row drawn as one tile.
class CTileRow : public CSelectListItem
{
public:
    explicit CTileRow(DWORD id)
    {
        static const SPrimDef kLayout[1] = {{0, 0, 0}};
        SetPrims(kLayout, 1);
        SetItemId(id);
    }
    void Render(const RECT* rowRect, CDrawPrimitiveLink* link) override
    {
        if (Place(rowRect, link))
            return;
        ClearPrims();
        POINT pos;
        GetPrimPos(&pos, 0);
        GetPrim(0).prim = link->AddTileXYWH(pos.x, pos.y, 40, kRowHeight, 3, 0xFFFFFFFF);
    }
};

class SelectionListTest : public ControlTest
{
protected:
    // A list at (20, 20) 200 x h with n rows of ids 100, 101, ...
    void Make(DWORD style, int rows, int height = 200, int marginY = 8)
    {
        m_list.reset(new CListBaseChild(kRowHeight));
        const RECT rc = {20, 20, 220, 20 + height};
        ASSERT_TRUE(m_list->CreateEx4(&rc, style | CDxWindow::kStyleFocusable, kListId, &m_owner, 8, marginY, 8, 4));
        m_list->ShowWindow(2);
        for (int i = 0; i < rows; ++i)
            m_list->AddItem(new CTileRow(100 + i), 150);
        Frame();
        Take("OnCommand");
    }
    void TearDown() override
    {
        m_list.reset();
        ControlTest::TearDown();
    }
    // The screen point in the middle of row i (unscrolled).
    static POINT RowPoint(int i) { return POINT{20 + 30, 20 + 8 + kPitch * i + 10}; }
    // Hover over row i, as the frame's hover step does.
    void HoverRow(int i)
    {
        const POINT pt = RowPoint(i);
        Hover(pt.x, pt.y);
    }
    void Click(int i, UINT flags = 0)
    {
        HoverRow(i);
        const POINT pt = RowPoint(i);
        Down(pt.x, pt.y, flags);
        Up(pt.x, pt.y, flags);
    }
    // The delivered notifications other than hover changes.
    std::vector<std::string> Posted()
    {
        std::vector<std::string> out;
        for (const std::string& s : Notices())
            if (s.find(",3,") == std::string::npos)
                out.push_back(s);
        return out;
    }

    std::unique_ptr<CListBaseChild> m_list;
};

TEST_F(SelectionListTest, ClicksPostByStyle)
{
    struct
    {
        DWORD style;
        UINT flags;
        UINT code;
    } cases[] = {
        {CListBaseChild::kStyleSelectable, 0, 2},
        {CListBaseChild::kStyleSelectable, MK_CONTROL, 2},
        {0, 0, 0},
        {0, MK_CONTROL, 0},
        {CListBaseChild::kStyleCtrlClick, MK_CONTROL, 5},
        {CListBaseChild::kStyleCtrlClick, 0, 0},
    };
    for (const auto& c : cases) {
        Make(c.style, 4);
        Click(1, c.flags);
        EXPECT_EQ((std::vector<std::string>{Cmd(kListId, c.code, 101)}), Posted()) << c.style << "/" << c.flags;
        m_list.reset();
    }
}

TEST_F(SelectionListTest, SelectableClickSelectsOnceAndDoubleClickPostsTwoThenOne)
{
    Make(CListBaseChild::kStyleSelectable, 4);
    Click(2);
    EXPECT_EQ(2, m_list->GetCurSel());
    EXPECT_EQ(1, CountSound(1536));
    Posted();
    Click(2);  // the selected row again: nothing
    EXPECT_TRUE(Posted().empty());

    Click(1);
    const POINT pt = RowPoint(1);
    DoubleClick(pt.x, pt.y);
    Up(pt.x, pt.y);
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 2, 101), Cmd(kListId, 1, 101)}), Posted());
}

TEST_F(SelectionListTest, DragOffAndReleasePostsNothingDragBackCounts)
{
    Make(0, 4);
    HoverRow(1);
    POINT pt = RowPoint(1);
    Down(pt.x, pt.y);
    EXPECT_TRUE(m_list->GetItem(1)->IsPressed());
    Move(pt.x, 250);
    EXPECT_FALSE(m_list->GetItem(1)->IsPressed());
    Up(pt.x, 250);
    EXPECT_TRUE(Posted().empty());

    HoverRow(1);
    Down(pt.x, pt.y);
    Move(pt.x, 250);
    Move(pt.x, pt.y);
    EXPECT_TRUE(m_list->GetItem(1)->IsPressed());
    Up(pt.x, pt.y);
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 0, 101)}), Posted());
}

TEST_F(SelectionListTest, EnterPostsOnceWhileHeldAndArrowsWrap)
{
    Make(CListBaseChild::kStyleSelectable, 4);
    m_list->SetFocus();
    m_list->SetCurSel(1);
    EXPECT_TRUE(Key(VK_RETURN, 1, 0));
    EXPECT_FALSE(Key(VK_RETURN, 1, 0x4000));  // auto-repeat
    EXPECT_FALSE(Key(VK_RETURN, 2, 0));
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 4, 101)}), Posted());

    m_sound.m_ids.clear();
    struct
    {
        int from;
        UINT key;
        int to;
    } moves[] = {{0, VK_UP, 3}, {3, VK_DOWN, 0}, {-1, VK_DOWN, 0}, {-1, VK_UP, 3}, {2, VK_LEFT, 0}, {1, VK_RIGHT, 3}};
    for (const auto& m : moves) {
        m_list->SetCurSel(m.from);
        EXPECT_TRUE(Key(m.key));
        EXPECT_EQ(m.to, m_list->GetCurSel()) << m.from << "/" << m.key;
        EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 2, static_cast<UINT>(100 + m.to))}), Posted());
    }
    EXPECT_TRUE(m_sound.m_ids.empty());
    EXPECT_FALSE(Key('A'));
}

TEST_F(SelectionListTest, LockedListAndBadIndexesChangeNothing)
{
    Make(CListBaseChild::kStyleSelectable, 3);
    m_list->SetCurSel(1);
    EXPECT_TRUE(m_list->GetSelectionBar().IsVisible());
    for (int bad : {-5, 3}) {
        m_list->SetCurSel(1);
        m_list->SetCurSel(bad);
        EXPECT_EQ(-1, m_list->GetCurSel());
        EXPECT_FALSE(m_list->GetSelectionBar().IsVisible());
    }
    m_list.reset();
    Make(CListBaseChild::kStyleSelectable | CListBaseChild::kStyleLocked, 3);
    m_list->SetCurSel(1);
    EXPECT_EQ(-1, m_list->GetCurSel());
    Click(1);
    EXPECT_TRUE(Posted().empty());
}

TEST_F(SelectionListTest, NotificationsOfARemovedRowNeverArrive)
{
    Make(0, 4);
    Click(2);
    Click(1);
    m_list->RemoveItemById(102);
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 0, 101)}), Posted());
    Click(0);
    m_list->RemoveItemAt(0);
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(2, m_list->GetItemCount());
}

TEST_F(SelectionListTest, HoverChangesArePostedOnce)
{
    Make(0, 4);
    HoverRow(0);
    HoverRow(2);
    const POINT pt = RowPoint(2);
    Hover(pt.x + 1, pt.y);
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 3, 100), Cmd(kListId, 3, 102)}), Notices());
    Hover(300, 280);
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 3, 0)}), Notices());
}

TEST_F(SelectionListTest, ContentOnePixelHigherThanTheViewCreatesTheBar)
{
    // 7 rows: 2 x 8 + 7 x 20 + 6 x 8 = 204 pixels of content.
    struct
    {
        int height;
        BOOL bar;
        int linkWidth;
    } cases[] = {{204, FALSE, 200}, {203, TRUE, 184}, {100, TRUE, 184}};
    for (const auto& c : cases) {
        Make(0, 7, c.height);
        EXPECT_EQ(c.bar, m_list->GetVScroll().IsCreated()) << c.height;
        EXPECT_FALSE(m_list->GetHScroll().IsCreated());
        const RECT& link = m_list->GetRowLink()->GetRect();
        EXPECT_EQ(c.linkWidth, link.right - link.left) << c.height;
        if (c.bar) {
            EXPECT_EQ(204, m_list->GetVScroll().GetRange());
            EXPECT_EQ(c.height, m_list->GetVScroll().GetPage());
            EXPECT_EQ(kPitch, m_list->GetVScroll().GetLineStep());
        }
        m_list.reset();
    }
    // Style 0x40000 keeps the bar while the rows fit.
    Make(CListBaseChild::kStyleKeepVScroll, 1);
    EXPECT_TRUE(m_list->GetVScroll().IsCreated());
}

TEST_F(SelectionListTest, OnlyRowsInViewHoldPrimitives)
{
    Make(CListBaseChild::kStyleSelectable, 100, 200);
    auto holding = [this]() {
        int n = 0;
        for (int i = 0; i < m_list->GetItemCount(); ++i)
            n += m_list->GetItem(i)->GetPrim(0).prim != NULL ? 1 : 0;
        return n;
    };
    // 200 pixels show rows 0 to 6; row 7 starts at 8 + 28 x 7 = 204.
    EXPECT_EQ(7, holding());
    m_list->SetScrollPos(28 * 50);
    Frame();
    EXPECT_EQ(50 * 28, m_list->GetRowLink()->GetOffset().y);
    EXPECT_EQ(nullptr, m_list->GetItem(0)->GetPrim(0).prim);
    EXPECT_NE(nullptr, m_list->GetItem(50)->GetPrim(0).prim);
    EXPECT_EQ(7, holding());
    m_list->SetCurSel(99);
    m_list->EnsureSelVisible();
    Frame();
    EXPECT_NE(nullptr, m_list->GetItem(99)->GetPrim(0).prim);
    int state[3];
    m_list->GetScrollState(state);
    EXPECT_EQ(99, state[2]);
    m_list->SetScrollPos(0);
    m_list->SetScrollState(state);
    EXPECT_EQ(state[0], m_list->GetVScroll().GetPos());
}
}
