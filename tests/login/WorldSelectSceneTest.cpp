// World select on the stand-in application: the list the start information
// scene received used without a connection, the list fetched when there is
// none, the order by the unsigned key, locked and rule-less worlds, the
// crowding texts, the decision with its one touch of the login server, and
// the ways back to start select.
#include "LoginServerStandIn.h"

#include "data/LoginSettings.h"
#include "data/MessageText.h"
#include "login/scenes/WorldSelectScene.h"
#include "ui/ImageFont.h"
#include "ui/WindowManager.h"

namespace
{
class WorldSelectSceneTest : public LoginServerSceneTest
{
public:
    void SetUp() override
    {
        LoginServerSceneTest::SetUp();
        GetLoginSettings().m_lastWorld = 0;
    }
    CWorldSelectScene* Scene() { return static_cast<CWorldSelectScene*>(m_pScene); }
    CWorldSelectDialog& Dialog() { return Scene()->GetDialog(); }
    // A received list and the scene run until its dialog shows.
    void OpenWithList(const std::vector<SLoginWorld>& worlds)
    {
        m_host.worlds = worlds;
        m_host.worldListStatus = CWorldSelectScene::kWorldListComplete;
        ASSERT_TRUE(Start(new CWorldSelectScene));
        Frames(2);
    }
    std::vector<DWORD> RowIds()
    {
        std::vector<DWORD> ids;
        for (int i = 0; i < Dialog().GetList().GetItemCount(); ++i)
            ids.push_back(Dialog().GetList().GetWorld(i)->worldId);
        return ids;
    }
    BOOL DecideEnabled()
    {
        CDxWindow* decide = Dialog().FindChild(CWorldSelectDialog::kDecideId);
        return decide != NULL && decide->IsEnabled();
    }
    void Select(int row)
    {
        Dialog().GetList().SetCurSel(row);
        Dialog().OnCommand(CWorldSelectDialog::kListId, CListBaseChild::kSelChange, 0);
    }
    // The row's name and crowding texts as drawn.
    CImageFont* RowText(int row, int prim)
    {
        CListGmsvWorldItem* item = static_cast<CListGmsvWorldItem*>(Dialog().GetList().GetItem(row));
        RECT rc = {0, row * 32, 244, row * 32 + 24};
        item->ReleasePrims();
        item->ClearPrims();
        item->Render(&rc, Dialog().GetList().GetRowLink());
        return static_cast<CImageFont*>(item->GetPrim(prim).prim);
    }
};
}  // namespace

TEST_F(WorldSelectSceneTest, AReceivedListOpensTheDialogWithoutAConnectionSortedByTheUnsignedKey)
{
    OpenWithList({
        MakeWorld(1, L"Alpha", 9, 10),
        MakeWorld(2, L"Beta", 9, 10),
        MakeWorld(3, L"Gamma", 9, 10, TRUE, 5),
        MakeWorld(4, L"Delta", 9, 10, TRUE, 0x80),
        MakeWorld(5, L"Epsilon", 9, 10, TRUE, 0xFFFFFF80),  // a negative order byte
    });
    EXPECT_TRUE(m_host.connects.empty());
    ASSERT_TRUE(Dialog().IsCreated());
    EXPECT_TRUE(Dialog().IsWindowVisible());
    EXPECT_EQ((std::vector<DWORD>{1, 2, 5, 4, 3}), RowIds());
    EXPECT_EQ(0, Dialog().GetList().GetCurSel()) << "no world chosen before: the first row";
    EXPECT_EQ(1, GetLoginSettings().m_lastWorld);
    const RECT& r = Dialog().GetWindowRect();
    EXPECT_EQ(308, r.right - r.left);
    EXPECT_EQ(456, r.bottom - r.top);
}

TEST_F(WorldSelectSceneTest, WithoutAListTheSceneFetchesItAndClosesTheConnectionFirst)
{
    m_host.worlds = {MakeWorld(7, L"Seven", 9, 10)};
    ASSERT_TRUE(Start(new CWorldSelectScene));
    Frames(3);
    ASSERT_EQ(1u, m_host.connects.size());
    EXPECT_EQ(1, m_host.connects[0].mode);
    EXPECT_EQ(9070, m_host.connects[0].port);
    m_host.Connected();
    Frames(1);
    EXPECT_EQ(1, m_host.worldListRequests);
    EXPECT_EQ(8, m_host.worldListStatus);
    Frames(2);
    EXPECT_FALSE(Dialog().IsCreated());
    m_host.worldListStatus = CWorldSelectScene::kWorldListComplete;
    Frames(3);
    EXPECT_EQ(0, m_host.status);
    ASSERT_TRUE(Dialog().IsCreated());
    EXPECT_EQ(std::vector<DWORD>{7}, RowIds());
}

TEST_F(WorldSelectSceneTest, ALockedWorldIsGreyAndDecidableOnlyWithTheLockedWorldPermission)
{
    const struct
    {
        BOOL special;
        BOOL lockedSwitch;
        BOOL decidable;
    } rows[] = {{FALSE, FALSE, FALSE}, {FALSE, TRUE, FALSE}, {TRUE, FALSE, FALSE}, {TRUE, TRUE, TRUE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.special << row.lockedSwitch);
        m_host = CLoginServerStandIn();
        m_host.specialAccount = row.special;
        m_host.lockedWorldSwitch = row.lockedSwitch;
        m_requested.clear();
        GetLoginSettings().m_lastWorld = 2;
        OpenWithList({MakeWorld(1, L"Open", 9, 10), MakeWorld(2, L"Locked", 8, 10)});
        ASSERT_TRUE(Dialog().IsCreated());
        ASSERT_EQ(1, Dialog().GetList().GetCurSel()) << "the last world is preselected";
        EXPECT_EQ(2u, Dialog().GetList().GetWorld(1)->worldId);
        EXPECT_EQ(row.decidable, DecideEnabled());
        CImageFont* name = RowText(1, CListGmsvWorldItem::kPrimName);
        ASSERT_TRUE(name != NULL);
        EXPECT_EQ(static_cast<DWORD>(CListGmsvWorldItem::kGrey), name->GetColor()) << "grey even when allowed";
        Dialog().OnCommand(CWorldSelectDialog::kListId, CListBaseChild::kEnter, 0);
        EXPECT_EQ(row.decidable ? static_cast<int>(CWorldSelectDialog::kDecided) : static_cast<int>(CWorldSelectDialog::kNone),
                  Dialog().m_nResult);
        Select(0);
        EXPECT_TRUE(DecideEnabled()) << "the open world";
        EXPECT_EQ(1, GetLoginSettings().m_lastWorld);
        m_pScene->Destroy();
        m_pScene = NULL;
    }
    // Only locked worlds and no permission: nothing to enter.
    m_host = CLoginServerStandIn();
    OpenWithList({MakeWorld(2, L"Locked", 8, 10)});
    EXPECT_FALSE(Dialog().IsCreated());
    EXPECT_EQ(L"error 34 (0)", SceneMessage());
    CloseSceneMessage();
    Frames(2);
    EXPECT_EQ(std::vector<int>{5}, m_requested);
}

TEST_F(WorldSelectSceneTest, EnterKeepsTheWorldTouchesTheLoginServerOnceAndAsksForLoginWorld)
{
    GetLoginSettings().m_lastWorld = 3;
    OpenWithList({MakeWorld(1, L"One", 9, 10), MakeWorld(3, L"Three", 9, 10)});
    ASSERT_TRUE(Dialog().IsCreated());
    Dialog().OnCommand(CWorldSelectDialog::kListId, CListBaseChild::kEnter, 0);
    EXPECT_EQ(L"Three", m_host.worldName);
    Frames(4);
    EXPECT_EQ("10.0.0.3", m_host.worldHost);
    EXPECT_EQ(7003, m_host.worldPort);
    EXPECT_FALSE(Dialog().IsCreated());
    ASSERT_EQ(1u, m_host.connects.size());
    EXPECT_EQ(1, m_host.connects[0].mode);
    EXPECT_EQ(9070, m_host.connects[0].port);
    Frames(2);
    EXPECT_TRUE(m_requested.empty()) << "waiting for the connection";
    m_host.Connected();
    Frames(3);
    EXPECT_EQ(std::vector<int>{12}, m_requested);
    EXPECT_EQ(0, m_host.status) << "the client closed it";
    EXPECT_EQ(1u, m_host.connects.size());
    EXPECT_EQ(0, m_host.worldListRequests) << "the touch carries nothing";
}

TEST_F(WorldSelectSceneTest, BackAndFiveIdleMinutesLeadToStartSelect)
{
    for (int idle = 0; idle <= 1; ++idle) {
        SCOPED_TRACE(idle ? "idle" : "back");
        m_requested.clear();
        OpenWithList({MakeWorld(1, L"One", 9, 10)});
        ASSERT_TRUE(Dialog().IsCreated());
        if (idle) {
            Advance(300000);
            Dialog().Update(16);
            EXPECT_EQ(static_cast<int>(CWorldSelectDialog::kNone), Dialog().m_nResult);
            Advance(1);
            Dialog().Update(16);
        } else {
            Dialog().OnCommand(CWorldSelectDialog::kBackId, 0, 0);
            ASSERT_TRUE(Dialog().GetConfirmBox().IsCreated());
            EXPECT_EQ(std::wstring(GetMessageText(5015)), static_cast<LPCWSTR>(Dialog().GetConfirmBox().GetText()));
            Dialog().OnCommand(CStartupWindow::kConfirmBoxId, 1, 0);
            EXPECT_EQ(static_cast<int>(CWorldSelectDialog::kNone), Dialog().m_nResult) << "No stays";
            Dialog().Close(1);
            Dialog().OnCommand(CStartupWindow::kConfirmBoxId, 0, 0);
        }
        EXPECT_EQ(static_cast<int>(CWorldSelectDialog::kBack), Dialog().m_nResult);
        Frames(3);
        EXPECT_EQ(std::vector<int>{5}, m_requested);
        EXPECT_TRUE(m_host.connects.empty());
        m_pScene->Destroy();
        m_pScene = NULL;
    }
}

TEST_F(WorldSelectSceneTest, CrowdingTextsAndAccountsWithoutAPlayPeriod)
{
    // Each crowding text has its colour; text 136 takes the row's.
    const struct
    {
        int users;
        DWORD color;
    } crowding[] = {{-1, 0xFFFFFFFF}, {0, 0xFF80AAFF}, {2499, 0xFF80AAFF}, {2500, 0xFFFFC080},
                    {3999, 0xFFFFC080}, {4000, 0xFFFF8080}};
    std::vector<SLoginWorld> worlds;
    for (size_t i = 0; i < sizeof(crowding) / sizeof(crowding[0]); ++i)
        worlds.push_back(MakeWorld(static_cast<DWORD>(i + 1), L"W", 9, crowding[i].users));
    OpenWithList(worlds);
    ASSERT_EQ(6, Dialog().GetList().GetItemCount());
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(crowding[i].users);
        CImageFont* text = RowText(i, CListGmsvWorldItem::kPrimCrowding);
        ASSERT_TRUE(text != NULL);
        EXPECT_EQ(crowding[i].color, text->GetColor());
    }
    m_pScene->Destroy();
    m_pScene = NULL;

    // No play period: an open world without rules is grey and not decidable;
    // a world with bit 9 set hides such worlds altogether.
    SLoginWorld rules = MakeWorld(2, L"Rules", 9, 10);
    rules.available = TRUE;
    rules.ruleFlags = 0x1;
    for (int hide = 0; hide <= 1; ++hide) {
        SCOPED_TRACE(hide);
        m_host = CLoginServerStandIn();
        m_host.dateStatus = hide ? 5 : 3;
        rules.ruleFlags = hide ? 0x201 : 0x1;
        GetLoginSettings().m_lastWorld = 1;
        OpenWithList({MakeWorld(1, L"Plain", 9, 10), rules});
        ASSERT_TRUE(Dialog().IsCreated());
        if (hide) {
            EXPECT_EQ(std::vector<DWORD>{2}, RowIds());
        } else {
            EXPECT_EQ((std::vector<DWORD>{1, 2}), RowIds());
            EXPECT_FALSE(DecideEnabled());
            EXPECT_EQ(static_cast<DWORD>(CListGmsvWorldItem::kGrey), RowText(0, CListGmsvWorldItem::kPrimCrowding)->GetColor());
        }
        m_pScene->Destroy();
        m_pScene = NULL;
    }
    // Only rule-less worlds: nothing to enter.
    m_host = CLoginServerStandIn();
    m_host.dateStatus = 3;
    OpenWithList({MakeWorld(1, L"Plain", 9, 10)});
    EXPECT_EQ(L"error 34 (0)", SceneMessage());
}
