// The equipment page: the candidates of the chosen job and body type in a
// grid, the four slots and the fixed item in a column, and what clicking a
// candidate or a slot does to the record.
#include "NewCharaPageSupport.h"

#include "detailinfo/DetailPanel.h"
#include "login/create/NewCharaEquipChild.h"
#include "ui/ButtonSubclasses.h"
#include "ui/WindowManager.h"

namespace
{
typedef NewCharaPageTest NewCharaEquipTest;

// Items by class (id / 100000): 0 costume, 1 head gear, 2 equipment, 3 hands,
// 4 a class no slot holds.
const DWORD kCostume = 10010;
const DWORD kHeadGear = 110020;
const DWORD kSword = 210030;
const DWORD kAxe = 210031;
const DWORD kGloves = 310040;
const DWORD kClass4 = 410050;
const DWORD kUnknown = 210099;
const int kSlotOfClass2 = 3;

// Job 1 with body type 0: one candidate of each slot, two of class 2.
SMakeBlock DressingBlock()
{
    SMakeBlock block;
    block.equipment[0] = {{1, 0, kCostume}, {2, 0, 10011}};
    block.equipment[1] = {{1, 0, kHeadGear}, {1, 1, 110021}};
    block.equipment[2] = {{1, 0, kSword}, {1, 0, kAxe}};
    block.equipment[3] = {{1, 0, kGloves}};
    return block;
}

const SNewEquip* Candidate(CNewCharaEquipChild& page, DWORD item)
{
    for (const SNewEquip* e : page.GetCandidates())
        if (e->itemId == item)
            return e;
    return NULL;
}

DWORD IndexOf(CNewCharaEquipChild& page, DWORD item)
{
    for (size_t i = 0; i < page.GetCandidates().size(); ++i)
        if (page.GetCandidates()[i]->itemId == item)
            return static_cast<DWORD>(i);
    return 0xFFFFFFFF;
}
}  // namespace

TEST_F(NewCharaEquipTest, CandidatesComeInSectionOrderAndOnlyThoseTheLookTableKnows)
{
    SMakeBlock block = DressingBlock();
    block.equipment[2].push_back({1, 0, kUnknown});
    UseBlock(block);
    KnowItems({kCostume, kHeadGear, kSword, kAxe, kGloves});

    CNewCharaEquipChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    // Sections 17, 16, 18, 19: head gear, costume, the class-2 items, hands.
    const DWORD expected[] = {kHeadGear, kCostume, kSword, kAxe, kGloves};
    ASSERT_EQ(5u, page.GetCandidates().size()) << "the item the look table does not know is not listed";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], page.GetCandidates()[i]->itemId) << i;
    EXPECT_EQ(5, page.GetGrid().GetItemCount());
    Frame();
    EXPECT_EQ(1, m_wizard.Count(CNewCharaChild::kNotifyRefreshPreview));
    page.DestroyWindow();
}

TEST_F(NewCharaEquipTest, TwoClassTwoCandidatesReplaceEachOtherInSlotThree)
{
    UseBlock(DressingBlock());
    KnowItems({kCostume, kHeadGear, kSword, kAxe, kGloves});
    CNewCharaEquipChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    page.ShowWindow(0);

    page.PostCommand(CNewCharaEquipChild::kGridId, 0, IndexOf(page, kSword));
    Frame();
    EXPECT_EQ(kSword, m_record.GetEquipItem(CCharaMakeParam::EQUIP_CLASS2));
    EXPECT_EQ(kSword, page.GetSet().GetSlotItem(kSlotOfClass2));
    EXPECT_TRUE(Candidate(page, kSword)->bEquipped);

    page.PostCommand(CNewCharaEquipChild::kGridId, 0, IndexOf(page, kAxe));
    Frame();
    EXPECT_EQ(kAxe, m_record.GetEquipItem(CCharaMakeParam::EQUIP_CLASS2));
    EXPECT_EQ(kAxe, page.GetSet().GetSlotItem(kSlotOfClass2));
    EXPECT_TRUE(Candidate(page, kAxe)->bEquipped);
    EXPECT_FALSE(Candidate(page, kSword)->bEquipped) << "the first lost its mark";
    // The mark is the third primitive of a cell; the sword's cell has none.
    CSelectGridItem* swordCell = page.GetGrid().GetItem(static_cast<int>(IndexOf(page, kSword)));
    CSelectGridItem* axeCell = page.GetGrid().GetItem(static_cast<int>(IndexOf(page, kAxe)));
    ASSERT_TRUE(swordCell != NULL && axeCell != NULL);
    EXPECT_TRUE(swordCell->GetPrim(2).prim == NULL);
    EXPECT_TRUE(axeCell->GetPrim(2).prim != NULL);
    for (int field = CCharaMakeParam::EQUIP_CLASS0; field <= CCharaMakeParam::EQUIP_CLASS3; ++field) {
        if (field != CCharaMakeParam::EQUIP_CLASS2) {
            EXPECT_EQ(0u, m_record.GetEquipItem(field)) << field;
        }
    }
    EXPECT_EQ(3, m_wizard.Count(CNewCharaChild::kNotifyRefreshPreview)) << "opening and each change";
    page.DestroyWindow();
}

TEST_F(NewCharaEquipTest, ClickingAnEquippedCandidateOrItsSlotTakesItOff)
{
    UseBlock(DressingBlock());
    KnowItems({kCostume, kHeadGear, kSword, kAxe, kGloves});
    CNewCharaEquipChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    page.ShowWindow(0);

    // Slots top to bottom hold classes 1, 0, 3 and 2.
    const struct
    {
        DWORD item;
        int field;
        int slot;
    } rows[] = {
        {kHeadGear, CCharaMakeParam::EQUIP_CLASS1, 0},
        {kCostume, CCharaMakeParam::EQUIP_CLASS0, 1},
        {kGloves, CCharaMakeParam::EQUIP_CLASS3, 2},
        {kSword, CCharaMakeParam::EQUIP_CLASS2, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.item);
        page.PostCommand(CNewCharaEquipChild::kGridId, 0, IndexOf(page, row.item));
        Frame();
        EXPECT_EQ(row.item, m_record.GetEquipItem(row.field));
        CStillShadowLampButton* button = page.GetSet().GetSlotButton(row.slot);
        ASSERT_TRUE(button != NULL);
        EXPECT_TRUE(button->IsEnabled());
    }

    // The candidate again: its slot empties and its button is disabled.
    page.PostCommand(CNewCharaEquipChild::kGridId, 0, IndexOf(page, kSword));
    Frame();
    EXPECT_EQ(0u, m_record.GetEquipItem(CCharaMakeParam::EQUIP_CLASS2));
    ASSERT_TRUE(page.GetSet().GetSlotButton(kSlotOfClass2) != NULL);
    EXPECT_FALSE(page.GetSet().GetSlotButton(kSlotOfClass2)->IsEnabled());

    // A slot's button: the column tells the page the slot's item.
    page.GetSet().OnCommand(CNewCharaEquipSetChild::kSlotButtonId + 0, 0, 0);
    Frame();
    EXPECT_EQ(0u, m_record.GetEquipItem(CCharaMakeParam::EQUIP_CLASS1));
    EXPECT_EQ(kCostume, m_record.GetEquipItem(CCharaMakeParam::EQUIP_CLASS0));
    EXPECT_FALSE(Candidate(page, kHeadGear)->bEquipped);
    EXPECT_FALSE(page.GetSet().GetSlotButton(0)->IsEnabled());
    page.DestroyWindow();
}

TEST_F(NewCharaEquipTest, ACandidateOfClassFourChangesNothing)
{
    SMakeBlock block = DressingBlock();
    block.equipment[3].push_back({1, 0, kClass4});
    UseBlock(block);
    KnowItems({kCostume, kHeadGear, kSword, kAxe, kGloves, kClass4});
    CNewCharaEquipChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    ASSERT_TRUE(Candidate(page, kClass4) != NULL);

    page.PostCommand(CNewCharaEquipChild::kGridId, 0, IndexOf(page, kClass4));
    // Past the list: no candidate.
    page.PostCommand(CNewCharaEquipChild::kGridId, 0, 99);
    Frame();
    for (int field = 0; field < CCharaMakeParam::kEquipFields; ++field)
        EXPECT_EQ(0u, m_record.GetEquipItem(field)) << field;
    EXPECT_FALSE(Candidate(page, kClass4)->bEquipped);
    page.DestroyWindow();
}

TEST_F(NewCharaEquipTest, SlotsAre62ApartWithoutAFixedItemAnd56WithOne)
{
    const struct
    {
        DWORD fixed;
        int step;
        BOOL fixedButton;
    } rows[] = {
        {0, 62, FALSE},
        {kClass4, 56, TRUE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixed);
        SMakeBlock block = DressingBlock();
        block.fixedItem = row.fixed;
        UseBlock(block);
        KnowItems({kCostume, kHeadGear, kSword, kAxe, kGloves});
        CCharaMakeParam record;
        CNewCharaEquipChild page(&record);
        ASSERT_TRUE(page.Create(&m_wizard));
        EXPECT_EQ(row.fixed, record.GetEquipItem(CCharaMakeParam::EQUIP_FIXED));
        CNewCharaEquipSetChild& set = page.GetSet();
        EXPECT_EQ(row.step, set.GetStep());
        for (int i = 0; i < CNewCharaEquipSetChild::kSlotCount; ++i) {
            CStillShadowLampButton* button = set.GetSlotButton(i);
            ASSERT_TRUE(button != NULL) << i;
            // In the column's client area.
            EXPECT_EQ(row.step * i - 4, button->GetWindowRect().top) << i;
            EXPECT_EQ(12, button->GetWindowRect().left) << i;
            EXPECT_FALSE(button->IsEnabled()) << "an empty slot";
        }
        CDxWindow* fixed = set.FindChild(CNewCharaEquipSetChild::kFixedButtonId);
        EXPECT_EQ(row.fixedButton, fixed != NULL);
        if (fixed != NULL) {
            EXPECT_EQ(4 * row.step - 4, fixed->GetWindowRect().top);
            EXPECT_FALSE(fixed->IsEnabled());
        }
        page.DestroyWindow();
    }
}

TEST_F(NewCharaEquipTest, SlotHoverShowsTheItemPanelAndLeavingReleasesIt)
{
    UseBlock(DressingBlock());
    KnowItems({kCostume, kHeadGear, kSword, kAxe, kGloves});
    CNewCharaEquipChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    page.PostCommand(CNewCharaEquipChild::kGridId, 0, IndexOf(page, kGloves));
    Frame();

    CDetailPanel* holder = GetDetailInfoHolder();
    const UINT gloveButton = CNewCharaEquipSetChild::kSlotButtonId + 2;
    page.GetSet().OnCommand(gloveButton, 1, 0);
    EXPECT_TRUE(holder->m_bShown);
    EXPECT_EQ(10, holder->m_nKind);
    EXPECT_EQ(kGloves, holder->m_dwValue);
    RECT button;
    page.GetSet().GetSlotButton(2)->GetWindowScreenRect(&button);
    EXPECT_TRUE(EqualRect(&button, &holder->m_rcAnchor));
    page.GetSet().OnCommand(gloveButton, 3, 0);
    EXPECT_FALSE(holder->m_bShown);
    page.DestroyWindow();
}
