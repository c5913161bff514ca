#include "login/movie/MvMoviePlayWnd.h"

#include "engine/device/DX3DDevice.h"
#include "login/movie/MovieHost.h"
#include "sound/SoundManager.h"

namespace {

const char kAudioRendererPrefix[] = "DirectSound: ";
const UINT kMovieClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;

CMoviePlaybackSeam s_graphPlayback;
CMoviePlaybackSeam* s_pPlayback = &s_graphPlayback;

BOOL IsZeroGuid(const GUID& guid)
{
    static const GUID kZero = {};
    return memcmp(&guid, &kZero, sizeof(guid)) == 0;
}

// Resets the application's device so that the new multisampling choice
// takes effect.
void ResetDeviceWithMultisampling(BOOL on)
{
    GetMovieHost()->SetMultisampling(on);
    if (C3DDevice* device = GetCurrent3DDevice())
        device->Reset(FALSE);
}

}  // namespace

HRESULT CMoviePlaybackSeam::Play(CMvMoviePlayWnd* window, LPCSTR path, IDirect3DDevice9* device,
                                 LPCSTR audioRenderer)
{
    return window->PlayGraph(path, device, audioRenderer);
}

CMoviePlaybackSeam* GetMoviePlaybackSeam() { return s_pPlayback; }

CMoviePlaybackSeam* SetMoviePlaybackSeam(CMoviePlaybackSeam* seam)
{
    CMoviePlaybackSeam* previous = s_pPlayback;
    s_pPlayback = seam != NULL ? seam : &s_graphPlayback;
    return previous;
}

BEGIN_MESSAGE_MAP(CMvMoviePlayWnd, CDShowPlayWnd)
    ON_MESSAGE(WM_KEYDOWN, OnSkipInput)
    ON_MESSAGE(WM_LBUTTONDOWN, OnSkipInput)
    ON_MESSAGE(WM_RBUTTONDOWN, OnSkipInput)
    ON_MESSAGE(WM_MBUTTONDOWN, OnSkipInput)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMvMoviePlayWnd::CMvMoviePlayWnd() : m_bSkippable(TRUE), m_bSkipped(FALSE), m_fNoSkipTime(0.0f) {}

CMvMoviePlayWnd::~CMvMoviePlayWnd() {}

BOOL CMvMoviePlayWnd::Play(LPCSTR path, BOOL skippable, float noSkipSeconds)
{
    CSoundManager& sound = GetSoundManager();
    sound.StopBgm(0);
    m_bSkippable = skippable;
    m_bSkipped = FALSE;
    m_fNoSkipTime = noSkipSeconds;

    // The movie's sound goes where the game's sound goes.
    CString audioRenderer;
    if (!IsZeroGuid(sound.GetDeviceGuid()))
        audioRenderer = CString(kAudioRendererPrefix) + sound.GetDeviceDescription();

    C3DDevice* device = GetCurrent3DDevice();
    IDirect3DDevice9* direct3d = device != NULL ? device->GetD3DDevice() : NULL;
    return GetMoviePlaybackSeam()->Play(this, path, direct3d, audioRenderer) >= 0;
}

void CMvMoviePlayWnd::TickNoSkipTime(float seconds)
{
    if (m_fNoSkipTime > 0.0f)
        m_fNoSkipTime = std::max(0.0f, m_fNoSkipTime - seconds);
}

void CMvMoviePlayWnd::OnPlaybackStarted(int videoWidth, int videoHeight)
{
    m_nPlayState = PLAYSTATE_RUNNING;
    m_nVideoWidth = videoWidth;
    m_nVideoHeight = videoHeight;
}

BOOL CMvMoviePlayWnd::GetVideoRect(RECT* out)
{
    if (out == NULL)
        return FALSE;
    RECT client = {0, 0, 0, 0};
    if (m_hWnd != NULL)
        GetClientRect(&client);
    *out = client;
    const int cw = client.right;
    const int ch = client.bottom;
    const int vw = m_nVideoWidth;
    const int vh = m_nVideoHeight;
    // Until the graph reports a size there is no ratio to keep.
    if (vw <= 0 || vh <= 0)
        return TRUE;
    int w = cw;
    int h = vh * cw / vw;
    if (h > ch) {
        h = ch;
        w = vw * ch / vh;
    }
    const int left = (cw - w) / 2;
    const int top = (ch - h) / 2;
    ::SetRect(out, left, top, left + w, top + h);
    return TRUE;
}

BOOL CMvMoviePlayWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CDShowPlayWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~WS_BORDER;
    cs.lpszClass = AfxRegisterWndClass(kMovieClassStyle, NULL, NULL, NULL);
    return TRUE;
}

LRESULT CMvMoviePlayWnd::OnSkipInput(WPARAM, LPARAM)
{
    if (m_bSkippable && m_fNoSkipTime <= 0.0f && IsPlaying()) {
        Stop();
        m_bSkipped = TRUE;
    }
    return 0;
}

int CMvMoviePlayWnd::OnCreate(LPCREATESTRUCT)
{
    ResetDeviceWithMultisampling(FALSE);
    return static_cast<int>(Default());
}

void CMvMoviePlayWnd::OnDestroy()
{
    // The renderer holds a default-pool surface and the back buffer while the
    // graph lives: a reset succeeds only once the graph is gone.
    Stop();
    ResetDeviceWithMultisampling(TRUE);
    CDShowPlayWnd::OnDestroy();
}
