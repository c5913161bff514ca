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
        CTextInspector& words = CMvBadWordChecker::GetInstance().GetInspector();
        words.Reserve(1);
        ASSERT_TRUE(words.AddWord(L"rotten"));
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

// The most bars ('|', one byte, allowed in names) that fit into 160 px.
int BarsWithin160()
{
    int n = 0;
    while (n < 200 && Width(CStringW(L'|', n + 1)) <= 160)
        ++n;
    return n;
}

}  // namespace

TEST_F(NewCharaNameTest, LengthWidthLinesWordsAndCharactersAreCheckedInOrder)
{
    // The test font fits no 60-byte name into 160 px (a bar is 4 px, a
    // Hangul syllable 14), so the two limits are shown apart: the sound tells
    // the width refusal from the length refusal.
    const int bars = BarsWithin160();
    ASSERT_GT(bars, 0);
    ASSERT_LT(bars, 60);
    const CStringW sixty(L'|', 60);
    const CStringW hangul(L'\xAC00', 20);
    ASSERT_EQ(60, Utf8Bytes(hangul));
    const CStringW wide = L"MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";
    ASSERT_GT(Width(wide), 160);

    const struct
    {
        CStringW name;
        int message;  // 0: accepted
        BOOL sound;
    } rows[] = {
        {CStringW(L'|', bars), 0, FALSE},
        {L"Aldo\xAC00", 0, FALSE},
        {CStringW(L'|', bars + 1), 5109, TRUE},
        {sixty, 5109, TRUE},
        {hangul, 5109, TRUE},
        {sixty + L"|", 5109, FALSE},
        {CStringW(L'\xAC00', 21), 5109, FALSE},
        {wide, 5109, TRUE},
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

TEST_F(NewCharaNameTest, ALineBreakMakesTheNameTooHigh)
{
    CNewCharaNameChild page(&m_record);
    ASSERT_TRUE(page.Create(&m_wizard));
    EXPECT_FALSE(page.ValidateName(L"Abc\nDef"));
    ASSERT_TRUE(page.IsErrorShown());
    EXPECT_EQ(CStringW(GetMessageText(5108)), page.GetErrorBox()->GetText());
    ASSERT_EQ(1u, m_sounds.m_ids.size());
    EXPECT_EQ(kRefusedSound, m_sounds.m_ids[0]);
    EXPECT_TRUE(m_record.GetName().IsEmpty());

    // The box itself keeps no line break.
    page.GetEdit().SetText(L"Abc\nDef");
    CStringW kept;
    page.GetEdit().GetText(&kept);
    EXPECT_EQ(CStringW(L"AbcDef"), kept);
    page.DestroyWindow();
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

    // Shown again, as the wizard does: the record's name, not the emptied box.
    page.DestroyWindow();
    ASSERT_TRUE(page.Create(&m_wizard));
    page.GetEdit().GetText(&shown);
    EXPECT_EQ(CStringW(L"Aldo"), shown);
    page.DestroyWindow();
}
