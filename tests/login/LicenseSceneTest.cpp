// The terms scene and its dialog on the stand-in application: the query and
// the agreement with their fields, the account with nothing to agree, the
// profile written only for an agreement the server took, declining, terms
// that cannot be loaded, and the failures of each exchange with their
// time-outs on the manual clock.
#include "LoginServerStandIn.h"

#include "data/MessageText.h"
#include "login/scenes/LicenseScene.h"
#include "ui/WindowManager.h"

namespace
{
class LicenseSceneTest : public LoginServerSceneTest
{
public:
    CLicenseScene* Scene() { return static_cast<CLicenseScene*>(m_pScene); }
    // Runs the scene to the query on a connection the server takes.
    void RunToQuery()
    {
        ASSERT_TRUE(Start(new CLicenseScene));
        Frames(2);
        m_host.Connected();
        Frames(1);
        ASSERT_EQ(1u, m_host.sent.size());
    }
    // From the query to the shown dialog of an account that must agree.
    void RunToDialog()
    {
        RunToQuery();
        m_host.TermsReply(1);
        Frames(4);
        ASSERT_TRUE(Scene()->GetDialog().IsCreated());
    }
    void ExpectRecord(const SSentTermsRecord& r, int record)
    {
        EXPECT_EQ(record, r.record);
        EXPECT_EQ(1u, r.first);
        EXPECT_EQ(501301u, r.serviceCode);
        EXPECT_EQ(3u, r.kindCode);
        EXPECT_EQ(0u, r.fourth);
        EXPECT_EQ("tester", r.account);
        EXPECT_EQ(0u, r.last);
    }
};
}  // namespace

TEST_F(LicenseSceneTest, NothingToAgreeGoesToWorldSelectWithoutADialog)
{
    RunToQuery();
    ASSERT_EQ(1u, m_host.connects.size());
    EXPECT_EQ("127.0.0.1", m_host.connects[0].host);
    EXPECT_EQ(9071, m_host.connects[0].port);
    EXPECT_EQ(3, m_host.connects[0].mode);
    ExpectRecord(m_host.sent[0], 12);
    Frames(3);
    EXPECT_TRUE(m_requested.empty()) << "no reply yet";
    m_host.TermsReply(0);
    Frames(4);
    ASSERT_EQ(std::vector<int>{11}, m_requested);
    EXPECT_FALSE(Scene()->GetDialog().IsCreated());
    EXPECT_TRUE(m_host.terms.loadedEntries.empty());
    EXPECT_EQ(1, m_host.terms.agreedWrites);
    EXPECT_EQ(1, m_host.agreementFlagClears);
    EXPECT_EQ(0, m_host.status) << "the connection is closed before the next scene";
    EXPECT_EQ(1u, m_host.connects.size());
}

TEST_F(LicenseSceneTest, AgreeingSendsTheAgreementOnASecondConnectionAndRecordsOnlyWhatTheServerTook)
{
    for (int flag = 0; flag <= 1; ++flag) {
        SCOPED_TRACE(flag);
        m_host.terms.lines = {L"first line", L"second line"};
        RunToDialog();
        EXPECT_EQ(std::vector<int>{4}, m_host.terms.loadedEntries);
        EXPECT_EQ("tester", m_host.terms.loadedAccount);
        CLicenseDialog& dialog = Scene()->GetDialog();
        ASSERT_EQ(2, dialog.GetList().GetCount());
        EXPECT_STREQ(L"second line", dialog.GetList().GetText(1));
        const RECT& r = dialog.GetWindowRect();
        EXPECT_EQ((kLoginScreenWidth - 768) / 2, r.left);
        EXPECT_EQ((kLoginScreenHeight - 568) / 2, r.top);
        EXPECT_EQ(0, m_host.status) << "the query's connection is closed while the terms are shown";

        dialog.OnCommand(CLicenseDialog::kAgreeId, 0, 0);
        EXPECT_EQ(static_cast<int>(CLicenseDialog::kAgreed), dialog.m_nResult);
        Frames(2);
        EXPECT_FALSE(dialog.IsCreated());
        ASSERT_EQ(2u, m_host.connects.size());
        EXPECT_EQ(3, m_host.connects[1].mode);
        m_host.Connected();
        Frames(2);
        ASSERT_EQ(2u, m_host.sent.size());
        ExpectRecord(m_host.sent[1], 13);
        m_host.AgreementReply(flag);
        Frames(4);
        ASSERT_EQ(std::vector<int>{11}, m_requested);
        EXPECT_EQ(flag, m_host.terms.agreedWrites);

        m_pScene->Destroy();
        m_pScene = NULL;
        EXPECT_EQ(1, m_host.terms.clears) << "the scene empties the terms record";
        m_host.sent.clear();
        m_host.connects.clear();
        m_host.terms = CTermsStandIn();
        m_requested.clear();
    }
}

TEST_F(LicenseSceneTest, DecliningAsksOnceAndReturnsToStartSelectWithNothingSent)
{
    RunToDialog();
    CLicenseDialog& dialog = Scene()->GetDialog();
    dialog.OnCommand(CLicenseDialog::kDeclineId, 0, 0);
    CYesNoWindow& question = dialog.GetConfirmBox();
    ASSERT_TRUE(question.IsCreated());
    EXPECT_EQ(std::wstring(GetMessageText(30411)), static_cast<LPCWSTR>(question.GetText()));
    EXPECT_FALSE(dialog.IsEnabled()) << "the question holds the dialog";
    dialog.OnCommand(CStartupWindow::kConfirmBoxId, 1, 0);
    EXPECT_EQ(static_cast<int>(CLicenseDialog::kUndecided), dialog.m_nResult) << "No keeps the terms open";
    Frames(1);
    EXPECT_TRUE(dialog.IsWindowVisible());

    dialog.Close(1);
    ASSERT_TRUE(question.IsCreated());
    dialog.OnCommand(CStartupWindow::kConfirmBoxId, 0, 0);
    EXPECT_EQ(static_cast<int>(CLicenseDialog::kDeclined), dialog.m_nResult);
    EXPECT_FALSE(dialog.GetNoticeBox().IsCreated()) << "these terms end without a notice";
    Frames(2);
    EXPECT_EQ(std::vector<int>{5}, m_requested);
    EXPECT_EQ(1u, m_host.sent.size()) << "only the query went out";
    EXPECT_EQ(0, m_host.terms.agreedWrites);
}

TEST_F(LicenseSceneTest, TermsThatCannotBeLoadedEndInStartSelectWithoutRetrying)
{
    m_host.terms.loadable = FALSE;
    RunToQuery();
    m_host.TermsReply(1);
    Frames(10);
    EXPECT_EQ(std::vector<int>{5}, m_requested);
    EXPECT_EQ(1u, m_host.terms.loadedEntries.size());
    EXPECT_FALSE(Scene()->GetDialog().IsCreated());
}

TEST_F(LicenseSceneTest, FailedExchangesAreReportedAndTheLoginGoesOn)
{
    // A first exchange that fails shows its text; closing the box shows the
    // terms anyway.
    struct
    {
        const char* what;
        void (*fail)(LicenseSceneTest*);
        int kind;
    } firstRows[] = {
        {"connect refused at once", [](LicenseSceneTest* t) { t->m_host.connectResult = 10061; t->m_host.connectError = 10061; }, 51},
        {"connect not answered in 5 s", [](LicenseSceneTest* t) { t->Frames(2); t->Advance(5001); }, 54},
        {"connect lost", [](LicenseSceneTest* t) { t->Frames(2); t->m_host.lost = TRUE; }, 52},
        {"connect failed", [](LicenseSceneTest* t) { t->Frames(2); t->m_host.status = 2; }, 53},
        {"query not sent", [](LicenseSceneTest* t) { t->m_host.sendable = FALSE; t->Frames(2); t->m_host.Connected(); }, 55},
        {"no terms reply in 10 s", [](LicenseSceneTest* t) { t->Frames(2); t->m_host.Connected(); t->Frames(2); t->Advance(10001); }, 57},
    };
    for (const auto& row : firstRows) {
        SCOPED_TRACE(row.what);
        m_host = CLoginServerStandIn();
        m_requested.clear();
        m_pScene = new CLicenseScene;
        ASSERT_TRUE(Start(m_pScene));
        row.fail(this);
        Frames(3);
        ASSERT_FALSE(m_host.errorKinds.empty());
        EXPECT_EQ(row.kind, m_host.errorKinds.back());
        EXPECT_NE(std::wstring::npos, SceneMessage().find(L"error"));
        if (row.kind == 51)
            EXPECT_EQ(L"error 51 (10061)", SceneMessage());
        m_host.sendable = TRUE;
        CloseSceneMessage();
        Frames(3);
        EXPECT_TRUE(Scene()->GetDialog().IsCreated()) << "the terms are shown after a failed query";
        m_pScene->Destroy();
        m_pScene = NULL;
    }
}

TEST_F(LicenseSceneTest, AnAgreementNotAnsweredIn10SecondsGoesToWorldSelectUnrecorded)
{
    RunToDialog();
    Scene()->GetDialog().OnCommand(CLicenseDialog::kAgreeId, 0, 0);
    Frames(2);
    m_host.Connected();
    Frames(2);
    ASSERT_EQ(2u, m_host.sent.size());
    Advance(10000);
    Frames(2);
    EXPECT_TRUE(SceneMessage().empty()) << "10 s is not yet over";
    Advance(1);
    Frames(1);
    EXPECT_EQ(L"error 57 (0)", SceneMessage());
    CloseSceneMessage();
    Frames(3);
    EXPECT_EQ(std::vector<int>{11}, m_requested);
    EXPECT_EQ(0, m_host.terms.agreedWrites);
    EXPECT_EQ(0, m_host.status);
}

TEST_F(LicenseSceneTest, TermsKind3AsksThenNotifiesAndOnlyYesEndsTheDialog)
{
    CTermsStandIn terms;
    for (int yes = 0; yes <= 1; ++yes) {
        SCOPED_TRACE(yes);
        CLicenseDialog dialog;
        dialog.m_nTermsKind = 3;
        const RECT r = {0, 0, 768, 568};
        ASSERT_TRUE(dialog.Create(&r, &terms));
        dialog.ShowWindow(0);
        dialog.OnCommand(CLicenseDialog::kDeclineId, 0, 0);
        EXPECT_EQ(std::wstring(GetMessageText(30413)), static_cast<LPCWSTR>(dialog.GetConfirmBox().GetText()));
        dialog.OnCommand(CStartupWindow::kConfirmBoxId, yes ? 0 : 1, 0);
        ASSERT_TRUE(dialog.GetNoticeBox().IsCreated());
        EXPECT_EQ(std::wstring(GetMessageText(yes ? 30416 : 30417)),
                  static_cast<LPCWSTR>(dialog.GetNoticeBox().GetText()));
        EXPECT_EQ(static_cast<int>(CLicenseDialog::kUndecided), dialog.m_nResult) << "the notice is read first";
        dialog.OnCommand(CLicenseDialog::kNoticeId, 0, 0);
        EXPECT_FALSE(dialog.GetNoticeBox().IsCreated());
        EXPECT_EQ(yes ? static_cast<int>(CLicenseDialog::kDeclined) : static_cast<int>(CLicenseDialog::kUndecided),
                  dialog.m_nResult);
        dialog.DestroyWindow();
    }
}
