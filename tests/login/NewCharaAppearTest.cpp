// The style and colour choosers of the appearance page: their size from the
// longest row, the first cell holding a value selected, and the dimmed
// swatch of a disabled chooser.
#include "CharaViewTestSupport.h"

#include "ui/command/StyleSelectChild.h"

namespace
{
const RECT kHolderRect = {100, 100, 500, 400};
const UINT kChooserId = 14002;
}  // namespace

class StyleSelectTest : public CharaViewTest
{
protected:
    void SetUp() override
    {
        CharaViewTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_holder.Create(&kHolderRect, CDxWindow::kTopLevel, 0, 9000, CDxWindowManager::GetDesktopRoot()));
        m_holder.ShowWindow(0);
    }
    void TearDown() override
    {
        if (m_chooser.IsCreated())
            m_chooser.DestroyWindow();
        CharaViewTest::TearDown();
    }

    CStyleSelectChild m_chooser;
};

TEST_F(StyleSelectTest, TheGridTakesItsLongestRowAndSelectsTheFirstCellHoldingAValue)
{
    const CStyleParamLink rows = {{1, 2, 7, 4, 7}, {7, 8, 9}};
    CStyleSelectChild& chooser = m_chooser;
    const POINT at = {10, 20};
    ASSERT_TRUE(chooser.Create(&at, &rows, kChooserId, &m_holder));
    const RECT& r = chooser.GetWindowRect();
    EXPECT_EQ(128, r.right - r.left);
    EXPECT_EQ(64, r.bottom - r.top);
    EXPECT_EQ(101, CStyleSelectChild::GetCellImagePos(4, 0).x);
    EXPECT_EQ(5, CStyleSelectChild::GetCellImagePos(4, 0).y);

    EXPECT_TRUE(chooser.SetSelection(7));
    EXPECT_EQ(2, chooser.GetSelCol());
    EXPECT_EQ(0, chooser.GetSelRow());
    EXPECT_FALSE(chooser.SetSelection(5));
    EXPECT_EQ(2, chooser.GetSelCol()) << "a missing value changes nothing";
    EXPECT_EQ(8, chooser.GetValueAt(1, 1));
    EXPECT_EQ(0, chooser.GetValueAt(3, 1));
    EXPECT_EQ(0, chooser.GetValueAt(0, 2));
}

TEST_F(StyleSelectTest, ADisabledSwatchKeepsItsAlphaAndDimsItsChannels)
{
    EXPECT_EQ(0xFF48246Cu, CColorSelectChild::DimColor(0xFF8040C0));
    EXPECT_EQ(0x80000000u, CColorSelectChild::DimColor(0x80000000));
    EXPECT_EQ(0xFF909090u, CColorSelectChild::DimColor(0xFFFFFFFF));
}
