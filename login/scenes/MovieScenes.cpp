#include "login/scenes/MovieScenes.h"

#include "data/DataFileNames.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "login/movie/MovieHost.h"
#include "login/movie/MvMoviePlayWnd.h"

IMPLEMENT_DYNAMIC(CBaseMovieScene, CPrepareScene)
IMPLEMENT_DYNCREATE(CCreditMovieScene, CBaseMovieScene)
IMPLEMENT_DYNCREATE(COpeningMovieScene, CBaseMovieScene)
IMPLEMENT_DYNAMIC(CCompanyLogoMovieScene, CBaseMovieScene)
IMPLEMENT_DYNCREATE(CLogoMovieScene, CCompanyLogoMovieScene)

namespace {

const SMovieParam kLogoMovies[] = {
    {106, 0, 0, 0.0f},
    {107, 0, 0, 0.0f},
    {108, 0, 0, 0.0f},
};
const SMovieParam kOpeningMovie = {109, 0, 1, 0.0f};
const SMovieParam kCreditMovie = {110, 0, 1, 0.0f};

const int kOpeningNextScene = 3;
const int kCreditNextScene = 5;
const int kLogoNextScene = 2;

// Child, visible, clipping its children.
const DWORD kMovieWindowStyle = 0x52000000;
const UINT kMovieWindowId = 0xE900;

// States of the one-movie scenes after playing.
enum
{
    kSingleClose = 8,
    kSingleWaitDevice = 9,
    kSingleRequest = 10,
    kSingleDone = 11,
};

// States of the list scene after playing.
enum
{
    kListClose = 7,
    kListWaitDevice = 8,
    kListFinishing = 9,
    kListFinished = 10,
};

// Holds the renderer's lock while a graph of ours runs, so that the device
// is never tested while the streaming thread presents.
class CRendererLock
{
public:
    explicit CRendererLock(CMvMoviePlayWnd* window)
        : m_pWindow(window), m_bLocked(window != NULL && window->LockRenderer())
    {
    }
    ~CRendererLock()
    {
        if (m_bLocked)
            m_pWindow->UnlockRenderer();
    }

private:
    CMvMoviePlayWnd* m_pWindow;
    BOOL m_bLocked;
};

HRESULT TestCooperativeLevel(C3DDevice* device)
{
    IDirect3DDevice9* direct3d = device != NULL ? device->GetD3DDevice() : NULL;
    return direct3d != NULL ? GetDeviceSeam()->TestCooperativeLevel(direct3d) : S_OK;
}

}  // namespace

// ---------------------------------------------------------------------------
// The base.

CBaseMovieScene::CBaseMovieScene() : m_pMovieWnd(NULL), m_pDevice(NULL) {}

CBaseMovieScene::~CBaseMovieScene() { ReleaseMovieWindow(); }

BOOL CBaseMovieScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    if (!CPrepareScene::Create(device, frame, param))
        return FALSE;
    m_pDevice = device;
    m_pMovieWnd = new CMvMoviePlayWnd;
    m_pMovieWnd->SetSkippable(TRUE);

    CWnd* parent = GetMovieHost()->GetFrameWindow();
    RECT client = {0, 0, 0, 0};
    if (parent != NULL && parent->GetSafeHwnd() != NULL)
        parent->GetClientRect(&client);
    if (parent == NULL || !m_pMovieWnd->Create(NULL, NULL, kMovieWindowStyle, client, parent, kMovieWindowId, NULL)) {
        delete m_pMovieWnd;
        m_pMovieWnd = NULL;
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseMovieScene::Destroy()
{
    // A scene destroyed before its finishing state takes its window along.
    ReleaseMovieWindow();
    return CPrepareScene::Destroy();
}

void CBaseMovieScene::Enter(int)
{
    CPrepareScene::Enter(0);
    SetBackgroundKind(kBackgroundNone);
}

void CBaseMovieScene::Leave()
{
    CBaseScene::Leave();
    // No movie window outlives the scene that made it current.
    ReleaseMovieWindow();
    GetMovieHost()->SetMovieWindow(NULL);
}

BOOL CBaseMovieScene::Update(float seconds)
{
    if (m_pMovieWnd != NULL)
        m_pMovieWnd->TickNoSkipTime(seconds);
    return CPrepareScene::Update(seconds);
}

BOOL CBaseMovieScene::Render(C3DDevice*) { return TRUE; }

void CBaseMovieScene::OnWindowModeChanged(int width, int height) { CPrepareScene::OnWindowModeChanged(width, height); }

C3DDevice* CBaseMovieScene::GetDevice() const { return m_pDevice != NULL ? m_pDevice : GetCurrent3DDevice(); }

BOOL CBaseMovieScene::IsFrameIconic() const
{
    CWnd* frame = GetMovieHost()->GetFrameWindow();
    return frame != NULL && frame->GetSafeHwnd() != NULL && frame->IsIconic();
}

BOOL CBaseMovieScene::CanPlayMovie()
{
    C3DDevice* device = GetDevice();
    if (device == NULL || device->GetD3DDevice() == NULL)
        return TRUE;
    if (device->IsMinimized())
        return FALSE;
    if (!GetMovieHost()->IsAppActive() && !device->IsWindowed())
        return FALSE;
    HRESULT hr;
    {
        CRendererLock lock(m_pMovieWnd);
        hr = TestCooperativeLevel(device);
    }
    if (hr >= 0)
        return TRUE;
    if (hr == D3DERR_DEVICELOST)
        return FALSE;
    if (hr == D3DERR_DEVICENOTRESET)
        return device->Reset(FALSE);
    return TRUE;
}

BOOL CBaseMovieScene::KeepPlaying()
{
    if (m_pMovieWnd == NULL || !m_pMovieWnd->IsPlaying())
        return FALSE;
    C3DDevice* device = GetDevice();
    HRESULT hr;
    {
        CRendererLock lock(m_pMovieWnd);
        hr = TestCooperativeLevel(device);
    }
    if (hr < 0) {
        m_pMovieWnd->Stop();
        return FALSE;
    }
    if (GetMovieHost()->IsAppActive()) {
        m_pMovieWnd->SetMute(device != NULL && device->GetD3DDevice() != NULL && device->IsMinimized());
        return TRUE;
    }
    if (device == NULL || device->IsWindowed()) {
        m_pMovieWnd->SetMute(TRUE);
        return TRUE;
    }
    m_pMovieWnd->Stop();
    return FALSE;
}

BOOL CBaseMovieScene::PlayMovie(const SMovieParam& movie)
{
    if (m_pMovieWnd == NULL)
        return FALSE;
    CString path;
    if (!GetDataFileName(movie.dataFileIndex, path))
        return FALSE;
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return FALSE;
    const BOOL active = GetMovieHost()->IsAppActive();
    m_pMovieWnd->SetVolume(movie.volume);
    m_pMovieWnd->SetMute(!active);
    if (!m_pMovieWnd->Play(path, movie.skippable, movie.noSkipSeconds))
        return FALSE;
    if (active)
        m_pMovieWnd->SetFocus();
    return TRUE;
}

void CBaseMovieScene::DestroyMovieWindow()
{
    if (m_pMovieWnd == NULL)
        return;
    if (m_pMovieWnd->GetSafeHwnd() != NULL)
        m_pMovieWnd->DestroyWindow();
    delete m_pMovieWnd;
    m_pMovieWnd = NULL;
}

void CBaseMovieScene::ReleaseMovieWindow()
{
    if (m_pMovieWnd == NULL)
        return;
    IMovieHost* host = GetMovieHost();
    if (host->GetMovieWindow() == m_pMovieWnd)
        host->SetMovieWindow(NULL);
    DestroyMovieWindow();
}

void CBaseMovieScene::UpdateSingleMovie(const SMovieParam& movie, int nextScene, DWORD* played)
{
    switch (m_nSceneState) {
    case kStateStart:
        if (GetMovieHost()->GetMovieSetting() == 0) {
            m_nSceneState = kSingleClose;
            return;
        }
        m_nSceneState = kStateWindow;
        // The window is taken in the same frame.
        [[fallthrough]];
    case kStateWindow:
        if (m_pMovieWnd != NULL) {
            GetMovieHost()->SetMovieWindow(m_pMovieWnd);
            *played = 0;
            m_nSceneState = kStateReady;
        } else {
            m_nSceneState = kSingleRequest;
        }
        return;
    case kStateReady:
        *played = 0;
        m_nSceneState = kStatePlaying;
        return;
    case kStatePlaying:
        if (KeepPlaying())
            return;
        if (m_pMovieWnd == NULL || m_pMovieWnd->IsSkipped() || *played > 0) {
            m_nSceneState = kSingleClose;
            return;
        }
        if (CanPlayMovie() && !IsFrameIconic()) {
            // A movie that cannot start counts as played.
            PlayMovie(movie);
            ++*played;
        }
        return;
    case kSingleClose:
        GetMovieHost()->SetMovieWindow(NULL);
        DestroyMovieWindow();
        m_nSceneState = CanPlayMovie() ? kSingleRequest : kSingleWaitDevice;
        return;
    case kSingleWaitDevice:
        if (CanPlayMovie())
            m_nSceneState = kSingleRequest;
        return;
    case kSingleRequest:
        RequestSceneChange(nextScene, 0);
        m_nSceneState = kSingleDone;
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------
// The opening and the credits: one movie each. Neither runs the base's
// update, so the no-skip time stays as Play set it.

CCreditMovieScene::CCreditMovieScene() : m_nPlayed(0) {}

BOOL CCreditMovieScene::Update(float)
{
    UpdateSingleMovie(kCreditMovie, kCreditNextScene, &m_nPlayed);
    return TRUE;
}

COpeningMovieScene::COpeningMovieScene() : m_nPlayed(0) {}

BOOL COpeningMovieScene::Update(float)
{
    UpdateSingleMovie(kOpeningMovie, kOpeningNextScene, &m_nPlayed);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The list of movies.

CCompanyLogoMovieScene::CCompanyLogoMovieScene() : m_nListIndex(0), m_nListCount(0), m_pList(NULL) {}

BOOL CCompanyLogoMovieScene::Update(float seconds)
{
    switch (m_nSceneState) {
    case kStateStart:
        if (GetMovieHost()->GetMovieSetting() == 0) {
            m_nSceneState = kListClose;
            break;
        }
        m_nSceneState = kStateWindow;
        // The window is taken in the same frame.
        [[fallthrough]];
    case kStateWindow:
        if (m_pMovieWnd != NULL) {
            GetMovieHost()->SetMovieWindow(m_pMovieWnd);
            m_nListIndex = 0;
            m_nSceneState = kStateReady;
        } else {
            m_nSceneState = kListFinishing;
        }
        break;
    case kStateReady:
        m_nListIndex = 0;
        m_nSceneState = kStatePlaying;
        break;
    case kStatePlaying:
        if (KeepPlaying())
            break;
        if (m_pMovieWnd == NULL || m_pMovieWnd->IsSkipped() || m_nListIndex >= m_nListCount) {
            m_nSceneState = kListClose;
            break;
        }
        if (CanPlayMovie() && !IsFrameIconic()) {
            // A movie that cannot start counts as played.
            PlayMovie(m_pList[m_nListIndex]);
            ++m_nListIndex;
        }
        break;
    case kListClose:
        GetMovieHost()->SetMovieWindow(NULL);
        DestroyMovieWindow();
        m_nSceneState = CanPlayMovie() ? kListFinishing : kListWaitDevice;
        break;
    case kListWaitDevice:
        if (CanPlayMovie())
            m_nSceneState = kListFinishing;
        break;
    case kListFinishing:
        m_nSceneState = kListFinished;
        break;
    case kListFinished:
        OnMoviesFinished();
        break;
    default:
        break;
    }
    return CBaseMovieScene::Update(seconds);
}

void CCompanyLogoMovieScene::OnMoviesFinished() { RequestSceneChange(kLogoNextScene, 0); }

CLogoMovieScene::CLogoMovieScene()
{
    m_nListCount = sizeof(kLogoMovies) / sizeof(kLogoMovies[0]);
    m_pList = kLogoMovies;
}

void CLogoMovieScene::OnMoviesFinished() { RequestSceneChange(kLogoNextScene, 0); }
