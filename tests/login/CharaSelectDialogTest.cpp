// The character selection window, its panel and particulars box, the delete
// and rename dialogs, and the account notices, driven as the scene and the
// player drive them: the store's list, the panel's buttons, the boxes'
// answers and the game clock.
#include "LoginTestSupport.h"

#include <vector>

#include "data/LoginSettings.h"
#include "data/MessageText.h"
#include "data/text/BadWordChecker.h"
#include "login/dialogs/AccountWarnDialog.h"
#include "login/dialogs/CharaSelectDialog.h"
#include "login/select/CharaSelectData.h"
#include "login/select/CharaSelectHost.h"
#include "platform/seams/GameClock.h"
#include "ui/DrawPrimitive.h"
#include "ui/DxButton.h"
#include "ui/GaugeBar.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"
#include "world/GameCore.h"
#include "world/map/MvMap.h"

namespace
{
const DWORD kWorld = 1;
const DWORD kOtherWorld = 2;

struct SChara
{
    DWORD id;
    LPCWSTR name;
    DWORD world;
    int classValue;
    DWORD secondField;
    BYTE status;
    DWORD flags;
    DWORD location;
};

CGameCharacterInfo MakeChara(const SChara& c)
{
    CGameCharacterInfo info;
    info.SetId(c.id);
    info.SetName(c.name);
    info.SetByteH(c.classValue);
    info.SetValueX(c.world);
    info.SetText(c.world == kWorld ? L"" : L"Far Sea");
    info.SetLookBytes(1, 1, 0);
    info.SetValueK(c.secondField);
    info.SetByteL(c.status);
    info.SetValueJ(c.location);
    info.SetValueM(c.flags);
    const BYTE look[17] = {1, 10, 20, 30, 0, 0, 0, 0, 0, 2, 40, 50, 60, 0, 0, 0, 0};
    info.SetBodyLook(look, 17);
    return info;
}

CStringW Text(UINT id) { return GetMessageText(id); }

CStringW TextWithName(UINT id, LPCWSTR name)
{
    CParamString p(name);
    return GetMessageText(id, &p);
}

int Width(const CStringW& text)
{
    RECT r = {0, 0, 0, 0};
    CalcTextRect(text, &r, -1, 0, 0);
    return r.right - r.left;
}

class CharaSelectDialogTest : public LoginTest
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        if (HasFatalFailure())
            return;
        SetCharaSelectHost(&m_host);
        SetManualClock(&m_clock);
        CDxWindowManager::Tick();
        GetCharaSelectData().Reset();
        GetLoginSettings().m_lastCharacter = 0;
        ASSERT_TRUE(CMvBadWordChecker::GetInstance().Load()) << "the login tree's word list";
        ASSERT_TRUE(CMvBadNameChecker::GetInstance().Load()) << "the login tree's name list";
        // The generated field table: 1100 is of kind 11, 1200 of kind 12.
        ASSERT_TRUE(GetGameCore() != NULL);
        ASSERT_TRUE(GetGameCore()->GetMap().LoadFieldTable()) << "the login tree's field table";
        ASSERT_TRUE(GetGameCore()->GetMap().GetField(1200) != NULL);
    }
    void TearDown() override
    {
        if (m_dialog.IsCreated())
            m_dialog.DestroyWindow();
        SetManualClock(NULL);
        SetCharaSelectHost(NULL);
        GetCharaSelectData().Reset();
        CMvBadWordChecker::GetInstance().Release();
        CMvBadNameChecker::GetInstance().Release();
        LoginTest::TearDown();
    }

    // The store's list and values; the dialog made over it.
    void Open(const std::vector<SChara>& list, int field3 = -1, int field4 = -1, int field5 = -1, int field6 = -1)
    {
        CGameCharacterNotifyObj reply;
        for (const SChara& c : list)
            reply.GetCharacters().Add(MakeChara(c));
        CCharaSelectData& store = GetCharaSelectData();
        store.LoadCharacterList(reply);
        store.SetReplyField3(field3);
        store.SetReplyField4(field4);
        store.SetReplyField5(field5);
        store.SetReplyField6(field6);
        store.SetCurrentWorld(kWorld);
        ASSERT_TRUE(m_dialog.Create());
        m_dialog.ShowWindow(0);
    }

    CDxWindow* Button(UINT id) { return m_dialog.GetPanel().FindChild(id); }
    void Press(UINT id) { m_dialog.GetPanel().OnCommand(id, 0, 0); }
    // Posted commands arrive, then every window gets the time that passed.
    void Frame(DWORD ms = 0)
    {
        m_clock += ms;
        CDxWindowManager::Tick();
    }
    void AnswerQuestion(BOOL yes)
    {
        m_dialog.GetQuestionBox().OnCommand(yes ? CMessageWindow::kYesButtonId : CMessageWindow::kNoButtonId,
                                            CDxButton::kNoticeClick, 0);
    }
    void Type(CMvEditBox& edit, LPCWSTR text)
    {
        edit.SetText(text);
        edit.GetParent()->OnCommand(edit.GetId(), CMvEditBox::kNotifyChanged, 0);
    }

    CCharaSelectHost m_host;
    volatile DWORD m_clock = 100000;
    CCharaSelectDialog m_dialog;
};

TEST_F(CharaSelectDialogTest, AnEmptyListShowsNoFigureAndOnlyCreationAndDeletionAreOpen)
{
    GetLoginSettings().m_lastCharacter = 5;
    Open({});
    EXPECT_EQ(static_cast<UINT>(5005), m_dialog.GetTitleText());
    EXPECT_EQ(7, m_dialog.m_nResult);
    EXPECT_EQ(0, GetLoginSettings().m_lastCharacter);
    EXPECT_TRUE(m_dialog.GetPreview().GetLook() == NULL) << "no figure";
    EXPECT_TRUE(Primitives(*m_dialog.GetParamBox().GetClientLink()).empty()) << "an empty particulars box";
    EXPECT_FALSE(Button(CCharaSelectChild::kEnterId)->IsEnabled());
    EXPECT_TRUE(Button(CCharaSelectChild::kDeleteId)->IsEnabled());
    EXPECT_TRUE(Button(CCharaSelectChild::kCreateId)->IsEnabled());
    Press(CCharaSelectChild::kEnterId);
    EXPECT_EQ(7, m_dialog.m_nResult) << "nothing to enter with";
}

TEST_F(CharaSelectDialogTest, ARememberedCharacterNoLongerListedGivesWayToTheFirstRow)
{
    GetLoginSettings().m_lastCharacter = 99;
    Open({{7, L"Seven", kWorld, 0, 0, 0, 0}, {8, L"Eight", kWorld, 0, 0, 0, 0}});
    EXPECT_EQ(0, m_dialog.GetPanel().GetList().GetCurSel());
    EXPECT_EQ(7, GetLoginSettings().m_lastCharacter);
    EXPECT_EQ(CStringW(L"Seven"), m_host.GetSelectedCharaName());
    EXPECT_EQ(static_cast<UINT>(5002), m_dialog.GetTitleText());
    ASSERT_TRUE(m_dialog.GetPreview().GetLook() != NULL) << "the figure of the first row";
    EXPECT_EQ(1 + 0 * 256, m_dialog.GetPreview().GetLook()->entries[0].index);
    EXPECT_TRUE(Button(CCharaSelectChild::kEnterId)->IsEnabled());

    // Selecting the second row moves the remembered character and the name.
    m_dialog.GetPanel().GetList().SetCurSel(1);
    m_dialog.GetPanel().OnCommand(CCharaSelectChild::kListId, CListBaseChild::kSelChange, 0);
    EXPECT_EQ(8, GetLoginSettings().m_lastCharacter);
    EXPECT_EQ(CStringW(L"Eight"), m_host.GetSelectedCharaName());
}

TEST_F(CharaSelectDialogTest, EnteringChecksTheWorldTheFieldsAndTheRenameFlag)
{
    const DWORD kRenameFlag = 0x80000000;
    enum EBox { kNone, kQuestion, kError, kRename };
    const struct
    {
        const char* what;
        DWORD world;
        DWORD secondField;
        BYTE status;
        DWORD flags;
        int result;
        EBox box;
        UINT text;
        DWORD location;
    } rows[] = {
        {"plain", kWorld, 0, 0, 0, 1, kNone, 0},
        {"busy on this world asks first", kWorld, 3, 0, 0, 7, kQuestion, 21601},
        {"a status on this world asks first", kWorld, 0, 2, 0, 7, kQuestion, 21601},
        {"busy on another world", kOtherWorld, 3, 0, 0, 7, kError, 21607},
        {"a status on another world", kOtherWorld, 0, 1, 0, 7, kError, 21607},
        {"free on another world", kOtherWorld, 0, 0, 0, 1, kNone, 0},
        {"to be renamed here", kWorld, 0, 0, kRenameFlag, 7, kRename, 0},
        {"to be renamed elsewhere", kOtherWorld, 0, 0, kRenameFlag, 7, kError, 42217},
        {"in a kind-12 field on another world", kOtherWorld, 0, 0, 0, 7, kError, 21725, 1200},
        {"in a kind-11 field on another world", kOtherWorld, 0, 0, 0, 1, kNone, 0, 1100},
        {"in a kind-12 field on this world", kWorld, 0, 0, 0, 1, kNone, 0, 1200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        GetLoginSettings().m_lastCharacter = 4;
        Open({{4, L"Four", row.world, 0, row.secondField, row.status, row.flags, row.location}});
        // Enter through the button and through the list's double click alike.
        Press(CCharaSelectChild::kEnterId);
        if (row.box == kNone) {
            m_dialog.m_nResult = 7;
            m_dialog.GetPanel().OnCommand(CCharaSelectChild::kListId, CListBaseChild::kDoubleClick, 0);
        }
        EXPECT_EQ(row.result, m_dialog.m_nResult);
        EXPECT_EQ(row.box == kQuestion, m_dialog.GetQuestionBox().IsWindowVisible());
        EXPECT_EQ(row.box == kError, m_dialog.GetErrorBox().IsWindowVisible());
        EXPECT_EQ(row.box == kRename, m_dialog.GetRenameDialog().IsWindowVisible());
        if (row.box == kQuestion) {
            EXPECT_EQ(Text(row.text), m_dialog.GetQuestionBox().GetText());
            EXPECT_FALSE(m_dialog.IsEnabled());
            AnswerQuestion(FALSE);
            EXPECT_EQ(7, m_dialog.m_nResult) << "No stays";
            Press(CCharaSelectChild::kEnterId);
            AnswerQuestion(TRUE);
            EXPECT_EQ(1, m_dialog.m_nResult) << "Yes enters";
            EXPECT_TRUE(m_dialog.IsEnabled());
        } else if (row.box == kError) {
            EXPECT_EQ(Text(row.text), m_dialog.GetErrorBox().GetText());
        }
        m_dialog.DestroyWindow();
    }
}

TEST_F(CharaSelectDialogTest, AnExtraClassRowIsGreyAndNeitherEntersNorDeletes)
{
    GetLoginSettings().m_lastCharacter = 6;
    Open({{6, L"Extra", kWorld, 5, 0, 0, 0}});
    const CGameCharacterInfo* chara = m_dialog.GetPanel().GetList().GetCharacter(0);
    ASSERT_TRUE(chara != NULL);
    EXPECT_EQ(static_cast<DWORD>(CCharaSelectListChildItem::kGrey), CCharaSelectListChildItem::GetRowColor(chara));
    EXPECT_EQ(static_cast<UINT>(5003), m_dialog.GetTitleText());
    EXPECT_FALSE(Button(CCharaSelectChild::kEnterId)->IsEnabled());
    Press(CCharaSelectChild::kEnterId);
    Press(CCharaSelectChild::kDeleteId);
    EXPECT_EQ(7, m_dialog.m_nResult);
    EXPECT_FALSE(m_dialog.GetQuestionBox().IsCreated()) << "no delete question";
    m_dialog.DestroyWindow();

    // With list value 4 set the same character plays in white.
    Open({{6, L"Extra", kWorld, 5, 0, 0, 0}}, -1, 0);
    EXPECT_EQ(static_cast<DWORD>(CCharaSelectListChildItem::kWhite),
              CCharaSelectListChildItem::GetRowColor(m_dialog.GetPanel().GetList().GetCharacter(0)));
    EXPECT_TRUE(Button(CCharaSelectChild::kEnterId)->IsEnabled());
}

TEST_F(CharaSelectDialogTest, TheListValuesPlaceTheirIconsFromTheRight)
{
    GetLoginSettings().m_lastCharacter = 1;
    Open({{1, L"One", kWorld, 0, 0, 0, 0}}, 2, -1, 9, -1);
    std::vector<int> xs;
    std::vector<DWORD> subTags;
    for (CDrawPrimitive* p : Primitives(*m_dialog.GetPanel().GetClientLink())) {
        if (p->GetId() == static_cast<DWORD>(CCharaSelectChild::kIconTag)) {
            xs.push_back(p->GetContentRect().left);
            subTags.push_back(p->GetUserValue());
        }
    }
    EXPECT_EQ((std::vector<int>{372, 352}), xs) << "value 3 first, then value 5";
    EXPECT_EQ((std::vector<DWORD>{0, 2}), subTags);
    EXPECT_EQ(2, m_dialog.GetPanel().GetIconCount());
}

TEST_F(CharaSelectDialogTest, TheParticularsOfAnIdleCharacterAreTheJobLineAlone)
{
    GetLoginSettings().m_lastCharacter = 1;
    Open({{1, L"One", kWorld, 0, 0, 0, 0, 1100}});
    const RECT& r = m_dialog.GetParamBox().GetWindowRect();
    const int wJ = Width(TextWithName(334, L""));
    ASSERT_GT(wJ, 0);
    EXPECT_EQ(wJ + 32, r.right - r.left);
    EXPECT_EQ(24, r.bottom - r.top);
    EXPECT_EQ(1u, Primitives(*m_dialog.GetParamBox().GetClientLink()).size());
    // Its bottom-right corner stays at the anchor (792, 600) of the dialog.
    RECT screen;
    m_dialog.GetParamBox().GetWindowScreenRect(&screen);
    POINT anchor = {792, 600};
    m_dialog.ClientToScreen(&anchor);
    EXPECT_EQ(anchor.x, screen.right);
    EXPECT_EQ(anchor.y, screen.bottom);
    m_dialog.DestroyWindow();

    // A status, a second field and a location of another kind: five lines.
    Open({{1, L"One", kWorld, 0, 1200, 2, 0, 1200}});
    EXPECT_EQ(5u, Primitives(*m_dialog.GetParamBox().GetClientLink()).size());
    EXPECT_EQ(5 * 20 + 4, m_dialog.GetParamBox().GetWindowRect().bottom - m_dialog.GetParamBox().GetWindowRect().top);
}

TEST_F(CharaSelectDialogTest, DeletingTakesTheQuestionTheExactNameAndFifteenSeconds)
{
    GetLoginSettings().m_lastCharacter = 3;
    Open({{3, L"Marie", kWorld, 0, 0, 0, 0}});
    Press(CCharaSelectChild::kDeleteId);
    ASSERT_TRUE(m_dialog.GetQuestionBox().IsWindowVisible());
    EXPECT_EQ(Text(5010), m_dialog.GetQuestionBox().GetText());
    AnswerQuestion(TRUE);
    CCharaDelCheckDialog& check = m_dialog.GetDelCheckDialog();
    ASSERT_TRUE(check.IsWindowVisible());
    CDxWindow* accept = check.FindChild(CCharaDelCheckDialog::kAcceptId);
    ASSERT_TRUE(accept != NULL);
    EXPECT_FALSE(accept->IsEnabled()) << "nothing typed";

    // Another letter case is another name.
    Type(check.GetEdit(), L"marie");
    EXPECT_TRUE(accept->IsEnabled());
    check.OnCommand(CCharaDelCheckDialog::kAcceptId, 0, 0);
    Frame();
    EXPECT_FALSE(check.IsCreated());
    ASSERT_TRUE(m_dialog.GetNoticeBox().IsWindowVisible());
    EXPECT_EQ(Text(5040), m_dialog.GetNoticeBox().GetText());
    m_dialog.GetNoticeBox().Close(0);
    EXPECT_TRUE(m_dialog.IsEnabled());

    Press(CCharaSelectChild::kDeleteId);
    AnswerQuestion(TRUE);
    Type(check.GetEdit(), L"Marie");
    check.OnCommand(CCharaDelCheckDialog::kAcceptId, 0, 0);
    Frame();
    CCharaDeleteDialog& countdown = m_dialog.GetDeleteDialog();
    ASSERT_TRUE(countdown.IsWindowVisible());
    ASSERT_TRUE(countdown.GetGauge() != NULL);
    EXPECT_EQ(15000u, countdown.GetGauge()->GetValues().value) << "full at the start";
    EXPECT_EQ(15000u, countdown.GetGauge()->GetValues().maximum);
    Frame(7500);
    EXPECT_EQ(7500u, countdown.GetGauge()->GetValues().value) << "half after 7.5 s";
    Frame(7500);
    EXPECT_EQ(0u, countdown.GetGauge()->GetValues().value);
    EXPECT_EQ(7, m_dialog.m_nResult) << "15000 ms exactly is not yet past";
    Frame(1);
    EXPECT_EQ(3, m_dialog.m_nResult) << "the first frame past 15000 ms deletes";
    EXPECT_FALSE(countdown.IsCreated());
}

TEST_F(CharaSelectDialogTest, ACancelledCountdownNamesTheCharacter)
{
    GetLoginSettings().m_lastCharacter = 3;
    Open({{3, L"Marie", kWorld, 0, 0, 0, 0}});
    Press(CCharaSelectChild::kDeleteId);
    AnswerQuestion(TRUE);
    Type(m_dialog.GetDelCheckDialog().GetEdit(), L"Marie");
    m_dialog.GetDelCheckDialog().OnCommand(CCharaDelCheckDialog::kAcceptId, 0, 0);
    Frame();
    Frame(14000);
    m_dialog.GetDeleteDialog().OnCommand(CCharaDeleteDialog::kCancelId, 0, 0);
    EXPECT_FALSE(m_dialog.GetDeleteDialog().IsCreated());
    ASSERT_TRUE(m_dialog.GetNoticeBox().IsWindowVisible());
    EXPECT_EQ(TextWithName(5038, L"Marie"), m_dialog.GetNoticeBox().GetText());
    Frame(5000);
    EXPECT_EQ(7, m_dialog.m_nResult);
}

TEST_F(CharaSelectDialogTest, RenameNamesAreMeasuredInBytesAndPixels)
{
    // The byte count is what the request carries: twenty three-byte
    // characters are 60 bytes, and each half of a surrogate pair is encoded
    // on its own, as the client encodes every text.
    const struct
    {
        CStringW text;
        int bytes;
    } lengths[] = {{CStringW(L'\xAC00', 20), 60}, {CStringW(L'\xAC00', 20) + L"A", 61}, {L"\x00E9", 2},
                   {L"\xD83D\xDE00", 6}, {L"\xD83D", 3}, {L"", 0}};
    for (const auto& row : lengths)
        EXPECT_EQ(row.bytes, CCharaRenameDialog::GetUtf8Length(row.text)) << row.bytes;

    // The test font draws every character beyond ASCII 14 pixels wide, so 160
    // pixels end a name before 60 bytes do; both limits give 5.
    ASSERT_EQ(14, Width(L"\xAC00"));
    ASSERT_EQ(4, Width(L"i"));
    const struct
    {
        CStringW name;
        int expected;
    } rows[] = {
        {CStringW(L'\xAC00', 11), CCharaRenameDialog::kValid},    // 154 px, 33 bytes
        {CStringW(L'\xAC00', 12), CCharaRenameDialog::kTooLong},  // 168 px
        {CStringW(L'i', 40), CCharaRenameDialog::kValid},          // 160 px
        {CStringW(L'i', 41), CCharaRenameDialog::kTooLong},        // 164 px
        {L"Anne", CCharaRenameDialog::kValid},
        {L"BADWORD", CCharaRenameDialog::kInvalid},
        {L"GM", CCharaRenameDialog::kInvalid},
        {L"An ne", CCharaRenameDialog::kInvalid},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CStringA(row.name).GetString());
        EXPECT_EQ(row.expected, CCharaRenameDialog::ValidateName(row.name));
    }
}

TEST_F(CharaSelectDialogTest, RenameAsksTheServerAndTakesItsOutcome)
{
    GetLoginSettings().m_lastCharacter = 2;
    Open({{2, L"Old", kWorld, 0, 0, 0, 0x80000000}});
    Press(CCharaSelectChild::kEnterId);
    CCharaRenameDialog& rename = m_dialog.GetRenameDialog();
    ASSERT_TRUE(rename.IsWindowVisible());
    CDxWindow* accept = rename.FindChild(CCharaRenameDialog::kAcceptId);
    CDxWindow* check = rename.FindChild(CCharaRenameDialog::kCheckId);
    ASSERT_TRUE(accept != NULL && check != NULL);

    // A refused word never reaches the server.
    Type(rename.GetEdit(), L"BADWORD");
    rename.OnCommand(CCharaRenameDialog::kCheckId, 0, 0);
    Frame();
    EXPECT_EQ(7, m_dialog.m_nResult);
    ASSERT_TRUE(rename.GetErrorBox().IsWindowVisible());
    EXPECT_EQ(Text(5108), rename.GetErrorBox().GetText());
    rename.OnCommand(CCharaRenameDialog::kErrorId, 0, 0);

    const struct
    {
        int outcome;
        UINT text;
        BOOL approved;
    } rows[] = {{-1027, 5110, FALSE}, {-1017, 5108, FALSE}, {1, 5121, TRUE}, {-5, 5121, TRUE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.outcome);
        Type(rename.GetEdit(), L"Newname");
        EXPECT_TRUE(check->IsEnabled());
        EXPECT_FALSE(accept->IsEnabled());
        rename.OnCommand(CCharaRenameDialog::kCheckId, 0, 0);
        Frame();
        EXPECT_EQ(6, m_dialog.m_nResult) << "the scene checks the name";
        EXPECT_EQ(CStringW(L"Newname"), m_host.GetNewCharaName());
        EXPECT_FALSE(rename.IsEnabled()) << "until the outcome";
        m_dialog.ShowRequestResult(row.outcome);
        EXPECT_EQ(7, m_dialog.m_nResult);
        ASSERT_TRUE(rename.GetErrorBox().IsWindowVisible());
        EXPECT_EQ(Text(row.text), rename.GetErrorBox().GetText());
        rename.OnCommand(CCharaRenameDialog::kErrorId, 0, 0);
        EXPECT_EQ(row.approved, rename.IsApproved());
        EXPECT_EQ(row.approved, accept->IsEnabled());
        EXPECT_EQ(!row.approved, check->IsEnabled());
        EXPECT_TRUE(rename.IsEnabled());
    }
    // One changed character disables accept again.
    Type(rename.GetEdit(), L"Newnam");
    EXPECT_FALSE(accept->IsEnabled());
    EXPECT_TRUE(check->IsEnabled());
    EXPECT_FALSE(rename.IsApproved());

    // Checked, then confirmed: result 4 with the new name.
    Type(rename.GetEdit(), L"Newname");
    rename.OnCommand(CCharaRenameDialog::kCheckId, 0, 0);
    Frame();
    m_dialog.ShowRequestResult(1);
    rename.OnCommand(CCharaRenameDialog::kErrorId, 0, 0);
    rename.OnCommand(CCharaRenameDialog::kAcceptId, 0, 0);
    ASSERT_TRUE(rename.GetConfirmBox().IsWindowVisible());
    CStringW asked = rename.GetConfirmBox().GetText();
    asked.Remove(L'\n');  // the box breaks its lines
    EXPECT_EQ(TextWithName(30608, L"Newname"), asked);
    rename.OnCommand(CCharaRenameDialog::kConfirmId, 1, 0);
    EXPECT_TRUE(rename.GetEdit().GetTextLength() == 0) << "No empties the box";
    Type(rename.GetEdit(), L"Newname");
    rename.OnCommand(CCharaRenameDialog::kCheckId, 0, 0);
    Frame();
    m_dialog.ShowRequestResult(1);
    rename.OnCommand(CCharaRenameDialog::kErrorId, 0, 0);
    rename.OnCommand(CCharaRenameDialog::kAcceptId, 0, 0);
    rename.OnCommand(CCharaRenameDialog::kConfirmId, 0, 0);
    Frame();
    EXPECT_EQ(4, m_dialog.m_nResult);
    EXPECT_FALSE(rename.IsCreated());
    EXPECT_EQ(CStringW(L"Newname"), m_host.GetNewCharaName());
}

// --- account notices

typedef LoginTest AccountNoticeTest;

TEST_F(AccountNoticeTest, ANoticeIsAsWideAsItsTextOrItsButtonsPlus32)
{
    // Pictures 13 and 1 of the button set are 48 and 56 wide.
    const int buttons = 48 + 56;
    const struct
    {
        int text;
    } rows[] = {{5022}, {1015}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        CAccountStopDialog notice;
        ASSERT_TRUE(notice.Create(row.text));
        EXPECT_EQ(row.text, notice.GetMessageId());
        const RECT& r = notice.GetWindowRect();
        EXPECT_EQ(std::max(Width(Text(row.text)), buttons) + 32, r.right - r.left);
        notice.DestroyWindow();
    }
    ASSERT_GT(Width(Text(5022)), buttons) << "a long text";
    ASSERT_LT(Width(Text(1015)), buttons) << "a short text";
}

TEST_F(AccountNoticeTest, OnlyAConfirmedFirstButtonHidesANotice)
{
    CAccountNoneDialog none;
    ASSERT_TRUE(none.Create());
    none.ShowWindow(0);
    EXPECT_EQ(3, none.m_nResult);
    none.OnCommand(CAccountWarnDialog::kFirstButtonId, 0, 0);
    ASSERT_TRUE(none.GetConfirmBox().IsWindowVisible());
    EXPECT_EQ(Text(5015), none.GetConfirmBox().GetText());
    none.OnCommand(CStartupWindow::kConfirmBoxId, 1, 0);
    EXPECT_EQ(3, none.m_nResult) << "No changes nothing";
    EXPECT_TRUE(none.IsWindowVisible());
    none.OnCommand(CAccountWarnDialog::kSecondButtonId, 0, 0);
    EXPECT_EQ(1, none.m_nResult);
    EXPECT_TRUE(none.IsWindowVisible());
    none.OnCommand(CAccountWarnDialog::kFirstButtonId, 0, 0);
    none.OnCommand(CStartupWindow::kConfirmBoxId, 0, 0);
    EXPECT_EQ(0, none.m_nResult);
    EXPECT_FALSE(none.IsWindowVisible());
    none.DestroyWindow();

    CAccountLimitDialog limit;
    ASSERT_TRUE(limit.Create(NULL));
    limit.ShowWindow(0);
    EXPECT_EQ(2, limit.m_nResult);
    limit.OnCommand(CAccountWarnDialog::kFirstButtonId, 0, 0);
    EXPECT_EQ(0, limit.m_nResult);
    EXPECT_TRUE(limit.IsWindowVisible()) << "at once, and shown";
    limit.DestroyWindow();

    CAccountStopDialog stop;
    ASSERT_TRUE(stop.Create());
    stop.ShowWindow(0);
    EXPECT_EQ(5022, stop.GetMessageId());
    stop.OnCommand(CAccountWarnDialog::kSecondButtonId, 0, 0);
    EXPECT_EQ(1, stop.m_nResult);
    EXPECT_TRUE(stop.IsWindowVisible());
    stop.DestroyWindow();
}
}  // namespace
