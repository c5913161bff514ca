// The name page: what it refuses before the wizard may go on, with which
// message and sound, and what it keeps in the record.
#include "NewCharaPageSupport.h"

#include <string>

#include "data/MessageText.h"
#include "data/text/BadWordChecker.h"
#include "login/create/NewCharaNameChild.h"
#include "platform/text/TextEncoding.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/MessageWindow.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

namespace
{
class NewCharaNameTest : public NewCharaPageTest
{
protected:
    void SetUp() override
    {
        NewCharaPageTest::SetUp();
        m_sounds.Install();
        CMvBadWordChecker::GetInstance().GetInspector().AddWord(L"rotten");
    }
    void TearDown() override
    {
        CMvBadWordChecker::GetInstance().Release();
        m_sounds.Remove();
        NewCharaPageTest::TearDown();
    }

    CSoundRecorder m_sounds;
};

const int kRefusedSound = 1539;

int Utf8Bytes(const CStringW& text) { return EncodeUtf8(NULL, 0, text, -1); }

int Width(const CStringW& text)
{
    RECT r = {0, 0, 0, 0};
    CalcTextRect(text, &r, -1, 0, 0);
    return r.right - r.left;
}

// A name of exactly 60 UTF-8 bytes that the name checker allows and that
// fits into 160 px in the test font: Hangul where it fits, '|' for the rest.
CStringW SixtyByteName()
{
    for (int hangul = 20; hangul >= 0; --hangul) {
        CStringW name;
        for (int i = 0; i < hangul; ++i)
            name += L'\xAC00';
        for (int i = 0; i < 60 - 3 * hangul; ++i)
            name += L'|';
        if (Width(name) <= 160)
            return name;
    }
    return CStringW();
}
}  // namespace

TEST_F(NewCharaNameTest, NamesAreCheckedInTheirOrderAndOnlyAGoodOneMovesOn)
{
    const CStringW sixty = SixtyByteName();
    ASSERT_EQ(60, Utf8Bytes(sixty)) << "no 60-byte name fits into 160 px in the test font";
    const CStringW wide = L"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";
    ASSERT_GT(Width(wide), 160);

    const struct
    {
        CStringW name;
        int message;  // 0: accepted
        BOOL sound;
    } rows[] = {
        {sixty, 0, FALSE},
        {sixty + L"|", 5109, FALSE},
        {wide, 5109, TRUE},
        {L"Abc\nDef", 5108, TRUE},
        {L"rotten", 5108, TRUE},
        {L"Abc Def", 5108, TRUE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.message) + " " + std::to_string(Utf8Bytes(row.name)));
        CCharaMakeParam record;
        CNewCharaNameChild page(&record);
        ASSERT_TRUE(page.Create(&m_wizard));
        page.GetEdit().SetText(row.name);
        m_sounds.m_ids.clear();
        m_wizard.notices.clear();
        page.PostCommand(CNewCharaChild::kNextButtonId, 0, 0);
        Frame();
        if (row.message == 0) {
            EXPECT_FALSE(page.IsErrorShown());
            EXPECT_EQ(CStringW(row.name), record.GetName());
            EXPECT_EQ(1, m_wizard.Count(CNewCharaChild::kNotifyNext));
        } else {
            ASSERT_TRUE(page.IsErrorShown());
            EXPECT_EQ(CStringW(GetMessageText(static_cast<UINT>(row.message))), page.GetErrorBox()->GetText());
            EXPECT_FALSE(page.IsEnabled()) << "the page waits for the box";
            EXPECT_TRUE(record.GetName().IsEmpty());
            EXPECT_EQ(0, m_wizard.Count(CNewCharaChild::kNotifyNext));
        }
        EXPECT_EQ(row.sound ? 1u : 0u, m_sounds.m_ids.size());
        if (row.sound && !m_sounds.m_ids.empty()) {
            EXPECT_EQ(kRefusedSound, m_sounds.m_ids[0]);
        }
        page.DestroyWindow();
    }
    EXPECT_NE(CStringW(GetMessageText(5108)), CStringW(GetMessageText(5109))) << "the fixture tells the texts apart";
}

TEST_F(NewCharaNameTest, EnterDoesNotMoveOnAndTheStoredNameComesBack)
{
    m_record.SetName(L"Aldo");
    CNewCharaNameChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    CStringW shown;
    page.GetEdit().GetText(&shown);
    EXPECT_EQ(CStringW(L"Aldo"), shown);
    CDxWindow* next = page.FindChild(CNewCharaChild::kNextButtonId);
    ASSERT_TRUE(next != NULL);
    EXPECT_TRUE(next->IsEnabled());

    page.PostCommand(CNewCharaNameChild::kEditId, CMvEditBox::kNotifyEnter, 0);
    Frame();
    EXPECT_EQ(0, m_wizard.Count(CNewCharaChild::kNotifyNext));

    // Emptied: the button is off, and a press does nothing and shows nothing.
    page.GetEdit().SetText(L"");
    page.PostCommand(CNewCharaNameChild::kEditId, CMvEditBox::kNotifyChanged, 0);
    Frame();
    EXPECT_FALSE(next->IsEnabled());
    page.PostCommand(CNewCharaChild::kNextButtonId, 0, 0);
    Frame();
    EXPECT_FALSE(page.IsErrorShown());
    EXPECT_EQ(0, m_wizard.Count(CNewCharaChild::kNotifyNext));
    page.DestroyWindow();
}
