// The end of the system-information report and of the connection as the
// application passes them on.
#include "StartupTestSupport.h"

#include "app/GameMainFrame.h"
#include "scenes/CoverPicture.h"

namespace {

LPARAM HeapLine(const wchar_t* text)
{
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    void* copy = ::HeapAlloc(::GetProcessHeap(), 0, bytes);
    memcpy(copy, text, bytes);
    return reinterpret_cast<LPARAM>(copy);
}

}  // namespace

TEST(SessionTest, TheReportsEndTellsTheReportWindowAndKeepsLinesOnlyOnSuccess)
{
    struct SCase
    {
        WPARAM kind;
        const char* windowCall;
        int linesLeft;
    };
    const SCase cases[] = {
        {1, "UpdateGMReportWindow(1)", 1},
        {2, "UpdateGMReportWindow(0)", 0},
    };
    for (const SCase& c : cases) {
        CTestMarivelApp app;
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        StandInLogClear();
        app.OnSystemReportMessage(0, HeapLine(L"CPU: test"));
        EXPECT_FALSE(app.IsSystemReportFinished());
        app.OnSystemReportMessage(c.kind, 0);
        EXPECT_EQ(std::vector<std::string>({c.windowCall}), StandInLog());
        EXPECT_EQ(c.linesLeft, static_cast<int>(app.GetReportLines().GetSize()));
        EXPECT_TRUE(app.IsSystemReportFinished());
    }
}

TEST(SessionTest, TheEndOfTheConnectionGoesToTheCoverPicture)
{
    CTestMarivelApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    app.OnDisconnected(3, 17);
    EXPECT_EQ(3, GetCoverPicture().GetDisconnectReason());
    EXPECT_EQ(17, GetCoverPicture().GetDisconnectCode());
    EXPECT_TRUE(GetCoverPicture().IsUp());
    GetCoverPicture().Release();
}

TEST(SessionTest, TheErrorSceneNeedsAWindowAndEndsTheConnection)
{
    CTestMarivelApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    app.m_nConnectionState = 3;
    app.m_dwPingInterval = 30000;
    app.GoToErrorScene();
    EXPECT_EQ(3, app.m_nConnectionState) << "nothing without the main window";

    CGameMainFrame* frame = new CGameMainFrame;
    ASSERT_TRUE(frame->Create(NULL, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
    app.m_pMainWnd = frame;
    app.GoToErrorScene();
    EXPECT_EQ(0, app.m_nConnectionState);
    EXPECT_EQ(0u, app.m_dwPingInterval);
    EXPECT_EQ(28, frame->GetPendingSceneId());
    EXPECT_EQ(0, frame->GetPendingParam());
    frame->DestroyWindow();
    app.m_pMainWnd = NULL;
    DrainMessages();
}
