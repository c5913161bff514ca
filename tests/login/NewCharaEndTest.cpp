// The summary page: what it shows of the record, and the create button that
// hands the name to the application and ends the wizard a little over two
// seconds later, counted on the game clock.
#include "NewCharaPageSupport.h"

#include "login/create/NewCharaEndChild.h"
#include "login/select/CharaSelectHost.h"
#include "ui/DrawPrimitive.h"
#include "ui/WindowManager.h"

namespace
{
class NewCharaEndTest : public NewCharaPageTest
{
protected:
    void SetUp() override
    {
        NewCharaPageTest::SetUp();
        m_previousHost = SetCharaSelectHost(&m_host);
        m_record.SetName(L"Aldo");
    }
    void TearDown() override
    {
        SetCharaSelectHost(m_previousHost);
        NewCharaPageTest::TearDown();
    }

    int CountMarked(CNewCharaEndChild& page, DWORD mark)
    {
        int n = 0;
        CMvDrawLink* link = page.GetClientLink();
        for (CDrawPrimitive* p = link->GetFirst(); p != NULL; p = link->GetNext(p))
            n += p->GetId() == mark ? 1 : 0;
        return n;
    }

    CCharaSelectHost m_host;
    ICharaSelectHost* m_previousHost = NULL;
};
}  // namespace

TEST_F(NewCharaEndTest, CreateEndsTheWizardJustAfterTwoSeconds)
{
    CNewCharaEndChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    page.ShowWindow(0);
    EXPECT_EQ(-1, page.GetCreateTimer());

    // The press arrives at the start of a frame; this frame takes no time.
    page.PostCommand(CNewCharaChild::kNextButtonId, 0, 0);
    Frame(0);
    EXPECT_EQ(CStringW(L"Aldo"), m_host.GetCharacterName()) << "the application has the name";
    EXPECT_FALSE(page.IsWindowVisible());
    EXPECT_EQ(0, page.GetCreateTimer());
    Frame(0);
    ASSERT_EQ(1, m_wizard.Count(CNewCharaChild::kNotifyMotion));
    for (const auto& notice : m_wizard.notices) {
        if (notice.code == CNewCharaChild::kNotifyMotion) {
            EXPECT_EQ(66u, notice.param);
        }
    }

    // 125 frames of 16 ms: exactly 2000 ms, not yet over.
    for (int i = 0; i < 125; ++i)
        Frame(16);
    Frame(0);
    EXPECT_EQ(0, m_wizard.Count(CNewCharaChild::kNotifyNext));
    Frame(1);
    Frame(0);
    EXPECT_EQ(1, m_wizard.Count(CNewCharaChild::kNotifyNext)) << "without further input";
    page.DestroyWindow();
}

TEST_F(NewCharaEndTest, BackAndCancelBeforeCreateGoToTheWizard)
{
    const struct
    {
        UINT button;
        UINT code;
    } rows[] = {
        {CNewCharaChild::kBackButtonId, CNewCharaChild::kNotifyBack},
        {CNewCharaChild::kCancelButtonId, CNewCharaChild::kNotifyCancel},
    };
    for (const auto& row : rows) {
        m_wizard.notices.clear();
        CNewCharaEndChild page(&m_record);
        ASSERT_TRUE(page.Create(&m_wizard));
        page.PostCommand(row.button, 0, 0);
        Frame();
        Frame();
        EXPECT_EQ(1, m_wizard.Count(row.code)) << row.button;
        EXPECT_EQ(-1, page.GetCreateTimer());
        EXPECT_TRUE(m_host.GetCharacterName().IsEmpty());
        page.DestroyWindow();
    }
}

TEST_F(NewCharaEndTest, OneSkillIconPerStartingSkillAndNoneWithoutSkills)
{
    const struct
    {
        int jobSkills;
        int nationSkills;
    } rows[] = {{0, 0}, {2, 1}};
    for (const auto& row : rows) {
        CCharaMakeParam record;
        for (int i = 0; i < row.jobSkills; ++i)
            record.SetJobSkill(i, 200 + i, 1);
        for (int i = 0; i < row.nationSkills; ++i)
            record.SetNationSkill(i, 100 + i, 1);
        // A pair with level 0 is not a skill.
        record.SetNationSkill(5, 150, 0);
        CNewCharaEndChild page(&record);
        ASSERT_TRUE(page.Create(&m_wizard));
        EXPECT_EQ(row.jobSkills + row.nationSkills, CountMarked(page, CNewCharaEndChild::kSkillMark));
        EXPECT_EQ(1, CountMarked(page, CNewCharaEndChild::kJobMark));
        page.DestroyWindow();
    }
}
