#include "login/movie/MovieHost.h"

namespace {

class CDefaultMovieHost : public IMovieHost
{
public:
    CDefaultMovieHost() : m_pWindow(NULL) {}
    BOOL IsAppActive() override { return TRUE; }
    int GetMovieSetting() override { return 1; }
    CWnd* GetMovieWindow() override { return m_pWindow; }
    void SetMovieWindow(CWnd* window) override { m_pWindow = window; }
    void SetMultisampling(BOOL) override {}
    CWnd* GetFrameWindow() override { return AfxGetMainWnd(); }

private:
    CWnd* m_pWindow;
};

CDefaultMovieHost s_defaultHost;
IMovieHost* s_pHost = &s_defaultHost;

}  // namespace

IMovieHost* GetMovieHost() { return s_pHost; }

IMovieHost* SetMovieHost(IMovieHost* host)
{
    IMovieHost* previous = s_pHost;
    s_pHost = host != NULL ? host : &s_defaultHost;
    return previous;
}
