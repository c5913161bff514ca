// The selection grid as the creation pages use it: cells laid out row by
// row, a click posting the cell's item id with the style's sound, a press
// that ends outside the cell posting nothing, and hover changes.
#include "NewCharaPageSupport.h"

#include "tests/ui/UiTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/WindowManager.h"
#include "ui/command/SelectGridChild.h"

namespace
{
const UINT kGridId = 10090;
const int kCell = 50;
const int kPitch = 56;  // cell + the default gap of 6
const int kMargin = 8;
const RECT kGridRect = {16, 40, 320, 328};

// A cell drawn as one 40 x 40 tile that takes the mouse and moves when pressed.
class CTileCell : public CSelectGridItem
{
public:
    explicit CTileCell(DWORD id)
    {
        static const SPrimDef kLayout[1] = {{0, 0, kPrimMovesPressed | kPrimHitTest}};
        SetPrims(kLayout, 1);
        SetItemId(id);
    }
    void Render(const RECT* cellRect, CDrawPrimitiveLink* link) override
    {
        if (Place(cellRect, link))
            return;
        ClearPrims();
        POINT pos;
        GetPrimPos(&pos, 0);
        GetPrim(0).prim = link->AddTileXYWH(pos.x, pos.y, 40, 40, 3, 0xFFFFFFFF);
    }
};

class CHoverGrid : public CSelectGridChild
{
public:
    CHoverGrid() : CSelectGridChild(kCell, kCell, 48, 48) {}
    void OnItemHover(CSelectGridItem* cell) override { hovers.push_back(cell != NULL ? cell->GetItemId() : 0); }
    std::vector<DWORD> hovers;
};

class SelectGridTest : public NewCharaPageTest
{
protected:
    void SetUp() override
    {
        NewCharaPageTest::SetUp();
        m_sounds.Install();
        ASSERT_TRUE(m_grid.Create(&kGridRect, 0x200020, kGridId, &m_wizard));
        m_grid.ShowWindow(0);
        for (DWORD i = 0; i < 7; ++i)
            m_grid.AddItem(new CTileCell(100 + i));
        Frame();
        m_wizard.notices.clear();
    }
    void TearDown() override
    {
        m_grid.DestroyWindow();
        m_sounds.Remove();
        NewCharaPageTest::TearDown();
    }
    // The screen point inside cell i's tile; five cells make a row.
    static POINT CellPoint(int i)
    {
        const POINT origin = {kGridRect.left, kGridRect.top};
        return POINT{origin.x + kMargin + kPitch * (i % 5) + 20, origin.y + kMargin + kPitch * (i / 5) + 20};
    }
    std::vector<DWORD> Clicks() const
    {
        std::vector<DWORD> out;
        for (const auto& n : m_wizard.notices)
            if (n.id == kGridId && n.code == CSelectGridChild::kClick)
                out.push_back(n.param);
        return out;
    }

    CSoundRecorder m_sounds;
    CHoverGrid m_grid;
};
}  // namespace

TEST_F(SelectGridTest, ClickPostsTheCellAndItsStyleSound)
{
    for (int i : {1, 6}) {
        const POINT pt = CellPoint(i);
        CDxWindowManager::UpdateHover(&pt);
        CDxWindowManager::OnLButtonDown(0, &pt);
        ASSERT_TRUE(m_grid.GetItem(i)->IsPressed()) << i;
        CDxWindowManager::OnLButtonUp(0, &pt);
        EXPECT_FALSE(m_grid.GetItem(i)->IsPressed()) << i;
        Frame();
    }
    EXPECT_EQ((std::vector<DWORD>{101, 106}), Clicks()) << "the second row starts after five cells";
    EXPECT_EQ((std::vector<int>{1557, 1557}), m_sounds.m_ids);

    // Pressed on one cell, released on the gap beside it: no click.
    const POINT down = CellPoint(2);
    const POINT gap = {down.x + 28, down.y};
    CDxWindowManager::UpdateHover(&down);
    CDxWindowManager::OnLButtonDown(0, &down);
    CDxWindowManager::OnMouseMove(0, &gap);
    CDxWindowManager::OnLButtonUp(0, &gap);
    Frame();
    EXPECT_EQ(2u, Clicks().size());
}

TEST_F(SelectGridTest, HoverReportsEachNewCellAndTheLeaving)
{
    const POINT a = CellPoint(0), b = CellPoint(3), outside = {kGridRect.right + 40, kGridRect.top};
    CDxWindowManager::UpdateHover(&a);
    CDxWindowManager::UpdateHover(&a);
    CDxWindowManager::UpdateHover(&b);
    CDxWindowManager::UpdateHover(&outside);
    EXPECT_EQ((std::vector<DWORD>{100, 103, 0}), m_grid.hovers);

    // Emptying the grid while a cell is hovered tells the leaving too.
    CDxWindowManager::UpdateHover(&a);
    m_grid.RemoveAllItems();
    EXPECT_EQ(0u, m_grid.hovers.back());
    EXPECT_EQ(0, m_grid.GetItemCount());
}
