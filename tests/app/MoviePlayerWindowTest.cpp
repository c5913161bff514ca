// The "MoviePlayer" window class: a window without a playback is a plain
// window; with a stand-in playback, activation pauses and runs its graph once
// each, and a finished movie closes the window or, with the loop flag, starts
// again from the beginning.
#include "AppTestSupport.h"

#include "app/MoviePlayerWindow.h"

#include <dshow.h>

namespace {

std::vector<std::string> g_calls;

// The three graph interfaces the procedure drives, as recording stand-ins.
template <class I>
class CDispatchStandIn : public I
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        g_calls.push_back(m_name + ".Release");
        return --m_refs;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    explicit CDispatchStandIn(const char* name) : m_name(name), m_refs(1) {}
    std::string m_name;
    ULONG m_refs;
};

class CControlStandIn : public CDispatchStandIn<IMediaControl>
{
public:
    CControlStandIn() : CDispatchStandIn("control") {}
    HRESULT STDMETHODCALLTYPE Run() override { return Log("Run"); }
    HRESULT STDMETHODCALLTYPE Pause() override { return Log("Pause"); }
    HRESULT STDMETHODCALLTYPE Stop() override { return Log("Stop"); }
    HRESULT STDMETHODCALLTYPE GetState(LONG, OAFilterState*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RenderFile(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddSourceFilter(BSTR, IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_FilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_RegFilterCollection(IDispatch**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE StopWhenReady() override { return E_NOTIMPL; }

private:
    HRESULT Log(const char* call)
    {
        g_calls.push_back(std::string("control.") + call);
        return S_OK;
    }
};

class CEventsStandIn : public CDispatchStandIn<IMediaEventEx>
{
public:
    CEventsStandIn() : CDispatchStandIn("events") {}
    std::vector<long> pending;

    HRESULT STDMETHODCALLTYPE GetEventHandle(OAEVENT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetEvent(__LONG32* code, LONG_PTR* first, LONG_PTR* second, __LONG32) override
    {
        if (pending.empty())
            return E_ABORT;
        *code = pending.front();
        *first = *second = 0;
        pending.erase(pending.begin());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE WaitForCompletion(__LONG32, __LONG32*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CancelDefaultHandling(__LONG32) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RestoreDefaultHandling(__LONG32) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FreeEventParams(__LONG32 code, LONG_PTR, LONG_PTR) override
    {
        g_calls.push_back("events.Free " + std::to_string(code));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetNotifyWindow(OAHWND window, __LONG32, LONG_PTR) override
    {
        g_calls.push_back(window == 0 ? "events.SetNotifyWindow none" : "events.SetNotifyWindow");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetNotifyFlags(__LONG32) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetNotifyFlags(__LONG32*) override { return E_NOTIMPL; }
};

class CSeekingStandIn : public IMediaSeeking
{
public:
    CSeekingStandIn() : result(S_OK) {}
    HRESULT result;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        g_calls.push_back("seeking.Release");
        return 1;
    }
    HRESULT STDMETHODCALLTYPE GetCapabilities(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CheckCapabilities(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsFormatSupported(const GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsUsingTimeFormat(const GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDuration(LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStopPosition(LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetPositions(LONGLONG* current, DWORD currentFlags, LONGLONG* stop,
                                           DWORD stopFlags) override
    {
        char line[96];
        snprintf(line, sizeof(line), "seeking.SetPositions %lld %lu stop %s %lu",
                 current != NULL ? static_cast<long long>(*current) : -1LL, static_cast<unsigned long>(currentFlags),
                 stop != NULL ? "given" : "none", static_cast<unsigned long>(stopFlags));
        g_calls.push_back(line);
        return result;
    }
    HRESULT STDMETHODCALLTYPE GetPositions(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRate(double) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRate(double*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPreroll(LONGLONG*) override { return E_NOTIMPL; }
};

class CMoviePlayerWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        WNDCLASSA existing;
        if (!::GetClassInfoA(::GetModuleHandleA(NULL), kMovieWindowClassName, &existing)) {
            ASSERT_TRUE(RegisterMovieWindowClass(::GetModuleHandleA(NULL), NULL, NULL));
        }
        m_window = ::CreateWindowA(kMovieWindowClassName, "movie", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, NULL, NULL,
                                   ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(m_window != NULL);
        ZeroMemory(&m_playback, sizeof(m_playback));
        m_playback.owner = m_window;
        m_playback.playing = 1;
        m_playback.state = SMoviePlayback::kRunning;
        m_playback.control = &m_control;
        m_playback.events = &m_events;
        m_playback.seeking = &m_seeking;
    }
    void TearDown() override
    {
        if (::IsWindow(m_window)) {
            AttachMoviePlayback(m_window, NULL);
            ::DestroyWindow(m_window);
        }
        DrainMessages();
    }
    void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, m_window, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }

    HWND m_window = NULL;
    SMoviePlayback m_playback;
    CControlStandIn m_control;
    CEventsStandIn m_events;
    CSeekingStandIn m_seeking;
};

TEST_F(CMoviePlayerWindowTest, RegisteringTheClassTwiceFails)
{
    EXPECT_FALSE(RegisterMovieWindowClass(::GetModuleHandleA(NULL), NULL, NULL));
}

TEST_F(CMoviePlayerWindowTest, WithoutAPlaybackTheWindowIsAPlainWindow)
{
    ::SetWindowTextA(m_window, "plain");
    char text[16] = {};
    ::GetWindowTextA(m_window, text, sizeof(text));
    EXPECT_STREQ("plain", text);
    ::SendMessageA(m_window, WM_ACTIVATE, WA_INACTIVE, 0);
    ::SendMessageA(m_window, kMovieGraphNotifyMessage, 0, 0);
    ::SendMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(m_window)) << "the default processing of a close destroys the window";
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(CMoviePlayerWindowTest, ActivationPausesOnceAndRunsOnlyAPausedGraph)
{
    AttachMoviePlayback(m_window, &m_playback);
    ::SendMessageA(m_window, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(g_calls.empty()) << "activating a running playback does nothing";

    ::SendMessageA(m_window, WM_ACTIVATE, WA_INACTIVE, 0);
    ::SendMessageA(m_window, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(std::vector<std::string>({"control.Pause"}), g_calls);
    EXPECT_EQ(SMoviePlayback::kPaused, m_playback.state);

    g_calls.clear();
    ::SendMessageA(m_window, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_EQ(std::vector<std::string>({"control.Run"}), g_calls);
    EXPECT_EQ(SMoviePlayback::kRunning, m_playback.state);
}

TEST_F(CMoviePlayerWindowTest, AFinishedMovieWithTheLoopFlagStartsAgainAndKeepsItsWindow)
{
    m_playback.loop = TRUE;
    AttachMoviePlayback(m_window, &m_playback);
    m_events.pending = {EC_COMPLETE};
    ::SendMessageA(m_window, kMovieGraphNotifyMessage, 0, 0);
    Pump();
    char expected[64];
    snprintf(expected, sizeof(expected), "seeking.SetPositions 0 %lu stop none %lu",
             static_cast<unsigned long>(AM_SEEKING_AbsolutePositioning),
             static_cast<unsigned long>(AM_SEEKING_NoPositioning));
    EXPECT_EQ(std::vector<std::string>({"events.Free 1", expected}), g_calls);
    EXPECT_TRUE(::IsWindow(m_window));
    EXPECT_EQ(SMoviePlayback::kRunning, m_playback.state);

    // A graph that cannot seek is stopped and run again instead.
    g_calls.clear();
    m_seeking.result = E_FAIL;
    m_events.pending = {EC_COMPLETE};
    ::SendMessageA(m_window, kMovieGraphNotifyMessage, 0, 0);
    Pump();
    EXPECT_EQ(std::vector<std::string>({"events.Free 1", expected, "control.Stop", "control.Run"}), g_calls);
    EXPECT_TRUE(::IsWindow(m_window));
}

TEST_F(CMoviePlayerWindowTest, AFinishedMovieWithoutTheLoopFlagTearsThePlaybackAndItsWindowDown)
{
    AttachMoviePlayback(m_window, &m_playback);
    m_events.pending = {0x13 /* an event the window ignores */, EC_COMPLETE};
    ::SendMessageA(m_window, kMovieGraphNotifyMessage, 0, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(m_window));
    EXPECT_EQ(std::vector<std::string>({"events.Free 19", "events.Free 1", "control.Stop",
                                        "events.SetNotifyWindow none", "seeking.Release", "events.Release",
                                        "control.Release"}),
              g_calls);
    EXPECT_EQ(SMoviePlayback::kClosed, m_playback.state);
    EXPECT_EQ(0, m_playback.playing);
    EXPECT_TRUE(m_playback.closing);
    EXPECT_TRUE(m_playback.control == NULL && m_playback.events == NULL && m_playback.seeking == NULL);
}

TEST_F(CMoviePlayerWindowTest, AClickClosesThePlaybackOnlyWithTheClickToStopFlag)
{
    AttachMoviePlayback(m_window, &m_playback);
    ::SendMessageA(m_window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(::IsWindow(m_window));
    m_playback.clickToStop = TRUE;
    ::SendMessageA(m_window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(::IsWindow(m_window));
    EXPECT_EQ(SMoviePlayback::kClosed, m_playback.state);
}

TEST(ToWideStringTest, ConvertsTheWholeTextOrAnswersNull)
{
    WCHAR buffer[8];
    EXPECT_TRUE(ToWideString(NULL, "a", 8, CP_ACP) == NULL);
    EXPECT_TRUE(ToWideString(buffer, NULL, 8, CP_ACP) == NULL);
    EXPECT_EQ(buffer, ToWideString(buffer, "movie", 8, CP_ACP));
    EXPECT_STREQ(L"movie", buffer);
    EXPECT_TRUE(ToWideString(buffer, "far too long", 8, CP_ACP) == NULL);
}

}  // namespace
