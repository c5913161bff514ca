// The card-game window registry: opening a game outside a world scene, the
// interface it hides and brings back around a dialog, a dialog that cannot be
// created, and leaving the scene with a game open.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/MessageBoxTestSupport.h"
#include "ui/CardGameRegistry.h"
#include "ui/MvBaseWindow.h"
#include "ui/TitleWindow.h"
#include "ui/WindowManager.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"
#include "world/services/ServiceCallObserver.h"

namespace
{

// The calls of the registry's neighbours and of the test host, in order.
class CCardGameCalls : public IServiceCallObserver
{
public:
    void Install() { m_previous = SetServiceCallObserver(this); }
    void Remove() { SetServiceCallObserver(m_previous); }
    void OnServiceCall(const char* call) override { lines.push_back(call); }
    int AnswerServiceQuery(const char*, int answer) override { return answer; }
    int OnServiceRequest(const char*) override { return -1; }

    std::vector<std::string> lines;

private:
    IServiceCallObserver* m_previous = NULL;
};
CCardGameCalls g_calls;

class CCountedDialog : public CMvBaseWindow
{
public:
    explicit CCountedDialog(int* deleted) : m_pDeleted(deleted) {}
    ~CCountedDialog() override
    {
        ++*m_pDeleted;
        DestroyWindow();
    }

private:
    int* m_pDeleted;
};

class CTestCardHost : public ICardGameHost
{
public:
    void CollapseChat() override { g_calls.lines.push_back("CollapseChat"); }
    void RestoreChat() override { g_calls.lines.push_back("RestoreChat"); }
    CMvBaseWindow* CreateCardPokerDlg() override { return Make(30224); }
    CMvBaseWindow* CreateCardBattleDlg() override { return Make(30225); }

    BOOL m_bFail = FALSE;
    int m_nDeleted = 0;

private:
    CMvBaseWindow* Make(UINT id)
    {
        g_calls.lines.push_back("CreateCentered(" + std::to_string(id) + ")");
        if (m_bFail)
            return NULL;
        CCountedDialog* dialog = new CCountedDialog(&m_nDeleted);
        RECT rc = {40, 40, 200, 160};
        dialog->Create(&rc, CDxWindow::kTopLevel, 0, id, NULL);
        return dialog;
    }
};

class CardGameRegistryTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        GetCardGameRegistry().SetHost(&m_host);
        g_calls.Install();
        g_calls.lines.clear();
    }
    void TearDown() override
    {
        CCardGameRegistry& registry = GetCardGameRegistry();
        registry.CloseAll();
        registry.SetScene(NULL);
        registry.SetHost(NULL);
        GetOperationManager().ShowParts();
        g_calls.Remove();
        MessageBoxTest::TearDown();
    }
    // The registry's own lines of the log.
    static std::vector<std::string> Calls()
    {
        static const char* const kNames[] = {"ResetCommandController", "CollapseChat", "RestoreChat", "HideParts",
                                             "ShowParts", "SendToParts", "CreateCentered"};
        std::vector<std::string> calls;
        for (const std::string& line : g_calls.lines)
            for (const char* name : kNames)
                if (line.compare(0, strlen(name), name) == 0)
                    calls.push_back(line);
        return calls;
    }

    CTestCardHost m_host;
};

}  // namespace

TEST_F(CardGameRegistryTest, OutsideAWorldSceneOnlyTheControllerIsReset)
{
    CCardGameRegistry& registry = GetCardGameRegistry();
    registry.OpenCardPoker();
    registry.OpenCardBattle();
    EXPECT_EQ((std::vector<std::string>{"ResetCommandController", "ResetCommandController"}), Calls());
    EXPECT_FALSE(registry.IsActive());
    EXPECT_EQ(0, registry.GetWindowCount());
    EXPECT_FALSE(GetTitleWindow().IsCreated());
}

TEST_F(CardGameRegistryTest, AGameHidesTheInterfaceUntilItCloses)
{
    const struct
    {
        const char* name;
        BOOL poker;
        UINT windowId;
        int title;
        UINT text;
    } rows[] = {
        {"poker", TRUE, 30224, 95, 6515},
        {"battle", FALSE, 30225, 107, 6516},
    };
    CMainScene scene;
    CCardGameRegistry& registry = GetCardGameRegistry();
    registry.SetScene(&scene);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        g_calls.lines.clear();
        m_host.m_nDeleted = 0;
        if (row.poker)
            registry.OpenCardPoker();
        else
            registry.OpenCardBattle();
        const std::vector<std::string> opened = {
            "ResetCommandController", "CollapseChat", "HideParts", "SendToParts(0,1,0)", "SendToParts(1,0,0)",
            "CreateCentered(" + std::to_string(row.windowId) + ")"};
        EXPECT_EQ(opened, Calls());
        EXPECT_TRUE(registry.IsActive());
        EXPECT_TRUE(GetOperationManager().ArePartsHidden());
        EXPECT_TRUE(GetTitleWindow().IsWindowVisible());
        EXPECT_EQ(row.title, GetTitleText());
        EXPECT_EQ(row.text, GetTitleSubText());
        CMvBaseWindow* dialog = registry.FindWindow((int)row.windowId);
        ASSERT_TRUE(dialog != NULL);
        EXPECT_TRUE(dialog->IsWindowVisible());
        CDxWindowManager::SetActive(dialog, TRUE);

        g_calls.lines.clear();
        // Either close does the same.
        if (row.poker)
            registry.CloseCardBattle();
        else
            registry.CloseCardPoker();
        const std::vector<std::string> closed = {"ResetCommandController", "RestoreChat", "ShowParts",
                                                 "SendToParts(0,1,1)", "ResetCommandController"};
        EXPECT_EQ(closed, Calls());
        EXPECT_FALSE(registry.IsActive());
        EXPECT_EQ(0, registry.GetWindowCount());
        EXPECT_EQ(1, m_host.m_nDeleted);
        EXPECT_FALSE(GetOperationManager().ArePartsHidden());
        EXPECT_FALSE(GetTitleWindow().IsCreated());
        EXPECT_TRUE(CDxWindowManager::GetActiveWindow() == NULL);
    }
}

TEST_F(CardGameRegistryTest, ADialogThatCannotBeCreatedLeavesTheGameMarkedOpen)
{
    CMainScene scene;
    CCardGameRegistry& registry = GetCardGameRegistry();
    registry.SetScene(&scene);
    m_host.m_bFail = TRUE;
    registry.OpenCardPoker();
    // The steps before the dialog have run; closing undoes them.
    EXPECT_TRUE(registry.IsActive());
    EXPECT_EQ(0, registry.GetWindowCount());
    EXPECT_TRUE(GetTitleWindow().IsWindowVisible());
    registry.CloseCardPoker();
    EXPECT_FALSE(registry.IsActive());
    EXPECT_FALSE(GetTitleWindow().IsCreated());
}

TEST_F(CardGameRegistryTest, LeavingTheSceneClosesTheDialogsOnlyForTheRegisteredScene)
{
    CMainScene scene;
    CMainScene other;
    CCardGameRegistry& registry = GetCardGameRegistry();
    registry.SetScene(&scene);
    registry.OpenCardBattle();
    ASSERT_EQ(1, registry.GetWindowCount());
    registry.LeaveScene(&other);
    EXPECT_EQ(1, registry.GetWindowCount());
    EXPECT_TRUE(registry.IsActive());
    EXPECT_EQ(&scene, registry.GetScene());
    registry.LeaveScene(&scene);
    EXPECT_EQ(0, registry.GetWindowCount());
    EXPECT_FALSE(registry.IsActive());
    EXPECT_EQ(1, m_host.m_nDeleted);
    EXPECT_TRUE(registry.GetScene() == NULL);
    EXPECT_FALSE(GetTitleWindow().IsCreated());
    // Opening now is outside a world scene.
    registry.OpenCardBattle();
    EXPECT_EQ(0, registry.GetWindowCount());
}
