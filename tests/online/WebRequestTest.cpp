// The application's web requests against the test peer's token service over
// HTTPS (the fixture trusts the peer's CA A in the Wine prefix) and its plain
// HTTP site: the worker, the routing of its messages through the main frame,
// and what the token exchange stores.
#include <winsock2.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/MMORPGBaseMainFrame.h"
#include "app/online/MMORPGBaseApp.h"
#include "net/HttpsRequest.h"
#include "net/TavrinOnlineGameBaseSocket.h"
#include "tests/net/PeerControl.h"
#include "tests/support/TestProductApp.h"

namespace
{
const char* const kWebProduct = "H21WebTest";
const char* const kWebLocalizeFile = "h21_web_localize.txt";
const UINT kMessage = CMMORPGBaseMainFrame::kWebRequestMessage;

class CIdleSocket : public CTavrinOnlineGameBaseSocket
{
public:
    int NotifyEvent(int, int, int, int, void*) override { return 0; }
};

class CWebTestApp : public CTestProductApp<CMMORPGBaseApp>
{
public:
    CWebTestApp() : CTestProductApp<CMMORPGBaseApp>(kWebProduct) {}
    CTavrinOnlineGameBaseSocket* GetSocket() override { return &socket; }
    const char* GetLocalizeFileName() override { return kWebLocalizeFile; }
    const char* GetFrameClassName() override { return "H21 Web Test Frame"; }
    const char* GetMutexName() override { return "H21 Web Test Mutex"; }

    CIdleSocket socket;

protected:
    int StartNetworkLibrary() override { return 0; }
};

class CWebFrame : public CMMORPGBaseMainFrame
{
public:
    BOOL InitEngine(int* error) override
    {
        *error = 0;
        return TRUE;
    }
};

std::string AppPath() { return std::string("Software\\Tavrin\\") + kWebProduct; }
std::string SpecialPath() { return AppPath() + "\\Special"; }

void SetSpecial(const char* name, const char* text)
{
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, SpecialPath().c_str(), 0, NULL, 0,
                                               KEY_ALL_ACCESS, NULL, &key, NULL));
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), (DWORD)strlen(text) + 1);
    ::RegCloseKey(key);
}

void DeleteAppValue(const char* name)
{
    HKEY key = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, AppPath().c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
}

void SetDword(const std::string& path, const char* name, DWORD value)
{
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, NULL, 0,
                                               KEY_ALL_ACCESS, NULL, &key, NULL));
    ::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    ::RegCloseKey(key);
}

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    fclose(f);
    return text;
}

// A number after "\"key\":" in the peer's ready file; 0 when missing.
int ReadyNumber(const std::string& ready, const char* key)
{
    const std::string pattern = std::string("\"") + key + "\": ";
    size_t at = ready.find(pattern);
    if (at == std::string::npos)
        return 0;
    return atoi(ready.c_str() + at + pattern.size());
}

// The peer's event lines about HTTP requests ("event":"http").
std::vector<std::string> HttpEvents(const std::string& transcriptPath)
{
    std::vector<std::string> out;
    const std::string all = ReadWholeFile(transcriptPath);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string line = all.substr(start, end - start);
        if (line.find("\"event\":\"http\"") != std::string::npos)
            out.push_back(line);
        start = end + 1;
    }
    return out;
}

// A one-shot HTTP/1.0 site on loopback that answers one request with a body
// the test makes (the peer serves only well-formed replies).
class COneReplySite
{
public:
    explicit COneReplySite(std::string body) : m_body(std::move(body)), m_listener(INVALID_SOCKET), m_thread(NULL)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof a;
        if (m_listener == INVALID_SOCKET || ::bind(m_listener, (sockaddr*)&a, sizeof a) != 0 ||
            ::listen(m_listener, 1) != 0 || ::getsockname(m_listener, (sockaddr*)&a, &size) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = ::CreateThread(NULL, 0, Serve, this, 0, NULL);
    }
    ~COneReplySite()
    {
        ::closesocket(m_listener);
        if (m_thread) {
            ::WaitForSingleObject(m_thread, 10000);
            ::CloseHandle(m_thread);
        }
    }
    int Port() const { return m_thread ? m_port : 0; }

private:
    static DWORD WINAPI Serve(LPVOID self)
    {
        COneReplySite* site = static_cast<COneReplySite*>(self);
        SOCKET s = ::accept(site->m_listener, NULL, NULL);
        if (s == INVALID_SOCKET)
            return 0;
        std::string head;
        char buffer[1024];
        while (head.find("\r\n\r\n") == std::string::npos) {
            const int n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            head.append(buffer, n);
        }
        const std::string reply = "HTTP/1.0 200 OK\r\nConnection: close\r\n\r\n" + site->m_body;
        for (size_t sent = 0; sent < reply.size();) {
            const int n = ::send(s, reply.data() + sent, (int)(reply.size() - sent), 0);
            if (n <= 0)
                break;
            sent += (size_t)n;
        }
        ::shutdown(s, SD_SEND);
        ::closesocket(s);
        return 0;
    }

    std::string m_body;
    SOCKET m_listener;
    HANDLE m_thread;
    int m_port = 0;
};

std::string ManyLines(int count)
{
    std::string body;
    for (int i = 0; i < count; ++i)
        body += "l\n";
    return body;
}

class WebRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, SpecialPath().c_str());
        DeleteAppValue("auth_test");
        CString path;
        MakeModulePath(kWebLocalizeFile, path);
        FILE* f = fopen(path, "wb");
        ASSERT_TRUE(f != NULL);
        fprintf(f, "949\n%s\n", kWebProduct);
        fclose(f);

        const char* ready = getenv("MRV_PEER_READY");
        ASSERT_TRUE(ready && *ready) << "MRV_PEER_READY is not set: run through ctest, whose fixture starts the peer";
        m_readyPath = HostPathToWindows(ready);
        const std::string text = ReadWholeFile(m_readyPath);
        m_httpsPort = ReadyNumber(text, "https");
        m_httpPort = ReadyNumber(text, "http");
        ASSERT_NE(0, m_httpsPort) << "the peer has no https listener: " << text;
        m_transcriptPath = m_readyPath.substr(0, m_readyPath.find_last_of('\\') + 1) + "peer.transcript.jsonl";
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();

        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        ASSERT_TRUE(m_app.InitInstance());
        m_frame = new CWebFrame;
        ASSERT_TRUE(m_frame->Create(NULL, "web frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 160, 120)));
        m_app.m_pMainWnd = m_frame;
    }

    void TearDown() override
    {
        m_app.ReleaseWebRequest(TRUE);
        m_app.CancelAllWebRequests();
        if (m_frame != NULL && m_frame->m_hWnd != NULL)
            m_frame->DestroyWindow();
        m_app.m_pMainWnd = NULL;
        Pump(0);
        m_app.ExitServices();
        AfxWinTerm();
        ::RegDeleteTreeA(HKEY_CURRENT_USER, SpecialPath().c_str());
        DeleteAppValue("auth_test");
    }

    // Dispatches the frame's messages until the current request has ended
    // (or was cancelled); false when it never did.
    bool WaitForAnswer(int passes = 3000)
    {
        for (int i = 0; i < passes; ++i) {
            Pump(0);
            if (m_app.IsWebRequestAnswered() || m_app.IsWebRequestClosed())
                return true;
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_POSTMESSAGE);
        }
        return false;
    }

    static void Pump(int)
    {
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }

    CString Bearer() const { return CString("Authorization: Bearer TESTTOKEN"); }

    CString HostOf(int port) const
    {
        CString host;
        host.Format("127.0.0.1:%d", port);
        return host;
    }

    CWebTestApp m_app;
    CWebFrame* m_frame = NULL;
    CPeerControl m_peer;
    std::string m_readyPath, m_transcriptPath;
    int m_httpsPort = 0, m_httpPort = 0;
};
}  // namespace

TEST_F(WebRequestTest, TokenHostsComeFromTheSettings)
{
    CString host;
    m_app.GetTokenServiceHost(host);
    EXPECT_STREQ("127.0.0.1:9443", host);
    SetSpecial("TokenHost", "live.test:1");
    SetSpecial("TokenTestHost", "test.test:2");
    m_app.GetTokenServiceHost(host);
    EXPECT_STREQ("live.test:1", host);
    // "auth_test" is a value of the application's own key, not of "Special".
    SetDword(SpecialPath(), "auth_test", 1);
    m_app.GetTokenServiceHost(host);
    EXPECT_STREQ("live.test:1", host);
    SetDword(AppPath(), "auth_test", 1);
    m_app.GetTokenServiceHost(host);
    EXPECT_STREQ("test.test:2", host);
    SetSpecial("TokenTestHost", "");
    m_app.GetTokenServiceHost(host);
    EXPECT_STREQ("127.0.0.1:9443", host);
    SetDword(AppPath(), "auth_test", 0);
    m_app.GetTokenServiceHost(host);
    EXPECT_STREQ("live.test:1", host);
}

TEST_F(WebRequestTest, TokenExchangeStoresTheTokensSealed)
{
    // "auth_test" picks the test host, which the override points at the peer;
    // the live host is left unreachable.
    SetSpecial("TokenHost", "127.0.0.1:1");
    SetSpecial("TokenTestHost", HostOf(m_httpsPort));
    SetDword(AppPath(), "auth_test", 1);
    const size_t before = HttpEvents(m_transcriptPath).size();

    ASSERT_EQ(1, m_app.RequestTokenExchange(Bearer()));
    EXPECT_EQ(-1, m_app.GetWebResult());
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(0, m_app.GetWebRequest()->GetState());
    EXPECT_EQ(0, m_app.GetWebResult());
    ASSERT_EQ(1, m_app.GetWebRequest()->GetLines().GetSize());

    CString text;
    m_app.GetAccessToken(text);
    EXPECT_STREQ("AT1", text);
    m_app.GetRefreshToken(text);
    EXPECT_STREQ("RT1", text);
    m_app.GetAccountName(text);
    EXPECT_STREQ("tester", text);
    EXPECT_EQ(30, m_app.GetTokenAge());
    EXPECT_TRUE(m_app.IsTokenObtained());

    const std::vector<std::string> events = HttpEvents(m_transcriptPath);
    ASSERT_EQ(before + 1, events.size());
    const std::string& e = events.back();
    EXPECT_NE(std::string::npos, e.find("\"method\":\"POST\"")) << e;
    EXPECT_NE(std::string::npos, e.find("\"path\":\"/api/v1/secured/tokens/exchange/MRV\"")) << e;
    EXPECT_NE(std::string::npos, e.find("\"authorization\":\"Bearer TESTTOKEN\"")) << e;
    EXPECT_NE(std::string::npos, e.find("\"body_length\":0")) << e;
    EXPECT_NE(std::string::npos, e.find("\"status\":200")) << e;
}

TEST_F(WebRequestTest, RefusedTokenAndUntrustedCertificate)
{
    SetSpecial("TokenHost", HostOf(m_httpsPort));

    ASSERT_TRUE(m_peer.Command("fault token-refused:once"));
    ASSERT_EQ(1, m_app.RequestTokenExchange(Bearer()));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(-152, m_app.GetWebResult());
    EXPECT_EQ(-152, m_app.GetWebResultDetail());
    EXPECT_FALSE(m_app.IsTokenObtained());

    // A certificate the prefix does not trust fails the send.
    ASSERT_TRUE(m_peer.Command("fault token-untrusted:once"));
    ASSERT_EQ(1, m_app.RequestTokenExchange(Bearer()));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(CHttpsRequest::kKindSend, m_app.GetWebRequest()->GetState());
    EXPECT_EQ(-150, m_app.GetWebResult());
    EXPECT_NE(0, m_app.GetWebResultDetail());
    EXPECT_FALSE(m_app.IsTokenObtained());
}

TEST_F(WebRequestTest, WorkerOutcomes)
{
    // An ftp address or no address at all starts nothing.
    CCallHttpsRequest refused;
    refused.Init(m_frame->m_hWnd, kMessage, NULL);
    EXPECT_FALSE(refused.Start("ftp://127.0.0.1/x", ""));
    EXPECT_FALSE(refused.Start("not a url", ""));
    EXPECT_TRUE(refused.IsFinished());

    // The plain site answers 404 with an empty body to a POST: no line, kind 0.
    ASSERT_TRUE(m_app.CreateWebRequest(CMMORPGBaseApp::kWebParserNone));
    CString url;
    url.Format("http://127.0.0.1:%d/repair.lst", m_httpPort);
    ASSERT_TRUE(m_app.GetWebRequest()->Start(url, ""));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(0, m_app.GetWebRequest()->GetState());
    EXPECT_EQ(0, m_app.GetWebRequest()->GetLines().GetSize());
    EXPECT_EQ(0, m_app.GetWebResult());

    // Nothing listens: the send fails with the WinInet error.
    ASSERT_TRUE(m_app.CreateWebRequest(CMMORPGBaseApp::kWebParserNone));
    ASSERT_TRUE(m_app.GetWebRequest()->Start("https://127.0.0.1:1/x", ""));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(m_app.IsWebRequestAnswered());
    EXPECT_EQ(CHttpsRequest::kKindSend, m_app.GetWebRequest()->GetState());
    EXPECT_EQ(-150, m_app.GetWebResult());
    EXPECT_NE(0, m_app.GetWebResultDetail());

    // A cancel at once: kind 7 twice, the result stays pending, no callback.
    ASSERT_TRUE(m_app.CreateWebRequest(CMMORPGBaseApp::kWebParserToken));
    url.Format("https://127.0.0.1:%d/api/v1/secured/tokens/exchange/MRV", m_httpsPort);
    m_app.GetWebRequest()->Cancel();
    ASSERT_TRUE(m_app.GetWebRequest()->Start(url, Bearer()));
    m_app.GetWebRequest()->Cancel();
    m_app.GetWebRequest()->Cancel();
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_TRUE(m_app.IsWebRequestClosed());
    EXPECT_FALSE(m_app.IsWebRequestAnswered());
    for (int i = 0; i < 50 && !m_app.GetWebRequest()->IsFinished(); ++i)
        ::Sleep(10), Pump(0);
    Pump(0);
    EXPECT_TRUE(m_app.IsWebRequestClosed());
    EXPECT_EQ(-1, m_app.GetWebResult());
    EXPECT_EQ(-1, m_app.GetWebResultDetail());
}

TEST_F(WebRequestTest, RepliesOfAReplacedRequestAreDropped)
{
    SetSpecial("TokenHost", HostOf(m_httpsPort));
    ASSERT_EQ(1, m_app.RequestTokenExchange(Bearer()));
    CCallHttpsRequest* first = m_app.GetWebRequest();
    while (!first->IsFinished())
        ::Sleep(5);
    // The first request's messages are still queued when a second one starts:
    // the first goes, and its messages find no taker.
    ASSERT_TRUE(m_app.CreateWebRequest(CMMORPGBaseApp::kWebParserNone));
    EXPECT_EQ(0, m_app.GetParkedWebRequestCount());
    ASSERT_TRUE(m_app.GetWebRequest()->Start("https://127.0.0.1:1/x", ""));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(0, m_app.GetWebRequest()->GetLines().GetSize());
    EXPECT_EQ(CHttpsRequest::kKindSend, m_app.GetWebRequest()->GetState());
    EXPECT_FALSE(m_app.IsTokenObtained());

    // A request still running when it is replaced is parked, and purged by the
    // network service once its worker has ended.
    ASSERT_EQ(1, m_app.RequestTokenExchange(Bearer()));
    ASSERT_TRUE(m_app.CreateWebRequest(CMMORPGBaseApp::kWebParserNone));
    // (The request before it may still be parked too: its thread posts its
    // last message a moment before it ends.)
    EXPECT_GE(m_app.GetParkedWebRequestCount(), 1);
    for (int i = 0; i < 500 && m_app.GetParkedWebRequestCount() > 0; ++i) {
        ::Sleep(10);
        Pump(0);
        m_app.PurgeWebRequests();
    }
    EXPECT_EQ(0, m_app.GetParkedWebRequestCount());
    EXPECT_FALSE(m_app.IsTokenObtained());
}

TEST_F(WebRequestTest, ReplyLinesAndTheirLimits)
{
    const struct {
        std::string body;
        int kind;
        int lines;
    } rows[] = {
        {"a\r\nb\rc\n\nlast", 0, 4},
        {ManyLines(CHttpsRequest::kMaxLines), 0, CHttpsRequest::kMaxLines},
        {ManyLines(CHttpsRequest::kMaxLines + 1), CHttpsRequest::kKindRead, CHttpsRequest::kMaxLines},
        {std::string(CHttpsRequest::kMaxLineBytes, 'x') + "\n", 0, 1},
        {"first\n" + std::string(CHttpsRequest::kMaxLineBytes + 1, 'x') + "\n", CHttpsRequest::kKindRead, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.body.substr(0, 20));
        COneReplySite site(r.body);
        ASSERT_NE(0, site.Port());
        CString url;
        url.Format("http://127.0.0.1:%d/lines", site.Port());
        ASSERT_TRUE(m_app.CreateWebRequest(CMMORPGBaseApp::kWebParserNone));
        ASSERT_TRUE(m_app.GetWebRequest()->Start(url, ""));
        ASSERT_TRUE(WaitForAnswer());
        EXPECT_EQ(r.kind, m_app.GetWebRequest()->GetState());
        const CStringArray& lines = m_app.GetWebRequest()->GetLines();
        ASSERT_EQ(r.lines, lines.GetSize());
        if (r.kind == 0 && r.lines == 4) {
            EXPECT_STREQ("a", lines[0]);
            EXPECT_STREQ("bc", lines[1]);
            EXPECT_STREQ("", lines[2]);
            EXPECT_STREQ("last", lines[3]);
        }
        if (r.kind == CHttpsRequest::kKindRead) {
            EXPECT_EQ(-152, m_app.GetWebResult());
        }
        m_app.ReleaseWebRequest(TRUE);
    }
}

TEST_F(WebRequestTest, AccountListKeepsOnlyThisClientsPlayers)
{
    SetDword(SpecialPath(), "HTTP", 1);
    EXPECT_EQ(-201, m_app.RequestAccountList("id", "pw", "", ""));
    const char* header = "0 1 20240131235959+0900 0 0\n";
    // Field 2 is the service code: 170A71 is this client's.
    const char* ours = "1,170A71,,0,,1,0,20240131235959,,,,,,,A,,,,,,,,\n";
    const char* other = "2,2,,0,,1,0,20240131235959,,,,,,,B,,,,,,,,\n";
    const struct {
        std::string body;
        int listed;
        int full;
    } rows[] = {
        {std::string(header) + other + ours + "\n1,1,0,Hi\n", 2, 2},
        {std::string(header) + other, 0, 1},
    };
    for (const auto& r : rows) {
        COneReplySite site(r.body);
        CString address;
        address.Format("127.0.0.1:%d/auth", site.Port());
        m_app.SetServiceAddress(address);
        ASSERT_EQ(1, m_app.RequestAccountList("id", "pw", "", ""));
        ASSERT_TRUE(WaitForAnswer());
        EXPECT_EQ(0, m_app.GetWebResult());
        EXPECT_EQ(r.listed, m_app.GetAccountList().GetSize());
        EXPECT_EQ(r.full, m_app.GetFullAccountList().GetSize());
    }
    EXPECT_EQ(0, m_app.GetAccountListExtra());
    EXPECT_EQ(-200, m_app.RequestAccountList("", "pw", "", ""));
}

TEST_F(WebRequestTest, AddressFileLastUsefulLineWins)
{
    CString path;
    MakeModulePath("h21_auth_cmd.txt", path);
    FILE* f = fopen(path, "wb");
    ASSERT_TRUE(f != NULL);
    fputs("  first.example/a  \r\n\r\n  second.example/b \r\n# comment\r\n// note\r\n\r\n", f);
    fclose(f);
    CString address;
    EXPECT_FALSE(m_app.LoadAuthCommandFile(address));
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, (SpecialPath() + "\\AUTH").c_str(), 0, NULL, 0,
                                               KEY_ALL_ACCESS, NULL, &key, NULL));
    ::RegCloseKey(key);
    EXPECT_FALSE(m_app.LoadAuthCommandFile(address));
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, (SpecialPath() + "\\AUTH").c_str(), 0, NULL, 0,
                                               KEY_ALL_ACCESS, NULL, &key, NULL));
    ::RegSetValueExA(key, "Cmd", 0, REG_SZ, reinterpret_cast<const BYTE*>((LPCSTR)path), path.GetLength() + 1);
    EXPECT_TRUE(m_app.LoadAuthCommandFile(address));
    EXPECT_STREQ("second.example/b", address);
    const DWORD off = 0;
    ::RegSetValueExA(key, "Enable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    EXPECT_FALSE(m_app.LoadAuthCommandFile(address));
    ::RegCloseKey(key);
    ::DeleteFileA(path);
}
