// The creation wizard: its page order, cancelling (Back on the first page
// without a question, the cancel question recreated when asked again), the
// nation background and its cross-fade, the job page's height and its
// clearing of the equipment, and the appearance page's pickers and body
// choice reaching the record and the preview.
#include "CharaViewTestSupport.h"

#include "CharaMakeBlock.h"
#include "login/create/NewCharaAppearChild.h"
#include "login/create/NewCharaDialog.h"
#include "login/create/NewCharaJobChild.h"
#include "login/create/NewCharaNationChild.h"
#include "login/dialogs/CharaMakeModelChild.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "platform/seams/GameClock.h"
#include "ui/DrawPrimitive.h"
#include "ui/MessageWindow.h"
#include "ui/StillSprite.h"
#include "ui/TitleWindow.h"
#include "ui/WindowManager.h"

namespace
{
const DWORD kColorA0 = 0x112233, kColorA1 = 0x446688;

// Nations 1, 2 and 12, jobs 1 and 2, three of the kit's bodies in two body
// types; at most `skills` starting skills for nation 1 and job 1.
CCharaMakeBlock MakeBlock(int skills)
{
    CCharaMakeBlock b;
    b.Byte(0, 1).Byte(0, 2).Byte(0, 12);
    b.Byte(1, 1).Byte(1, 2);
    b.Triple(2, 1, 0, 10).Triple(2, 1, 1, 20).Triple(2, 1, 2, 30).Triple(2, 2, 0, 40);
    const int nationSkills = skills / 2;
    for (int i = 0; i < nationSkills; ++i)
        b.Triple(3, 1, (uint16_t)(100 + i), 1);
    b.Triple(3, 2, 200, 1);
    for (int i = 0; i < skills - nationSkills; ++i)
        b.Triple(4, 1, (uint16_t)(300 + i), 1);
    b.Triple(4, 2, 400, 1);
    b.Pair(10, 0, 0).Pair(10, 1, 1).Pair(10, 1, 3);
    b.Pair(11, 0, 1).Pair(11, 0, 2).Pair(11, 1, 1).Pair(11, 3, 1);
    b.Byte(12, 0).Byte(12, 1);
    b.Pair(13, 0, 0).Pair(13, 1, 0);
    b.Color(14, kColorA0, 0x445566).Color(14, kColorA1, 0x000000);
    b.Color(15, 0x010203, 0x040506);
    b.Place(0, -60.0f, -100.0f, -3000.0f, 0.0f, 0.0f, 1.0f);
    b.Place(1, 0.0f, -100.0f, -3000.0f, 0.0f, 0.0f, 1.0f);
    b.Place(2, 60.0f, -100.0f, -3000.0f, 0.0f, 0.0f, 1.0f);
    return b;
}

std::vector<CStillSprite*> Stills(const CDrawPrimitiveLink& link)
{
    std::vector<CStillSprite*> out;
    for (CDrawPrimitive* p : Primitives(link))
        if (CStillSprite* s = dynamic_cast<CStillSprite*>(p))
            out.push_back(s);
    return out;
}
}  // namespace

class NewCharaDialogTest : public CharaViewTest
{
protected:
    void SetUp() override
    {
        CharaViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The wizard's fades run on the game clock: it moves only when a test
        // moves it, whatever the machine's load.
        SetManualClock(&m_clock);
        CDxWindowManager::Tick();
        UseBlock(6);
    }
    void TearDown() override
    {
        if (m_dialog.IsCreated())
            m_dialog.DestroyWindow();
        GetCharaSelectData().SetMakeData(0, NULL);
        SetManualClock(NULL);
        CharaViewTest::TearDown();
    }
    void UseBlock(int skills)
    {
        const std::vector<uint8_t> bytes = MakeBlock(skills).Bytes();
        GetCharaSelectData().SetMakeData((int)bytes.size(), bytes.data());
        GetCharaSelectData().InitMakeParam(m_record);
    }
    void Open()
    {
        ASSERT_TRUE(m_dialog.Open(&m_record));
        m_dialog.ShowWindow(0);
    }
    // The commands the pages posted reach the wizard.
    void Deliver() { CDxWindowManager::Tick(); }
    UINT ShownPageId() const { return m_dialog.GetShownPage() != NULL ? m_dialog.GetShownPage()->GetId() : 0; }
    int CountQuestions() const
    {
        int n = 0;
        for (CDxWindow* c = m_dialog.GetFirstChild(); c != NULL; c = c->GetNextSibling())
            n += c->GetId() == CNewCharaDialog::kCancelQuestionId ? 1 : 0;
        return n;
    }

    CCharaMakeParam m_record;
    CNewCharaDialog m_dialog;
    volatile DWORD m_clock = 100000;
};

TEST_F(NewCharaDialogTest, PagesFollowInTheirOrderWithTheirTitlesAndNextAfterTheSummaryFinishes)
{
    Open();
    const struct
    {
        UINT id;
        UINT title;
    } pages[] = {{10101, 5103}, {10103, 5107}, {10102, 5106}, {10104, 5104}, {10100, 5105}, {10106, 5101}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i, m_dialog.GetPage());
        EXPECT_EQ(pages[i].id, ShownPageId());
        ASSERT_TRUE(m_dialog.GetShownPage() != NULL);
        EXPECT_TRUE(m_dialog.GetShownPage()->IsWindowVisible());
        EXPECT_EQ(pages[i].title, GetTitleWindow().GetCaptionTextId());
        EXPECT_EQ((int)CNewCharaDialog::kResultRunning, m_dialog.GetResult());
        // The first page shows no figure; the others show the record's.
        EXPECT_EQ(i != 0, m_dialog.GetPreview()->GetLook() != NULL);
        m_dialog.GetShownPage()->Notify(CNewCharaChild::kNotifyNext);
        Deliver();
    }
    EXPECT_EQ((int)CNewCharaDialog::kResultFinished, m_dialog.GetResult());
    EXPECT_EQ((int)CNewCharaDialog::kPageCount, m_dialog.GetPage());
    EXPECT_TRUE(m_dialog.GetShownPage() == NULL);
}

TEST_F(NewCharaDialogTest, BackOnTheNationPageCancelsWithoutAQuestionAndBackElsewhereStepsBack)
{
    Open();
    m_dialog.Next();
    m_dialog.GetShownPage()->Notify(CNewCharaChild::kNotifyBack);
    Deliver();
    EXPECT_EQ(0, m_dialog.GetPage());
    EXPECT_EQ(10101u, ShownPageId());

    m_dialog.GetShownPage()->Notify(CNewCharaChild::kNotifyBack);
    Deliver();
    EXPECT_EQ((int)CNewCharaDialog::kResultCancelled, m_dialog.GetResult());
    EXPECT_EQ((int)CNewCharaDialog::kPageCount, m_dialog.GetPage());
    EXPECT_TRUE(m_dialog.GetShownPage() == NULL);
    EXPECT_EQ(0, CountQuestions());
    EXPECT_FALSE(m_dialog.GetCancelQuestion()->IsCreated());
}

TEST_F(NewCharaDialogTest, CloseWhileTheQuestionIsOpenRecreatesItAndOnlyYesCancels)
{
    Open();
    m_dialog.GetShownPage()->Notify(CNewCharaChild::kNotifyCancel);
    Deliver();
    ASSERT_TRUE(m_dialog.GetCancelQuestion()->IsCreated());
    EXPECT_FALSE(m_dialog.IsEnabled());
    const UINT firstSerial = m_dialog.GetCancelQuestion()->GetSerial();

    EXPECT_TRUE(m_dialog.Close(TRUE));
    ASSERT_TRUE(m_dialog.GetCancelQuestion()->IsCreated());
    EXPECT_NE(firstSerial, m_dialog.GetCancelQuestion()->GetSerial()) << "a new box";
    EXPECT_EQ(1, CountQuestions());
    EXPECT_EQ((int)CNewCharaDialog::kResultRunning, m_dialog.GetResult());

    m_dialog.OnCommand(CNewCharaDialog::kCancelQuestionId, 1, 0);
    EXPECT_FALSE(m_dialog.GetCancelQuestion()->IsCreated());
    EXPECT_TRUE(m_dialog.IsEnabled());
    EXPECT_EQ((int)CNewCharaDialog::kResultRunning, m_dialog.GetResult());
    EXPECT_EQ(10101u, ShownPageId());

    m_dialog.Close(TRUE);
    m_dialog.OnCommand(CNewCharaDialog::kCancelQuestionId, 0, 0);
    EXPECT_EQ((int)CNewCharaDialog::kResultCancelled, m_dialog.GetResult());
    EXPECT_TRUE(m_dialog.GetShownPage() == NULL);
}

TEST_F(NewCharaDialogTest, NationsWithoutAPictureOfTheirOwnShowNationOnesBackground)
{
    const struct
    {
        int nation;
        int first;
    } rows[] = {{0, 40}, {1, 40}, {2, 60}, {11, 240}, {12, 40}, {-3, 40}};
    for (const auto& row : rows)
        EXPECT_EQ(row.first, CNewCharaDialog::GetBackgroundFirst(row.nation)) << row.nation;

    // Nation 12 on the screen: twelve tiles from number 40, at full alpha on
    // the first update.
    m_record.SetNation(12);
    Open();
    Deliver();
    m_dialog.Update(16);
    const std::vector<CStillSprite*> tiles = Stills(*m_dialog.GetClientLink());
    ASSERT_EQ(12u, tiles.size());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(40u + i, tiles[i]->GetNumber()) << i;
        EXPECT_EQ(0xFFFFFFFFu, tiles[i]->GetColor()) << i;
    }
}

TEST_F(NewCharaDialogTest, ASecondNationChangeWithinTheFadeRestartsItFromTheNewPreviousNation)
{
    Open();
    Deliver();
    m_dialog.Update(16);
    EXPECT_EQ(1, m_dialog.GetNation());

    m_record.SetNation(2);
    m_dialog.NationChanged();
    EXPECT_EQ(0.0f, m_dialog.GetFade());
    m_dialog.Update(100);
    EXPECT_NEAR(0.2f, m_dialog.GetFade(), 1e-5f);

    m_record.SetNation(12);
    m_dialog.NationChanged();
    EXPECT_EQ(2, m_dialog.GetPreviousNation());
    EXPECT_EQ(12, m_dialog.GetNation());
    EXPECT_EQ(0.0f, m_dialog.GetFade());
    m_dialog.Update(100);
    // Each tile of nation 2 fading out under the same tile of nation 12.
    const std::vector<CStillSprite*> tiles = Stills(*m_dialog.GetClientLink());
    ASSERT_EQ(24u, tiles.size());
    EXPECT_EQ(60u, tiles[0]->GetNumber());
    EXPECT_EQ(0xCCu, tiles[0]->GetColor() >> 24);
    EXPECT_EQ(40u, tiles[1]->GetNumber());
    EXPECT_EQ(0x33u, tiles[1]->GetColor() >> 24);

    // A choice of the same nation starts nothing.
    m_dialog.Update(400);
    EXPECT_EQ(1.0f, m_dialog.GetFade());
    m_dialog.NationChanged();
    EXPECT_EQ(1.0f, m_dialog.GetFade());
}

TEST_F(NewCharaDialogTest, TheJobPageGrowsWithTheMostStartingSkillsAndClearsTheEquipment)
{
    const struct
    {
        int skills;
        int height;
        int line;
    } rows[] = {{6, 316, 266}, {9, 376, 292}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.skills);
        UseBlock(row.skills);
        EXPECT_EQ(row.skills, CNewCharaJobChild::CountMaxSkills());
        EXPECT_EQ(row.line, CNewCharaJobChild::GetLineHeight(row.skills));
        for (int i = 0; i < CCharaMakeParam::kEquipFields; ++i)
            m_record.SetEquipItem(i, 100000 * (DWORD)i + 7);
        Open();
        m_dialog.OpenAtPage(CNewCharaDialog::kPageJob);
        ASSERT_EQ(10102u, ShownPageId());
        const RECT& r = m_dialog.GetShownPage()->GetWindowRect();
        EXPECT_EQ(row.height, r.bottom - r.top);
        EXPECT_EQ(144, r.top);
        EXPECT_EQ(1, m_record.GetJob()) << "the job is unchanged";
        for (int i = 0; i < CCharaMakeParam::kEquipFields; ++i)
            EXPECT_EQ(0u, m_record.GetEquipItem(i)) << i;
        m_dialog.DestroyWindow();
    }
}

TEST_F(NewCharaDialogTest, TheJobPageListsTheJobsSkillsThenTheNationsAndAChoiceAppliesTheJob)
{
    Open();
    m_dialog.OpenAtPage(CNewCharaDialog::kPageJob);
    CNewCharaJobChild* page = dynamic_cast<CNewCharaJobChild*>(m_dialog.GetShownPage());
    ASSERT_TRUE(page != NULL);
    auto skillIcons = [page]() {
        std::vector<UINT> ids;
        for (CStillSprite* s : Stills(*page->GetClientLink()))
            if (s->GetId() == CNewCharaJobChild::kIconMark)
                ids.push_back(s->GetNumber());
        return ids;
    };
    EXPECT_EQ((std::vector<UINT>{300, 301, 302, 100, 101, 102}), skillIcons());

    page->GetList().SetCurSel(1);
    page->SelectionChanged();
    EXPECT_EQ(2, m_record.GetJob());
    EXPECT_EQ(40, m_record.GetJobValue(0));
    EXPECT_EQ(0, m_record.GetJobValue(1));
    EXPECT_EQ((std::vector<UINT>{400, 100, 101, 102}), skillIcons());
}

TEST_F(NewCharaDialogTest, TheNationPageWritesTheFirstNationWhenTheRecordsIsNotOfferedAndItsChoiceTellsTheWizard)
{
    m_record.SetNation(7);
    m_record.SetNationSkill(0, 777, 3);
    Open();
    CNewCharaNationChild* page = dynamic_cast<CNewCharaNationChild*>(m_dialog.GetShownPage());
    ASSERT_TRUE(page != NULL);
    EXPECT_EQ(3, page->GetList().GetItemCount());
    EXPECT_EQ(0, page->GetList().GetCurSel());
    EXPECT_EQ(1, m_record.GetNation());
    EXPECT_EQ(777u, m_record.GetNationSkill(0).skillId) << "the skills are not recomputed";

    page->GetList().SetCurSel(2);
    page->OnCommand(CNewCharaNationChild::kListId, CListBaseChild::kSelChange, 12);
    EXPECT_EQ(12, m_record.GetNation());
    EXPECT_EQ(0u, m_record.GetNationSkill(0).skillId) << "nation 12 gives no skills";
    std::vector<UINT> pictures;
    for (CStillSprite* s : Stills(*page->GetClientLink()))
        if (s->GetId() == CNewCharaNationChild::kPictureMark)
            pictures.push_back(s->GetNumber());
    EXPECT_EQ(std::vector<UINT>{0}, pictures) << "nation 12 shows picture 0";
    Deliver();
    EXPECT_EQ(12, m_dialog.GetNation());
    EXPECT_EQ(1, m_dialog.GetPreviousNation());
    EXPECT_LT(m_dialog.GetFade(), 0.5f) << "the fade started";
    EXPECT_EQ(0, m_dialog.GetPage());

    page->OnCommand(CNewCharaNationChild::kListId, CListBaseChild::kDoubleClick, 12);
    Deliver();
    EXPECT_EQ(1, m_dialog.GetPage());
}

TEST_F(NewCharaDialogTest, ThePickersAndTheBodyChoiceReachTheRecordTheBodiesAndThePreview)
{
    Open();
    m_dialog.Next();
    CNewCharaAppearChild* page = dynamic_cast<CNewCharaAppearChild*>(m_dialog.GetShownPage());
    ASSERT_TRUE(page != NULL);
    ASSERT_EQ(3, page->GetBodyView().GetBodyCount());
    CAppearSelect& panel = page->GetPanel();
    const struct
    {
        int picker;
        int cells;
    } pickers[] = {{0, 2}, {1, 2}, {2, 2}, {3, 1}, {4, 1}};
    for (const auto& p : pickers) {
        ASSERT_TRUE(panel.GetPicker(p.picker).IsCreated()) << p.picker;
        EXPECT_EQ((size_t)p.cells, panel.GetPicker(p.picker).GetParams()[0].size()) << p.picker;
        EXPECT_EQ(0, panel.GetPicker(p.picker).GetSelCol()) << p.picker;
    }
    EXPECT_EQ(CAppearSelect::ColorCell(kColorA1), panel.GetPicker(2).GetValueAt(1, 0));

    // Colour A cell 1: the record, every body record and the preview's body colour.
    panel.OnCommand(14002, 0, 1);
    EXPECT_EQ(1, m_record.GetColorAIndex());
    for (POSITION pos = page->GetBodyRecords().GetHeadPosition(); pos != NULL;)
        EXPECT_EQ(1, page->GetBodyRecords().GetNext(pos).GetColorAIndex());
    Deliver();
    ASSERT_TRUE(m_dialog.GetPreview()->GetLook() != NULL);
    const SCharaLookEntry& body = m_dialog.GetPreview()->GetLook()->entries[0];
    EXPECT_EQ(0x44, body.red);
    EXPECT_EQ(0x66, body.green);
    EXPECT_EQ(0x88, body.blue);

    panel.OnCommand(14000, 0, 1);
    panel.OnCommand(14001, 0, 1);
    EXPECT_EQ(1, m_record.GetPartATypeIndex());
    EXPECT_EQ(1, m_record.GetPartBIndex());

    // A body of the same body type keeps the equipment, another type clears it.
    m_record.SetEquipItem(CCharaMakeParam::EQUIP_CLASS2, 210030);
    m_dialog.Back();
    m_dialog.Next();
    page = dynamic_cast<CNewCharaAppearChild*>(m_dialog.GetShownPage());
    ASSERT_TRUE(page != NULL);
    page->GetBodyView().SetSelection(2);
    page->OnCommand(CNewCharaAppearChild::kBodyViewId, CCharaBody::kChosenCode, 0);
    EXPECT_EQ(2, m_record.GetStyleIndex());
    EXPECT_EQ(0u, m_record.GetEquipItem(CCharaMakeParam::EQUIP_CLASS2));
    Deliver();
    EXPECT_EQ(3, m_dialog.GetPreview()->GetLook()->entries[0].index) << "the third style's body";
    page->GetBodyView().SetSelection(0);
    page->OnCommand(CNewCharaAppearChild::kBodyViewId, CCharaBody::kChosenCode, 0);
    EXPECT_EQ(0, m_record.GetStyleIndex());
    EXPECT_EQ(210030u, m_record.GetEquipItem(CCharaMakeParam::EQUIP_CLASS2));
}
