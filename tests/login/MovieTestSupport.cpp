#include "MovieTestSupport.h"

namespace {

BOOL s_multisampling = TRUE;
const D3DMULTISAMPLE_TYPE kTestMultisample = D3DMULTISAMPLE_NONMASKABLE;

// The application's requirement in small: multisampling while allowed.
class CMovieRequirement : public CDX3DDeviceRequirement
{
public:
    void FillPresentParameters(IDirect3D9* d3d, const D3DCAPS9* caps, D3DPRESENT_PARAMETERS* pp) override
    {
        CDX3DDeviceRequirement::FillPresentParameters(d3d, caps, pp);
        pp->MultiSampleType = s_multisampling ? kTestMultisample : D3DMULTISAMPLE_NONE;
        pp->MultiSampleQuality = 0;
    }
};

CWnd* s_pFrame = NULL;
C3DDevice* s_pDevice = NULL;

void MakeFrameAndDevice()
{
    static BOOL s_tried = FALSE;
    if (s_tried)
        return;
    s_tried = TRUE;
    CWnd* frame = new CWnd;
    LPCTSTR frameClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW),
                                             static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)), NULL);
    if (!frame->CreateEx(0, frameClass, "movie frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                         640, 480, NULL, NULL)) {
        delete frame;
        return;
    }
    s_pFrame = frame;
    static CMovieRequirement s_requirement;
    s_requirement.startWindowed = 1;
    C3DDevice* device = new C3DDevice;
    DWORD error = 0;
    // Made without multisampling: Wine's software device may not offer it,
    // and the seam checks what each reset asks for.
    s_multisampling = FALSE;
    if (!device->Create(frame->GetSafeHwnd(), frame->GetSafeHwnd(), &s_requirement, &error)) {
        delete device;
        return;
    }
    s_multisampling = TRUE;
    device->SetDefaultState();
    s_pDevice = device;
}

}  // namespace

void CTestMovieHost::SetMultisampling(BOOL on) { s_multisampling = on; }

BOOL IsMultisamplingAsked() { return s_multisampling; }

HRESULT CStandInPlayback::Play(CMvMoviePlayWnd* window, LPCSTR path, IDirect3DDevice9*, LPCSTR audioRenderer)
{
    paths.push_back(path != NULL ? path : "");
    audioRenderers.push_back(audioRenderer != NULL ? audioRenderer : "");
    startedWithoutMultisampling.push_back(!s_multisampling);
    if (SUCCEEDED(result))
        window->OnPlaybackStarted(640, 480);
    return result;
}

HRESULT CMovieDeviceSeam::TestCooperativeLevel(IDirect3DDevice9* device)
{
    return cooperativeLevel != S_OK ? cooperativeLevel : CDeviceSeam::TestCooperativeLevel(device);
}

HRESULT CMovieDeviceSeam::Reset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* pp)
{
    SReset reset = {pp->MultiSampleType, watched != NULL && watched->IsPlaying()};
    resets.push_back(reset);
    // The software device cannot multisample: the reset itself runs without.
    D3DPRESENT_PARAMETERS plain = *pp;
    plain.MultiSampleType = D3DMULTISAMPLE_NONE;
    plain.MultiSampleQuality = 0;
    const HRESULT hr = CDeviceSeam::Reset(device, &plain);
    return hr;
}

CWnd* CMovieTest::Frame() { return s_pFrame; }
C3DDevice* CMovieTest::Device() { return s_pDevice; }

void CMovieTest::SetUp()
{
    MakeFrameAndDevice();
    ASSERT_TRUE(s_pFrame != NULL) << "no frame window";
    ASSERT_TRUE(s_pDevice != NULL) << "no Direct3D device under Wine";
    SetCurrent3DDevice(s_pDevice);
    m_host.frame = s_pFrame;
    m_pPreviousHost = SetMovieHost(&m_host);
    m_pPreviousPlayback = SetMoviePlaybackSeam(&m_playback);
    s_multisampling = TRUE;
    s_pFrame->ShowWindow(SW_RESTORE);
    SizeFrame(640, 480);
    // Watched from here on: sizing the frame resets the device through its
    // view window, which is the fixture's doing, not the movie window's.
    m_pPreviousSeam = SetDeviceSeam(&m_seam);
}

void CMovieTest::TearDown()
{
    SetDeviceSeam(m_pPreviousSeam);
    SetMoviePlaybackSeam(m_pPreviousPlayback);
    SetMovieHost(m_pPreviousHost);
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
}

void CMovieTest::SizeFrame(int width, int height)
{
    RECT r = {0, 0, width, height};
    ::AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    s_pFrame->SetWindowPos(NULL, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}
