// The window half of the framework layer: message-map dispatch of real
// window messages, the window-to-object map, the profile in the registry and
// the message loop with its idle passes.
#include "AppTestSupport.h"

#include "platform/seams/MessageBoxSeam.h"

namespace {

const UINT kAppMessage = WM_APP + 5;
const UINT kCommandId = 4242;
UINT g_registeredMessage = ::RegisterWindowMessageA("MarivelTestRegistered");

// A frame whose handlers record what reached them.
class CBaseTestFrame : public CFrameWnd
{
public:
    CEventLog log;

protected:
    afx_msg void OnMove(int x, int y)
    {
        log.push_back("base move " + std::to_string(x) + "," + std::to_string(y));
        CFrameWnd::OnMove(x, y);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTestFrame, CFrameWnd)
    ON_WM_MOVE()
END_MESSAGE_MAP()

class CTestFrame : public CBaseTestFrame
{
public:
    static int s_destroyed;
    ~CTestFrame() override { ++s_destroyed; }

    LPARAM lastDefaultLParam = 0;
    BOOL commandEnabled = TRUE;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back(std::string("create ") + (cs->lpszName ? cs->lpszName : ""));
        return CBaseTestFrame::OnCreate(cs);
    }
    afx_msg void OnSize(UINT type, int cx, int cy)
    {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
        CBaseTestFrame::OnSize(type, cx, cy);
    }
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags)
    {
        log.push_back("key " + std::to_string(ch) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    afx_msg void OnLButtonDown(UINT flags, CPoint point)
    {
        log.push_back("lbutton " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
                      std::to_string(point.y));
    }
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point)
    {
        log.push_back("wheel " + std::to_string(flags) + " " + std::to_string(delta) + " " +
                      std::to_string(point.x) + "," + std::to_string(point.y));
        return TRUE;
    }
    afx_msg void OnActivateApp(BOOL active, DWORD thread)
    {
        log.push_back("activateapp " + std::to_string(active) + " " + std::to_string(thread));
    }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message)
    {
        log.push_back(std::string("setcursor ") + (pWnd == this ? "self" : "other") + " " +
                      std::to_string(hitTest) + " " + std::to_string(message));
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR id) { log.push_back("timer " + std::to_string(id)); }
    afx_msg void OnSysCommand(UINT id, LPARAM lParam)
    {
        // Default processing of the message being handled.
        lastDefaultLParam = lParam;
        log.push_back("syscommand " + std::to_string(id));
    }
    afx_msg LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam)
    {
        log.push_back("app " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 77;
    }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM)
    {
        log.push_back("registered " + std::to_string(wParam));
        return 88;
    }
    afx_msg void OnTestCommand() { log.push_back("command"); }
    afx_msg void OnUpdateTestCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(commandEnabled); }
    afx_msg void OnChar(UINT ch, UINT, UINT)
    {
        // Default() hands the message being handled to the default procedure.
        log.push_back("char " + std::to_string(ch));
        Default();
    }

    DECLARE_MESSAGE_MAP()
};

int CTestFrame::s_destroyed = 0;

BEGIN_MESSAGE_MAP(CTestFrame, CBaseTestFrame)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEWHEEL()
    ON_WM_ACTIVATEAPP()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_SYSCOMMAND()
    ON_WM_CHAR()
    ON_MESSAGE(kAppMessage, OnAppMessage)
    ON_REGISTERED_MESSAGE(g_registeredMessage, OnRegistered)
    ON_COMMAND(kCommandId, OnTestCommand)
    ON_UPDATE_COMMAND_UI(kCommandId, OnUpdateTestCommand)
END_MESSAGE_MAP()

CTestFrame* CreateTestFrame(const char* title = "test frame")
{
    CTestFrame* frame = new CTestFrame;
    if (!frame->Create(NULL, title, WS_OVERLAPPEDWINDOW, CRect(10, 10, 310, 210)))
        return NULL;
    return frame;
}

class AfxWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestApp();
        DrainMessages();
    }
    void TearDown() override
    {
        AfxDeleteTempObjects();
        DrainMessages();
    }

    CWinApp m_app{"AfxWinTest"};
};

}  // namespace

TEST_F(AfxWinTest, MessageMapDispatchesRealWindowMessagesWithCrackedArguments)
{
    CTestFrame* frame = CreateTestFrame();
    ASSERT_NE(nullptr, frame);
    HWND hWnd = frame->m_hWnd;
    EXPECT_EQ("create test frame", frame->log.front());

    struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        const char* logged;
    } cases[] = {
        {WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E), 0, "key 65 3 30"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((WORD)-5, 7), 0, "lbutton 1 -5,7"},
        {WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, (WORD)-120), MAKELPARAM(100, 200), TRUE, "wheel 4 -120 100,200"},
        {WM_ACTIVATEAPP, TRUE, 1234, 0, "activateapp 1 1234"},
        {WM_SETCURSOR, (WPARAM)hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), TRUE, "setcursor self 1 512"},
        {WM_TIMER, 99, 0, 0, "timer 99"},
        {WM_SIZE, SIZE_RESTORED, MAKELPARAM(640, 480), 0, "size 0 640x480"},
        {WM_MOVE, 0, MAKELPARAM((WORD)-20, 30), 0, "base move -20,30"},  // inherited from the base map
        {kAppMessage, 3, 4, 77, "app 3 4"},
        {g_registeredMessage, 9, 0, 88, "registered 9"},
        {WM_COMMAND, MAKEWPARAM(kCommandId, 0), 0, 1, "command"},
    };
    for (const auto& c : cases) {
        frame->log.clear();
        const LRESULT result = ::SendMessage(hWnd, c.message, c.wParam, c.lParam);
        EXPECT_EQ(c.result, result) << c.logged;
        ASSERT_EQ(1u, frame->log.size()) << c.logged;
        EXPECT_EQ(c.logged, frame->log[0]);
    }

    // A message without a handler gets the default procedure.
    frame->log.clear();
    char text[32] = {};
    EXPECT_EQ(10, ::SendMessage(hWnd, WM_GETTEXT, sizeof(text), (LPARAM)text));
    EXPECT_STREQ("test frame", text);
    EXPECT_TRUE(frame->log.empty());

    // An unknown command is not handled (the default procedure answers 0).
    EXPECT_EQ(0, ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(kCommandId + 1, 0), 0));

    frame->DestroyWindow();
}

TEST_F(AfxWinTest, CommandsFollowTheirUpdateHandlers)
{
    CTestFrame* frame = CreateTestFrame();
    ASSERT_NE(nullptr, frame);
    HWND hWnd = frame->m_hWnd;

    // A disabled command sent by a menu or an accelerator is dropped.
    frame->log.clear();
    frame->commandEnabled = FALSE;
    ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(kCommandId, 1), 0);
    EXPECT_TRUE(frame->log.empty());
    frame->commandEnabled = TRUE;
    ::SendMessage(hWnd, WM_COMMAND, MAKEWPARAM(kCommandId, 1), 0);
    EXPECT_EQ(CEventLog{"command"}, frame->log);

    // A menu about to open: items with an update handler follow it, items
    // nobody handles are greyed, the application's own commands stay enabled.
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuA(popup, MF_STRING, kCommandId, "handled");
    ::AppendMenuA(popup, MF_STRING, kCommandId + 1, "nobody");
    ::AppendMenuA(popup, MF_SEPARATOR, 0, NULL);
    ::AppendMenuA(popup, MF_STRING, ID_APP_EXIT, "exit");
    frame->commandEnabled = FALSE;
    ::SendMessage(hWnd, WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
    EXPECT_NE(0u, ::GetMenuState(popup, kCommandId, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_NE(0u, ::GetMenuState(popup, kCommandId + 1, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_EQ(0u, ::GetMenuState(popup, ID_APP_EXIT, MF_BYCOMMAND) & MF_GRAYED);
    frame->commandEnabled = TRUE;
    ::SendMessage(hWnd, WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
    EXPECT_EQ(0u, ::GetMenuState(popup, kCommandId, MF_BYCOMMAND) & MF_GRAYED);
    ::DestroyMenu(popup);
    frame->DestroyWindow();
}

TEST_F(AfxWinTest, DefaultHandsTheCurrentMessageToTheDefaultProcedure)
{
    CTestFrame* frame = CreateTestFrame();
    ASSERT_NE(nullptr, frame);
    // WM_SYSCOMMAND SC_CLOSE through the default procedure closes the window;
    // the test's handler does not call Default, so the window stays.
    ::SendMessage(frame->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 5);
    ASSERT_TRUE(::IsWindow(frame->m_hWnd));
    EXPECT_EQ(5, frame->lastDefaultLParam);
    // OnChar calls Default: WM_CHAR reaches DefWindowProc with its own
    // arguments (nothing observable beyond not crashing and the log).
    ::SendMessage(frame->m_hWnd, WM_CHAR, 'x', 1);
    EXPECT_EQ("char 120", frame->log.back());
    frame->DestroyWindow();
}

TEST_F(AfxWinTest, WindowToObjectMapFollowsTheWindowsLife)
{
    CTestFrame::s_destroyed = 0;
    CTestFrame* frame = CreateTestFrame();
    ASSERT_NE(nullptr, frame);
    HWND hWnd = frame->m_hWnd;

    EXPECT_EQ(frame, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(frame, CWnd::FromHandle(hWnd));
    // The window's user data stays free for the Direct3D device.
    EXPECT_EQ(0, ::GetWindowLongPtr(hWnd, GWLP_USERDATA));
    EXPECT_EQ((LONG_PTR)AfxGetAfxWndProc(), ::GetWindowLongPtr(hWnd, GWLP_WNDPROC));

    // A window the framework did not create gets a temporary object, the same
    // one until the idle clean-up.
    HWND foreign = ::CreateWindowExA(0, "STATIC", "foreign", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ASSERT_NE(nullptr, foreign);
    CWnd* temp = CWnd::FromHandle(foreign);
    ASSERT_NE(nullptr, temp);
    EXPECT_EQ(foreign, temp->m_hWnd);
    EXPECT_EQ(temp, CWnd::FromHandle(foreign));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    m_app.OnIdle(1);  // temporary objects go
    CWnd* again = CWnd::FromHandle(foreign);
    EXPECT_EQ(foreign, again->m_hWnd);
    ::DestroyWindow(foreign);

    // Destroying the window detaches the object and the frame deletes itself.
    EXPECT_TRUE(frame->DestroyWindow());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(1, CTestFrame::s_destroyed);
}

TEST_F(AfxWinTest, SubclassedSystemWindowKeepsItsOwnProcedure)
{
    // An edit control created through the framework: the framework's procedure
    // comes first, the control's own answers what the object does not handle.
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, NULL, NULL));
    EXPECT_EQ(&edit, CWnd::FromHandlePermanent(edit.m_hWnd));
    ::SendMessage(edit.m_hWnd, EM_LIMITTEXT, 12, 0);
    EXPECT_EQ(12, ::SendMessage(edit.m_hWnd, EM_GETLIMITTEXT, 0, 0));
    HWND hWnd = edit.m_hWnd;
    edit.DestroyWindow();
    EXPECT_EQ(nullptr, edit.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

namespace {

class CRefusingFrame : public CFrameWnd
{
public:
    static int s_destroyed;
    ~CRefusingFrame() override { ++s_destroyed; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};

int CRefusingFrame::s_destroyed = 0;

BEGIN_MESSAGE_MAP(CRefusingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

}  // namespace

TEST_F(AfxWinTest, RefusedCreationDeletesTheFrameAndLeavesNoWindow)
{
    CRefusingFrame::s_destroyed = 0;
    CRefusingFrame* frame = new CRefusingFrame;
    EXPECT_FALSE(frame->Create(NULL, "refused frame"));
    EXPECT_EQ(1, CRefusingFrame::s_destroyed);
    EXPECT_EQ(nullptr, ::FindWindowA(NULL, "refused frame"));
}

TEST_F(AfxWinTest, ProfileRoundTripThroughTheRegistry)
{
    m_app.SetRegistryKey("MarivelTestKey");
    EXPECT_STREQ("AfxWinTest", m_app.m_pszProfileName);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\MarivelTestKey");

    const BYTE blob[] = {1, 2, 0, 255};
    const char* captain = "\xBC\xB1\xC0\xE5";  // a Korean word in code page 949
    EXPECT_TRUE(m_app.WriteProfileInt("window", "width", -640));
    EXPECT_TRUE(m_app.WriteProfileString("login", "account", captain));
    EXPECT_TRUE(m_app.WriteProfileBinary("render_d", "opts", (LPBYTE)blob, sizeof(blob)));

    EXPECT_EQ((UINT)-640, m_app.GetProfileInt("window", "width", 5));
    EXPECT_EQ(CString(captain), m_app.GetProfileString("login", "account"));
    LPBYTE data = NULL;
    UINT size = 0;
    ASSERT_TRUE(m_app.GetProfileBinary("render_d", "opts", &data, &size));
    ASSERT_EQ(sizeof(blob), size);
    EXPECT_EQ(0, memcmp(blob, data, size));
    delete[] data;

    // The values sit where other programs of the maker look for them.
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\MarivelTestKey\\AfxWinTest\\window", 0, KEY_READ, &key));
    DWORD value = 0, type = 0, bytes = sizeof(value);
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(key, "width", NULL, &type, (LPBYTE)&value, &bytes));
    EXPECT_EQ((DWORD)REG_DWORD, type);
    EXPECT_EQ((DWORD)-640, value);
    ::RegCloseKey(key);

    // Missing entries, and entries of another type, give the defaults.
    EXPECT_EQ(7u, m_app.GetProfileInt("window", "missing", 7));
    EXPECT_EQ(9u, m_app.GetProfileInt("login", "account", 9));
    EXPECT_EQ("none", m_app.GetProfileString("window", "width", "none"));
    EXPECT_FALSE(m_app.GetProfileBinary("window", "width", &data, &size));
    EXPECT_EQ(nullptr, data);

    // A text stored without its terminator is still read safely.
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\MarivelTestKey\\AfxWinTest\\login", 0, KEY_WRITE, &key));
    ::RegSetValueExA(key, "raw", 0, REG_SZ, (const BYTE*)"abc", 3);
    ::RegCloseKey(key);
    EXPECT_EQ("abc", m_app.GetProfileString("login", "raw"));

    // A NULL value removes the entry; a NULL entry removes the section.
    EXPECT_TRUE(m_app.WriteProfileString("login", "account", NULL));
    EXPECT_EQ("gone", m_app.GetProfileString("login", "account", "gone"));
    EXPECT_TRUE(m_app.WriteProfileString("window", NULL, NULL));
    EXPECT_EQ(3u, m_app.GetProfileInt("window", "width", 3));

    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\MarivelTestKey");
}

TEST_F(AfxWinTest, IdleMessagesAreThoseThatMayChangeWhatIdleWorkDoes)
{
    struct
    {
        UINT message;
        LONG x;
        BOOL idle;
    } cases[] = {
        {WM_NULL, 0, TRUE},       {WM_TIMER, 0, TRUE},      {WM_KEYDOWN, 0, TRUE},
        {WM_PAINT, 0, FALSE},     {0x0118, 0, FALSE},       {WM_MOUSEMOVE, 10, TRUE},
        {WM_MOUSEMOVE, 10, FALSE},  // the cursor did not move
        {WM_MOUSEMOVE, 11, TRUE}, {WM_NCMOUSEMOVE, 11, TRUE},
    };
    for (const auto& c : cases) {
        MSG msg = {};
        msg.message = c.message;
        msg.pt.x = c.x;
        EXPECT_EQ(c.idle, m_app.IsIdleMessage(&msg)) << c.message << " at " << c.x;
    }
}

namespace {

// An application whose idle passes and exit are recorded, and which posts the
// next step of a script whenever an idle series ends.
class CScriptedApp : public CWinApp
{
public:
    CScriptedApp() : CWinApp("ScriptedApp") {}

    CEventLog log;
    std::vector<std::pair<LONG, UINT>> script;  // (idle count, message to post then)
    size_t next = 0;
    int exitCalls = 0;

    BOOL OnIdle(LONG count) override
    {
        log.push_back("idle " + std::to_string(count));
        const BOOL more = CWinApp::OnIdle(count);
        if (next < script.size() && script[next].first == count) {
            const UINT message = script[next++].second;
            if (message == WM_QUIT)
                ::PostQuitMessage(-1);
            else
                m_pMainWnd->PostMessage(message, 0, 0);
        }
        return more;
    }
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message >= WM_APP)
            log.push_back("message");
        return CWinApp::PreTranslateMessage(msg);
    }
    int ExitInstance() override
    {
        ++exitCalls;
        return CWinApp::ExitInstance();
    }
};

}  // namespace

TEST(AfxWinRunTest, RunLoopRunsIdleSeriesBetweenMessagesAndEndsWithExitInstance)
{
    CScriptedApp app;
    InitTestApp();
    DrainMessages();
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, "run"));
    app.m_pMainWnd = frame;

    // A message posted after count 1 ends that series at once; one posted at
    // the end of a series starts the next at count 0; WM_QUIT ends the loop
    // with the exit code through ExitInstance.
    app.script = {{1, WM_APP}, {2, WM_APP + 1}, {2, WM_QUIT}};
    EXPECT_EQ(-1, app.Run());
    EXPECT_EQ(1, app.exitCalls);
    const CEventLog expected = {"idle 0", "idle 1", "message",                    // series 1, cut short
                                "idle 0", "idle 1", "idle 2", "message",          // series 2
                                "idle 0", "idle 1", "idle 2"};                    // series 3, then WM_QUIT
    EXPECT_EQ(expected, app.log);

    app.m_pMainWnd = NULL;
    frame->DestroyWindow();
    DrainMessages();
}

TEST(AfxWinRunTest, DestroyingTheMainWindowEndsTheLoop)
{
    CScriptedApp app;
    InitTestApp();
    DrainMessages();
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(NULL, "main"));
    app.m_pMainWnd = frame;
    // WM_CLOSE on the main frame destroys it, which ends the loop with code 0.
    app.script = {{2, WM_CLOSE}};
    EXPECT_EQ(0, app.Run());
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(1, app.exitCalls);
    DrainMessages();
}

namespace {

UINT WorkerProc(LPVOID param)
{
    int* seen = (int*)param;
    seen[0] = AfxGetThread() != NULL;
    seen[1] = ::GetThreadPriority(::GetCurrentThread());
    return 42;
}

}  // namespace

TEST(AfxWinThreadTest, WorkerThreadsRunTheirProcedureWithTheirPriority)
{
    int seen[2] = {0, 0};
    CWinThread* thread = AfxBeginThread(&WorkerProc, seen, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, thread);
    thread->m_bAutoDelete = FALSE;  // kept so that its handle can be waited on
    thread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread->m_hThread, 10000));
    DWORD code = 0;
    ::GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(42u, code);
    EXPECT_EQ(1, seen[0]);  // the thread knows its own object
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, seen[1]);
    delete thread;
}

TEST(AfxWinMessageBoxTest, MessageBoxesGoThroughTheSeamWithTheApplicationsName)
{
    static std::string s_text, s_caption;
    static UINT s_type;
    PFN_MESSAGE_BOX previous = SetMessageBoxHandler([](HWND, const char* text, const char* caption, UINT type) {
        s_text = text ? text : "";
        s_caption = caption ? caption : "";
        s_type = type;
        return IDYES;
    });
    {
        CWinApp app("BoxApp");
        InitTestApp();
        EXPECT_EQ(IDYES, AfxMessageBox("question?", MB_YESNO));
        EXPECT_EQ("question?", s_text);
        EXPECT_EQ("BoxApp", s_caption);
        EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), s_type);
        EXPECT_EQ(IDYES, AfxMessageBox("stop", MB_OK | MB_ICONERROR));
        EXPECT_EQ((UINT)(MB_OK | MB_ICONERROR), s_type);
    }
    SetMessageBoxHandler(previous);
}
