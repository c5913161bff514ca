#include "FrameTestSupport.h"

#include <functional>

#include "chat/ChatRoomManager.h"
#include "chat/ChatWindow.h"
#include "scenes/KeyBindings.h"
#include "ui/WindowManager.h"
#include "world/GameCore.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/WorldNames.h"

namespace
{
enum EKeyMessage { kDown, kUp };

// What the game state is for one row.
struct SShortcutSetup
{
    BOOL ctrl;
    BOOL modal;
    BOOL seaBattle;
    BOOL landBattle;
    BOOL skillPanelState2;
    BOOL screenshotAllowed;
    std::function<void(CTestFrame&)> extra;
};

struct SShortcutTestRow
{
    const char* name;
    SShortcutSetup setup;
    EKeyMessage message;
    UINT key;
    UINT repeat;
    BOOL consumed;
    std::vector<std::string> expected;  // log lines that must appear
    std::vector<std::string> absent;    // log lines that must not
};

class ShortcutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.reset(new CFrameTestApp);
        m_core = GetGameCore();
        ASSERT_TRUE(m_core != NULL);
        ResetFrameStandIns();
        GetShortcutTable().Clear();
        m_frame.reset(new CTestFrame);
        ASSERT_TRUE(m_frame->ChangeScene(RUNTIME_CLASS(CRecMainScene), 0, TRUE));
        ASSERT_TRUE(m_frame->CreateChatWindow());
    }

    void TearDown() override
    {
        m_frame.reset();
        m_app.reset();
        GetShortcutTable().Clear();
        m_modal.DestroyWindow();
    }

    void Apply(const SShortcutSetup& setup)
    {
        m_frame->m_bCtrl = setup.ctrl;
        m_modal.DestroyWindow();
        if (setup.modal)
            m_modal.CreateAt(300, 300, 50, 50, CDxWindow::kTopLevel, CDxWindow::kStyleModal, NULL);
        m_core->GetSeaBattle().m_inBattle = setup.seaBattle;
        m_core->GetLandBattle().m_active = setup.landBattle;
        COperationManager& panels = GetOperationManager();
        if (setup.skillPanelState2) {
            panels.m_parts |= 1u << COperationManager::kSkillPanel;
            panels.SetPartState(COperationManager::kSkillPanel, 2);
        }
        m_app->m_nLocalDataNoticeValue = setup.screenshotAllowed ? 1 : 0;
        m_app->m_bNoLocalData = FALSE;
        if (setup.extra)
            setup.extra(*m_frame);
    }

    BOOL Press(EKeyMessage message, UINT key, UINT repeat)
    {
        MSG msg = {};
        msg.hwnd = NULL;
        msg.message = message == kDown ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = key;
        msg.lParam = static_cast<LPARAM>(repeat & 0xFF) | (message == kUp ? static_cast<LPARAM>(0xC0000000u) : 0);
        return m_frame->PreTranslateMessage(&msg);
    }

    std::unique_ptr<CFrameTestApp> m_app;
    CGameCore* m_core = NULL;
    std::unique_ptr<CTestFrame> m_frame;
    // Up while a row wants the windows modal.
    CLogWindow m_modal{"Modal"};
};

const SShortcutSetup kPlain = {FALSE, FALSE, FALSE, FALSE, FALSE, TRUE, nullptr};
const SShortcutSetup kCtrl = {TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, nullptr};
const SShortcutSetup kModal = {FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, nullptr};
const SShortcutSetup kCtrlModal = {TRUE, TRUE, FALSE, FALSE, FALSE, TRUE, nullptr};
const SShortcutSetup kSea = {FALSE, FALSE, TRUE, FALSE, FALSE, TRUE, nullptr};
const SShortcutSetup kLand = {FALSE, FALSE, FALSE, TRUE, FALSE, TRUE, nullptr};
const SShortcutSetup kSkill = {FALSE, FALSE, FALSE, FALSE, TRUE, TRUE, nullptr};
const SShortcutSetup kCtrlSkill = {TRUE, FALSE, FALSE, FALSE, TRUE, TRUE, nullptr};

SShortcutSetup With(SShortcutSetup setup, std::function<void(CTestFrame&)> extra)
{
    setup.extra = extra;
    return setup;
}
}  // namespace

TEST_F(ShortcutTest, KeysReachTheirActionsAndOnlyTheHandledOnesAreConsumed)
{
    const SShortcutTestRow rows[] = {
        // Screenshots: on the release, only when allowed; the key is consumed either way.
        {"Ctrl+O takes a screenshot with the interface", kCtrl, kUp, 'O', 1, TRUE,
         {"RequestScreenshot(1,0)"}, {}},
        {"Ctrl+I hides the interface", kCtrl, kUp, 'I', 1, TRUE, {"RequestScreenshot(0,1)"}, {}},
        {"Ctrl+P is the plain request", kCtrl, kUp, 'P', 1, TRUE, {"RequestScreenshot(0,0)"}, {}},
        {"Ctrl+O while the writer is busy", With(kCtrl, [](CTestFrame& f) { f.m_bWriterBusy = TRUE; }), kUp, 'O',
         1, TRUE, {}, {"RequestScreenshot(1,0)"}},
        {"Ctrl+O while one is pending", With(kCtrl, [](CTestFrame& f) { f.m_bScreenshotPending = TRUE; }), kUp,
         'O', 1, TRUE, {}, {"RequestScreenshot(1,0)"}},
        {"Ctrl+O without the local-data notice", {TRUE, FALSE, FALSE, FALSE, FALSE, FALSE, nullptr}, kUp, 'O', 1,
         TRUE, {}, {"RequestScreenshot(1,0)"}},
        {"Ctrl+PrintScreen works in a modal state", kCtrlModal, kUp, VK_SNAPSHOT, 1, TRUE,
         {"RequestScreenshot(0,0)"}, {}},
        {"PrintScreen without Ctrl takes none", kPlain, kUp, VK_SNAPSHOT, 1, FALSE, {},
         {"RequestScreenshot(0,0)"}},
        {"Ctrl+O on the press does nothing", kCtrl, kDown, 'O', 1, FALSE, {}, {"RequestScreenshot(1,0)"}},
        // Function keys: sea-battle commands only in a sea battle.
        {"F1 in a sea battle", kSea, kDown, VK_F1, 1, TRUE, {"UseSeaBattleCommand(0)"}, {}},
        {"F7 in a sea battle", kSea, kDown, VK_F7, 1, TRUE, {"UseSeaBattleCommand(6)"}, {}},
        {"F1 outside a battle goes on", kPlain, kDown, VK_F1, 1, FALSE, {}, {"UseSeaBattleCommand(0)"}},
        // Digits: the skill panel in its state 2, else the land battle, else nothing.
        {"1 with the skill panel in state 2", kSkill, kDown, '1', 1, TRUE, {"SendToParts(2,4,0)"}, {}},
        {"8 with the skill panel in state 2", kSkill, kDown, '8', 1, TRUE, {"SendToParts(2,4,7)"}, {}},
        {"1 in a land battle", kLand, kDown, '1', 1, TRUE, {"SendToParts(6,8,0)"}, {}},
        {"5 in a land battle", kLand, kDown, '5', 1, TRUE, {"SendToParts(6,9,0)"}, {}},
        {"1 otherwise goes on", kPlain, kDown, '1', 1, FALSE, {}, {"SendToParts(2,4,0)"}},
        {"Ctrl+period with the skill panel", kCtrlSkill, kDown, VK_OEM_PERIOD, 1, TRUE, {"SendToParts(2,5,1)"}, {}},
        {"Ctrl+period without it goes on", kCtrl, kDown, VK_OEM_PERIOD, 1, FALSE, {}, {"SendToParts(2,5,1)"}},
        // Esc in a land battle tells the panel and still goes on.
        {"Esc in a land battle", kLand, kDown, VK_ESCAPE, 1, FALSE, {"SendToParts(6,10,0)"}, {}},
        {"Esc outside a battle", kPlain, kDown, VK_ESCAPE, 1, FALSE, {}, {"SendToParts(6,10,0)"}},
        // Repeats never reach the lookup.
        {"a repeated C", kPlain, kDown, 'C', 2, FALSE, {}, {"ExecuteMenuCommand(15,1)"}},
        {"C opens its window", kPlain, kDown, 'C', 1, TRUE, {"ExecuteMenuCommand(15,1)"}, {}},
        // Modal windows: only any-state entries and slots; no-modal actions do nothing.
        {"C while modal goes on", kModal, kDown, 'C', 1, FALSE, {}, {"ExecuteMenuCommand(15,1)"}},
        {"Ctrl+J while modal (any state)", kCtrlModal, kDown, 'J', 1, TRUE, {"ExecuteMenuCommand(47,1)"}, {}},
        {"Ctrl+F while modal is consumed but idle", kCtrlModal, kDown, 'F', 1, TRUE, {}, {"SendPosture(3,1)"}},
        {"Ctrl+F sits down", kCtrl, kDown, 'F', 1, TRUE, {"SendPosture(3,1)"}, {}},
        {"Ctrl+B while modal is consumed but idle", kCtrlModal, kDown, 'B', 1, TRUE, {},
         {"RequestUseItemFromFrame"}},
        {"Ctrl+B uses an item", kCtrl, kDown, 'B', 1, TRUE, {"ClearPending(1)", "RequestUseItemFromFrame"}, {}},
        {"a slot key while modal", With(kModal, [](CTestFrame&) { GetShortcutTable().Set(7, 130); }), kDown,
         VK_F8, 1, TRUE, {"StartAction199(1)"}, {}},
        {"a Ctrl slot key", With(kCtrl, [](CTestFrame&) { GetShortcutTable().Set(12 + 9, 132); }), kDown, VK_F10,
         1, TRUE, {"SendCommand450"}, {}},
        // Unbound keys go on.
        {"K has no binding", kPlain, kDown, 'K', 1, FALSE, {}, {}},
        {"F8 without a slot", kPlain, kDown, VK_F8, 1, FALSE, {}, {}},
        {"Enter has no binding", kPlain, kDown, VK_RETURN, 1, FALSE, {}, {}},
        // Chat shortcuts.
        {"H starts a shout", kPlain, kDown, 'H', 1, TRUE,
         {"ChatWindow.SetChannel(0,)", "ChatWindow.SetInputText(/shout )"}, {}},
        {"Ctrl+H starts a national shout", kCtrl, kDown, 'H', 1, TRUE, {"ChatWindow.SetInputText(/nshout )"}, {}},
        {"J switches to channel 1", kPlain, kDown, 'J', 1, TRUE, {"ChatWindow.SetChannel(1,)"}, {}},
        {"G without a company", kPlain, kDown, 'G', 1, TRUE, {}, {"ChatWindow.SetChannel(5,)"}},
        {"G with a company", With(kPlain, [](CTestFrame&) { GetPlayerShortcutState().companyNumber = 4; }), kDown,
         'G', 1, TRUE, {"ChatWindow.SetChannel(5,)"}, {}},
        {"G with a company whose flag lacks bit 1", With(kPlain, [](CTestFrame&) {
             GetPlayerShortcutState().companyNumber = 4;
             GetPlayerShortcutState().companyFlags = 1;
         }),
         kDown, 'G', 1, TRUE, {}, {"ChatWindow.SetChannel(5,)"}},
        {"Ctrl+2 with a second room", With(kCtrl, [](CTestFrame&) { GetChatRoomManager().SetRoom(1, 77, L"Deck"); }),
         kDown, '2', 1, TRUE, {"ChatWindow.SetChannel(3,Deck)"}, {}},
        {"Ctrl+1 without a room", kCtrl, kDown, '1', 1, TRUE, {}, {"ChatWindow.SetChannel(2,)"}},
        {"R with a recent name", With(kPlain, [](CTestFrame&) { GetChatRoomManager().GetRecentNames().Add(L"Ana"); }),
         kDown, 'R', 1, TRUE, {"ChatWindow.StartInput(Ana)"}, {}},
        {"Ctrl+Enter focuses the input", kCtrl, kDown, VK_RETURN, 1, TRUE, {"ChatWindow.FocusInput"}, {}},
        // Target name for the chat input: own world, other world, no target.
        {"Y with a target of the own world", With(kPlain, [](CTestFrame&) {
             GetCommandController().m_targetName = L"Bo";
             GetCommandController().m_targetWorldId = 3;
             GetWorldNameTable().SetOwnWorldId(3);
             GetWorldNameTable().AddWorld(3, L"", L"@Home");
         }),
         kDown, 'Y', 1, TRUE, {"ChatWindow.StartInput(Bo)"}, {}},
        {"Y with a target of another world", With(kPlain, [](CTestFrame&) {
             GetCommandController().m_targetName = L"Bo";
             GetCommandController().m_targetWorldId = 5;
             GetWorldNameTable().SetOwnWorldId(3);
             GetWorldNameTable().AddWorld(5, L"", L"@Far");
         }),
         kDown, 'Y', 1, TRUE, {"ChatWindow.StartInput(Bo@Far)"}, {}},
        {"Y without a target", kPlain, kDown, 'Y', 1, TRUE, {}, {"ChatWindow.StartInput()"}},
        // The skill panel messages of the grave-accent key.
        {"grave accent", kPlain, kDown, VK_OEM_3, 1, TRUE, {"SendToParts(2,0,0)"}, {}},
        {"grave accent while modal goes on", kModal, kDown, VK_OEM_3, 1, FALSE, {}, {"SendToParts(2,0,0)"}},
    };
    for (const SShortcutTestRow& row : rows) {
        SCOPED_TRACE(row.name);
        ResetFrameStandIns();
        GetShortcutTable().Clear();
        CChatWindow* chat = m_frame->GetChatWindow();
        chat->m_nChannel = 0;
        chat->m_bInputFocused = FALSE;
        chat->m_bActive = FALSE;
        m_frame->m_bWriterBusy = FALSE;
        m_frame->m_bScreenshotPending = FALSE;
        Apply(row.setup);
        EXPECT_EQ(row.consumed, Press(row.message, row.key, row.repeat));
        for (const std::string& line : row.expected)
            EXPECT_TRUE(LogContains(line)) << line;
        for (const std::string& line : row.absent)
            EXPECT_FALSE(LogContains(line)) << line;
        m_modal.DestroyWindow();
        m_core->GetSeaBattle().m_inBattle = FALSE;
        m_core->GetLandBattle().m_active = FALSE;
    }
}

TEST_F(ShortcutTest, CtrlTabCyclesThroughTheAvailableChannels)
{
    CChatWindow* chat = m_frame->GetChatWindow();
    m_frame->m_bCtrl = TRUE;
    struct Row
    {
        const char* name;
        int from;
        std::function<void()> setup;
        int expected;
        const wchar_t* name2;
    };
    const Row rows[] = {
        {"rooms, company, school and the call skipped", 1, [] {}, 7, L""},
        {"the first room", 1, [] { GetChatRoomManager().SetRoom(0, 9, L"Crew"); }, 2, L"Crew"},
        {"the company", 4, [] { GetPlayerShortcutState().companyNumber = 2; }, 5, L""},
        {"the school", 5, [] { GetPlayerShortcutState().schoolId = 8; }, 6, L""},
        {"wraps from 8 to 0", 8, [] {}, 0, L""},
        {"7 skips 8 without a call", 7, [] {}, 0, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetFrameStandIns();
        row.setup();
        chat->m_nChannel = row.from;
        chat->m_bInputFocused = FALSE;
        MSG msg = {NULL, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
        EXPECT_TRUE(m_frame->PreTranslateMessage(&msg));
        EXPECT_EQ(row.expected, chat->GetChannel());
        EXPECT_EQ(CStringW(row.name2), chat->m_strName);
    }
    // Backwards (action 57 has no default key): from 0 to 7.
    ResetFrameStandIns();
    chat->m_nChannel = 0;
    EXPECT_TRUE(m_frame->DispatchAction(57, FALSE));
    EXPECT_EQ(7, chat->GetChannel());
}

TEST_F(ShortcutTest, PendingEntriesAndPhonographActions)
{
    SPlayerShortcutState& player = GetPlayerShortcutState();
    player.pendingEntries[0] = 41;
    player.pendingEntries[2] = 41;
    player.pendingEntries[1] = 42;
    EXPECT_TRUE(m_frame->DispatchAction(123, FALSE));
    EXPECT_TRUE(LogContains("SendCharacter65(41)"));
    EXPECT_EQ(0u, player.pendingEntries[0]);
    EXPECT_EQ(0u, player.pendingEntries[2]);
    EXPECT_EQ(42u, player.pendingEntries[1]);
    EXPECT_EQ(1, GetCommandController().m_entryRequests);
    // A refused request keeps the entry and the counter.
    SetRequestsRefused(TRUE);
    EXPECT_TRUE(m_frame->DispatchAction(124, FALSE));
    EXPECT_EQ(42u, player.pendingEntries[1]);
    EXPECT_EQ(1, GetCommandController().m_entryRequests);
    SetRequestsRefused(FALSE);
    // As in the program, where the senders are not built yet: nothing goes
    // out, so the entry is not cleared as sent.
    {
        CNoServiceCallObserver program;
        EXPECT_TRUE(m_frame->DispatchAction(124, FALSE));
        EXPECT_EQ(42u, player.pendingEntries[1]);
        EXPECT_EQ(1, GetCommandController().m_entryRequests);
    }
    // The counter stops at 4.
    for (int i = 0; i < 6; ++i) {
        player.pendingEntries[3] = 50 + i;
        m_frame->DispatchAction(126, FALSE);
    }
    EXPECT_EQ(4, GetCommandController().m_entryRequests);

    StandInLogClear();
    m_core->GetNaviInfo().SetPhonographTrack(12);
    EXPECT_TRUE(m_frame->DispatchAction(129, FALSE));
    EXPECT_EQ(0u, m_core->GetNaviInfo().GetPhonographTrack());
    EXPECT_TRUE(m_frame->DispatchAction(129, FALSE));
    EXPECT_EQ((std::vector<std::string>{"QueueMessageAffair(34011,3,0)", "QueueMessageAffair(34010,2,0)"}),
              StandInLog());
}

TEST(ActionTableTest, EntriesCarryTheirFlagsNamesAndOrders)
{
    struct Row
    {
        DWORD action;
        WORD flags;
        WORD hidden;
        int name;
        UINT order;
    };
    const int menu = kActionNameIsMenuCommand;
    const Row rows[] = {
        {0, 0, 1, 0, 0},         {11, 0, 1, 0, 0},          {14, 0, 0, 373, 1},       {17, 0, 0, 434, 8},
        {18, 0, 0, menu | 15, 100}, {36, 0, 1, menu | 41, 500}, {41, 2, 1, 0, 0},      {47, 2, 1, 0, 0},
        {48, 1, 1, 0, 0},        {95, 4, 1, 0, 0},          {103, 4, 1, 0, 0},        {108, 1, 1, 0, 0},
        {110, 0, 1, menu | 269, 405}, {123, 0, 0, 478, 4},  {126, 0, 0, 481, 7},      {128, 0, 0, 41927, 515},
        {129, 0, 0, 34009, 9},   {135, 0, 0, 22104, 520},   {136, 0, 0, menu | 468, 315},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        const SActionInfo* info = GetActionInfo(row.action);
        ASSERT_TRUE(info != NULL);
        EXPECT_EQ(row.flags, info->flags);
        EXPECT_EQ(row.hidden, info->hidden);
        EXPECT_EQ(row.name, info->name);
        EXPECT_EQ(row.order, info->order);
    }
    EXPECT_TRUE(GetActionInfo(137) == NULL);
    // Every assignable action has a distinct dialog order.
    std::vector<UINT> orders;
    for (DWORD action = 0; action < 137; ++action) {
        const SActionInfo* info = GetActionInfo(action);
        if (info->hidden == 0) {
            EXPECT_NE(0u, info->order) << action;
            orders.push_back(info->order);
        }
    }
    std::sort(orders.begin(), orders.end());
    EXPECT_TRUE(std::adjacent_find(orders.begin(), orders.end()) == orders.end());
    EXPECT_EQ(64u, orders.size());
}
