// The list box and the combo box drop list: Enter held down, the selection-off
// style, the current row across deletions, row hits, the drop heights, and
// the hovered row of a drop list deleted under the mouse.
#include "platform/pch.h"

#include "tests/ui/ControlTestSupport.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/WindowBrush.h"

namespace
{
const UINT kListId = 14000;

class ListBoxTest : public ControlTest
{
protected:
    // A framed list box at (20, 20) 200 x 120 with row gap 4: rows 20 apart.
    void Make(DWORD style, std::initializer_list<LPCWSTR> rows)
    {
        m_list.reset(new CMvListBox);
        const RECT rc = {20, 20, 220, 140};
        ASSERT_TRUE(m_list->Create(&rc, style | CDxWindow::kStyleFocusable, kListId, &m_owner, 4, 0));
        m_list->ShowWindow(2);
        for (LPCWSTR text : rows)
            m_list->AddString(text);
        Frame();
        Take("OnCommand");
    }
    void TearDown() override
    {
        m_list.reset();
        ControlTest::TearDown();
    }
    int Bars() const
    {
        int n = 0;
        for (int i = 0; i < m_list->GetCount(); ++i)
            n += m_list->GetItem(i)->bar != NULL ? 1 : 0;
        return n;
    }
    std::unique_ptr<CMvListBox> m_list;
};

TEST_F(ListBoxTest, EnterHeldDownPostsOneCodeTwo)
{
    Make(0, {L"a", L"b", L"c"});
    m_list->SetFocus();
    EXPECT_TRUE(Key(VK_RETURN, 1, 0));
    EXPECT_FALSE(Key(VK_RETURN, 1, 0x4000));
    EXPECT_FALSE(Key(VK_RETURN, 3, 0x4000));
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 2, 0)}), Notices());
    EXPECT_EQ(1, CountSound(1536));

    // Without a current row the keys are not handled.
    m_list->SetCurSel(-1);
    EXPECT_FALSE(Key(VK_RETURN));
    EXPECT_FALSE(Key(VK_DOWN));
}

TEST_F(ListBoxTest, SelectionOffStyleNeverShowsAHighlight)
{
    Make(0, {L"a", L"b", L"c"});
    EXPECT_EQ(1, Bars());  // the first row added is current and marked

    m_list.reset();
    Make(CMvListBox::kStyleNoSelect, {L"a", L"b", L"c"});
    EXPECT_EQ(0, Bars());
    Down(40, 20 + 4 + 20 + 5);  // row 1
    Frame();
    EXPECT_EQ(0, Bars());
    m_list->SetFocus();
    Key(VK_DOWN);
    m_list->SetCurSel(2);
    m_list->SelectRow(1, TRUE, TRUE);
    Frame();
    EXPECT_EQ(0, Bars());
}

TEST_F(ListBoxTest, DeletingRowsKeepsTheCurrentRow)
{
    struct
    {
        int current, deleted;
        int expectIndex;
        LPCWSTR expectText;
    } cases[] = {
        {3, 1, 2, L"d"},   // a row before the current one
        {3, 4, 3, L"d"},   // a row after it
        {3, 3, -1, NULL},  // the current row itself
        {0, 0, -1, NULL},
        {3, 9, 3, L"d"},   // no such row
    };
    for (const auto& c : cases) {
        Make(0, {L"a", L"b", L"c", L"d", L"e"});
        m_list->SetCurSel(c.current);
        m_list->DeleteItem(c.deleted);
        EXPECT_EQ(c.expectIndex, m_list->GetCurSel()) << c.current << "/" << c.deleted;
        if (c.expectText != NULL) {
            EXPECT_STREQ(c.expectText, m_list->GetText(m_list->GetCurSel()));
            EXPECT_TRUE(m_list->IsSelected(m_list->GetCurSel()));
            Frame();
            EXPECT_EQ(1, Bars());
            EXPECT_NE(nullptr, m_list->GetItem(m_list->GetCurSel())->bar);
        }
        m_list.reset();
    }
}

TEST_F(ListBoxTest, RowsAreHitOnTheirTextNotInTheGaps)
{
    Make(0, {L"a", L"b", L"c"});
    struct
    {
        int y, row;
    } points[] = {{3, -1}, {4, 0}, {19, 0}, {20, -1}, {23, -1}, {24, 1}, {44, 2}, {59, 2}, {60, -1}, {64, -1}, {90, -1}};
    for (const auto& p : points) {
        const POINT pt = {10, p.y};
        EXPECT_EQ(p.row, m_list->HitTestRow(&pt)) << p.y;
    }
    const POINT bar = {190, 30};  // under the scroll bar
    EXPECT_EQ(-1, m_list->HitTestRow(&bar));
}

TEST_F(ListBoxTest, ClicksArrowsAndDoubleClickNotify)
{
    Make(0, {L"a", L"b", L"c", L"d"});
    m_list->SetFocus();
    Down(40, 20 + 4 + 20 * 2 + 5);
    EXPECT_EQ(2, m_list->GetCurSel());
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 0, 2)}), Notices());
    struct
    {
        UINT key;
        BOOL handled;
        int row;
    } keys[] = {{VK_DOWN, TRUE, 3}, {VK_DOWN, TRUE, 0}, {VK_UP, TRUE, 3}, {VK_LEFT, TRUE, 0}, {VK_LEFT, FALSE, 0},
                {VK_RIGHT, TRUE, 3}};
    for (const auto& k : keys) {
        EXPECT_EQ(k.handled, Key(k.key)) << k.key;
        EXPECT_EQ(k.row, m_list->GetCurSel()) << k.key;
    }
    Notices();
    DoubleClick(40, 20 + 4 + 20 + 5);
    EXPECT_EQ((std::vector<std::string>{Cmd(kListId, 0, 1), Cmd(kListId, 1, 0)}), Notices());
}

// ---------------------------------------------------------------------------
// Combo box drop list

class ComboBoxTest : public ControlTest
{
protected:
    // A drop list at (50, 50), 120 wide, three rows high, rows at client y 4, 24, 44.
    void Make()
    {
        const RECT rc = {50, 50, 170, 50 + CMvComboBox::CalcDropHeight(3)};
        ASSERT_TRUE(m_combo.Create(&rc, CDxWindow::kStyleModal, 555, &m_owner));
        m_combo.AddStringPtr(L"one", 11);
        m_combo.AddStringPtr(L"two", 22);
        m_combo.AddStringPtr(L"three", 33);
        m_combo.ShowWindow(0);
        Frame();
        Take("OnCommand");
    }
    static int RowY(int row) { return 50 + 4 + 4 + 20 * row + 8; }
    Live<CMvComboBox> m_combo;
};

TEST_F(ComboBoxTest, DropHeightFitsTheRows)
{
    const int heights[] = {16, 32, 52, 72, 92};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(heights[n], CMvComboBox::CalcDropHeight(n)) << n;
}

TEST_F(ComboBoxTest, DeletingTheHoveredRowClearsTheCurrentItem)
{
    Make();
    // The hover is tested in the frame's update; its notice comes with the next.
    Hover(80, RowY(1));
    Frame();
    EXPECT_EQ((std::vector<std::string>{Cmd(555, 0, 22)}), Notices());
    ASSERT_NE(nullptr, m_combo.GetCurrentItem());
    EXPECT_EQ(22u, m_combo.GetCurrentItem()->data);

    EXPECT_EQ(2, m_combo.DeleteString(1));
    EXPECT_EQ(nullptr, m_combo.GetCurrentItem());
    EXPECT_EQ(-1, m_combo.GetCurrentIndex());
    // The row now under the mouse becomes current on the next frame.
    Frame();
    EXPECT_EQ((std::vector<std::string>{Cmd(555, 0, 33)}), Notices());
    EXPECT_EQ(33u, m_combo.GetCurrentItem()->data);
    Hover(300, 250);
    Frame();
    EXPECT_EQ((std::vector<std::string>{Cmd(555, 0, 0)}), Notices());
}

TEST_F(ComboBoxTest, PressesChooseCloseOrDoNothing)
{
    Make();
    m_combo.EnableItem(2, FALSE);
    EXPECT_FALSE(m_combo.EnableItem(7, FALSE));
    Hover(80, RowY(2));
    Frame();
    Notices();
    Down(80, RowY(2));  // a disabled row
    Up(80, RowY(2));
    EXPECT_TRUE(Notices().empty());

    Hover(80, RowY(0));
    Down(80, RowY(0));
    EXPECT_EQ(1, CountSound(0x600));
    Up(80, RowY(0));
    EXPECT_EQ((std::vector<std::string>{Cmd(555, 0, 11), Cmd(555, 1, 11)}), Notices());

    Down(300, 250);  // outside the list
    EXPECT_EQ(1, CountSound(0x601));
    EXPECT_EQ((std::vector<std::string>{Cmd(555, 0, 0), Cmd(555, 2, 0)}), Notices());
}

TEST_F(ComboBoxTest, WideItemWidensTheList)
{
    Make();
    const int height = m_combo.GetWindowRect().bottom - m_combo.GetWindowRect().top;
    m_combo.AddItem(L"", 0xFFFFFFFF, 44);
    EXPECT_EQ(120, m_combo.GetWindowRect().right - m_combo.GetWindowRect().left);
    EXPECT_EQ(height, m_combo.GetWindowRect().bottom - m_combo.GetWindowRect().top);
    EXPECT_EQ(4, m_combo.GetCount());
}
}
