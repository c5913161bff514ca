// One HTTPS token exchange as the client makes it (worker thread, TLS
// handshake with the test CA, POST, reply lines posted to a window, reply
// read), next to its anchor measured in the same run against the same peer:
// one plain HTTP GET of a published file through the same framework classes
// on the calling thread. Run by bench_web.py, which starts the peer and
// trusts its CA first: web_exchange_bench HTTPS_PORT HTTP_PORT.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "net/HttpsRequest.h"
#include "platform/afx/AfxInet.h"
#include "world/HttpVelstraCommand.h"

namespace
{
const UINT kMessage = 0x8201;
const int kRounds = 30;
const char kTokenPath[] = "/api/v1/secured/tokens/exchange/MRV";
const char kFilePath[] = "/files/data/readme.txt";

class CNoSink : public ITokenReplySink
{
public:
    void SetTokenAge(int) override {}
    void SetRefreshToken(const char*) override {}
    void SetAccessToken(const char* t) override { m_ok = t[0] != 0; }
    void SetAccountName(const char*) override {}
    void SetTokenObtained(BOOL) override {}
    bool m_ok = false;
};

CCallHttpsRequest* g_current = NULL;

LRESULT CALLBACK BenchWndProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == kMessage) {
        if (g_current)
            g_current->OnMessage(w, l);
        else
            CCallHttpsRequest::FreeMessage(l);
        return 0;
    }
    return ::DefWindowProcA(window, message, w, l);
}

// One exchange; the reply's byte count, or -1 on failure.
int TokenExchange(HWND window, const CString& url)
{
    CCallHttpsRequest request;
    request.Init(window, kMessage, NULL);
    g_current = &request;
    if (!request.Start(url, "Authorization: Bearer TESTTOKEN")) {
        g_current = NULL;
        return -1;
    }
    MSG msg;
    while (!request.IsDone() && ::GetMessageA(&msg, NULL, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    request.Stop(TRUE);
    g_current = NULL;
    CNoSink sink;
    if (request.GetState() != 0 || CHttpVelstraCommand::ParseTokenReply(request.GetLines(), sink, NULL) != 0 ||
        !sink.m_ok)
        return -1;
    return request.GetLines()[0].GetLength();
}

// One plain GET, read line by line as the worker reads; bytes, or -1.
int PlainGet(int port)
{
    CInternetSession session;
    CHttpConnection* connection = session.GetHttpConnection("127.0.0.1", (INTERNET_PORT)port);
    if (!connection)
        return -1;
    int bytes = -1;
    CHttpFile* file = connection->OpenRequest(HTTP_VERB_GET, kFilePath, NULL, 1, NULL, NULL,
                                              INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE);
    if (file && file->SendRequest()) {
        bytes = 0;
        CString line;
        while (file->ReadString(line))
            bytes += line.GetLength() + 1;
    }
    delete file;
    delete connection;
    return bytes;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: web_exchange_bench HTTPS_PORT HTTP_PORT (bench_web.py starts the peer)\n");
        return 2;
    }
    const int httpsPort = atoi(argv[1]), httpPort = atoi(argv[2]);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchWndProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "WebBench";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowA("WebBench", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    CString url;
    url.Format("https://127.0.0.1:%d%s", httpsPort, kTokenPath);

    // Warm-up: the first of each pays for loading the libraries.
    const int tokenBytes = TokenExchange(window, url);
    const int getBytes = PlainGet(httpPort);
    if (tokenBytes < 0 || getBytes < 0) {
        fprintf(stderr, "web_exchange_bench: the peer did not answer (token %d, get %d)\n", tokenBytes, getBytes);
        return 1;
    }
    std::vector<double> token, get;
    for (int i = 0; i < kRounds; ++i) {
        double t0 = NowMs();
        if (TokenExchange(window, url) < 0)
            return 1;
        token.push_back(NowMs() - t0);
        t0 = NowMs();
        if (PlainGet(httpPort) < 0)
            return 1;
        get.push_back(NowMs() - t0);
    }
    const double tokenMs = Median(token), getMs = Median(get);
    printf("HTTPS token exchange (worker, TLS, parse) %4d B  %8.2f ms median of %d\n", tokenBytes, tokenMs, kRounds);
    printf("anchor: plain HTTP GET, same peer         %4d B  %8.2f ms median of %d\n", getBytes, getMs, kRounds);
    printf("ratio token exchange / plain GET: %.2f\n", tokenMs / getMs);
    ::DestroyWindow(window);
    return 0;
}
